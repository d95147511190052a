#include "core/bulge_crossings.h"

#include <cmath>
#include <utility>

#include "core/arcs.h"
#include "core/geometry_basics.h"
#include "core/intersection_kinds.h"
#include "core/intersections.h"
#include "core/point_ops.h"
#include "core/vector_products.h"

namespace {

// A segment with its ends taken from an origin near both segments, so that
// the products of its circle stay of the figure's size.
struct BulgedSegment {
  FcPoint2d p;
  FcPoint2d q;
  double bulge = 0.0;
  FcPoint2d chord;
  double half = 0.5;  // (1 - bulge^2) / 2

  // How far past its ends, as a part of the chord, a point still lies on
  // a straight segment.
  double past = kTolerance;
  // How near a point lies to the segment, its ends and its circle to be
  // on them: a part of the segment's size below a unit, as the fixed
  // tolerance took the copies of two sides of a square 3e-6 wide, offset
  // by 8e-8, to meet round its corner, 8e-8 past their ends.
  double tolerance = kTolerance;
  // How near the chord a point lies to be beside it: the tolerance of the
  // chord's own size. An arc past half a circle is as wide as its circle,
  // and by its tolerance the gap it leaves of a nearly whole circle lay
  // beside the chord: the arc held the points of its gap.
  double besideChord = kTolerance;

  BulgedSegment(const FcPoint2d& start, double b, const FcPoint2d& end, const FcPoint2d& origin)
      : p(start - origin), q(end - origin), bulge(IsFlatBulge(start, b, end) ? 0.0 : b),
        chord(q - p), half((1.0 - bulge * bulge) / 2.0), past(SegmentWindowSlack(start, end)),
        tolerance(SegmentTolerance(start, bulge, end)),
        besideChord(ToleranceForSize(DistanceBetween(start, end), start, end)) {}

  bool IsArc() const { return bulge != 0.0; }

  // The circle's function, which grows off the circle at |chord| (1 + b^2)
  // / 2 a unit of distance.
  double Value(const FcPoint2d& x) const { return bulge * Dot(x - p, x - q) - half * Cross(chord, x - p); }
  double Slope() const { return std::hypot(chord.x, chord.y) * (1.0 + bulge * bulge) / 2.0; }
  double Curvature() const { return std::fabs(bulge) / Slope(); }
  FcPoint2d Middle() const { return {(p.x + q.x + bulge * chord.y) / 2.0, (p.y + q.y - bulge * chord.x) / 2.0}; }

  // The point moved along the circle's normal onto it.
  FcPoint2d OntoCircle(const FcPoint2d& x) const {
    const FcPoint2d gradient{bulge * (2.0 * x.x - p.x - q.x) + half * chord.y,
                             bulge * (2.0 * x.y - p.y - q.y) - half * chord.x};
    const double squared = Dot(gradient, gradient);
    if (!(squared > 0.0)) return x;
    const double step = Value(x) / squared;
    return {x.x - step * gradient.x, x.y - step * gradient.y};
  }

