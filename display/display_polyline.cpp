/*
 * Draws and hit-tests open chains of segments, either one chain or a set of strokes held in one
 * primitive. A screen draw turns the chain into runs of visible device points in scratch storage
 * belonging to the thread, copies them into the primitive's cache, and draws from there until the
 * view or the points change. Printing goes back to the world points instead. In a stroke set,
 * parallel positions in the point, count and run lists must be advanced together, since only their
 * order ties them to each other.
 */
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/geometry_basics.h"
#include "display/chain_runs.h"
#include "display/display_primitives.h"
#include "display/display_surface.h"
#include "display/view_transform.h"

namespace {

// Copies rather than moves, so the scratch array keeps its room for the next primitive, while the
// long-lived cache avoids the spare capacity that growing point by point would leave.
template <typename T>
void KeepExactly(std::vector<T>& cache, const std::vector<T>& built) {
  cache.assign(built.begin(), built.end());
}

}  // namespace

void FcDsPolyline::DrawRuns(FcDisplayDevice& device) {
  SelectPenAndColor(device);
  device.SetLineWidth(0);
  DrawRunsFrom(device, devicePoints_, runLengths_, 0, runLengths_.size(), 0);
}

void FcDsPolyline::PrepareDeviceCache(const FcDisplaySurface& surface) {
  devicePoints_.clear();
  runLengths_.clear();
  const Placement placement = PlaceInView(surface);
  if (placement == Placement::kOutside) return;
  // Primitives may be prepared on several threads at once, so the working arrays are per thread.
  // They must come back empty, because their whole contents are copied into this primitive below.
  RunScratch& scratch = ThreadScratch();
  AppendRuns(*surface.GetView(), points_.data(), points_.size(), placement == Placement::kInside, scratch.points,
             scratch.runs);
  KeepExactly(devicePoints_, scratch.points);
  KeepExactly(runLengths_, scratch.runs);
  // A chain whose extents overlap the window can still miss it, so the answer comes from the runs
  // that were made.
  drawn = !runLengths_.empty();
  deviceCacheValid = true;
}

void FcDsPolyline::Draw(FcDisplaySurface& surface) {
  if (!CanDraw(surface)) return;
  if (!CacheUsable(surface)) FcDsPolyline::PrepareDeviceCache(surface);
  if (drawn) DrawRuns(*surface.GetDevice());
}

void FcDsPolyline::DrawRotated(FcDisplaySurface& surface) {
  if (!CanDraw(surface)) return;
  PrintChain(surface, *this, points_.data(), points_.size());
  // The next screen draw must then rebuild its runs.
  deviceCacheValid = false;
}

bool FcDsPolyline::CrossesWindow(const FcPoint2d& min, const FcPoint2d& max) {
  bool answer = false;
  if (ExtentsDecideCrossing(min, max, answer)) return answer;
  return SegmentsMeetRect(points_.data(), points_.size(), min, max);
}

// The points must not lie in this set's own list, because push_back may move that list while they
// are being read.
void FcDsStrokes::AddStroke(const FcPoint2d* points, int count, const FcMatrix2d& matrix) {
  if (points == nullptr || count <= 0) return;
  // Marks where the stroke begins, so that it can be taken back: with 10 points held, a rejected
  // stroke of 5 shrinks the list from 15 to 10. The counts and caches are touched after the test,
  // so they still fit the set.
  const std::size_t start = points_.size();
  for (int i = 0; i < count; ++i) {
    FcPoint2d p = points[i];
    TransformPoint(matrix, p);
    points_.push_back(p);
  }
  // The test a polyline of its own would pass: finite extents, taken the
  // same way.
  FcPoint2d low;
  FcPoint2d high;
  BoxOfRange(points_.data() + start, static_cast<std::size_t>(count), low, high);
  if (!std::isfinite(low.x) || !std::isfinite(low.y) || !std::isfinite(high.x) || !std::isfinite(high.y)) {
    points_.resize(start);
    return;
  }
  strokeCounts_.push_back(count);
  deviceCacheValid = false;
  extentsValid = false;
}

void FcDsStrokes::Reserve(std::size_t pointCount, std::size_t strokeCount) {
  // The vector's reserve takes a total capacity, not an addition, hence the current size is added.
  points_.reserve(points_.size() + pointCount);
  strokeCounts_.reserve(strokeCounts_.size() + strokeCount);
}

