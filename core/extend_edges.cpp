/*
 * Finds where an arc or line being lengthened first runs into a boundary edge, and where an edge
 * crosses a given arc or line. Both edge types work in two stages: the intersection is computed
 * against the edge's whole line or circle, then Accepts drops the points outside the part of the
 * edge that counts. The arc searches first pass their angles through OrderTravelAngles, because
 * FirstCrossingAhead compares unwrapped angles and needs the moving one ahead of the fixed one.
 */
#include "core/extend_edges.h"

#include <cmath>

#include "core/geometry_basics.h"
#include "core/intersection_kinds.h"
#include "core/intersections.h"
#include "core/point_ops.h"
#include "core/vector_products.h"

namespace {

// The first of the whole circle's crossings with an edge that the moving
// arc end meets when it travels on (steps shared by both edge kinds).
template <typename Accepts>
int FirstCrossingAhead(const FcPoint2d& centre, const FcPoint2d (&crossings)[2], int count, double fixedAngle,
                       double movingAngle, bool counterClockwise, Accepts accepts, FcPoint2d& out) {
  // Strict on purpose of travel: a crossing exactly at the moving end is not ahead of it. With
  // fixed 0 and moving 1 counter-clockwise, a crossing at 2 is a hit and one at 0.5 is not.
  const auto ahead = [&](double a) { return counterClockwise ? a > movingAngle : a < movingAngle; };
  if (count == 1) {
    double a = NormalAngleAbout(centre, crossings[0]);
    if (counterClockwise) {
      while (a < fixedAngle) a += kTwoPi;
    } else {
      while (a > fixedAngle) a -= kTwoPi;
    }
    if (!ahead(a) || !accepts(crossings[0])) return 0;
    out = crossings[0];
    return 1;
  }
  // No crossing ends here, as does any count that is neither 1 nor 2.
  if (count != 2) return 0;
  int found = -1;
  // Holds no meaning until found is set, which is why the comparison below tests found first.
  double best = 0.0;
  // A crossing at the fixed end is passed over: within the tolerance of it
  // along the circle, an angle that shrinks as the circle grows, for an arc
  // of a far centre turns through less than the tolerance in radians.
  const double radius = DistanceBetween(centre, crossings[0]);
  const double slack = radius > 1.0 ? kTolerance / radius : kTolerance;
  for (int i = 0; i < 2; ++i) {
    double a = NormalAngleAbout(centre, crossings[i]);
    if (counterClockwise) {
      while (a <= fixedAngle + slack) a += kTwoPi;
    } else {
      while (a >= fixedAngle - slack) a -= kTwoPi;
    }
    // A crossing near the fixed end has been moved on by a whole turn, so it ranks behind the
    // other one but can still win if that one is refused.
    if (!ahead(a) || !accepts(crossings[i])) continue;
    const bool better = counterClockwise ? a < best : a > best;
    if (found < 0 || better) {
      found = i;
      best = a;
    }
  }
  if (found < 0) return 0;
  out = crossings[found];
  return 1;
}

// Moves the points the edge accepts to the front, keeping their order.
template <typename Accepts>
int KeepAccepted(FcPoint2d (&points)[2], int count, Accepts accepts) {
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    // kept never exceeds i, so the write cannot overwrite a point not yet tested. Entries past the
    // returned count are leftovers.
    if (accepts(points[i])) points[kept++] = points[i];
  }
  return kept;
}

bool StrictlyBeyond(const FcPoint2d& x, const FcPoint2d& far, const FcPoint2d& moving) {
  // The way to x must point against the way back to far. With far (0,0) and moving (2,0), x =
  // (3,0) gives -2 and passes, x = (1,0) gives 2 and fails, and moving itself gives 0 and fails.
  return Dot(x - moving, far - moving) < 0.0;
}

short CircleKindFor(ExtendLineKind kind) {
  if (kind == kExtendSegment) return kSegmentWithCircle;
  if (kind == kExtendRay) return kRayWithCircle;
  return kLineWithCircle;
}

}  // namespace

