/*
 * Lays a line out as strokes and dots by its pattern each time its parts are asked for, and takes
 * the cached extents from those same parts. Draw uses the parts too, unless the pattern is too
 * short on screen, when one solid line replaces them. Layouts on a thread share one scratch, so a
 * visitor must not start another layout.
 */
#include "display/display_dashed_line.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "database/dash_applier.h"
#include "database/dash_pattern.h"
#include "display/display_surface.h"
#include "display/view_transform.h"

namespace {

// What a thread lays dashes out in: a full redraw dashes thousands of
// lines, and each would otherwise allocate its points and its parts.
struct DashScratch {
  DashPoints dashes;
  FcDsStrokes strokes{0, 0};
};

DashScratch& ThreadDashScratch() {
  thread_local DashScratch scratch;
  return scratch;
}

}  // namespace

bool PatternMergesInView(const FcViewTransform& view, const FcDashPattern& pattern, double linetypeScale) {
  return view.WorldLengthToPixels(pattern.patternLength * linetypeScale) <= 3;
}

FcDsDashedLine::FcDsDashedLine(FcHandle entityHandle, int partTag, const FcPoint2d& first, const FcPoint2d& second,
                               std::shared_ptr<const FcDashPattern> pattern, double linetypeScale, bool forOutput)
    : FcDsDrawnAsParts(entityHandle, partTag),
      first(first),
      second(second),
      pattern_(std::move(pattern)),
      linetypeScale_(linetypeScale),
      forOutput_(forOutput) {
  // Runs last, as the layout reads the ends, pattern and scale set above.
  CacheExtentsOfParts();
}

void FcDsDashedLine::Draw(FcDisplaySurface& surface) {
  const FcViewTransform* view = surface.GetView();
  if (forOutput_ || view == nullptr || !PatternMergesInView(*view, *pattern_, linetypeScale_)) {
    FcDsDrawnAsParts::Draw(surface);
    return;
  }
  FcDsLine solid(entityHandle, partTag, first, second);
  Dress(solid);
  solid.Draw(surface);
  // The solid line is a temporary, so its drawn flag is copied back for the group to see.
  drawn = solid.drawn;
  deviceCacheValid = false;
}

void FcDsDashedLine::CacheExtentsOfParts() {
  bool found = false;
  ForEachPart([&](FcDsEntity& part) {
    FcPoint2d low;
    FcPoint2d high;
    part.GetExtents(low, high);
    ExtendBox(found, extentsMin, extentsMax, low, high);
  });
  extentsValid = found;
}

void FcDsDashedLine::ForEachPart(const std::function<void(FcDsEntity& part)>& visit) const {
  const auto dress = [&](FcDsEntity& part) {
    Dress(part);
    visit(part);
  };
  DashScratch& scratch = ThreadDashScratch();
  const FcPoint2d ends[2] = {first, second};
  const double length = std::hypot(second.x - first.x, second.y - first.y);
  ApplyLinetypeToPoints(ends, 2, false, length, linetypeScale_, *pattern_, scratch.dashes);
  FcDsStrokes& strokes = scratch.strokes;
  strokes.Clear();
  // The strokes are emptied for reuse after the visit, so a visitor must not keep a reference to
  // them.
  const auto flushStrokes = [&] {
    if (!strokes.GetStrokeCounts().empty()) dress(strokes);
    strokes.Clear();
  };
  const FcPoint2d* points = scratch.dashes.points.data();
  // Points lie end to end: counts 2, 1, 2 give a stroke on points 0 and 1, a dot on point 2 and a
  // stroke on points 3 and 4.
  for (const std::int32_t count : scratch.dashes.counts) {
    if (count > 1) {
      strokes.AddStroke(points, count, FcMatrix2d{});
    } else {
      flushStrokes();
      FcDsPoint dot(entityHandle, partTag, *points);
      if (IsFinitePoint(dot.point)) dress(dot);
    }
    points += count;
  }
  flushStrokes();
}

void FcDsDashedLine::Transform(const FcMatrix2d& matrix) {
  TransformPoint(matrix, first);
  TransformPoint(matrix, second);
  deviceCacheValid = false;
  CacheExtentsOfParts();
}
