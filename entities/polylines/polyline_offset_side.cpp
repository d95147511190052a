#include <algorithm>
#include <cmath>
#include <vector>

#include "core/arcs.h"
#include "core/bulge_arc.h"
#include "core/geometry_basics.h"
#include "core/point_ops.h"
#include "entities/polylines/polyline.h"
#include "entities/polylines/polyline_offset_parts.h"
#include "entities/polylines/polyline_segments.h"

namespace {

// Where the nearest point of a segment to the user's point lies, and how
// far off.
struct SegmentNearness {
  double distance = 0.0;
  // 0 at the start vertex, 1 at the end vertex, -1 within the segment.
  int atVertex = -1;
};

double Cross(const FcPoint2d& u, const FcPoint2d& v) { return u.x * v.y - u.y * v.x; }

FcPoint2d FromTo(const FcPoint2d& from, const FcPoint2d& to) { return {to.x - from.x, to.y - from.y}; }

// Whether the ray from the arc's centre through the point meets the arc:
// the point lies within the arc's sector.
bool WithinArcSector(const BulgeArc& arc, double bulge, const FcPoint2d& a, const FcPoint2d& b, const FcPoint2d& p) {
  const FcPoint2d w = FromTo(arc.centre, p);
  if (w.x == 0.0 && w.y == 0.0) return false;
  // Counter-clockwise from u to v.
  const FcPoint2d u = FromTo(arc.centre, bulge > 0.0 ? a : b);
  const FcPoint2d v = FromTo(arc.centre, bulge > 0.0 ? b : a);
  if (std::fabs(bulge) <= 1.0) return Cross(u, w) >= 0.0 && Cross(w, v) >= 0.0;
  return !(Cross(v, w) > 0.0 && Cross(w, u) > 0.0);
}

// The point's nearest point of the segment: square to a straight one, on
// the radial line through it of an arc, or else the nearer end.
SegmentNearness NearestOfSegment(const PolylineVertex& vertex, const PolylineVertex& next, const FcPoint2d& p) {
  const FcPoint2d a = VertexPoint(vertex);
  const FcPoint2d b = VertexPoint(next);
  BulgeArc arc;
  if (BulgeArcOf(a, vertex.bulge, b, arc)) {
    if (WithinArcSector(arc, vertex.bulge, a, b, p)) return {std::fabs(DistanceBetween(p, arc.centre) - arc.radius), -1};
  } else {
    const FcPoint2d along = FromTo(a, b);
    const double length2 = along.x * along.x + along.y * along.y;
    const FcPoint2d toPoint = FromTo(a, p);
    const double t = length2 > 0.0 ? (toPoint.x * along.x + toPoint.y * along.y) / length2 : 0.0;
    if (t > 0.0 && t < 1.0) return {PointLineDistance(p, a, b), -1};
  }
  const double toStart = DistanceBetween(p, a);
  const double toEnd = DistanceBetween(p, b);
  return toStart <= toEnd ? SegmentNearness{toStart, 0} : SegmentNearness{toEnd, 1};
}

// Distance from the point to the segment's line, or to its arc's circle.
double SegmentCarrierDistance(const PolylineVertex& vertex, const PolylineVertex& next, const FcPoint2d& p) {
  const FcPoint2d a = VertexPoint(vertex);
  const FcPoint2d b = VertexPoint(next);
  BulgeArc arc;
  if (BulgeArcOf(a, vertex.bulge, b, arc)) return std::fabs(DistanceBetween(p, arc.centre) - arc.radius);
  return PointLineDistance(p, a, b);
}

// The side of a point whose nearest point lies within the segment: for a
// straight one +1 on the left of its direction, -1 on the right, a point
// on its line counting as on the right; for an arc towards its centre when
// inside its circle. The side is the sign of the cross product alone: a
// fixed tolerance on it, a product of two lengths, took every point within
// 1e-7 / length of the line of a side for the right, which for an outline
// 1e-3 wide is any point a ten-thousandth of it off.
int SideWithinSegment(const PolylineVertex& vertex, const PolylineVertex& next, const FcPoint2d& p) {
  const FcPoint2d a = VertexPoint(vertex);
  const FcPoint2d b = VertexPoint(next);
  BulgeArc arc;
  if (!BulgeArcOf(a, vertex.bulge, b, arc)) return Cross(FromTo(a, b), FromTo(a, p)) > 0.0 ? 1 : -1;
  const bool counterClockwise = vertex.bulge > 0.0;
  const bool inner = DistanceBetween(p, arc.centre) < arc.radius;
  return inner == counterClockwise ? 1 : -1;
}

// The side of a point nearest an end of the segment: the side of the
// segment's tangent line there.
int SideAtEnd(const PolylineVertex& vertex, const PolylineVertex& next, bool atEnd, const FcPoint2d& p) {
  const double tangent = TangentAngle(vertex, next, atEnd);
  const FcPoint2d end = VertexPoint(atEnd ? next : vertex);
  return Cross({std::cos(tangent), std::sin(tangent)}, FromTo(end, p)) > 0.0 ? 1 : -1;
}

// Within the polyline's own tolerance, as the offset reads it: a fixed one
// took every side of a figure a millionth wide for one of no length, and a
// point off a corner of it for one beside the tangent of a side.
bool HasLength(const FcPolyline& polyline, int segment, double tolerance) {
  return !IsSamePointWithin(VertexPoint(SegmentStart(polyline, segment)),
                            VertexPoint(SegmentEndVertex(polyline, segment)), tolerance);
}

// A point nearest the polyline at a vertex where it turns can only face
// the corner from its convex side, though the line of a segment meeting
// at a sharp corner may have it on its inner side. False at an open end,
// or where the segments meeting at the vertex make no corner.
bool ConvexCornerSide(const FcPolyline& polyline, int vertex, int& side) {
  // The segments that reach and leave the vertex, past any of no length.
  const int count = PolylineSegmentCount(polyline);
  const bool closed = polyline.IsClosed();
  const double tolerance = OutlineTolerance(polyline.GetVertices());
  const auto hasLength = [&](int segment) { return HasLength(polyline, segment, tolerance); };
  int in = vertex - 1;
  int out = vertex;
  for (int step = 0; step < count; ++step) {
    if (in < 0 && closed) in = count - 1;
    if (in < 0 || hasLength(in)) break;
    --in;
  }
  for (int step = 0; step < count; ++step) {
    if (out >= count && closed) out = 0;
    if (out >= count || hasLength(out)) break;
    ++out;
  }
  if (in < 0 || out >= count || in == out || !hasLength(in) || !hasLength(out)) return false;
  const double turn = std::sin(TangentAngle(SegmentStart(polyline, out), SegmentEndVertex(polyline, out), false) -
                               TangentAngle(SegmentStart(polyline, in), SegmentEndVertex(polyline, in), true));
  if (std::fabs(turn) < 1e-9) return false;
  // A left turn sticks out on the right.
  side = turn > 0.0 ? -1 : 1;
  return true;
}

}  // namespace

