/*
 * Finds the arc of a given radius that rounds the corner between two lines, a line and a circle,
 * or two circles. In each case the arc's centre is where two loci meet, each holding the points at
 * the right distance from one edge: a line moved sideways, or a circle of changed radius. The
 * picks choose among the possible centres and, on success, are overwritten with the tangent
 * points; a failed call leaves the picks and the arc as they were.
 */
#include "core/corner_fillets.h"

#include <algorithm>
#include <cmath>

#include "core/geometry_basics.h"
#include "core/intersection_kinds.h"
#include "core/intersections.h"
#include "core/point_ops.h"
#include "core/vector_products.h"

namespace {

// The line p1-p2 moved by distance to the side on which side lies; a point
// on the line itself counts as the right-hand side.
void OffsetLineTowards(const FcPoint2d& p1, const FcPoint2d& p2, const FcPoint2d& side, double distance,
                       FcPoint2d& q1, FcPoint2d& q2) {
  double angle = AngleFromTo(p1, p2);
  NormalizeAngle(angle);
  // With p1 (0,0), p2 (10,0), side (5,3) and distance 2, the normal points up and the moved line
  // is y = 2.
  const double normal = Orientation3(p1, side, p2) == 1 ? angle + kHalfPi : angle - kHalfPi;
  q1 = PointAtPolar(p1, distance, normal);
  q2 = PointAtPolar(p2, distance, normal);
}

FcPoint2d Foot(const FcPoint2d& p1, const FcPoint2d& p2, const FcPoint2d& p) {
  FcPoint2d foot = p;
  FootOfPerpendicular(p1, p2, p, foot);
  return foot;
}

// Raises angle by whole turns until it is above floor.
void RaiseAbove(double& angle, double floor) {
  // An infinite floor, or an angle of minus infinity, would keep the loop below from ever ending.
  if (!std::isfinite(angle) || !std::isfinite(floor)) return;
  while (angle <= floor) angle += kTwoPi;
}

// The point at distance from `from` towards `to`; `from` itself when the
// two coincide.
FcPoint2d PointTowards(const FcPoint2d& from, const FcPoint2d& to, double distance) {
  if (IsSamePoint(from, to)) return from;
  return PointAtPolar(from, distance, AngleFromTo(from, to));
}

}  // namespace

bool CheckCornerPoint(CornerEdgeKind kind, const FcPoint2d& t, const FcPoint2d& p1, const FcPoint2d& p2,
                      const FcPoint2d& corner, const FcPoint2d& pick) {
  if (kind == CornerEdgeKind::kInfinite) return true;
  if (kind == CornerEdgeKind::kRay) {
    const FcPoint2d direction = p2 - p1;
    // A corner behind the ray's start extends the allowed stretch back to it: from p1 (0,0)
    // towards (10,0) with the corner at (-5,0), t at (-2,0) passes and (-7,0) fails.
    if (Dot(direction, corner - p1) >= 0.0) return Dot(direction, t - p1) >= 0.0;
    return Dot(p1 - corner, t - corner) >= 0.0;
  }
  // A pick on the corner gives no direction, so t supplies its own.
  const FcPoint2d side = IsSamePoint(pick, corner) ? t - corner : pick - corner;
  const double along = Dot(t - corner, side);
  if (along < 0.0) return false;
  // Both products carry the same factor, the length of side, so they compare as distances from the
  // corner. A t level with the farther end fails, as nothing of the edge would be left.
  const double farthest = std::max(Dot(p1 - corner, side), Dot(p2 - corner, side));
  return farthest > 0.0 && farthest > along;
}

bool FilletLineLine(StraightCornerEdge& first, StraightCornerEdge& second, double radius, FcPoint2d& corner,
                    FilletArcPlace& arc) {
  if (!IntersectLines(kInfiniteLines, first.p1, first.p2, second.p1, second.p2, corner)) return false;
  FcPoint2d a1, a2, b1, b2;
  OffsetLineTowards(first.p1, first.p2, second.pick, radius, a1, a2);
  OffsetLineTowards(second.p1, second.p2, first.pick, radius, b1, b2);
  FcPoint2d centre;
  if (!IntersectLines(kInfiniteLines, a1, a2, b1, b2, centre)) return false;
  const FcPoint2d t1 = Foot(first.p1, first.p2, centre);
  const FcPoint2d t2 = Foot(second.p1, second.p2, centre);
  if (!CheckCornerPoint(first.kind, t1, first.p1, first.p2, corner, first.pick)) return false;
  if (!CheckCornerPoint(second.kind, t2, second.p1, second.p2, corner, second.pick)) return false;
  first.pick = t1;
  second.pick = t2;
  // Of the two arcs between the tangent points, the one that faces the
  // corner.
  double start = NormalAngleAbout(centre, t1);
  double end = NormalAngleAbout(centre, t2);
  double towardsCorner = NormalAngleAbout(centre, corner);
  // With edges along the axes, picks (5,0) and (0,5) and radius 2, the centre is (2,2) and the
  // angles are 270, 180 and 225 degrees. Raised, end is 540 and the corner 585, so the ends swap
  // and the arc runs from 540 to 270, through 225.
  RaiseAbove(end, start);
  RaiseAbove(towardsCorner, start);
  if (towardsCorner > end) std::swap(start, end);
  arc = {centre, start, end};
  return true;
}

