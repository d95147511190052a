#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "core/polyline_vertex.h"

// Distances to bulged polylines worked out in long double from the chords
// and bulges alone, apart from every routine of the program: the measure
// the offset tests judge a copy by.
namespace bulged {

using Real = long double;

struct Pt {
  Real x = 0;
  Real y = 0;
};

inline Pt operator+(const Pt& a, const Pt& b) { return {a.x + b.x, a.y + b.y}; }
inline Pt operator-(const Pt& a, const Pt& b) { return {a.x - b.x, a.y - b.y}; }
inline Pt operator*(Real k, const Pt& a) { return {k * a.x, k * a.y}; }
inline Real Dot(const Pt& a, const Pt& b) { return a.x * b.x + a.y * b.y; }
inline Real Cross(const Pt& a, const Pt& b) { return a.x * b.y - a.y * b.x; }
inline Real Norm(const Pt& a) { return std::hypot(a.x, a.y); }
inline Real Gap(const Pt& a, const Pt& b) { return Norm(a - b); }
// A quarter turn counter-clockwise.
inline Pt Left(const Pt& a) { return {-a.y, a.x}; }
inline Pt Turned(const Pt& a, Real angle) {
  const Real c = std::cos(angle);
  const Real s = std::sin(angle);
  return {c * a.x - s * a.y, s * a.x + c * a.y};
}
inline Pt Unit(const Pt& a) {
  const Real n = Norm(a);
  return n > 0 ? (1 / n) * a : Pt{};
}

// From a to b, an arc when the bulge (the tangent of a quarter of its
// turn, positive counter-clockwise) is not 0. A bulge of at most 1e-9
// bends the chord by less than a billionth of it: taken as the chord.
struct Seg {
  Pt a;
  Pt b;
  Real bulge = 0;

  Real Chord() const { return Gap(a, b); }
  bool IsArc() const { return std::fabs(bulge) > 1e-9L && Chord() > 0; }
  Real Radius() const { return Chord() * (1 / std::fabs(bulge) + std::fabs(bulge)) / 4; }
  // The centre lies (1/b - b)/4 chords to the left of the chord's middle;
  // the arc's middle b/2 chords to its right.
  Pt Centre() const { return (Real(0.5) * (a + b)) + ((1 / bulge - bulge) / 4) * Left(b - a); }
  Pt Middle() const {
    if (!IsArc()) return Real(0.5) * (a + b);
    return (Real(0.5) * (a + b)) - (bulge / 2) * Left(b - a);
  }
  // The signed turn from start to end, counter-clockwise positive.
  Real Turn() const { return IsArc() ? 4 * std::atan(bulge) : 0; }
  Real Length() const { return IsArc() ? Radius() * std::fabs(Turn()) : Chord(); }
  // The direction of travel a part t of the way along.
  Pt Tangent(Real t) const { return Turned(Unit(b - a), (t - Real(0.5)) * Turn()); }
  Pt At(Real t) const {
    if (!IsArc()) return a + t * (b - a);
    const Pt c = Centre();
    return c + Turned(a - c, t * Turn());
  }
  // Whether the direction from the centre to p lies within the arc's
  // turn: within half the turn of the direction to its middle, whose
  // cosine is (1 - b^2) / (1 + b^2).
  bool Spans(const Pt& p) const {
    const Pt c = Centre();
    const Pt toP = p - c;
    const Pt toMiddle = Middle() - c;
    const Real half = (1 - bulge * bulge) / (1 + bulge * bulge);
    return Dot(toP, toMiddle) >= half * Norm(toP) * Norm(toMiddle);
  }
  Real DistanceTo(const Pt& p) const {
    if (!IsArc()) {
      const Pt d = b - a;
      const Real along = Dot(p - a, d) / std::max(Dot(d, d), Real(1e-300L));
      return Gap(p, a + std::clamp(along, Real(0), Real(1)) * d);
    }
    if (Spans(p)) return std::fabs(Gap(p, Centre()) - Radius());
    return std::min(Gap(p, a), Gap(p, b));
  }
};

using Chain = std::vector<Seg>;

inline Chain ChainOf(const std::vector<PolylineVertex>& v, bool closed) {
  Chain chain;
  const std::size_t n = v.size();
  for (std::size_t k = 0; k + (closed ? 0 : 1) < n; ++k) {
    const PolylineVertex& to = v[(k + 1) % n];
    chain.push_back({{v[k].x, v[k].y}, {to.x, to.y}, v[k].bulge});
  }
  return chain;
}

inline Real DistanceTo(const Chain& chain, const Pt& p) {
  Real best = HUGE_VALL;
  for (const Seg& s : chain) best = std::min(best, s.DistanceTo(p));
  return best;
}

inline Real DistanceTo(const std::vector<Chain>& chains, const Pt& p) {
  Real best = HUGE_VALL;
  for (const Chain& c : chains) best = std::min(best, DistanceTo(c, p));
  return best;
}

// Points along every segment of the chains, its ends and `between` more.
inline std::vector<Pt> SamplesOf(const std::vector<Chain>& chains, int between) {
  std::vector<Pt> points;
  for (const Chain& c : chains) {
    for (const Seg& s : c) {
      for (int k = 0; k <= between + 1; ++k) points.push_back(s.At(Real(k) / (between + 1)));
    }
  }
  return points;
}

// How far the farthest sample of `from` lies from `to`: one half of the
// Hausdorff distance between the two.
inline Real FarthestFrom(const std::vector<Pt>& from, const std::vector<Chain>& to) {
  Real worst = 0;
  for (const Pt& p : from) worst = std::max(worst, DistanceTo(to, p));
  return worst;
}

}  // namespace bulged
