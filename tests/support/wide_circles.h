#pragma once

// Circles and lines in 113-bit arithmetic, for references the geometry is
// held to: a centre some 1e19 away from the figure still places its points
// to 1e-15 there, so an arc nearly straight is measured as the arc it is.
// Every formula is one in which no two large numbers cancel. The same
// formulas run in long double where a centre lies near enough for it.

#include <cmath>
#include <type_traits>
#include <vector>

#include "core/point2d.h"

using Wide = __float128;

template <typename Real>
Real AbsOf(Real v) {
  return v < 0 ? -v : v;
}

template <typename Real>
Real SqrtOf(Real v) {
  if (v <= 0) return 0;
  const Real r = std::sqrt(static_cast<long double>(v));
  if constexpr (std::is_same_v<Real, Wide>) {
    return (r + v / r) / 2;
  } else {
    return r;
  }
}

template <typename Real>
struct PointOf {
  Real x = 0;
  Real y = 0;
};
using WidePoint = PointOf<Wide>;

template <typename Real>
PointOf<Real> operator+(const PointOf<Real>& a, const PointOf<Real>& b) {
  return {a.x + b.x, a.y + b.y};
}
template <typename Real>
PointOf<Real> operator-(const PointOf<Real>& a, const PointOf<Real>& b) {
  return {a.x - b.x, a.y - b.y};
}
template <typename Real>
PointOf<Real> operator*(Real k, const PointOf<Real>& a) {
  return {k * a.x, k * a.y};
}
template <typename Real>
Real Dot(const PointOf<Real>& a, const PointOf<Real>& b) {
  return a.x * b.x + a.y * b.y;
}
template <typename Real>
Real Cross(const PointOf<Real>& a, const PointOf<Real>& b) {
  return a.x * b.y - a.y * b.x;
}
template <typename Real>
Real Length(const PointOf<Real>& a) {
  return SqrtOf(Dot(a, a));
}
template <typename Real>
PointOf<Real> Left(const PointOf<Real>& a) {
  return {-a.y, a.x};
}

inline WidePoint Widen(const FcPoint2d& p) { return {p.x, p.y}; }

// A straight piece from a to b, or an arc of the circle about centre from a
// to b through mid.
template <typename Real>
struct PieceOf {
  bool isArc = false;
  PointOf<Real> a;
  PointOf<Real> b;
  PointOf<Real> centre;
  Real radius = 0;
  PointOf<Real> mid;
  // Whether the arc runs counter-clockwise from a to b, and over more than
  // half the circle.
  bool turnsLeft = true;
  bool overHalf = false;

  template <typename Other>
  PieceOf<Other> As() const {
    const auto point = [](const PointOf<Real>& p) { return PointOf<Other>{static_cast<Other>(p.x), static_cast<Other>(p.y)}; };
    return {isArc, point(a), point(b), point(centre), static_cast<Other>(radius), point(mid), turnsLeft, overHalf};
  }
};
using WidePiece = PieceOf<Wide>;

inline WidePiece WideSegment(const FcPoint2d& a, const FcPoint2d& b) {
  WidePiece segment;
  segment.a = Widen(a);
  segment.b = Widen(b);
  return segment;
}

// The piece of a polyline segment: the circle from the half chord c and
// the bulge alone, its centre square to the chord's middle, as far as the
// radius c (1 + b^2) / 2|b| less the sagitta b c towards the bulge's other
// side.
inline WidePiece WideBulged(const FcPoint2d& start, double bulge, const FcPoint2d& end) {
  WidePiece piece = WideSegment(start, end);
  if (bulge == 0.0) return piece;
  const Wide b = bulge;
  const WidePoint d = piece.b - piece.a;
  const Wide c = Length(d) / 2;
  if (c == 0) return piece;
  const WidePoint n = (1 / (2 * c)) * Left(d);
  const WidePoint middle = Wide(0.5) * (piece.a + piece.b);
  const Wide sagitta = b * c;
  piece.isArc = true;
  piece.radius = c * (1 + b * b) / (2 * AbsOf(b));
  piece.centre = middle + ((b > 0 ? piece.radius : -piece.radius) - sagitta) * n;
  piece.mid = middle - sagitta * n;
  piece.turnsLeft = b > 0;
  piece.overHalf = AbsOf(b) > 1;
  return piece;
}

// The arc about centre from the angle start counter-clockwise to end
// (raised above start), its ends placed to the digits of long double.
inline WidePiece WideCentred(const FcPoint2d& centre, double radius, double start, double end) {
  const auto at = [&](long double angle) {
    return WidePoint{Wide(centre.x) + Wide(radius) * Wide(std::cos(angle)),
                     Wide(centre.y) + Wide(radius) * Wide(std::sin(angle))};
  };
  WidePiece piece;
  piece.isArc = true;
  piece.centre = Widen(centre);
  piece.radius = radius;
  piece.a = at(start);
  piece.b = at(end);
  piece.mid = at((static_cast<long double>(start) + end) / 2);
  piece.overHalf = end - start > kPi;
  return piece;
}

