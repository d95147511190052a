#include "entities/polylines/polyline_crossing.h"

#include "core/arcs.h"
#include "core/bulge_crossings.h"
#include "core/point_ops.h"
#include "entities/polylines/polyline.h"
#include "entities/polylines/polyline_segments.h"

namespace {

// Apart from both ends by more than the polyline's tolerance: by the fixed
// one, a crossing a tenth of a figure a millionth wide from an end was at
// it.
bool AwayFromEnds(const FcPoint2d& p, const FcPoint2d& a, const FcPoint2d& b, double tolerance) {
  return !IsSamePointWithin(p, a, tolerance) && !IsSamePointWithin(p, b, tolerance);
}

bool CrossesSegment(const FcPoint2d& a, const FcPoint2d& b, const PolylineVertex& start, const PolylineVertex& end,
                    double tolerance) {
  FcPoint2d points[2];
  const int found = IntersectBulgedSegments(a, 0.0, b, VertexPoint(start), start.bulge, VertexPoint(end), points);
  if (found == 1) return AwayFromEnds(points[0], a, b, tolerance);
  return found == 2 && AwayFromEnds(points[0], a, b, tolerance) && AwayFromEnds(points[1], a, b, tolerance);
}

}  // namespace

bool SegmentCrossesPolyline(const FcPoint2d& a, const FcPoint2d& b, const FcPolyline& polyline) {
  const int count = PolylineSegmentCount(polyline);
  const double tolerance = OutlineTolerance(polyline.GetVertices());
  for (int i = 0; i < count; ++i) {
    if (CrossesSegment(a, b, SegmentStart(polyline, i), SegmentEndVertex(polyline, i), tolerance)) return true;
  }
  return false;
}
