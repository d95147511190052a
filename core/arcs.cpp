#include "core/arcs.h"

#include <cmath>
#include <limits>
#include <utility>

#include "core/geometry_basics.h"
#include "core/intersection_kinds.h"
#include "core/intersections.h"
#include "core/point_ops.h"

namespace {

// Crossing of the perpendicular bisectors of first-middle and middle-last.
// False when two of the points coincide or the bisectors do not cross.
bool BisectorCentre(const FcPoint2d& first, const FcPoint2d& middle, const FcPoint2d& last,
                    FcPoint2d& centre) {
  if (IsSamePoint(first, middle) || IsSamePoint(middle, last) || IsSamePoint(first, last)) {
    return false;
  }
  FcPoint2d m1 = MidPoint(first, middle);
  FcPoint2d m1b{m1.x - (middle.y - first.y), m1.y + (middle.x - first.x)};
  FcPoint2d m2 = MidPoint(middle, last);
  FcPoint2d m2b{m2.x - (last.y - middle.y), m2.y + (last.x - middle.x)};
  return IntersectLines(kInfiniteLines, m2, m2b, m1, m1b, centre);
}

void Widen(FcPoint2d& minCorner, FcPoint2d& maxCorner, const FcPoint2d& p) {
  minCorner.x = std::fmin(minCorner.x, p.x);
  minCorner.y = std::fmin(minCorner.y, p.y);
  maxCorner.x = std::fmax(maxCorner.x, p.x);
  maxCorner.y = std::fmax(maxCorner.y, p.y);
}

}  // namespace

bool IsFlatBulge(const FcPoint2d& start, double bulge, const FcPoint2d& end) {
  // A bulge that is not a number is no arc.
  if (!(std::fabs(bulge) > kFlatBulge)) return true;
  // The arc lies farthest from its chord at its middle, by the sagitta: the
  // bulge times half the chord. Beyond half a circle it reaches no farther
  // past the ends than that.
  const double sagitta = std::fabs(bulge) * DistanceBetween(start, end) / 2.0;
  const double reach = std::fmax(std::fmax(std::fabs(start.x), std::fabs(start.y)),
                                 std::fmax(std::fabs(end.x), std::fabs(end.y)));
  return !(sagitta > kFlatDigits * reach);
}

bool IsStraightSegment(const FcPoint2d& start, double bulge, const FcPoint2d& end) {
  if (bulge == 0.0) return true;
  return IsFlatBulge(start, bulge, end) && DistanceBetween(start, end) > 0.0;
}

bool IsStraightSegment(const PolylineVertex& v, const FcPoint2d& to) { return IsStraightSegment(VertexPoint(v), v.bulge, to); }

double BulgedSegmentSize(const FcPoint2d& start, double bulge, const FcPoint2d& end) {
  const double chord = DistanceBetween(start, end);
  const double b = std::fabs(bulge);
  return b > 1.0 ? chord * (1.0 / b + b) / 2.0 : chord;
}

double SegmentTolerance(const FcPoint2d& start, double bulge, const FcPoint2d& end) {
  return ToleranceForSize(BulgedSegmentSize(start, bulge, end), start, end);
}

double SegmentTolerance(const PolylineVertex& v, const FcPoint2d& to) {
  return SegmentTolerance(VertexPoint(v), v.bulge, to);
}

double OutlineTolerance(std::span<const PolylineVertex> vertices) {
  if (vertices.empty()) return kTolerance;
  FcPoint2d low = VertexPoint(vertices.front());
  FcPoint2d high = low;
  // An arc past half a circle reaches beyond its chord's ends by up to its
  // circle's diameter, far more than the box of the vertices where the
  // bulge is large: its points round as far out as it reaches, though the
  // figure is as small as its vertices.
  double beyond = 0.0;
  for (std::size_t k = 0; k < vertices.size(); ++k) {
    const PolylineVertex& v = vertices[k];
    low = {std::fmin(low.x, v.x), std::fmin(low.y, v.y)};
    high = {std::fmax(high.x, v.x), std::fmax(high.y, v.y)};
    if (std::fabs(v.bulge) <= 1.0) continue;
    const FcPoint2d next = VertexPoint(vertices[(k + 1) % vertices.size()]);
    beyond = std::fmax(beyond, BulgedSegmentSize(VertexPoint(v), v.bulge, next));
  }
  return ToleranceForSize(std::fmax(high.x - low.x, high.y - low.y), {low.x - beyond, low.y - beyond},
                          {high.x + beyond, high.y + beyond});
}