// Only the moving angle is unwrapped, so it may leave [0, 2*pi). Fixed 6 and moving 1 become 6 and
// about 7.28 counter-clockwise; fixed 1 and moving 6 become 1 and about -0.28 clockwise. Equal
// angles end up a whole turn apart.
void OrderTravelAngles(double& fixedAngle, double& movingAngle, bool counterClockwise) {
  NormalizeAngle(fixedAngle);
  NormalizeAngle(movingAngle);
  if (counterClockwise) {
    while (movingAngle <= fixedAngle) movingAngle += kTwoPi;
  } else {
    while (movingAngle >= fixedAngle) movingAngle -= kTwoPi;
  }
}

// Judges only the position along the line, so the caller must pass a point already on it. For p1
// (0,0) and p2 (10,0), the point (12,0) is on the p2 side and (-2,0) is not.
bool FcExtendLineEdge::Accepts(const FcPoint2d& point, bool extendEdges) const {
  const bool onP2Side = Dot(point - p1, p2 - p1) >= 0.0;
  if (lineKind == kExtendSegment) {
    // Within the tolerance of the edge's length past its ends: the fixed
    // one let an edge a millionth long stop a trim a tenth of it past its
    // end.
    if (IsWithinBox(p1, p2, point, ToleranceForSize(DistanceBetween(p1, p2), p1, p2))) return true;
    if (!extendEdges) return false;
    if (extendMode == kExtendBothWays) return true;
    return extendMode == kExtendBeyondSecond && onP2Side;
  }
  // A ray already runs on past p2, so only the mode that extends both ways adds anything, namely
  // the part behind p1.
  if (lineKind == kExtendRay) return onP2Side || (extendEdges && extendMode == kExtendBothWays);
  return true;
}

int FcExtendLineEdge::FindArcExtensionHit(const FcPoint2d& centre, double radius, double fixedAngle,
                                          double movingAngle, bool counterClockwise, bool extendEdges,
                                          FcPoint2d& out) const {
  OrderTravelAngles(fixedAngle, movingAngle, counterClockwise);
  FcPoint2d crossings[2];
  const int count = IntersectLineArc(p1, p2, centre, kLineWithCircle, 0.0, 0.0, radius, crossings);
  return FirstCrossingAhead(centre, crossings, count, fixedAngle, movingAngle, counterClockwise,
                            [&](const FcPoint2d& p) { return Accepts(p, extendEdges); }, out);
}

int FcExtendLineEdge::FindLineExtensionHit(const FcPoint2d& far, const FcPoint2d& moving, bool extendEdges,
                                           FcPoint2d& out) const {
  FcPoint2d x;
  if (!IntersectLines(kInfiniteLines, far, moving, p1, p2, x)) return 0;
  // Testing the local x before copying it leaves out untouched when the point is refused.
  if (!StrictlyBeyond(x, far, moving) || !Accepts(x, extendEdges)) return 0;
  out = x;
  return 1;
}

int FcExtendLineEdge::CrossArc(const FcPoint2d& centre, double radius, double start, double end, bool extendEdges,
                               FcPoint2d (&out)[2]) const {
  // A circle passed as 0 to 2*pi normalises to 0 and 0, and the loop below restores the whole
  // turn.
  NormalizeAngle(start);
  NormalizeAngle(end);
  while (end <= start) end += kTwoPi;
  const int count = IntersectLineArc(p1, p2, centre, kLineWithArc, start, end, radius, out);
  return KeepAccepted(out, count, [&](const FcPoint2d& p) { return Accepts(p, extendEdges); });
}

int FcExtendLineEdge::CrossLine(const FcPoint2d& a, const FcPoint2d& b, ExtendLineKind kind, bool extendEdges,
                                FcPoint2d (&out)[2]) const {
  FcPoint2d x;
  if (kind == kExtendSegment) {
    if (!IntersectLines(kInfiniteWithSegment, p1, p2, a, b, x)) return 0;
  } else {
    if (!IntersectLines(kInfiniteLines, p1, p2, a, b, x)) return 0;
    // The intersection treated the ray as a whole line, so points behind its base a are dropped
    // here; a itself gives 0 and stays.
    if (kind == kExtendRay && Dot(x - a, b - a) < 0.0) return 0;
  }
  if (!Accepts(x, extendEdges)) return 0;
  out[0] = x;
  return 1;
}