  // Whether a point of the circle lies on the segment: on the bulge's side
  // of the chord, at an end, or, for the rounding of a point so near the
  // chord, beside it. A point taken to touch the circle lies off it by up
  // to the tolerance, and is judged where it meets it: the gap a nearly
  // whole circle leaves lies within far less of its chord, and the point
  // where the copy of that gap's chord touched the copy of the circle lay
  // on the chord's side, in the gap, and was held.
  bool Holds(const FcPoint2d& point) const {
    if (IsSamePointWithin(point, p, tolerance) || IsSamePointWithin(point, q, tolerance)) return true;
    const FcPoint2d x = IsArc() ? OntoCircle(point) : point;
    const double along = Dot(x - p, chord) / Dot(chord, chord);
    const double off = Cross(chord, x - p);
    const bool nearChord = std::fabs(off) <= besideChord * std::sqrt(Dot(chord, chord));
    if (!IsArc()) return along >= -past && along <= 1.0 + past && nearChord;
    return bulge * off <= 0.0 || (along >= 0.0 && along <= 1.0 && nearChord);
  }
};

// The points where the line through from, along direction, meets the
// circle: with touchingAsOne, a point where it touches within the
// tolerance once. Returns their parameters along the direction, in order.
int MeetCircleOfSegment(const BulgedSegment& s, const FcPoint2d& from, const FcPoint2d& direction, double (&t)[2],
                        bool touchingAsOne) {
  const FcPoint2d fp = from - s.p;
  const FcPoint2d fq = from - s.q;
  const double a = s.bulge * Dot(direction, direction);
  const double b = s.bulge * (Dot(direction, fp) + Dot(direction, fq)) - s.half * Cross(s.chord, direction);
  const double c = s.bulge * Dot(fp, fq) - s.half * Cross(s.chord, fp);
  if (a == 0.0) {
    if (b == 0.0) return 0;
    t[0] = -c / b;
    return 1;
  }
  // The function at the line's nearest approach to the centre tells a
  // touching as the distance there from the circle.
  const double discriminant = b * b - 4.0 * a * c;
  if (touchingAsOne && std::fabs(discriminant / (4.0 * a)) <= s.tolerance * s.Slope()) {
    t[0] = -b / (2.0 * a);
    return 1;
  }
  if (discriminant < 0.0) return 0;
  // The root that would cancel is taken from the product of the two.
  const double q = -(b + std::copysign(std::sqrt(discriminant), b)) / 2.0;
  t[0] = q / a;
  t[1] = c / q;
  if (t[1] < t[0]) std::swap(t[0], t[1]);
  return 2;
}

FcPoint2d PointAlongLine(const FcPoint2d& from, const FcPoint2d& direction, double t) {
  return {from.x + t * direction.x, from.y + t * direction.y};
}

// Keeps the points both segments hold, two that coincide once.
int KeepOnBothSegments(const BulgedSegment& s, const BulgedSegment& r, const FcPoint2d* found, int count,
                       FcPoint2d (&out)[2]) {
  int kept = 0;
  for (int k = 0; k < count; ++k) {
    if (!s.Holds(found[k]) || !r.Holds(found[k])) continue;
    if (kept == 1 && IsSamePointWithin(out[0], found[k], std::fmin(s.tolerance, r.tolerance))) continue;
    out[kept++] = found[k];
  }
  return kept;
}

// The points of the line through from, along direction, on the circle that
// both segments hold. A line within the tolerance of touching is taken to
// touch once, unless that point lies off a segment where the line still
// crosses the circle on both: a side's offset 1e-8 within the circle of the
// offset of a cap a hair past half a circle, touching it off the side's
// end, met it nowhere, and the two parts of the copy never joined.
int MeetLineAndCircle(const BulgedSegment& circle, const FcPoint2d& from, const FcPoint2d& direction,
                      const BulgedSegment& s, const BulgedSegment& r, FcPoint2d (&out)[2]) {
  int kept = 0;
  for (const bool touchingAsOne : {true, false}) {
    double t[2];
    const int roots = MeetCircleOfSegment(circle, from, direction, t, touchingAsOne);
    FcPoint2d found[2];
    for (int k = 0; k < roots; ++k) found[k] = PointAlongLine(from, direction, t[k]);
    kept = KeepOnBothSegments(s, r, found, roots, out);
    if (kept > 0 || roots != 1) return kept;
  }
  return kept;
}

int MeetLineWithBulged(const BulgedSegment& line, const BulgedSegment& arc, FcPoint2d (&out)[2]) {
  return MeetLineAndCircle(arc, line.p, line.chord, line, arc, out);
}

bool IsOnCircleOfSegment(const BulgedSegment& s, const FcPoint2d& x) {
  return std::fabs(s.Value(x)) <= s.tolerance * s.Slope();
}

int MeetTwoBulged(const BulgedSegment& s, const BulgedSegment& r, FcPoint2d (&out)[2]) {
  if (IsOnCircleOfSegment(s, r.p) && IsOnCircleOfSegment(s, r.q) && IsOnCircleOfSegment(s, r.Middle())) return 0;
  // r.bulge times the one function less s.bulge times the other leaves the
  // line through the meetings, g.x + h = 0; it is cut with the rounder
  // circle, where the flatter one would meet it at a glancing angle.
  const double bb = s.bulge * r.bulge;
  const FcPoint2d g{bb * (r.p.x + r.q.x - s.p.x - s.q.x) + r.bulge * s.half * s.chord.y - s.bulge * r.half * r.chord.y,
                    bb * (r.p.y + r.q.y - s.p.y - s.q.y) - r.bulge * s.half * s.chord.x + s.bulge * r.half * r.chord.x};
  const double h = bb * (Dot(s.p, s.q) - Dot(r.p, r.q)) + r.bulge * s.half * Cross(s.chord, s.p) -
                   s.bulge * r.half * Cross(r.chord, r.p);
  const double g2 = Dot(g, g);
  if (g2 == 0.0) return 0;
  const FcPoint2d foot{-h * g.x / g2, -h * g.y / g2};
  const FcPoint2d direction{-g.y, g.x};
  const BulgedSegment& rounder = s.Curvature() >= r.Curvature() ? s : r;
  return MeetLineAndCircle(rounder, foot, direction, s, r, out);
}

}  // namespace

int IntersectBulgedSegments(const FcPoint2d& start1, double bulge1, const FcPoint2d& end1,
                            const FcPoint2d& start2, double bulge2, const FcPoint2d& end2, FcPoint2d (&out)[2]) {
  const BulgedSegment s(start1, bulge1, end1, start1);
  const BulgedSegment r(start2, bulge2, end2, start1);
  int count = 0;
  if (!s.IsArc() && !r.IsArc()) {
    return IntersectLines(kBothSegments, start1, end1, start2, end2, out[0]) ? 1 : 0;
  }
  if (!s.IsArc()) {
    count = MeetLineWithBulged(s, r, out);
  } else if (!r.IsArc()) {
    count = MeetLineWithBulged(r, s, out);
  } else {
    count = MeetTwoBulged(s, r, out);
  }
  for (int k = 0; k < count; ++k) out[k] = {out[k].x + start1.x, out[k].y + start1.y};
  return count;
}
