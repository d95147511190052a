#include <cmath>
#include <vector>

#include "core/arcs.h"
#include "core/bulge_arc.h"
#include "core/geometry_basics.h"
#include "core/point_ops.h"
#include "entities/polylines/polyline.h"
#include "entities/polylines/polyline_crossing.h"
#include "entities/polylines/polyline_offset_parts.h"
#include "entities/polylines/polyline_segments.h"

namespace {

// The point of the segment the user's point is measured to: on a straight
// segment the foot of the perpendicular on its infinite line, on an arc
// where the radial line through the point meets it (then always on the arc).
bool SegmentFootPoint(const PolylineVertex& vertex, const PolylineVertex& next, const FcPoint2d& p,
                      FcPoint2d& foot, bool& onSegment) {
  const FcPoint2d a = VertexPoint(vertex);
  const FcPoint2d b = VertexPoint(next);
  BulgeArc arc;
  if (BulgeArcOf(a, vertex.bulge, b, arc)) {
    onSegment = true;
    return NearestArcPointOnRadialLine(arc.centre, arc.radius, arc.startAngle, arc.endAngle, p, foot);
  }
  if (!FootOfPerpendicular(a, b, p, foot)) return false;
  onSegment = IsBetween(a, b, foot);
  return true;
}

// Distance from the point to the segment's line, or to its arc's circle.
double SegmentCarrierDistance(const PolylineVertex& vertex, const PolylineVertex& next, const FcPoint2d& p) {
  const FcPoint2d a = VertexPoint(vertex);
  const FcPoint2d b = VertexPoint(next);
  BulgeArc arc;
  if (BulgeArcOf(a, vertex.bulge, b, arc)) return std::fabs(DistanceBetween(p, arc.centre) - arc.radius);
  return PointLineDistance(p, a, b);
}

// +1 for the left of the segment's direction, -1 for the right. A point on
// a straight segment's line counts as right, as the offset of a straight
// segment treats it, so that the whole polyline goes one way.
int OffsetSideOfSegment(const PolylineVertex& vertex, const PolylineVertex& next, const FcPoint2d& p) {
  const FcPoint2d a = VertexPoint(vertex);
  const FcPoint2d b = VertexPoint(next);
  const int turn = Orientation3(a, p, b);
  BulgeArc arc;
  if (!BulgeArcOf(a, vertex.bulge, b, arc)) return turn == 1 ? 1 : -1;
  const bool counterClockwise = vertex.bulge > 0.0;
  // Beyond the chord, away from the arc's middle, or inside the circle.
  const bool inner = turn == (counterClockwise ? 1 : -1) || DistanceBetween(p, arc.centre) < arc.radius;
  return inner == counterClockwise ? 1 : -1;
}

// The direction a segment leaves its start in, or reaches its end in: an
// arc's turns from its chord by half its included angle.
double TangentAngle(const PolylineVertex& vertex, const PolylineVertex& next, bool atEnd) {
  const double half = 2.0 * std::atan(vertex.bulge);
  return AngleFromTo(VertexPoint(vertex), VertexPoint(next)) + (atEnd ? half : -half);
}

bool HasLength(const FcPolyline& polyline, int segment) {
  return IsDifferentPoint(VertexPoint(SegmentStart(polyline, segment)),
                          VertexPoint(SegmentEndVertex(polyline, segment)));
}

// Square to no segment, the point is nearest the polyline at a vertex,
// which it can only face from the convex side of the corner there. The
// line of a segment meeting at a sharp corner may have the point on its
// inner side all the same. False at an open end, or where the segments
// meeting at the vertex make no corner.
bool ConvexCornerSide(const FcPolyline& polyline, const FcPoint2d& point, int& side) {
  const std::vector<PolylineVertex>& vertices = polyline.GetVertices();
  int nearest = 0;
  for (int k = 1; k < static_cast<int>(vertices.size()); ++k) {
    if (DistanceBetween(point, VertexPoint(vertices[static_cast<std::size_t>(k)])) <
        DistanceBetween(point, VertexPoint(vertices[static_cast<std::size_t>(nearest)]))) {
      nearest = k;
    }
  }
  // The segments that reach and leave the vertex, past any of no length.
  const int count = PolylineSegmentCount(polyline);
  const bool closed = polyline.IsClosed();
  int in = nearest - 1;
  int out = nearest;
  for (int step = 0; step < count; ++step) {
    if (in < 0 && closed) in = count - 1;
    if (in < 0 || HasLength(polyline, in)) break;
    --in;
  }
  for (int step = 0; step < count; ++step) {
    if (out >= count && closed) out = 0;
    if (out >= count || HasLength(polyline, out)) break;
    ++out;
  }
  if (in < 0 || out >= count || in == out || !HasLength(polyline, in) || !HasLength(polyline, out)) return false;
  const double turn = std::sin(TangentAngle(SegmentStart(polyline, out), SegmentEndVertex(polyline, out), false) -
                               TangentAngle(SegmentStart(polyline, in), SegmentEndVertex(polyline, in), true));
  if (std::fabs(turn) < 1e-9) return false;
  // A left turn sticks out on the right.
  side = turn > 0.0 ? -1 : 1;
  return true;
}

}  // namespace

bool ChooseOffsetSide(const FcPolyline& polyline, const FcPoint2d& point, OffsetSideChoice& choice) {
  const int count = PolylineSegmentCount(polyline);
  bool footOnSegmentMet = false;
  choice = {};
  for (int i = 0; i < count; ++i) {
    const PolylineVertex& vertex = SegmentStart(polyline, i);
    const PolylineVertex& next = SegmentEndVertex(polyline, i);
    FcPoint2d foot;
    bool onSegment = false;
    if (!SegmentFootPoint(vertex, next, point, foot, onSegment)) continue;
    if (footOnSegmentMet && !onSegment) continue;
    const double distance = SegmentCarrierDistance(vertex, next, point);
    const bool nearer = choice.segment < 0 || distance < choice.carrierDistance;
    // A segment that can neither win nor be the first with its foot on it
    // changes nothing, seen or hidden: the look along the whole polyline
    // is saved for the others.
    if (!nearer && (footOnSegmentMet || !onSegment)) continue;
    // Hidden from the point by another part of the polyline.
    if (SegmentCrossesPolyline(point, foot, polyline)) continue;
    footOnSegmentMet = footOnSegmentMet || onSegment;
    if (!nearer) continue;
    choice.segment = i;
    choice.carrierDistance = distance;
  }
  if (choice.segment < 0) return false;
  if (!footOnSegmentMet && ConvexCornerSide(polyline, point, choice.side)) return true;
  choice.side = OffsetSideOfSegment(SegmentStart(polyline, choice.segment), SegmentEndVertex(polyline, choice.segment),
                                    point);
  return true;
}
