#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "tests/support/polyline_expect.h"

// Random outlines of the kinds that part, nest and cross an offset copy
// of themselves, each with the offsets worth trying: the side (the inside
// of a closed one, the left of an open one's travel) and the distance.
namespace offset_outlines {

struct Trial {
  bool inward = false;
  double distance = 0;
};

struct Outline {
  std::string family;
  std::vector<VertexXYB> vertices;
  bool closed = true;
  std::vector<Trial> trials;
};

class OutlineMaker {
 public:
  explicit OutlineMaker(unsigned seed) : random_(seed) {}

  double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
  bool Chance(double p) { return Uniform(0.0, 1.0) < p; }
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  double Scale(double lowPower, double highPower) { return std::pow(10.0, Uniform(lowPower, highPower)); }

  // Any side bulge: most straight, some arcs either way up to near half
  // a circle, a few past it.
  double SideBulge() {
    if (Chance(0.5)) return 0.0;
    if (Chance(0.1)) return Uniform(1.0, 2.5);
    return (Chance(0.5) ? -1.0 : 1.0) * Scale(-1.7, -0.05);
  }

  // A star of straight and bulged sides about the origin, its corners at
  // random angles and reaches.
  Outline Star() {
    const int n = Between(3, 9);
    std::vector<double> angles;
    for (int k = 0; k < n; ++k) angles.push_back(Uniform(0.0, 2 * std::numbers::pi));
    std::sort(angles.begin(), angles.end());
    Outline o{"star", {}, true, {}};
    for (const double a : angles) {
      const double r = Uniform(0.35, 1.0);
      o.vertices.push_back({r * std::cos(a), r * std::sin(a), SideBulge()});
    }
    o.trials = {{false, Scale(-3.0, 0.2)}, {true, Scale(-1.5, -0.2)}};
    return o;
  }

  // A rectangle with one or two sides drawn in as arcs whose radius lies
  // below the outward distance.
  Outline ConcaveArcs() {
    const double w = Uniform(0.6, 1.0);
    const double h = Uniform(0.4, 1.0);
    Outline o{"concave arcs",
              {{-w / 2, -h / 2, 0}, {w / 2, -h / 2, 0}, {w / 2, h / 2, 0}, {-w / 2, h / 2, 0}},
              true,
              {}};
    double radius = 1e300;
    for (int side = 0; side < 4; ++side) {
      if (side > 0 && !Chance(0.4)) continue;
      const double bulge = -Uniform(0.3, 0.7);
      o.vertices[side].bulge = bulge;
      const double chord = side % 2 == 0 ? w : h;
      radius = std::min(radius, chord * (1 / -bulge - bulge) / 4);
    }
    o.trials = {{false, radius * Uniform(1.05, 3.0)}, {Chance(0.5), Scale(-2.5, -0.8)}};
    return o;
  }

  // A slot whose caps are a hair more or less than half a circle, so that
  // the copies of cap and side meet nearly tangent.
  Outline Slot() {
    const double w = Uniform(0.3, 0.6);
    const double h = Uniform(0.1, 0.4);
    const auto cap = [this] { return 1.0 + (Chance(0.7) ? 1.0 : -1.0) * Scale(-6.0, -2.5); };
    Outline o{"near-tangent slot", {{-w, -h, 0}, {w, -h, cap()}, {w, h, 0}, {-w, h, Chance(0.5) ? cap() : 0.0}}, true,
              {}};
    o.trials = {{false, h * Scale(-2.0, 0.0)}, {true, h * (Chance(0.5) ? Uniform(0.3, 0.85) : Uniform(1.2, 2.0))}};
    return o;
  }

  // Two squares joined by a narrow neck, of one size or two: an inward
  // copy wider than the neck parts in two.
  Outline Neck() {
    const double a = Uniform(0.6, 1.0);
    const double b = Chance(0.4) ? a : Uniform(0.4, 1.0);
    const double w = Uniform(0.08, 0.3) * std::min(a, b);
    const double g = Uniform(0.1, 0.5);
    Outline o{"two squares and a neck",
              {{-a - g / 2, -a / 2, 0},
               {-g / 2, -a / 2, 0},
               {-g / 2, -w / 2, Chance(0.3) ? -Uniform(0.05, 0.3) : 0.0},
               {g / 2, -w / 2, 0},
               {g / 2, -b / 2, 0},
               {g / 2 + b, -b / 2, 0},
               {g / 2 + b, b / 2, 0},
               {g / 2, b / 2, 0},
               {g / 2, w / 2, 0},
               {-g / 2, w / 2, 0},
               {-g / 2, a / 2, 0},
               {-a - g / 2, a / 2, 0}},
              true,
              {}};
    const double parting = std::min(w / 2 * Uniform(1.2, 3.0), 0.4 * std::min(a, b));
    o.trials = {{true, parting}, {Chance(0.5), w * Scale(-2.0, -0.4)}};
    return o;
  }