void FcDsStrokes::Clear() {
  points_.clear();
  strokeCounts_.clear();
  deviceCacheValid = false;
  extentsValid = false;
}

// Appends to the scratch arrays behind the runs of earlier strokes; a stroke outside the window
// adds nothing. The count is at least 1, as AddStroke stores no other.
std::int32_t FcDsStrokes::RunStroke(const FcViewTransform& view, const FcPoint2d* points, std::int32_t count,
                                    RunScratch& scratch) {
  FcPoint2d low;
  FcPoint2d high;
  BoxOfRange(points, static_cast<std::size_t>(count), low, high);
  const FcPoint2d windowMin{view.x0, view.y0};
  const FcPoint2d windowMax{view.x1, view.y1};
  if (!BoxesOverlap(low, high, windowMin, windowMax)) return 0;
  return static_cast<std::int32_t>(AppendRuns(view, points, static_cast<std::size_t>(count),
                                              BoxInsideBox(low, high, windowMin, windowMax), scratch.points,
                                              scratch.runs));
}

void FcDsStrokes::DrawRuns(FcDisplayDevice& device) {
  std::size_t run = 0;
  std::size_t start = 0;
  for (const std::int32_t runs : strokeRuns_) {
    SelectPenAndColor(device);
    device.SetLineWidth(0);
    // The returned value is where the next stroke's points begin, while run counts through
    // runLengths_. With strokeRuns_ of 2 and 1, the first stroke takes runs 0 and 1 and the second
    // takes run 2.
    start = DrawRunsFrom(device, devicePoints_, runLengths_, run, static_cast<std::size_t>(runs), start);
    run += static_cast<std::size_t>(runs);
  }
}

void FcDsStrokes::PrepareDeviceCache(const FcDisplaySurface& surface) {
  devicePoints_.clear();
  runLengths_.clear();
  strokeRuns_.clear();
  if (PlaceInView(surface) == Placement::kOutside) return;
  RunScratch& scratch = ThreadScratch();
  const FcPoint2d* stroke = points_.data();
  for (const std::int32_t count : strokeCounts_) {
    const std::int32_t runs = RunStroke(*surface.GetView(), stroke, count, scratch);
    // Strokes without a visible run get no entry: strokes making 2, 0 and 1 runs leave 2 and 1.
    // The list therefore does not line up with strokeCounts_.
    if (runs > 0) scratch.strokeRuns.push_back(runs);
    // Advances for culled strokes too, or the later ones would read the wrong points.
    stroke += count;
  }
  KeepExactly(devicePoints_, scratch.points);
  KeepExactly(runLengths_, scratch.runs);
  KeepExactly(strokeRuns_, scratch.strokeRuns);
  drawn = !strokeRuns_.empty();
  deviceCacheValid = true;
}

void FcDsStrokes::Draw(FcDisplaySurface& surface) {
  if (!CanDraw(surface)) return;
  if (!CacheUsable(surface)) FcDsStrokes::PrepareDeviceCache(surface);
  if (drawn) DrawRuns(*surface.GetDevice());
}

void FcDsStrokes::DrawRotated(FcDisplaySurface& surface) {
  if (!CanDraw(surface)) return;
  const FcPoint2d* stroke = points_.data();
  for (const std::int32_t count : strokeCounts_) {
    PrintChain(surface, *this, stroke, static_cast<std::size_t>(count));
    stroke += count;
  }
  deviceCacheValid = false;
}

bool FcDsStrokes::CrossesWindow(const FcPoint2d& min, const FcPoint2d& max) {
  bool answer = false;
  if (ExtentsDecideCrossing(min, max, answer)) return answer;
  const FcPoint2d* stroke = points_.data();
  for (const std::int32_t count : strokeCounts_) {
    FcPoint2d low;
    FcPoint2d high;
    BoxOfRange(stroke, static_cast<std::size_t>(count), low, high);
    // The extents of the whole set can overlap the box where no stroke does, so each stroke is
    // judged by its own. One wholly in the box needs no segment test.
    if (BoxInsideBox(low, high, min, max)) return true;
    if (BoxesOverlap(low, high, min, max) && SegmentsMeetRect(stroke, static_cast<std::size_t>(count), min, max)) {
      return true;
    }
    stroke += count;
  }
  return false;
}
