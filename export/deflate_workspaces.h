#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The compressors and scratch buffers that blocks compressed on several
// threads share: a thread holds one only while it compresses, and no more
// than the given number are ever made, a thread that finds them all busy
// waiting for one. A large export's threads spend most of their time
// drawing, so that a few serve them all, where one for each thread held
// three quarters of a megabyte per thread through the whole export.
class FcDeflateWorkspaces {
 public:
  explicit FcDeflateWorkspaces(int most);
  ~FcDeflateWorkspaces();
  FcDeflateWorkspaces(const FcDeflateWorkspaces&) = delete;
  FcDeflateWorkspaces& operator=(const FcDeflateWorkspaces&) = delete;

  // Compresses the bytes whole into a complete zlib stream with libdeflate's
  // fastest level and hands the stream to take, still holding the
  // workspace. False when the compressor or the memory gives up or take
  // returns false.
  bool Compress(const void* bytes, std::size_t n, const std::function<bool(const std::uint8_t*, std::size_t)>& take);

  // Makes every workspace now, with a scratch for blocks of about the
  // size, on the calling thread: a pool made before the threads that use
  // it start takes memory the calling thread's heap has free, where the
  // threads' own heaps would take fresh pages.
  void MakeAll(std::size_t blockSize);
  // The workspaces made so far: never more than the most given.
  int Made() const;
  // The scratch buffers made so far for them, each in fresh memory.
  int ScratchesMade() const;
  // Of every pool in the process: the workspaces alive now, and the most
  // that were alive at once since the count was last restarted.
  static int Alive();
  static int MostAliveAtOnce();
  static void RestartMostAliveAtOnce();

 private:
  struct Workspace;
  std::unique_ptr<Workspace> Take();
  void Give(std::unique_ptr<Workspace> workspace);

  const int most_;
  mutable std::mutex mutex_;
  std::condition_variable given_;
  std::vector<std::unique_ptr<Workspace>> idle_;
  int made_ = 0;
  int scratchesMade_ = 0;
};