double DistanceToSegment(const PolylineVertex& vertex, const PolylineVertex& next, const FcPoint2d& point) {
  PolylineVertex start = vertex;
  // A flat arc's centre lies too far off to measure from.
  if (IsStraightSegment(start, VertexPoint(next))) start.bulge = 0.0;
  return NearestOfSegment(start, next, point).distance;
}

namespace {

// DistanceToSegment without the arc's angles, for arcs whose centre lies
// no more than some hundreds of chords off and for straight segments; with
// how far it may be off, negative where it is not measured so.
struct QuickMeasure {
  double distance = 0.0;
  double reach = -1.0;
};

QuickMeasure QuickDistance(const PolylineVertex& vertex, const PolylineVertex& next, const FcPoint2d& point) {
  const FcPoint2d a = VertexPoint(vertex);
  const FcPoint2d b = VertexPoint(next);
  const FcPoint2d along = FromTo(a, b);
  const double length2 = along.x * along.x + along.y * along.y;
  const double bulge = vertex.bulge;
  const double size = DistanceBetween(point, a) + std::sqrt(length2);
  if (bulge == 0.0 || IsStraightSegment(vertex, b)) {
    const FcPoint2d toPoint = FromTo(a, point);
    const double t = length2 > 0.0 ? std::clamp((toPoint.x * along.x + toPoint.y * along.y) / length2, 0.0, 1.0) : 0.0;
    return {DistanceBetween(point, {a.x + t * along.x, a.y + t * along.y}), 1e-9 * size};
  }
  if (std::fabs(bulge) < 1e-3) return {};
  // The centre lies off the chord's middle along its left normal; a
  // counter-clockwise arc turns from its start to its end about it, and
  // an arc of more than half a circle holds the points the rest of its
  // circle's sector does not.
  const double off = (1.0 - bulge * bulge) / (4.0 * bulge);
  const FcPoint2d centre{(a.x + b.x) / 2.0 - off * along.y, (a.y + b.y) / 2.0 + off * along.x};
  const double radius = std::sqrt(length2) * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
  const FcPoint2d fromStart = FromTo(centre, bulge > 0.0 ? a : b);
  const FcPoint2d fromEnd = FromTo(centre, bulge > 0.0 ? b : a);
  const FcPoint2d toPoint = FromTo(centre, point);
  const double reach = 1e-9 * (size + radius);
  const bool withinLess = Cross(fromStart, toPoint) >= 0.0 && Cross(toPoint, fromEnd) >= 0.0;
  const bool withinMore = !(Cross(fromEnd, toPoint) > 0.0 && Cross(toPoint, fromStart) > 0.0);
  if (std::fabs(bulge) <= 1.0 ? withinLess : withinMore) {
    return {std::fabs(DistanceBetween(point, centre) - radius), reach};
  }
  return {std::fmin(DistanceBetween(point, a), DistanceBetween(point, b)), reach};
}

}  // namespace

