/*
 * Turns chains of world points into runs of device points, draws such runs, and prints chains
 * directly. Points of successive runs lie end to end in one array while a second array holds each
 * run's length, so a run's start is the sum of the lengths before it. Both arrays must therefore
 * grow together, with StartRun opening a run, AppendToRun extending it and EndRun closing it.
 */
#include "display/chain_runs.h"

#include <algorithm>

#include "core/geometry_basics.h"
#include "display/clipping.h"
#include "display/display_primitives.h"
#include "display/display_surface.h"
#include "display/view_transform.h"

namespace {

// Appends a point to the open run, leaving out one that repeats the point
// before it: a chain far smaller than a pixel keeps a few points, not dozens.
void AppendToRun(const FcDevicePoint& point, std::vector<FcDevicePoint>& devicePoints,
                 std::vector<std::int32_t>& runLengths) {
  // A run must be open, so that the last point belongs to it.
  const FcDevicePoint& last = devicePoints.back();
  if (point.x == last.x && point.y == last.y) return;
  devicePoints.push_back(point);
  ++runLengths.back();
}

void StartRun(const FcDevicePoint& point, std::vector<FcDevicePoint>& devicePoints,
              std::vector<std::int32_t>& runLengths) {
  runLengths.push_back(1);
  devicePoints.push_back(point);
}

// A run that shrank to one point keeps it twice: it still draws its dot.
void EndRun(std::vector<FcDevicePoint>& devicePoints, std::vector<std::int32_t>& runLengths) {
  if (runLengths.back() >= 2) return;
  devicePoints.push_back(devicePoints.back());
  ++runLengths.back();
}

}  // namespace

// Fewer than two points make no segment and give false; writing i + 1 < count avoids the wrap of
// count - 1 at zero.
bool SegmentsMeetRect(const FcPoint2d* points, std::size_t count, const FcPoint2d& min, const FcPoint2d& max) {
  for (std::size_t i = 0; i + 1 < count; ++i) {
    if (SegmentMeetsRect(points[i], points[i + 1], min, max)) return true;
  }
  return false;
}

void BoxOfRange(const FcPoint2d* points, std::size_t count, FcPoint2d& min, FcPoint2d& max) {
  min = points[0];
  max = points[0];
  for (std::size_t i = 0; i < count; ++i) {
    min.x = std::min(min.x, points[i].x);
    min.y = std::min(min.y, points[i].y);
    max.x = std::max(max.x, points[i].x);
    max.y = std::max(max.y, points[i].y);
  }
}

// The arrays may already hold runs of other chains, so the new ones are counted from the old size.
// Points landing on (5, 5), (5, 5), (9, 5) give one run of length 2.
std::size_t AppendRuns(const FcViewTransform& view, const FcPoint2d* points, std::size_t count, bool wholly,
                       std::vector<FcDevicePoint>& devicePoints, std::vector<std::int32_t>& runLengths) {
  const std::size_t before = runLengths.size();
  if (wholly && count > 0) {
    for (std::size_t i = 0; i < count; ++i) {
      FcDevicePoint d;
      view.WorldToDevice(points[i].x, points[i].y, &d.x, &d.y);
      if (i == 0) {
        StartRun(d, devicePoints, runLengths);
      } else {
        AppendToRun(d, devicePoints, runLengths);
      }
    }
    EndRun(devicePoints, runLengths);
    return 1;
  }
  ForEachVisibleSegment(view, points, count, [&](const FcDevicePoint& a, const FcDevicePoint& b, bool continues) {
    if (!continues) {
      // The size test keeps this from closing a run that was there before the call.
      if (runLengths.size() > before) EndRun(devicePoints, runLengths);
      StartRun(a, devicePoints, runLengths);
    }
    AppendToRun(b, devicePoints, runLengths);
  });
  if (runLengths.size() > before) EndRun(devicePoints, runLengths);
  return runLengths.size() - before;
}

// Each thread has one scratch, so a second call empties what the first caller still holds by
// reference. Clearing the vectors keeps their capacity for the next draw.
RunScratch& ThreadScratch() {
  thread_local RunScratch scratch;
  scratch.Clear();
  return scratch;
}

// The start must be the point offset of the first run. With lengths 3 and 2 from offset 0, points
// 0 to 2 and 3 to 4 are drawn and 5 is returned, ready for the next call.
std::size_t DrawRunsFrom(FcDisplayDevice& device, const std::vector<FcDevicePoint>& devicePoints,
                         const std::vector<std::int32_t>& runLengths, std::size_t firstRun, std::size_t runCount,
                         std::size_t start) {
  for (std::size_t run = firstRun; run < firstRun + runCount; ++run) {
    device.Polyline(devicePoints.data() + start, runLengths[run]);
    start += static_cast<std::size_t>(runLengths[run]);
  }
  return start;
}

void PrintChain(const FcDisplaySurface& surface, const FcDsEntity& primitive, const FcPoint2d* points,
                std::size_t count) {
  FcDisplayDevice& device = *surface.GetDevice();
  bool selected = false;
  ForEachVisibleSegment(*surface.GetView(), points, count,
                        [&](const FcDevicePoint& a, const FcDevicePoint& b, bool continues) {
                          // Choosing the pen this late means a chain with nothing visible leaves
                          // the device's pen alone.
                          if (!selected) {
                            primitive.SelectPrintPen(surface);
                            selected = true;
                          }
                          // A continuing segment starts where the last line ended, so a move is
                          // needed only at the start of a piece.
                          if (!continues) device.MoveToRotated(a.x, a.y);
                          device.LineToRotated(b.x, b.y);
                        });
}