double CurveAngleTolerance(const FcPoint2d& centre, double nearest, double farthest, double length) {
  const FcPoint2d reach{std::fabs(centre.x) + farthest, std::fabs(centre.y) + farthest};
  const double along = ToleranceForSize(length, centre, reach) / farthest;
  const double rounding = ToleranceForSize(0.0, centre, reach) / nearest;
  return std::fmax(std::fmax(along, rounding), 16.0 * std::numeric_limits<double>::epsilon() * kTwoPi);
}

double ArcAngleTolerance(const FcPoint2d& centre, double radius, double turn) {
  return CurveAngleTolerance(centre, radius, radius, radius * turn);
}

bool IsSameAngleWithin(double a, double b, double tolerance) {
  const double apart = std::fabs(std::remainder(a - b, kTwoPi));
  return apart <= tolerance;
}

int ArcFromChordBulge(const FcPoint2d& start, double bulge, const FcPoint2d& end, FcPoint2d& centre,
                      FcPoint2d* mid, double* radius) {
  if (IsFlatBulge(start, bulge, end)) return 0;
  // Both points stand off the chord's middle square to it, the centre by
  // (1/b - b)/4 chords to its left and the arc's middle by b/2 chords to its
  // right: no angle is taken, so an arc of a far centre keeps its turn.
  const double dx = end.x - start.x;
  const double dy = end.y - start.y;
  const FcPoint2d chordMid = MidPoint(start, end);
  const double toCentre = (1.0 / bulge - bulge) / 4.0;
  centre = {chordMid.x - toCentre * dy, chordMid.y + toCentre * dx};
  SetIfWanted(radius, BulgeArcRadius(start, end, bulge));
  SetIfWanted(mid, FcPoint2d{chordMid.x + bulge / 2.0 * dy, chordMid.y - bulge / 2.0 * dx});
  return 1;
}

double BulgeArcRadius(const FcPoint2d& start, const FcPoint2d& end, double bulge) {
  const double b = std::fabs(bulge);
  return DistanceBetween(start, end) * (1.0 / b + b) / 4.0;
}

double BulgeSweep(double bulge) { return 4.0 * std::atan(bulge); }

double BulgeSegmentArea(const FcPoint2d& start, const FcPoint2d& end, double bulge) {
  if (IsFlatBulge(start, bulge, end)) return 0.0;
  // The radius and the turn from the chord and the bulge, without the centre.
  const double radius = BulgeArcRadius(start, end, bulge);
  return std::copysign(ArcSegmentArea(radius, std::fabs(BulgeSweep(bulge))), bulge);
}

double ArcSegmentArea(double radius, double sweep) {
  // The turn less its sine, by its series for a small turn: the two are
  // near each other there, and their difference would keep none of its
  // digits for an arc of a far centre.
  double lessSine = sweep - std::sin(sweep);
  if (sweep < 0.1) {
    const double square = sweep * sweep;
    double term = sweep * square / 6.0;
    lessSine = 0.0;
    for (int k = 2; k <= 8 && term != 0.0; ++k) {
      lessSine += term;
      term *= -square / ((2.0 * k) * (2.0 * k + 1.0));
    }
  }
  return 0.5 * radius * radius * lessSine;
}

double BulgeSegmentLength(const FcPoint2d& start, const FcPoint2d& end, double bulge) {
  const double chord = DistanceBetween(start, end);
  if (IsFlatBulge(start, bulge, end)) return chord;
  // The radius times the turn, both from the chord and the bulge.
  const double b = std::fabs(bulge);
  return chord * (1.0 / b + b) * std::atan(b);
}

bool CircleThrough3Points(const FcPoint2d& first, const FcPoint2d& middle, const FcPoint2d& last,
                          FcPoint2d& centre, double* radius, double* bulge) {
  if (Orientation3(middle, first, last) == 0) return false;
  FcPoint2d c;
  if (!BisectorCentre(first, middle, last, c)) return false;
  centre = c;
  double R = DistanceBetween(c, first);
  SetIfWanted(radius, R);
  if (bulge == nullptr) return true;
  double chord = DistanceBetween(first, last);
  if (chord == 0.0) {
    *bulge = 0.0;
    return true;
  }
  double a1 = NormalAngleAbout(c, first);
  double am = NormalAngleAbout(c, middle);
  double a3 = NormalAngleAbout(c, last);
  RaiseAngleTo(am, a1);
  RaiseAngleTo(a3, a1);
  bool clockwise = a3 < am;
  if (clockwise) {
    NormalizeAngle(a3);
    RaiseAngleTo(a1, a3);
  }
  FcPoint2d arcMid = PointAtPolar(c, R, (a1 + a3) / 2.0);
  double sagitta = DistanceBetween(arcMid, MidPoint(first, last));
  double b = 2.0 * sagitta / chord;
  *bulge = clockwise ? -b : b;
  return true;
}

