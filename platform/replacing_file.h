#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

// A file the user asked for (an export, a print to a file, an extraction),
// written as a temporary file beside the target that takes the target's
// place only when every write, the flush and the close worked:
// a failed write leaves the old file as it was and nothing half-written
// under its name. A target that exists and is not a regular file (a device
// or a pipe) is written directly, since it cannot be replaced; a file
// protected against writing is not written at all.
class FcReplacingFile {
 public:
  // Whether the bytes are synced to the disk before the file takes the
  // target's place, so that a crash just after leaves the new file rather
  // than an empty one. What the program needs back to recover a drawing is
  // synced; an export or a print can be made again, and the sync's wait
  // would be paid by every one of them.
  enum class Durability { kReplaced, kSynced };

  explicit FcReplacingFile(Durability durability = Durability::kReplaced) : durability_(durability) {}
  FcReplacingFile(const FcReplacingFile&) = delete;
  FcReplacingFile& operator=(const FcReplacingFile&) = delete;
  // A file still open is abandoned: the temporary file is removed.
  ~FcReplacingFile();

  // False when the file cannot be created.
  bool Open(const std::string& path);
  bool IsOpen() const { return file_ != nullptr; }
  // Nothing when the file is not open; a refused write fails the file.
  void Write(std::string_view bytes);
  // For writers that take a C stream; they report their failures through
  // MarkFailed, with the system's error number when they have one.
  std::FILE* GetStream() const { return file_; }
  void MarkFailed(int error = 0) { Fail(error); }
  // Why the file could not be created or written, in words the user
  // understands; empty while nothing failed.
  const std::string& FailureText() const { return failure_; }
  // Flushes, syncs when asked, closes and puts the file in the target's place;
  // false when anything failed, in which case the temporary file is
  // removed.
  bool Commit();
  // Closes the file unwritten: the temporary file is removed and the target
  // left as it was.
  void Abandon();

 private:
  // Keeps the first failure's reason: the system's error number, or the
  // text given.
  void Fail(int error);
  void Fail(const std::string& text);

  Durability durability_;
  std::string target_;
  // Empty while the target itself is written.
  std::string temporary_;
  // Outlives every stream that writes through it: each is closed first.
  std::unique_ptr<char[]> buffer_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
  std::string failure_;
};
