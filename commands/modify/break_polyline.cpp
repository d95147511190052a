#include <memory>

#include "commands/command_support.h"
#include "commands/modify/break_operations.h"
#include "commands/modify/entity_pieces.h"
#include "commands/modify/polyline_corners.h"
#include "commands/modify/polyline_cuts.h"
#include "core/arcs.h"
#include "core/bulge_arc.h"
#include "core/data_array.h"
#include "core/geometry_basics.h"
#include "core/intersections.h"
#include "core/point_ops.h"
#include "database/graph.h"
#include "database/undo_items.h"
#include "entities/polylines/polyline.h"
#include "entities/polylines/polyline_crossing.h"

namespace {

constexpr short kRayWithArc = 3;

// A point on the polyline with the segment it lies on.
struct OnSegment {
  int segment = 0;
  FcPoint2d point;
};

// The point of the segment that p projects onto; false when there is none,
// as from the centre of an arc, within the tolerance given.
bool ProjectOntoSegment(const FcPolyline& polyline, int segment, const FcPoint2d& p, double tolerance,
                        FcPoint2d& out) {
  const PolylineVertex& v = *polyline.GetVertex(segment);
  const FcPoint2d a = VertexPoint(v);
  const FcPoint2d b = SegmentEndPoint(polyline, segment);
  if (!IsStraightSegment(v, b)) {
    BulgeArc arc;
    if (!BulgeArcOf(a, v.bulge, b, arc) || IsSamePointWithin(arc.centre, p, tolerance)) return false;
    FcPoint2d hits[2];
    if (IntersectLineArc(arc.centre, p, arc.centre, kRayWithArc, arc.startAngle, arc.endAngle, arc.radius, hits) != 1) {
      return false;
    }
    out = hits[0];
    return true;
  }
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  if (length2 == 0.0) return false;
  const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2;
  if (t < -kTolerance || t > 1.0 + kTolerance) return false;
  out = {a.x + t * dx, a.y + t * dy};
  return true;
}

// Which of two points on one segment is reached first going along it
// from its start vertex; false when a bulged segment's arc cannot be formed.
bool FirstAlongSegment(const FcPolyline& polyline, int segment, const FcPoint2d& p, const FcPoint2d& q,
                       bool& pFirst) {
  const PolylineVertex& v = *polyline.GetVertex(segment);
  const FcPoint2d a = VertexPoint(v);
  if (IsStraightSegment(v, SegmentEndPoint(polyline, segment))) {
    pFirst = DistanceBetween(a, p) <= DistanceBetween(a, q);
    return true;
  }
  FcPoint2d centre;
  double radius = 0.0;
  if (ArcFromChordBulge(a, v.bulge, SegmentEndPoint(polyline, segment), centre, nullptr, &radius) == 0) return false;
  const double av = NormalAngleAbout(centre, a);
  const auto along = [&](const FcPoint2d& x) {
    double angle = NormalAngleAbout(centre, x);
    if (v.bulge > 0.0) {
      while (angle < av) angle += kTwoPi;
      return angle - av;
    }
    while (angle > av) angle -= kTwoPi;
    return av - angle;
  };
  pFirst = along(p) <= along(q);
  return true;
}

}  // namespace

bool ProjectOntoPolyline(const FcPoint2d& p, const FcPolyline& polyline, FcPoint2d& out, int& segment) {
  bool found = false;
  double nearest = 0.0;
  // Points are one within the polyline's tolerance: by the fixed one, a
  // pick a tenth of a figure a millionth wide off a side lay on it.
  const double tolerance = OutlineTolerance(polyline.GetVertices());
  for (int j = 0; j < PolylineSegmentCount(polyline); ++j) {
    FcPoint2d candidate;
    if (!ProjectOntoSegment(polyline, j, p, tolerance, candidate)) continue;
    if (IsSamePointWithin(candidate, p, tolerance)) {
      out = candidate;
      segment = j;
      return true;
    }
    if (SegmentCrossesPolyline(p, candidate, polyline)) continue;
    const double distance = DistanceBetween(candidate, p);
    if (found && distance >= nearest) continue;
    found = true;
    nearest = distance;
    out = candidate;
    segment = j;
  }
  return found;
}

void BreakPolyline(FcPolyline& polyline, const BreakPoints& at) {
  at.undo.Record(kUndoChanged, &polyline);
  if (polyline.IsFitted()) polyline.ApplyFit();
  const int segments = PolylineSegmentCount(polyline);
  if (segments == 0) return;
  OnSegment first;
  if (!ProjectOntoPolyline(at.first, polyline, first.point, first.segment)) {
    double nearest = 0.0;
    for (int i = 0; i < polyline.GetVertexCount(); ++i) {
      const FcPoint2d v = VertexPoint(*polyline.GetVertex(i));
      if (i > 0 && DistanceBetween(v, at.first) >= nearest) continue;
      nearest = DistanceBetween(v, at.first);
      first = {i, v};
    }
    // The last vertex of an open polyline ends the last segment.
    if (first.segment >= segments) first.segment = segments - 1;
  }
  OnSegment second;
  if (!ProjectOntoPolyline(at.second, polyline, second.point, second.segment)) {
    const FcPoint2d a = VertexPoint(*polyline.GetVertex(first.segment));
    const FcPoint2d b = SegmentEndPoint(polyline, first.segment);
    const bool towardsEnd = (b.x - a.x) * (at.second.x - a.x) + (b.y - a.y) * (at.second.y - a.y) >= 0.0;
    second = {first.segment, towardsEnd ? b : a};
  }
  OnSegment upTo = first;
  OnSegment from = second;
  if (IsSamePointWithin(first.point, second.point, OutlineTolerance(polyline.GetVertices()))) {
    upTo.segment = std::min(first.segment, second.segment);
    from = {std::max(first.segment, second.segment), first.point};
  } else if (first.segment != second.segment) {
    if (second.segment < first.segment) std::swap(upTo, from);
  } else {
    bool firstComesFirst = true;
    if (!FirstAlongSegment(polyline, first.segment, first.point, second.point, firstComesFirst)) return;
    if (!firstComesFirst) std::swap(upTo, from);
  }
  std::unique_ptr<FcPolyline> copy(static_cast<FcPolyline*>(polyline.Clone()));
  std::unique_ptr<FcPolyline> before(static_cast<FcPolyline*>(polyline.Clone()));
  if (!copy || !before) {
    PrintMessage(kNoMemoryMessage);
    return;
  }
  PolylineKeepUpTo(polyline, upTo.segment, upTo.point);
  PolylineKeepFrom(*copy, from.segment, from.point);
  if (IsEmptyPiece(*copy)) copy.reset();
  if (IsEmptyPiece(polyline)) {
    // A break from end to end removes nothing, as for a line.
    polyline.Copy(copy ? copy.get() : before.get());
    copy.reset();
  }
  AddNewPiece(at.graph, at.undo, copy.release());
  at.graph.RedrawEntity(&polyline);
  at.graph.Redraw();
}