bool ArcThrough3Points(const FcPoint2d& first, const FcPoint2d& middle, const FcPoint2d& last,
                       FcPoint2d& centre, double& radius, double& startAngle, double& endAngle) {
  if (Orientation3(first, middle, last) == 0) return false;
  FcPoint2d c;
  if (!BisectorCentre(first, middle, last, c)) return false;
  centre = c;
  radius = DistanceBetween(c, first);
  double start = NormalAngleAbout(c, first);
  double end = NormalAngleAbout(c, last);
  double through = NormalAngleAbout(c, middle);
  RaiseAngleTo(through, start);
  RaiseAngleTo(end, start);
  if (through > end) std::swap(start, end);
  startAngle = start;
  endAngle = end;
  return true;
}

int ArcFromStartDirectionEnd(const FcPoint2d& start, double tangentAngle, const FcPoint2d& end,
                             FcPoint2d* centre, double* radius, double* bulge) {
  double c = DistanceBetween(start, end) / 2.0;
  if (c == 0.0) return 0;
  FcPoint2d tangentPoint = PointAtPolar(start, 100.0, tangentAngle);
  int rc = Orientation3(start, end, tangentPoint);
  if (rc == 0) return 0;
  // Direction from the start to the centre: to the right of the tangent
  // when the end lies to its left, and the other way round.
  double phi = rc == -1 ? tangentAngle - kHalfPi : tangentAngle + kHalfPi;
  double delta = phi - AngleFromTo(start, end);
  NormalizeAngle(delta);
  if (delta >= kPi) delta = kTwoPi - delta;
  if (delta == kHalfPi) return 0;
  double R = c / std::cos(delta);
  FcPoint2d ctr = PointAtPolar(start, R, phi);
  double e = std::sqrt(R * R - c * c);
  double f = (R + e) / c;
  double g = (R - e) / c;
  // Points too far apart square past the largest number: no arc to give.
  if (!std::isfinite(ctr.x) || !std::isfinite(ctr.y) || !std::isfinite(f) || !std::isfinite(g)) return 0;
  SetIfWanted(centre, ctr);
  SetIfWanted(radius, R);
  // The arc is the larger one when the centre lies on the tangent's side
  // of the chord.
  int r2 = Orientation3(start, end, ctr);
  if (rc == -1) {
    SetIfWanted(bulge, r2 == -1 ? -f : -g);
  } else {
    SetIfWanted(bulge, r2 == 1 ? f : g);
  }
  return 1;
}

int ArcFromChordRadius(const FcPoint2d& start, const FcPoint2d& end, double radius,
                       FcPoint2d* centre, double* bulge) {
  double c = DistanceBetween(start, end) / 2.0;
  if (c > radius || c == 0.0) return 0;
  double alpha = AngleFromTo(start, end) + kHalfPi;
  FcPoint2d chordMid = MidPoint(start, end);
  if (c < radius) {
    double t = std::sqrt(radius * radius - c * c);
    SetIfWanted(centre, PointAtPolar(chordMid, t, alpha));
    SetIfWanted(bulge, (radius - t) / c);
  } else {
    SetIfWanted(centre, chordMid);
    SetIfWanted(bulge, 1.0);
  }
  return 1;
}

int ArcFromStartRadiusAngle(const FcPoint2d& start, double radius, double includedAngle,
                            double chordAngle, FcPoint2d* end, FcPoint2d* centre, double* bulge) {
  double f = radius * std::sin(includedAngle / 2.0);
  // A zero chord has no bulge: the division below would give NaN.
  if (f == 0.0) return 0;
  bool large = includedAngle > kPi;
  double o = std::sqrt(radius * radius - f * f);
  double toCentre = large ? chordAngle - kHalfPi : chordAngle + kHalfPi;
  SetIfWanted(end, PointAtPolar(start, 2.0 * f, chordAngle));
  SetIfWanted(centre, PointAtPolar(PointAtPolar(start, f, chordAngle), o, toCentre));
  SetIfWanted(bulge, large ? (radius + o) / f : (radius - o) / f);
  return 1;
}

