#include "core/bulged_areas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "core/gauss_rule.h"
#include "core/point2d.h"

// The area of a bulged outline against a measure that shares nothing with
// the cutting into loops: the integral of the absolute winding number,
// taken line by line across the outline. A vertical line meets each edge at
// points found from the edge's own circle; the winding number between two
// meetings is what the edges crossing the line above them add up to.

namespace {

struct Meeting {
  double y;
  int turn;  // +1 where the outline crosses the line leftwards, -1 rightwards
};

// One edge of the outline: a segment from p to q, or an arc about (cx, cy)
// of radius r from the angle start through sweep (counter-clockwise when
// positive), the centre and radius from the bulge's own formulas.
struct Edge {
  FcPoint2d p;
  FcPoint2d q;
  bool arc = false;
  double cx = 0.0;
  double cy = 0.0;
  double r = 0.0;
  double start = 0.0;
  double sweep = 0.0;

  // Whether the point of the circle at the angle lies on the arc.
  bool Passes(double angle) const {
    double along = std::fmod(sweep > 0.0 ? angle - start : start - angle, 2.0 * kPi);
    if (along < 0.0) along += 2.0 * kPi;
    return along < std::fabs(sweep);
  }
};

std::vector<Edge> EdgesOf(const std::vector<PolylineVertex>& outline) {
  std::vector<Edge> edges;
  for (std::size_t k = 0; k < outline.size(); ++k) {
    const PolylineVertex& from = outline[k];
    const PolylineVertex& to = outline[(k + 1) % outline.size()];
    Edge e{{from.x, from.y}, {to.x, to.y}};
    const double b = from.bulge;
    if (b != 0.0) {
      const double dx = to.x - from.x;
      const double dy = to.y - from.y;
      e.arc = true;
      e.cx = (from.x + to.x) * 0.5 - dy * (1.0 - b * b) / (4.0 * b);
      e.cy = (from.y + to.y) * 0.5 + dx * (1.0 - b * b) / (4.0 * b);
      e.r = std::hypot(dx, dy) * (1.0 + b * b) / (4.0 * std::fabs(b));
      e.start = std::atan2(from.y - e.cy, from.x - e.cx);
      e.sweep = 4.0 * std::atan(b);
    }
    edges.push_back(e);
  }
  return edges;
}

// The meetings of the vertical line at x with the edge.
void Meet(double x, const Edge& e, std::vector<Meeting>& out) {
  if (!e.arc) {
    if ((e.p.x <= x) == (e.q.x <= x)) return;
    out.push_back({e.p.y + (x - e.p.x) * (e.q.y - e.p.y) / (e.q.x - e.p.x), e.q.x < e.p.x ? 1 : -1});
    return;
  }
  const double c = (x - e.cx) / e.r;
  if (std::fabs(c) >= 1.0) return;
  for (double angle : {std::acos(c), -std::acos(c)}) {
    if (!e.Passes(angle)) continue;
    // The arc's x moves as -sin(angle) in its own direction.
    const bool leftwards = std::sin(angle) * e.sweep > 0.0;
    out.push_back({e.cy + e.r * std::sin(angle), leftwards ? 1 : -1});
  }
}

// The length of the vertical line at x that the outline winds around,
// each part counted as often as it is wound.
double WoundLength(double x, const std::vector<Edge>& edges) {
  std::vector<Meeting> meetings;
  for (const Edge& e : edges) Meet(x, e, meetings);
  std::sort(meetings.begin(), meetings.end(), [](const Meeting& a, const Meeting& b) { return a.y > b.y; });
  double length = 0.0;
  int winding = 0;
  for (std::size_t k = 0; k + 1 < meetings.size(); ++k) {
    winding += meetings[k].turn;
    length += std::abs(winding) * (meetings[k].y - meetings[k + 1].y);
  }
  return length;
}

// The points where the line through a and b meets the circle of e, each
// with its fraction of the way from a to b.
void LineMeetsCircle(const FcPoint2d& a, const FcPoint2d& b, const Edge& e, std::vector<std::pair<double, FcPoint2d>>& out) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double fx = a.x - e.cx;
  const double fy = a.y - e.cy;
  const double qa = dx * dx + dy * dy;
  const double qb = 2.0 * (fx * dx + fy * dy);
  const double disc = qb * qb - 4.0 * qa * (fx * fx + fy * fy - e.r * e.r);
  if (disc < 0.0) return;
  for (double sign : {-1.0, 1.0}) {
    const double t = (-qb + sign * std::sqrt(disc)) / (2.0 * qa);
    out.push_back({t, {a.x + t * dx, a.y + t * dy}});
  }
}

bool Passes(const Edge& e, const FcPoint2d& at) { return e.Passes(std::atan2(at.y - e.cy, at.x - e.cx)); }