  // A comb of teeth on a base, some of their tops rounded: an outward copy
  // wider than half a gap closes it.
  Outline Comb() {
    const int teeth = Between(2, 6);
    const double tooth = Uniform(0.3, 1.0);
    const double gap = Uniform(0.3, 1.0);
    const double high = Uniform(2.0, 6.0) * std::max(tooth, gap);
    const double base = Uniform(0.5, 2.0);
    const double right = teeth * tooth + (teeth - 1) * gap;
    Outline o{"comb", {{0, -base, 0}, {right, -base, 0}}, true, {}};
    for (int j = teeth - 1; j >= 0; --j) {
      const double left = j * (tooth + gap);
      o.vertices.push_back({left + tooth, high, Chance(0.3) ? Uniform(0.2, 1.0) : 0.0});
      o.vertices.push_back({left, high, 0});
      if (j == 0) break;
      o.vertices.push_back({left, 0, 0});
      o.vertices.push_back({left - gap, 0, 0});
    }
    o.trials = {{false, gap / 2 * Uniform(1.1, 3.0)}, {Chance(0.5), std::min(tooth, gap) * Scale(-2.0, -0.4)}};
    return o;
  }

  // A circle of radius 0.5 but for a gap, closed by its chord or by a notch
  // in to its middle: a bulge of 10 to 1e5.
  Outline NearWholeCircle() {
    const double bulge = Scale(1.0, 5.0);
    const double half = std::numbers::pi - 2 * std::atan(bulge);
    const double facing = Uniform(0.0, 2 * std::numbers::pi);
    const double r = 0.5;
    Outline o{"near-whole circle",
              {{r * std::cos(facing + half), r * std::sin(facing + half), bulge},
               {r * std::cos(facing - half), r * std::sin(facing - half), 0}},
              true,
              {}};
    if (Chance(0.5)) {
      const double in = Uniform(0.2, 0.9) * r;
      o.vertices.push_back({in * std::cos(facing), in * std::sin(facing), 0});
      o.family += " and notch";
    }
    o.trials = {{false, r * Scale(-3.0, 0.3)}, {true, r * (Chance(0.6) ? Uniform(0.05, 0.8) : Uniform(1.2, 2.0))}};
    return o;
  }

  // An open zigzag of straight and bulged sides running along x.
  Outline Zigzag() {
    const int n = Between(3, 9);
    Outline o{"open zigzag", {}, false, {}};
    double x = 0;
    for (int k = 0; k < n; ++k) {
      o.vertices.push_back({x, Uniform(-1.0, 1.0), k + 1 < n ? SideBulge() : 0.0});
      x += Uniform(0.3, 1.0);
    }
    o.trials = {{Chance(0.5), Scale(-2.5, -1.0)}, {Chance(0.5), Scale(-1.0, 0.0)}};
    return o;
  }

  // A closed outline of any family, opened: started at any vertex and
  // without one or two of its last sides.
  Outline Opened(Outline o) {
    const int n = static_cast<int>(o.vertices.size());
    const int first = Between(0, n - 1);
    const int kept = n + 1 - Between(1, std::max(1, std::min(2, n - 2)));
    std::vector<VertexXYB> open;
    for (int k = 0; k < kept; ++k) open.push_back(o.vertices[static_cast<std::size_t>((first + k) % n)]);
    open.back().bulge = 0;
    o.vertices = open;
    o.closed = false;
    o.family = "open " + o.family;
    for (Trial& t : o.trials) t.inward = Chance(0.5);
    return o;
  }

  Outline Any() {
    if (!Chance(0.4)) return AnyClosed();
    return Chance(0.3) ? Zigzag() : Opened(AnyClosed());
  }

  // Turned through any direction, scaled from 1e-18 to 1e6 times and left
  // about the origin or moved up to a million times its size either way.
  Outline Placed(Outline o) {
    const double scale = Scale(-18.0, 6.0);
    const double far = Chance(0.2) ? 0.0 : Scale(0.0, 6.0);
    const double dx = Uniform(-1.0, 1.0) * scale * far;
    const double dy = Uniform(-1.0, 1.0) * scale * far;
    const double turn = Uniform(0.0, 2.0 * std::acos(-1.0));
    const double cosine = std::cos(turn);
    const double sine = std::sin(turn);
    for (VertexXYB& v : o.vertices) {
      v = {(cosine * v.x - sine * v.y) * scale + dx, (sine * v.x + cosine * v.y) * scale + dy, v.bulge};
    }
    for (Trial& t : o.trials) t.distance *= scale;
    return o;
  }

 private:
  Outline AnyClosed() {
    switch (Between(0, 5)) {
      case 0: return Star();
      case 1: return ConcaveArcs();
      case 2: return Slot();
      case 3: return Neck();
      case 4: return Comb();
      default: return NearWholeCircle();
    }
  }

  std::mt19937_64 random_;
};

}  // namespace offset_outlines