double DistanceToSegmentBeyond(const PolylineVertex& vertex, const PolylineVertex& next, const FcPoint2d& point,
                               double least) {
  const QuickMeasure quick = QuickDistance(vertex, next, point);
  if (quick.reach >= 0.0 && quick.distance - quick.reach > least) return quick.distance - quick.reach;
  return DistanceToSegment(vertex, next, point);
}

FcPoint2d SegmentMiddle(const PolylineVertex& vertex, const FcPoint2d& end) {
  const FcPoint2d a = VertexPoint(vertex);
  FcPoint2d centre;
  FcPoint2d middle;
  if (ArcFromChordBulge(a, vertex.bulge, end, centre, &middle, nullptr) == 0) middle = MidPoint(a, end);
  return middle;
}

double TangentAngle(const PolylineVertex& vertex, const PolylineVertex& next, bool atEnd) {
  const double half = 2.0 * std::atan(vertex.bulge);
  return AngleFromTo(VertexPoint(vertex), VertexPoint(next)) + (atEnd ? half : -half);
}

bool ChooseOffsetSide(const FcPolyline& polyline, const FcPoint2d& point, OffsetSideChoice& choice) {
  // The side is that of the polyline's point nearest the point, whichever
  // segment comes first: a straight segment whose line passes near the
  // point but whose foot lies off it says nothing of the side the point
  // is on. Where the nearest point is a vertex, the two segments meeting
  // there are equally near, and the nearer carrier serves for a distance
  // through the point.
  const int count = PolylineSegmentCount(polyline);
  choice = {};
  SegmentNearness nearest;
  for (int i = 0; i < count; ++i) {
    const PolylineVertex& vertex = SegmentStart(polyline, i);
    const PolylineVertex& next = SegmentEndVertex(polyline, i);
    const SegmentNearness nearness = NearestOfSegment(vertex, next, point);
    const double carrier = SegmentCarrierDistance(vertex, next, point);
    const bool nearer = choice.segment < 0 || nearness.distance < nearest.distance ||
                        (nearness.distance == nearest.distance && carrier < choice.carrierDistance);
    if (!nearer) continue;
    choice.segment = i;
    choice.carrierDistance = carrier;
    nearest = nearness;
  }
  if (choice.segment < 0) return false;
  const PolylineVertex& vertex = SegmentStart(polyline, choice.segment);
  const PolylineVertex& next = SegmentEndVertex(polyline, choice.segment);
  if (nearest.atVertex < 0) {
    choice.side = SideWithinSegment(vertex, next, point);
    return true;
  }
  const int at = (choice.segment + nearest.atVertex) % polyline.GetVertexCount();
  if (!ConvexCornerSide(polyline, at, choice.side)) choice.side = SideAtEnd(vertex, next, nearest.atVertex == 1, point);
  return true;
}