int ArcFromChordAngle(const FcPoint2d& start, const FcPoint2d& end, double includedAngle,
                      FcPoint2d* centre, double* radius, double* bulge) {
  double m = DistanceBetween(start, end) / 2.0;
  if (m == 0.0) return 0;
  double gamma = AngleFromTo(start, end);
  double t = includedAngle == kPi ? 0.0 : std::fabs(m / std::tan(includedAngle / 2.0));
  // An included angle of 0 puts the centre at infinity.
  if (!std::isfinite(t)) return 0;
  bool large = includedAngle > kPi;
  FcPoint2d ctr = PointAtPolar(MidPoint(start, end), t, large ? gamma - kHalfPi : gamma + kHalfPi);
  double R = DistanceBetween(ctr, start);
  SetIfWanted(centre, ctr);
  SetIfWanted(radius, R);
  SetIfWanted(bulge, large ? (t + R) / m : (R - t) / m);
  return 1;
}

bool BulgeFromCenter(const FcPoint2d& start, const FcPoint2d& end, const FcPoint2d& centre,
                     int direction, double& bulge) {
  double chord = DistanceBetween(start, end);
  double R = DistanceBetween(centre, start);
  // Without a chord the arc would be a full circle, which no bulge describes.
  if (R <= 0.0 || chord == 0.0) return false;
  double as = NormalAngleAbout(centre, start);
  double ae = NormalAngleAbout(centre, end);
  if (direction > 0) {
    while (ae <= as) ae += kTwoPi;
  } else {
    while (ae >= as) ae -= kTwoPi;
  }
  FcPoint2d arcMid = PointAtPolar(centre, R, (as + ae) / 2.0);
  double b = 2.0 * PointLineDistance(arcMid, start, end) / chord;
  bulge = direction < 0 ? -b : b;
  return true;
}

int ArcFromStartCenterEnd(const FcPoint2d& start, const FcPoint2d& centre, FcPoint2d& end,
                          double* bulge, double* radius) {
  double R = DistanceBetween(centre, start);
  double reach = DistanceBetween(centre, end);
  if (R == 0.0 || reach == 0.0) return 0;
  FcPoint2d onCircle{centre.x + R * ((end.x - centre.x) / reach),
                     centre.y + R * ((end.y - centre.y) / reach)};
  double e = DistanceBetween(start, onCircle) / 2.0;
  if (e == 0.0) return 0;
  end = onCircle;
  double g = R <= e ? 0.0 : std::sqrt(R * R - e * e);
  SetIfWanted(radius, R);
  // +1: the end lies clockwise of the line start-centre, so the
  // counter-clockwise arc is the shorter one.
  SetIfWanted(bulge, Orientation3(start, centre, end) == 1 ? (R - g) / e : (R + g) / e);
  return 1;
}

void ArcBoundingBox(const FcPoint2d& centre, double radius, double startAngle, double endAngle,
                    FcPoint2d& minCorner, FcPoint2d& maxCorner) {
  minCorner = PointAtPolar(centre, radius, startAngle);
  maxCorner = minCorner;
  Widen(minCorner, maxCorner, PointAtPolar(centre, radius, endAngle));
  for (double axis = 0.0; axis <= 1.5 * kHalfPi + kPi; axis += kHalfPi) {
    double angle = axis;
    RaiseAngleTo(angle, startAngle);
    if (angle < endAngle) Widen(minCorner, maxCorner, PointAtPolar(centre, radius, angle));
  }
}

bool NearestArcPointOnRadialLine(const FcPoint2d& centre, double radius, double startAngle,
                                 double endAngle, const FcPoint2d& p, FcPoint2d& out) {
  double a = NormalAngleAbout(centre, p);
  RaiseAngleTo(a, startAngle);
  bool found = false;
  double nearest = 0.0;
  if (a <= endAngle) {
    out = PointAtPolar(centre, radius, a);
    nearest = DistanceBetween(p, out);
    found = true;
  }
  double b = a + kPi;
  NormalizeAngle(b);
  RaiseAngleTo(b, startAngle);
  if (b > endAngle) return found;
  FcPoint2d opposite = PointAtPolar(centre, radius, b);
  if (!found || DistanceBetween(p, opposite) < nearest) out = opposite;
  return true;
}