FcExtendArcEdge::FcExtendArcEdge(const FcPoint2d& centre, double radius, double startAngle, double endAngle,
                                 bool fullCircle)
    : centre(centre), radius(radius), isFullCircle(fullCircle ? 1 : 0) {
  if (fullCircle) {
    this->startAngle = 0.0;
    this->endAngle = kTwoPi;
    return;
  }
  // The parameters hide the fields of the same names, so the work is done on these copies and
  // stored at the end. Start 5 and end 1 are stored as 5 and about 7.28.
  NormalizeAngle(startAngle);
  NormalizeAngle(endAngle);
  while (endAngle <= startAngle) endAngle += kTwoPi;
  this->startAngle = startAngle;
  this->endAngle = endAngle;
}

bool FcExtendArcEdge::Accepts(const FcPoint2d& point, bool extendEdges) const {
  if (isFullCircle != 0) return true;
  // For an arc stored as 5 to 7.28, a point at 0.5 is raised to about 6.78 and lies on it, while
  // one at 2 becomes about 8.28 and counts only if the edge may extend.
  double a = NormalAngleAbout(centre, point);
  while (a < startAngle - kTolerance) a += kTwoPi;
  if (a <= endAngle + kTolerance) return true;
  return extendEdges && canExtend != 0;
}

int FcExtendArcEdge::FindArcExtensionHit(const FcPoint2d& arcCentre, double arcRadius, double fixedAngle,
                                         double movingAngle, bool counterClockwise, bool extendEdges,
                                         FcPoint2d& out) const {
  OrderTravelAngles(fixedAngle, movingAngle, counterClockwise);
  FcPoint2d crossings[2];
  const int count =
      IntersectArcs(arcCentre, crossings, centre, kTwoCircles, 0.0, 0.0, arcRadius, 0.0, 0.0, radius);
  return FirstCrossingAhead(arcCentre, crossings, count, fixedAngle, movingAngle, counterClockwise,
                            [&](const FcPoint2d& p) { return Accepts(p, extendEdges); }, out);
}

int FcExtendArcEdge::FindLineExtensionHit(const FcPoint2d& far, const FcPoint2d& moving, bool extendEdges,
                                          FcPoint2d& out) const {
  FcPoint2d crossings[2];
  const int count = IntersectLineArc(far, moving, centre, kLineWithCircle, 0.0, 0.0, radius, crossings);
  int found = -1;
  double nearest = 0.0;
  for (int i = 0; i < count; ++i) {
    // Acceptance is tested before distance, so a nearer crossing on an absent part of the arc
    // cannot hide a farther valid one. From (0,0) through (1,0), a circle about (5,0) of radius 2
    // offers x = 3 and x = 7; 3 wins unless refused.
    if (!StrictlyBeyond(crossings[i], far, moving) || !Accepts(crossings[i], extendEdges)) continue;
    const double distance = DistanceBetween(crossings[i], moving);
    if (found < 0 || distance < nearest) {
      found = i;
      nearest = distance;
    }
  }
  if (found < 0) return 0;
  out = crossings[found];
  return 1;
}

int FcExtendArcEdge::CrossArc(const FcPoint2d& arcCentre, double arcRadius, double start, double end,
                              bool extendEdges, FcPoint2d (&out)[2]) const {
  NormalizeAngle(start);
  NormalizeAngle(end);
  while (end <= start) end += kTwoPi;
  // The given arc keeps its own limits while this edge takes part as a full circle; its limits are
  // applied by Accepts afterwards.
  const int count =
      IntersectArcs(arcCentre, out, centre, kArcWithCircle, start, end, arcRadius, 0.0, kTwoPi, radius);
  return KeepAccepted(out, count, [&](const FcPoint2d& p) { return Accepts(p, extendEdges); });
}

int FcExtendArcEdge::CrossLine(const FcPoint2d& a, const FcPoint2d& b, ExtendLineKind kind, bool extendEdges,
                               FcPoint2d (&out)[2]) const {
  // The kind limits the given line within the intersection itself, so only the edge's own extent
  // remains to be checked.
  const int count = IntersectLineArc(a, b, centre, CircleKindFor(kind), 0.0, 0.0, radius, out);
  return KeepAccepted(out, count, [&](const FcPoint2d& p) { return Accepts(p, extendEdges); });
}
