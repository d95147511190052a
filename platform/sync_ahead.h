#pragma once

#include <cstddef>
#include <cstdint>
#include <future>

// Sends a file's bytes to the disk while more are still being written, so
// that the sync before the file takes its place waits only for the last of
// them. A sync costs about as much as the bytes it flushes, and a large
// export paid all of it at the end, with nothing else to do meanwhile.
class FcSyncAhead {
 public:
  explicit FcSyncAhead(int descriptor) : descriptor_(descriptor) {}
  FcSyncAhead(const FcSyncAhead&) = delete;
  FcSyncAhead& operator=(const FcSyncAhead&) = delete;
  ~FcSyncAhead() { Wait(); }

  // Told of every write; starts a sync of what is written once enough is new
  // and the last one has ended.
  void Written(std::size_t count);
  // Waits for a sync still running; the descriptor may then be closed.
  void Wait();
  // Waits, then syncs what is left: the first error number of any sync, or
  // 0. An error a sync met is reported only to that sync, so each one's is
  // kept.
  int Finish();

 private:
  int descriptor_;
  std::uint64_t unsynced_ = 0;
  std::future<int> running_;
  int error_ = 0;
};
