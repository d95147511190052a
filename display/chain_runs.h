#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/point2d.h"
#include "display/device_point.h"

class FcDisplayDevice;
class FcDisplaySurface;
class FcDsEntity;
class FcViewTransform;

// What the primitives drawn as chains of segments share: the runs they
// draw on the screen (maximal stretches of visible segments, in device
// points), the print of a chain and the crossing test of its segments.

// The device caches are built in scratch arrays of the drawing thread and
// then copied at their exact size: growing them in place would allocate
// and copy several times over for each primitive, and leave spare room in
// every one of them. A primitive that keeps no cache draws from them.
struct RunScratch {
  std::vector<FcDevicePoint> points;
  std::vector<std::int32_t> runs;
  std::vector<std::int32_t> strokeRuns;
  // World points a primitive makes for the draw only.
  std::vector<FcPoint2d> world;

  void Clear() {
    points.clear();
    runs.clear();
    strokeRuns.clear();
    world.clear();
  }
};

// The drawing thread's scratch, emptied.
RunScratch& ThreadScratch();

bool SegmentsMeetRect(const FcPoint2d* points, std::size_t count, const FcPoint2d& min, const FcPoint2d& max);
// The box of the points, of which there is at least one.
void BoxOfRange(const FcPoint2d* points, std::size_t count, FcPoint2d& min, FcPoint2d& max);

// Appends a chain as device runs: one run of every point when the chain is
// wholly in view, else its visible pieces. Returns the number of runs.
std::size_t AppendRuns(const FcViewTransform& view, const FcPoint2d* points, std::size_t count, bool wholly,
                       std::vector<FcDevicePoint>& devicePoints, std::vector<std::int32_t>& runLengths);

// Draws runs from the given run and device point on; returns the device
// point after them.
std::size_t DrawRunsFrom(FcDisplayDevice& device, const std::vector<FcDevicePoint>& devicePoints,
                         const std::vector<std::int32_t>& runLengths, std::size_t firstRun, std::size_t runCount,
                         std::size_t start);

// Prints the visible pieces of a chain; the pen is chosen at the first.
void PrintChain(const FcDisplaySurface& surface, const FcDsEntity& primitive, const FcPoint2d* points,
                std::size_t count);
