#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include "display/display_surface.h"
#include "display/thread_counts.h"
#include "display/work_threads.h"

// Zoom Extents waits for the box of the whole list before its redraw can
// start: a large list is measured on the redraw's threads, each run of
// groups on its own, and the runs' boxes are put together in list order.

namespace {

struct Box {
  bool found = false;
  FcPoint2d min;
  FcPoint2d max;

  void Add(const FcPoint2d& low, const FcPoint2d& high) { ExtendBox(found, min, max, low, high); }
};

using Groups = std::vector<std::unique_ptr<FcDsGroupEnts>>;

Box RunBox(const Groups& groups, std::size_t first, std::size_t end) {
  Box box;
  for (std::size_t i = first; i < end; ++i) {
    FcDsGroupEnts* group = groups[i].get();
    if (group == nullptr || group->entityHandle == 0) continue;
    FcPoint2d low;
    FcPoint2d high;
    if (group->GetExtents(low, high)) box.Add(low, high);
  }
  return box;
}

}  // namespace

bool FcDisplaySurface::GetExtents(FcPoint2d& min, FcPoint2d& max) {
  const int live = LiveGroupCount();
  if (live == 0) return false;
  std::vector<Box> runs((groups_.size() + kGroupsPerRun - 1) / kGroupsPerRun);
  std::atomic<std::size_t> next{0};
  RunOnThreads(std::max(1, RedrawThreadCount(redrawThreads, live)), [this, &runs, &next] {
    for (std::size_t run = next.fetch_add(1); run < runs.size(); run = next.fetch_add(1)) {
      const std::size_t first = run * kGroupsPerRun;
      runs[run] = RunBox(groups_, first, std::min(groups_.size(), first + kGroupsPerRun));
    }
  });
  Box whole;
  for (const Box& run : runs) {
    if (run.found) whole.Add(run.min, run.max);
  }
  if (!whole.found) return false;
  min = whole.min;
  max = whole.max;
  return true;
}
