/*
 * Converts the groups' device caches for the current view on several threads, which claim runs of
 * groups from a shared counter until the list is used up. On false the caller cannot count on
 * every cache being converted, so DrawGroupsFull then leaves viewUnchanged as it was.
 */
#include <algorithm>
#include <atomic>

#include "display/display_surface.h"
#include "display/thread_counts.h"
#include "display/work_threads.h"

bool FcDisplaySurface::PrepareDeviceCachesOnThreads() {
  if (view_ == nullptr || device_ == nullptr) return false;
  const int threadCount = RedrawThreadCount(redrawThreads, LiveGroupCount());
  if (threadCount < 2) return false;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  // Each primitive belongs to one group and each group to one run, so the
  // threads share nothing they write.
  const auto prepareInTurn = [this, &next, &failed] {
    try {
      for (std::size_t start = next.fetch_add(kGroupsPerRun); start < groups_.size();
           start = next.fetch_add(kGroupsPerRun)) {
        const std::size_t end = std::min(groups_.size(), start + kGroupsPerRun);
        for (std::size_t i = start; i < end; ++i) {
          if (groups_[i]) groups_[i]->PrepareDeviceCaches(*this);
        }
      }
    } catch (...) {
      // The exception ends only this thread's share; the others go on claiming runs.
      failed = true;
    }
  };
  RunOnThreads(threadCount, prepareInTurn);
  return !failed;
}
