#pragma once

#include <cmath>
#include <numbers>
#include <vector>

#include "core/matrix2d.h"
#include "core/point2d.h"

// Measures of bulged outlines and arcs worked out in long double from the
// chord and the bulge alone, apart from the program's own routines: the
// references the arc measure tests hold the program to.

using Wide = long double;

struct WidePt {
  Wide x = 0;
  Wide y = 0;
};

// A segment from a to b whose bulge is b's tangent of a quarter turn;
// taken as its chord where the program takes it so (a bulge of at most
// 1e-8), an arc otherwise.
struct WideSegment {
  WidePt a;
  WidePt b;
  Wide bulge = 0;

  Wide Chord() const { return std::hypot(b.x - a.x, b.y - a.y); }
  bool IsArc() const { return std::fabs(bulge) > 1e-8L && Chord() > 0; }
  Wide Turn() const { return 4 * std::atan(std::fabs(bulge)); }
  Wide Radius() const { return Chord() * (1 / std::fabs(bulge) + std::fabs(bulge)) / 4; }
  // The centre lies (1/b - b)/4 chords to the left of the chord's middle.
  WidePt Centre() const {
    const Wide k = (1 / bulge - bulge) / 4;
    return {(a.x + b.x) / 2 - k * (b.y - a.y), (a.y + b.y) / 2 + k * (b.x - a.x)};
  }
  // The arc's middle lies b/2 chords to the right of the chord's middle.
  WidePt Middle() const {
    return {(a.x + b.x) / 2 + bulge / 2 * (b.y - a.y), (a.y + b.y) / 2 - bulge / 2 * (b.x - a.x)};
  }
  Wide Length() const {
    if (!IsArc()) return Chord();
    return Radius() * Turn();
  }
  // The area between the arc and its chord, positive for a positive bulge.
  Wide Lens() const {
    if (!IsArc()) return 0;
    const Wide r = Radius();
    return std::copysign(r * r / 2 * TurnLessSine(Turn()), bulge);
  }

  // t - sin t, by its series for a small turn.
  static Wide TurnLessSine(Wide t) {
    if (t >= 0.5L) return t - std::sin(t);
    Wide lessSine = 0;
    Wide term = t * t * t / 6;
    for (int k = 2; k < 14; ++k) {
      lessSine += term;
      term *= -t * t / ((2 * k) * (2 * k + 1));
    }
    return lessSine;
  }
};

struct WideBox {
  WidePt min{1e300L, 1e300L};
  WidePt max{-1e300L, -1e300L};
  void Add(const WidePt& p) {
    min = {std::fmin(min.x, p.x), std::fmin(min.y, p.y)};
    max = {std::fmax(max.x, p.x), std::fmax(max.y, p.y)};
  }
  Wide Size() const { return std::hypot(max.x - min.x, max.y - min.y); }
};

// The box of an arc about a centre from a counter-clockwise start angle
// through a turn: its ends, and each axis direction the turn passes.
inline void AddArcBox(const WidePt& centre, Wide radius, Wide from, Wide turn, WideBox& box) {
  const Wide pi = std::numbers::pi_v<Wide>;
  box.Add({centre.x + radius * std::cos(from), centre.y + radius * std::sin(from)});
  box.Add({centre.x + radius * std::cos(from + turn), centre.y + radius * std::sin(from + turn)});
  for (int k = 0; k < 4; ++k) {
    Wide along = std::fmod(k * pi / 2 - from, 2 * pi);
    if (along < 0) along += 2 * pi;
    if (along > turn) continue;
    const Wide c = k == 0 ? 1 : (k == 2 ? -1 : 0);
    const Wide s = k == 1 ? 1 : (k == 3 ? -1 : 0);
    box.Add({centre.x + radius * c, centre.y + radius * s});
  }
}

inline void AddSegmentBox(const WideSegment& s, WideBox& box) {
  box.Add(s.a);
  box.Add(s.b);
  if (!s.IsArc()) return;
  const WidePt c = s.Centre();
  const WidePt& first = s.bulge > 0 ? s.a : s.b;
  AddArcBox(c, s.Radius(), std::atan2(first.y - c.y, first.x - c.x), s.Turn(), box);
}

// A point through the matrix, in long double.
inline WidePt WideImage(const FcMatrix2d& m, const WidePt& p) {
  return {Wide(m.a) * p.x + Wide(m.b) * p.y + Wide(m.c), Wide(m.d) * p.x + Wide(m.e) * p.y + Wide(m.f)};
}
