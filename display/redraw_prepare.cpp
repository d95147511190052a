#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include "display/display_surface.h"
#include "display/thread_counts.h"

namespace {

// The threads take the list in runs of this many groups, in turn, so that
// one the machine keeps waiting leaves its share to the others.
constexpr std::size_t kGroupsPerRun = 2048;

}  // namespace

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
      failed = true;
    }
  };
  std::vector<std::thread> threads;
  for (int t = 1; t < threadCount; ++t) {
    try {
      threads.emplace_back(prepareInTurn);
    } catch (const std::system_error&) {
      // No thread to be had: the others take its runs.
    }
  }
  prepareInTurn();
  for (std::thread& thread : threads) thread.join();
  return !failed;
}
