#include "entities/polylines/polyline_crossing.h"

#include "core/bulge_crossings.h"
#include "core/geometry_basics.h"
#include "entities/polylines/polyline_segments.h"

namespace {

bool AwayFromEnds(const FcPoint2d& p, const FcPoint2d& a, const FcPoint2d& b) {
  return IsDifferentPoint(p, a) && IsDifferentPoint(p, b);
}

bool CrossesSegment(const FcPoint2d& a, const FcPoint2d& b, const PolylineVertex& start, const PolylineVertex& end) {
  FcPoint2d points[2];
  const int found = IntersectBulgedSegments(a, 0.0, b, VertexPoint(start), start.bulge, VertexPoint(end), points);
  if (found == 1) return AwayFromEnds(points[0], a, b);
  return found == 2 && AwayFromEnds(points[0], a, b) && AwayFromEnds(points[1], a, b);
}

}  // namespace

bool SegmentCrossesPolyline(const FcPoint2d& a, const FcPoint2d& b, const FcPolyline& polyline) {
  const int count = PolylineSegmentCount(polyline);
  for (int i = 0; i < count; ++i) {
    if (CrossesSegment(a, b, SegmentStart(polyline, i), SegmentEndVertex(polyline, i))) return true;
  }
  return false;
}