// The x where two edges cross: where the wound length bends.
void AddCrossings(const Edge& e, const Edge& f, std::vector<double>& xs) {
  if (!e.arc && !f.arc) {
    const double d = (e.q.x - e.p.x) * (f.q.y - f.p.y) - (e.q.y - e.p.y) * (f.q.x - f.p.x);
    if (d == 0.0) return;
    const double t = ((f.p.x - e.p.x) * (f.q.y - f.p.y) - (f.p.y - e.p.y) * (f.q.x - f.p.x)) / d;
    const double u = ((f.p.x - e.p.x) * (e.q.y - e.p.y) - (f.p.y - e.p.y) * (e.q.x - e.p.x)) / d;
    if (t > 0.0 && t < 1.0 && u > 0.0 && u < 1.0) xs.push_back(e.p.x + t * (e.q.x - e.p.x));
    return;
  }
  if (!e.arc || !f.arc) {
    const Edge& line = e.arc ? f : e;
    const Edge& arc = e.arc ? e : f;
    std::vector<std::pair<double, FcPoint2d>> points;
    LineMeetsCircle(line.p, line.q, arc, points);
    for (const auto& [t, at] : points) {
      if (t > 0.0 && t < 1.0 && Passes(arc, at)) xs.push_back(at.x);
    }
    return;
  }
  const double dx = f.cx - e.cx;
  const double dy = f.cy - e.cy;
  const double d = std::hypot(dx, dy);
  if (d == 0.0 || d > e.r + f.r || d < std::fabs(e.r - f.r)) return;
  const double along = (e.r * e.r - f.r * f.r + d * d) / (2.0 * d);
  const double h = std::sqrt(std::max(0.0, e.r * e.r - along * along));
  for (double sign : {-1.0, 1.0}) {
    const FcPoint2d at{e.cx + (along * dx - sign * h * dy) / d, e.cy + (along * dy + sign * h * dx) / d};
    if (Passes(e, at) && Passes(f, at)) xs.push_back(at.x);
  }
}

// The x of every crossing of two edges, where the wound length bends.
std::vector<double> CrossingsOf(const std::vector<Edge>& edges) {
  std::vector<double> xs;
  for (std::size_t k = 0; k < edges.size(); ++k) {
    for (std::size_t j = k + 1; j < edges.size(); ++j) AddCrossings(edges[k], edges[j], xs);
  }
  return xs;
}

// The integral of |winding| over the plane. Between the x of the vertices,
// of the circles' sides and of the crossings the wound length is smooth
// inside and goes as a square root at an end where a line meets a circle's
// side; in the angle t of x = a + (b - a)(1 - cos t) / 2 it is smooth
// throughout, and Gauss-Legendre takes each stretch to the last digits.
double WindingArea(const std::vector<Edge>& edges, std::vector<double> breaks) {
  static const GaussRule rule = MakeGaussRule(24);
  for (const Edge& e : edges) {
    breaks.push_back(e.p.x);
    if (!e.arc) continue;
    breaks.push_back(e.cx - e.r);
    breaks.push_back(e.cx + e.r);
  }
  std::sort(breaks.begin(), breaks.end());
  double area = 0.0;
  for (std::size_t k = 0; k + 1 < breaks.size(); ++k) {
    const double width = breaks[k + 1] - breaks[k];
    for (std::size_t n = 0; n < rule.nodes.size(); ++n) {
      const double t = kPi * (rule.nodes[n] + 1.0) * 0.5;
      const double x = breaks[k] + width * (1.0 - std::cos(t)) * 0.5;
      area += WoundLength(x, edges) * width * std::sin(t) * 0.5 * rule.weights[n] * kPi * 0.5;
    }
  }
  return area;
}

PolylineVertex Vertex(double x, double y, double bulge) {
  PolylineVertex v;
  v.x = x;
  v.y = y;
  v.bulge = bulge;
  return v;
}

std::vector<PolylineVertex> StartingAt(const std::vector<PolylineVertex>& outline, std::size_t first) {
  std::vector<PolylineVertex> turned(outline);
  std::rotate(turned.begin(), turned.begin() + static_cast<std::ptrdiff_t>(first), turned.end());
  return turned;
}

// An outline that crosses itself once is cut there into two loops that lie
// outside each other (a figure eight) or one inside the other, wound alike:
// either way the sum of their areas is the integral of |winding|. Random
// outlines about a centre, their arcs crossing their neighbours and the
// edges across the start among them, are measured from every vertex.
TEST(PolylineArea, IsTheWindingIntegralFromEveryStartVertex) {
  // A triangle closed by a half circle that crosses its first edge.
  std::vector<std::vector<PolylineVertex>> outlines{{Vertex(0, 0, 0), Vertex(400, 300, 0), Vertex(300, 0, 1)}};
  std::mt19937 random(20261216);
  std::uniform_real_distribution<double> turn(0.0, 2.0 * kPi);
  std::uniform_real_distribution<double> radius(20.0, 50.0);
  std::uniform_real_distribution<double> bulge(-2.0, 2.0);
  std::uniform_int_distribution<int> count(3, 8);
  std::bernoulli_distribution straight(0.3);
  for (int k = 0; k < 400; ++k) {
    std::vector<double> angles(static_cast<std::size_t>(count(random)));
    for (double& angle : angles) angle = turn(random);
    std::sort(angles.begin(), angles.end());
    std::vector<PolylineVertex> outline;
    for (double angle : angles) {
      const double r = radius(random);
      outline.push_back(Vertex(r * std::cos(angle), r * std::sin(angle), straight(random) ? 0.0 : bulge(random)));
    }
    outlines.push_back(std::move(outline));
  }
  for (const std::vector<PolylineVertex>& outline : outlines) {
    const std::vector<Edge> edges = EdgesOf(outline);
    const std::vector<double> crossings = CrossingsOf(edges);
    if (crossings.size() > 1) continue;
    const double expected = WindingArea(edges, crossings);
    for (std::size_t first = 0; first < outline.size(); ++first) {
      SCOPED_TRACE(testing::Message() << "outline of " << outline.size() << " from vertex " << first
                                      << " beginning at " << outline[0].x << "," << outline[0].y);
      EXPECT_NEAR(PolylineArea(StartingAt(outline, first)), expected, 1e-6 * (1.0 + expected));
    }
  }
}

}  // namespace
