#pragma once

#include <string>
#include <thread>

#include "platform/replacing_file.h"

// A named pipe, in a private folder of its own, whose bytes go as they come
// into a replacing file at the target: for a writer that opens its output
// by name itself and does not tell of a write that failed (the printer's
// PDF output), so that a full disk still fails the file and leaves the old
// one as it was.
class FcPipedFile {
 public:
  FcPipedFile() = default;
  FcPipedFile(const FcPipedFile&) = delete;
  FcPipedFile& operator=(const FcPipedFile&) = delete;
  ~FcPipedFile();

  // Opens the target and makes the pipe; false, with FailureText, when
  // either cannot be made.
  bool Open(const std::string& target);
  // The name the writer opens for writing.
  const std::string& PipePath() const { return pipe_; }
  // Takes the pipe's bytes from now on; the writer opens the pipe first.
  void Start();
  // Waits for the writer to close the pipe and puts the file in the
  // target's place; false when any byte could not be written.
  bool Commit();
  // Leaves the target as it was, whether or not the writer closed the pipe.
  void Abandon();
  // Why the file could not be created or written, in words the user
  // understands; empty while nothing failed.
  const std::string& FailureText() const { return file_.FailureText(); }

 private:
  // Copies the pipe into the file until the writer closes it or Abandon
  // wakes it; a refused write fails the file and the rest is read and
  // dropped, so that the writer is never left waiting.
  void Drain();
  void RemovePipe();

  FcReplacingFile file_;
  std::string folder_;
  std::string pipe_;
  int readEnd_ = -1;
  // Written by Abandon to stop the copy.
  int wake_[2] = {-1, -1};
  std::thread copier_;
};