// The angle turned counter-clockwise from the direction u to v, in [0, 2 pi).
template <typename Real>
long double AngleFrom(const PointOf<Real>& u, const PointOf<Real>& v) {
  const long double angle = std::atan2(static_cast<long double>(Cross(u, v)), static_cast<long double>(Dot(u, v)));
  return angle < 0 ? angle + 2 * static_cast<long double>(kPi) : angle;
}

// Whether a point of the piece's circle or line lies on the piece: for an
// arc, by the side of the radii to its ends it lies on, which places an arc
// too flat to be told from its chord.
template <typename Real>
bool Holds(const PieceOf<Real>& piece, const PointOf<Real>& x) {
  if (!piece.isArc) {
    const PointOf<Real> d = piece.b - piece.a;
    const Real t = Dot(x - piece.a, d) / Dot(d, d);
    return t >= 0 && t <= 1;
  }
  const PointOf<Real> p = x - piece.centre;
  Real afterStart = Cross(piece.a - piece.centre, p);
  Real beforeEnd = Cross(p, piece.b - piece.centre);
  if (!piece.turnsLeft) {
    afterStart = -afterStart;
    beforeEnd = -beforeEnd;
  }
  return piece.overHalf ? afterStart >= 0 || beforeEnd >= 0 : afterStart >= 0 && beforeEnd >= 0;
}

// How far along the piece a point of it lies, 0 to 1: by length along a
// segment, by the angle turned about the centre along an arc.
template <typename Real>
double FractionAlong(const PieceOf<Real>& piece, const PointOf<Real>& at) {
  if (!piece.isArc) {
    const PointOf<Real> d = piece.b - piece.a;
    return static_cast<double>(Dot(at - piece.a, d) / Dot(d, d));
  }
  const PointOf<Real> a = piece.a - piece.centre;
  const PointOf<Real> b = piece.b - piece.centre;
  const PointOf<Real> p = at - piece.centre;
  if (piece.turnsLeft) return static_cast<double>(AngleFrom(a, p) / AngleFrom(a, b));
  return static_cast<double>(AngleFrom(p, a) / AngleFrom(b, a));
}

// The way the piece runs at a point of it, not of unit length.
template <typename Real>
PointOf<Real> TangentAt(const PieceOf<Real>& piece, const PointOf<Real>& x) {
  if (!piece.isArc) return piece.b - piece.a;
  const PointOf<Real> t = Left(x - piece.centre);
  return piece.turnsLeft ? t : Real(-1) * t;
}

// The distance from x to the piece: to the nearest point of its circle or
// line where that lies on the piece, else to the nearer end.
inline Wide DistanceTo(const WidePiece& piece, const WidePoint& x) {
  const Wide toA = Length(x - piece.a);
  const Wide toB = Length(x - piece.b);
  const Wide toEnds = toA < toB ? toA : toB;
  if (!piece.isArc) {
    const WidePoint d = piece.b - piece.a;
    const Wide t = Dot(x - piece.a, d) / Dot(d, d);
    if (t < 0 || t > 1) return toEnds;
    return AbsOf(Cross(d, x - piece.a)) / Length(d);
  }
  const WidePoint out = x - piece.centre;
  const Wide r = Length(out);
  if (r == 0) return piece.radius;
  const WidePoint nearest = piece.centre + (piece.radius / r) * out;
  if (!Holds(piece, nearest)) return toEnds;
  return AbsOf(r - piece.radius);
}

// Where the circles or lines of two pieces meet, on the pieces or not.
inline std::vector<WidePoint> WideMeetings(const WidePiece& s, const WidePiece& t) {
  std::vector<WidePoint> found;
  if (!s.isArc && !t.isArc) {
    const WidePoint e = s.b - s.a;
    const WidePoint f = t.b - t.a;
    const Wide det = Cross(e, f);
    if (det == 0) return found;
    found.push_back(s.a + (Cross(t.a - s.a, f) / det) * e);
    return found;
  }
  if (!s.isArc || !t.isArc) {
    const WidePiece& line = s.isArc ? t : s;
    const WidePiece& arc = s.isArc ? s : t;
    const WidePoint e = line.b - line.a;
    const WidePoint u = (1 / Length(e)) * e;
    const WidePoint foot = line.a + Dot(arc.centre - line.a, u) * u;
    const Wide off = AbsOf(Cross(u, arc.centre - line.a));
    if (off > arc.radius) return found;
    const Wide half = SqrtOf((arc.radius - off) * (arc.radius + off));
    found.push_back(foot - half * u);
    found.push_back(foot + half * u);
    return found;
  }
  // From the smaller circle, by how far its centre lies beyond the larger.
  const WidePiece& large = s.radius >= t.radius ? s : t;
  const WidePiece& small = s.radius >= t.radius ? t : s;
  const WidePoint between = small.centre - large.centre;
  const Wide distance = Length(between);
  if (distance == 0) return found;
  const WidePoint u = (1 / distance) * between;
  const Wide beyond = distance - large.radius;
  const Wide w = (small.radius - beyond) * (small.radius + beyond) / (2 * distance);
  const Wide squared = w * (2 * large.radius - w);
  if (squared < 0) return found;
  const WidePoint foot = small.centre - (beyond + w) * u;
  const Wide h = SqrtOf(squared);
  found.push_back(foot + h * Left(u));
  found.push_back(foot - h * Left(u));
  return found;
}
