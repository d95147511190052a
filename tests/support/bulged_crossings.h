#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "tests/support/bulged_distance.h"

// Where bulged segments meet, whether an outline is simple, what it holds
// inside and how deep it is, from the chords and bulges alone.
namespace bulged {

namespace detail {

inline bool Within(Real t) { return t >= -1e-12L && t <= 1 + 1e-12L; }

inline void LineWithLine(const Seg& s, const Seg& t, std::vector<Pt>& out) {
  const Pt d1 = s.b - s.a;
  const Pt d2 = t.b - t.a;
  const Real den = Cross(d1, d2);
  const Pt w = t.a - s.a;
  if (std::fabs(den) > 1e-15L * Norm(d1) * Norm(d2)) {
    const Real u = Cross(w, d2) / den;
    const Real v = Cross(w, d1) / den;
    if (Within(u) && Within(v)) out.push_back(s.a + u * d1);
    return;
  }
  // Parallel: they meet only along a common line, at the ends of each
  // that lie on the other.
  if (std::fabs(Cross(w, d1)) > 1e-12L * Norm(d1) * (Norm(d1) + Norm(w))) return;
  for (const Pt& p : {t.a, t.b}) {
    if (Within(Dot(p - s.a, d1) / Dot(d1, d1))) out.push_back(p);
  }
  for (const Pt& p : {s.a, s.b}) {
    if (Within(Dot(p - t.a, d2) / Dot(d2, d2))) out.push_back(p);
  }
}

inline void LineWithArc(const Seg& line, const Seg& arc, std::vector<Pt>& out) {
  const Pt d = line.b - line.a;
  const Pt f = line.a - arc.Centre();
  const Real r = arc.Radius();
  const Real a = Dot(d, d);
  const Real b = 2 * Dot(f, d);
  const Real c = Dot(f, f) - r * r;
  const Real disc = b * b - 4 * a * c;
  if (disc < 0) return;
  const Real root = std::sqrt(disc);
  for (const Real u : {(-b - root) / (2 * a), (-b + root) / (2 * a)}) {
    const Pt p = line.a + u * d;
    if (Within(u) && arc.Spans(p)) out.push_back(p);
  }
}

inline void ArcWithArc(const Seg& s, const Seg& t, std::vector<Pt>& out) {
  const Pt c1 = s.Centre();
  const Pt c2 = t.Centre();
  const Real r1 = s.Radius();
  const Real r2 = t.Radius();
  const Real between = Gap(c1, c2);
  if (between <= 1e-15L * (r1 + r2)) {
    // One circle: they meet along what both span.
    if (std::fabs(r1 - r2) > 1e-12L * (r1 + r2)) return;
    for (const Pt& p : {t.a, t.b}) {
      if (s.Spans(p)) out.push_back(p);
    }
    for (const Pt& p : {s.a, s.b}) {
      if (t.Spans(p)) out.push_back(p);
    }
    return;
  }
  if (between > r1 + r2 || between < std::fabs(r1 - r2)) return;
  const Real x = (between * between + r1 * r1 - r2 * r2) / (2 * between);
  const Real h = std::sqrt(std::max(Real(0), r1 * r1 - x * x));
  const Pt along = (1 / between) * (c2 - c1);
  for (const Real side : {-1.0L, 1.0L}) {
    const Pt p = c1 + x * along + (side * h) * Left(along);
    if (s.Spans(p) && t.Spans(p)) out.push_back(p);
  }
}

}  // namespace detail

// Every point where the two segments meet; for overlapping ones the ends
// of the overlap.
inline std::vector<Pt> Meetings(const Seg& s, const Seg& t) {
  std::vector<Pt> out;
  if (!s.IsArc() && !t.IsArc()) {
    detail::LineWithLine(s, t, out);
  } else if (!s.IsArc()) {
    detail::LineWithArc(s, t, out);
  } else if (!t.IsArc()) {
    detail::LineWithArc(t, s, out);
  } else {
    detail::ArcWithArc(s, t, out);
  }
  return out;
}

// The turn from the direction of travel at the end of `in` to that at the
// start of `out`, counter-clockwise positive, within a half turn.
inline Real TurnBetween(const Seg& in, const Seg& out) {
  const Pt t1 = in.Tangent(1);
  const Pt t2 = out.Tangent(0);
  return std::atan2(Cross(t1, t2), Dot(t1, t2));
}

// Whether the chain is simple and clear: no two segments meet but
// neighbours at their common vertex, segments that do not neighbour stay
// `clearance` apart, and no corner turns back by more than `sharpest`.
inline bool IsSimple(const Chain& chain, bool closed, Real clearance, Real sharpest) {
  const std::size_t n = chain.size();
  const Real near = clearance * 1e-6L;
  for (std::size_t i = 0; i < n; ++i) {
    if (chain[i].Chord() <= near) return false;
    const bool corner = closed || i + 1 < n;
    if (corner && std::fabs(TurnBetween(chain[i], chain[(i + 1) % n])) > sharpest) return false;
    for (std::size_t j = i + 1; j < n; ++j) {
      std::vector<Pt> shared;
      if (j == i + 1) shared.push_back(chain[i].b);
      if (closed && i == 0 && j == n - 1) shared.push_back(chain[i].a);
      for (const Pt& p : Meetings(chain[i], chain[j])) {
        const bool atShared =
            std::any_of(shared.begin(), shared.end(), [&](const Pt& v) { return Gap(p, v) <= near; });
        if (!atShared) return false;
      }
      if (!shared.empty()) continue;
      for (int k = 0; k <= 32; ++k) {
        if (chain[j].DistanceTo(chain[i].At(k / 32.0L)) < clearance) return false;
        if (chain[i].DistanceTo(chain[j].At(k / 32.0L)) < clearance) return false;
      }
    }
  }
  return true;
}

// Whether p lies inside the closed chain: the winding of the polygon of
// its chords, and of each lens between an arc and its chord, which the arc
// adds on its own side of the chord within its circle.
inline bool Inside(const Chain& chain, const Pt& p) {
  int winding = 0;
  for (const Seg& s : chain) {
    const Real side = Cross(s.b - s.a, p - s.a);
    if (s.a.y <= p.y) {
      if (s.b.y > p.y && side > 0) ++winding;
    } else if (s.b.y <= p.y && side < 0) {
      --winding;
    }
    if (!s.IsArc() || Gap(p, s.Centre()) >= s.Radius()) continue;
    if (s.bulge > 0 && side < 0) ++winding;
    if (s.bulge < 0 && side > 0) --winding;
  }
  return winding != 0;
}

// The box of the chain, its arcs walked finely enough to reach within a
// thousandth of their radius of the box's sides.
struct Box {
  Pt min{HUGE_VALL, HUGE_VALL};
  Pt max{-HUGE_VALL, -HUGE_VALL};
  void Add(const Pt& p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  Real Size() const { return Gap(min, max); }
};

inline Box BoxOf(const Chain& chain) {
  Box box;
  for (const Seg& s : chain) {
    for (int k = 0; k <= 256; ++k) box.Add(s.At(k / 256.0L));
  }
  return box;
}

// How deep a closed chain is: the radius of the largest circle inside it
// lies between `low` and `high`, and `deepest` is a point inside as deep
// as `low`. Taken over a grid, then a finer one in each cell that may
// hold a deeper point: the distance to the chain changes no faster than
// the point moves, and every point lies within half a cell's diagonal of
// a node.
struct Depth {
  Pt deepest;
  Real low = 0;
  Real high = 0;
};

inline Depth DepthOf(const Chain& chain, int cells) {
  const Box box = BoxOf(chain);
  const Real step = std::max(box.max.x - box.min.x, box.max.y - box.min.y) / cells;
  const Real halfDiagonal = std::sqrt(Real(2)) / 2;
  Depth depth;
  std::vector<std::pair<Pt, Real>> nodes;
  const auto visit = [&](const Pt& p) {
    if (!Inside(chain, p)) return Real(0);
    const Real d = DistanceTo(chain, p);
    if (d > depth.low) depth = {p, d, 0};
    return d;
  };
  for (Real x = box.min.x + step / 2; x < box.max.x; x += step) {
    for (Real y = box.min.y + step / 2; y < box.max.y; y += step) nodes.push_back({{x, y}, visit({x, y})});
  }
  const int finer = 8;
  const Real fine = step / finer;
  const Real coarseLow = depth.low;
  for (const auto& [node, d] : nodes) {
    if (d + step * halfDiagonal < coarseLow) continue;
    const Pt corner = node - Pt{step / 2, step / 2};
    for (int i = 0; i < finer; ++i) {
      for (int j = 0; j < finer; ++j) visit(corner + Pt{(i + Real(0.5)) * fine, (j + Real(0.5)) * fine});
    }
  }
  depth.high = depth.low + fine * halfDiagonal;
  return depth;
}

}  // namespace bulged