bool FilletLineArc(StraightCornerEdge& line, CircularCornerEdge& circle, double radius, FilletArcPlace& arc,
                   bool& startsAtLine) {
  if (IsSamePoint(line.p1, line.p2)) return false;
  const FcPoint2d& k = circle.centre;
  // A point on the perpendicular from the centre to the line: the halves of
  // the line on either side of it are told apart by it.
  FcPoint2d across;
  FcPoint2d crossings[2];
  if (IntersectLineArc(line.p1, line.p2, k, kLineWithCircle, 0.0, kTwoPi, circle.radius, crossings) == 1) {
    across = crossings[0];
  } else {
    across = Foot(line.p1, line.p2, k);
    // A line through the centre has its foot there, which would leave the side tests below without
    // a direction.
    if (IsSamePoint(across, k)) across = PointAtPolar(k, 1000.0, AngleFromTo(line.p1, line.p2) + kHalfPi);
  }
  double locus = circle.radius + radius;
  // A line picked inside the circle gets its arc inside too: for circle radius 10 and fillet
  // radius 3 the centre lies 7 from k, not 13. A fillet as large as the circle leaves no room.
  if (DistanceBetween(line.pick, k) < circle.radius) {
    locus = circle.radius - radius;
    if (locus <= kTolerance) return false;
  }
  FcPoint2d q1, q2;
  OffsetLineTowards(line.p1, line.p2, circle.pick, radius, q1, q2);
  FcPoint2d candidates[2];
  const int count = IntersectLineArc(q1, q2, k, kLineWithCircle, 0.0, kTwoPi, locus, candidates);
  if (count == 0) return false;
  FcPoint2d centre = candidates[0];
  if (count == 2 && Orientation3(k, Foot(line.p1, line.p2, candidates[0]), across) != Orientation3(k, line.pick, across)) {
    centre = candidates[1];
  }
  const FcPoint2d onLine = Foot(line.p1, line.p2, centre);
  FcPoint2d onCircle[2];
  // The ray from k through the arc's centre meets the circle at the tangent point, whether the arc
  // lies inside or outside.
  if (IntersectLineArc(k, centre, k, kRayWithCircle, 0.0, kTwoPi, circle.radius, onCircle) == 0) return false;
  line.pick = onLine;
  circle.pick = onCircle[0];
  startsAtLine = Orientation3(centre, onLine, onCircle[0]) != 1;
  const FcPoint2d& from = startsAtLine ? onLine : onCircle[0];
  const FcPoint2d& to = startsAtLine ? onCircle[0] : onLine;
  arc = {centre, NormalAngleAbout(centre, from), NormalAngleAbout(centre, to)};
  return true;
}

bool FilletArcArc(CircularCornerEdge& first, CircularCornerEdge& second, double radius, FilletArcPlace& arc,
                  bool& firstToSecond) {
  const FcPoint2d& k1 = first.centre;
  const FcPoint2d& k2 = second.centre;
  FcPoint2d candidates[2];
  const int count = IntersectArcs(k1, candidates, k2, kTwoCircles, 0.0, 0.0, first.radius + radius, 0.0, 0.0,
                                  second.radius + radius);
  if (count == 0) return false;
  FcPoint2d centre = candidates[0];
  // Only the first pick chooses between the two centres, by its side of the line k1-k2.
  if (count == 2 && Orientation3(k1, candidates[0], k2) != Orientation3(k1, first.pick, k2)) centre = candidates[1];
  firstToSecond = Orientation3(centre, k2, k1) == 1;
  // The tangent points lie on the rays from the arc's centre to k1 and k2, so those centres give
  // the same angles.
  const FcPoint2d& from = firstToSecond ? k1 : k2;
  const FcPoint2d& to = firstToSecond ? k2 : k1;
  arc = {centre, NormalAngleAbout(centre, from), NormalAngleAbout(centre, to)};
  first.pick = PointTowards(centre, k1, radius);
  second.pick = PointTowards(centre, k2, radius);
  return true;
}
