#include "core/bulged_areas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "core/gauss_rule.h"
#include "core/point2d.h"

// The area of a bulged outline against measures that share nothing with
// the cutting into loops, taken line by line across the outline. A vertical
// line meets each edge at points found from the edge's own circle. The
// first measure is the integral of the absolute winding number: between two
// meetings it is what the edges crossing the line above them add up to. The
// second is the sum of the areas of the loops the outline falls into when
// every crossing is undone, the pass arriving there leaving along the
// other: each meeting belongs to the loop of the stretch it lies on, and a
// loop's length on the line is every other gap between its own meetings.

namespace {

// A point of the outline: the edge and how far along it, 0 to 1.
struct Along {
  std::size_t edge = 0;
  double t = 0.0;
  bool operator<(const Along& other) const { return edge != other.edge ? edge < other.edge : t < other.t; }
};

struct Meeting {
  double y;
  int turn;  // +1 where the outline crosses the line leftwards, -1 rightwards
  Along at;
};

// Where two edges cross: the x, and the point on each.
struct Crossing {
  double x;
  Along a;
  Along b;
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

  // How far along the arc the point of its circle at the angle lies: in
  // [0, 1) when the arc passes it.
  double Fraction(double angle) const {
    double along = std::fmod(sweep > 0.0 ? angle - start : start - angle, 2.0 * kPi);
    if (along < 0.0) along += 2.0 * kPi;
    return along / std::fabs(sweep);
  }
  bool Passes(double angle) const { return Fraction(angle) < 1.0; }
  double FractionAt(const FcPoint2d& at) const { return Fraction(std::atan2(at.y - cy, at.x - cx)); }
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

// The meetings of the vertical line at x with edge k.
void Meet(double x, const Edge& e, std::size_t k, std::vector<Meeting>& out) {
  if (!e.arc) {
    if ((e.p.x <= x) == (e.q.x <= x)) return;
    const double t = (x - e.p.x) / (e.q.x - e.p.x);
    out.push_back({e.p.y + t * (e.q.y - e.p.y), e.q.x < e.p.x ? 1 : -1, {k, t}});
    return;
  }
  const double c = (x - e.cx) / e.r;
  if (std::fabs(c) >= 1.0) return;
  for (double angle : {std::acos(c), -std::acos(c)}) {
    if (!e.Passes(angle)) continue;
    // The arc's x moves as -sin(angle) in its own direction.
    const bool leftwards = std::sin(angle) * e.sweep > 0.0;
    out.push_back({e.cy + e.r * std::sin(angle), leftwards ? 1 : -1, {k, e.Fraction(angle)}});
  }
}

// The meetings of the vertical line at x with every edge.
std::vector<Meeting> MeetingsAt(double x, const std::vector<Edge>& edges) {
  std::vector<Meeting> meetings;
  for (std::size_t k = 0; k < edges.size(); ++k) Meet(x, edges[k], k, meetings);
  return meetings;
}

// The length of the vertical line at x that the outline winds around,
// each part counted as often as it is wound.
double WoundLength(double x, const std::vector<Edge>& edges) {
  std::vector<Meeting> meetings = MeetingsAt(x, edges);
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

// Whether a point so far along an edge lies inside it: the edges meeting at
// a vertex do not cross there.
bool Inside(double t) { return t > 1e-12 && t < 1.0 - 1e-12; }

// The crossings of edges k < j: where the measured lengths bend, and where
// the loops part.
void AddCrossings(const std::vector<Edge>& edges, std::size_t k, std::size_t j, std::vector<Crossing>& out) {
  const Edge& e = edges[k];
  const Edge& f = edges[j];
  if (!e.arc && !f.arc) {
    const double d = (e.q.x - e.p.x) * (f.q.y - f.p.y) - (e.q.y - e.p.y) * (f.q.x - f.p.x);
    if (d == 0.0) return;
    const double t = ((f.p.x - e.p.x) * (f.q.y - f.p.y) - (f.p.y - e.p.y) * (f.q.x - f.p.x)) / d;
    const double u = ((f.p.x - e.p.x) * (e.q.y - e.p.y) - (f.p.y - e.p.y) * (e.q.x - e.p.x)) / d;
    if (Inside(t) && Inside(u)) out.push_back({e.p.x + t * (e.q.x - e.p.x), {k, t}, {j, u}});
    return;
  }
  if (!e.arc || !f.arc) {
    const bool lineFirst = !e.arc;
    const Edge& line = lineFirst ? e : f;
    const Edge& arc = lineFirst ? f : e;
    std::vector<std::pair<double, FcPoint2d>> points;
    LineMeetsCircle(line.p, line.q, arc, points);
    for (const auto& [t, at] : points) {
      const double u = arc.FractionAt(at);
      if (!Inside(t) || !Inside(u)) continue;
      out.push_back(lineFirst ? Crossing{at.x, {k, t}, {j, u}} : Crossing{at.x, {k, u}, {j, t}});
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
    const double t = e.FractionAt(at);
    const double u = f.FractionAt(at);
    if (!Inside(t) || !Inside(u)) continue;
    out.push_back({at.x, {k, t}, {j, u}});
  }
}

std::vector<Crossing> CrossingsOf(const std::vector<Edge>& edges) {
  std::vector<Crossing> crossings;
  for (std::size_t k = 0; k < edges.size(); ++k) {
    for (std::size_t j = k + 1; j < edges.size(); ++j) AddCrossings(edges, k, j, crossings);
  }
  return crossings;
}

// The integral over the plane of what measure gives on each vertical line.
// Between the x of the vertices, of the circles' sides and of the crossings
// the length is smooth inside and goes as a square root at an end where a
// line meets a circle's side; in the angle t of x = a + (b - a)(1 - cos t)
// / 2 it is smooth throughout, and Gauss-Legendre takes each stretch to the
// last digits.
template <typename Measure>
double LineByLine(const std::vector<Edge>& edges, const std::vector<Crossing>& crossings, Measure measure) {
  static const GaussRule rule = MakeGaussRule(24);
  std::vector<double> breaks;
  for (const Crossing& crossing : crossings) breaks.push_back(crossing.x);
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
      area += measure(x) * width * std::sin(t) * 0.5 * rule.weights[n] * kPi * 0.5;
    }
  }
  return area;
}

// The integral of |winding| over the plane.
double WindingArea(const std::vector<Edge>& edges, const std::vector<Crossing>& crossings) {
  return LineByLine(edges, crossings, [&edges](double x) { return WoundLength(x, edges); });
}

// The loop of each stretch between crossings when every crossing is undone.
// Stretch s runs from the s-th crossing point along the outline to the
// next; arriving at a crossing, the outline leaves from the other point of
// the same crossing.
class LoopsOfStretches {
 public:
  explicit LoopsOfStretches(const std::vector<Crossing>& crossings) {
    for (std::size_t c = 0; c < crossings.size(); ++c) {
      points_.push_back({crossings[c].a, 2 * c});
      points_.push_back({crossings[c].b, 2 * c + 1});
    }
    std::sort(points_.begin(), points_.end());
    std::vector<std::size_t> positionOf(points_.size());
    for (std::size_t s = 0; s < points_.size(); ++s) positionOf[points_[s].second] = s;
    loopOf_.assign(points_.size(), points_.size());
    std::size_t loops = 0;
    for (std::size_t first = 0; first < points_.size(); ++first) {
      if (loopOf_[first] != points_.size()) continue;
      for (std::size_t s = first; loopOf_[s] == points_.size();) {
        loopOf_[s] = loops;
        const std::size_t arrival = points_[(s + 1) % points_.size()].second;
        s = positionOf[arrival ^ 1];
      }
      ++loops;
    }
  }

  std::size_t LoopOf(const Along& at) const {
    if (points_.empty()) return 0;
    auto after = std::upper_bound(points_.begin(), points_.end(), std::make_pair(at, points_.size()),
                                  [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::size_t stretch = static_cast<std::size_t>(after - points_.begin());
    return loopOf_[stretch == 0 ? points_.size() - 1 : stretch - 1];
  }

 private:
  std::vector<std::pair<Along, std::size_t>> points_;
  std::vector<std::size_t> loopOf_;
};

// The sum of the areas of the loops: on each line, every loop's meetings
// taken in turn bound what lies inside it.
double LoopSumArea(const std::vector<Edge>& edges, const std::vector<Crossing>& crossings) {
  const LoopsOfStretches loops(crossings);
  std::vector<std::pair<std::size_t, double>> ys;
  return LineByLine(edges, crossings, [&](double x) {
    ys.clear();
    for (const Meeting& meeting : MeetingsAt(x, edges)) ys.emplace_back(loops.LoopOf(meeting.at), meeting.y);
    std::sort(ys.begin(), ys.end());
    double length = 0.0;
    for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
      if (ys[k].first != ys[k + 1].first) continue;
      length += ys[k + 1].second - ys[k].second;
      ++k;
    }
    return length;
  });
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
    const std::vector<Crossing> crossings = CrossingsOf(edges);
    if (crossings.size() > 1) continue;
    const double expected = WindingArea(edges, crossings);
    for (std::size_t first = 0; first < outline.size(); ++first) {
      SCOPED_TRACE(testing::Message() << "outline of " << outline.size() << " from vertex " << first
                                      << " beginning at " << outline[0].x << "," << outline[0].y);
      EXPECT_NEAR(PolylineArea(StartingAt(outline, first)), expected, 1e-6 * (1.0 + expected));
    }
  }
}

// Outlines that cross themselves many times, their vertices strewn at
// random and their arcs bulging up to three quarters of a turn and more.
std::vector<std::vector<PolylineVertex>> TangledOutlines(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> coordinate(-50.0, 50.0);
  std::uniform_real_distribution<double> bulge(-4.0, 4.0);
  std::uniform_int_distribution<int> vertices(3, 9);
  std::bernoulli_distribution straight(0.25);
  std::vector<std::vector<PolylineVertex>> outlines;
  for (int k = 0; k < count; ++k) {
    std::vector<PolylineVertex> outline;
    for (int n = vertices(random); n > 0; --n) {
      outline.push_back(Vertex(coordinate(random), coordinate(random), straight(random) ? 0.0 : bulge(random)));
    }
    outlines.push_back(std::move(outline));
  }
  return outlines;
}

// The outline with vertex k repeated: an edge of no length, here with a
// bulge, which adds nothing.
std::vector<PolylineVertex> WithVertexRepeated(const std::vector<PolylineVertex>& outline, std::size_t k) {
  std::vector<PolylineVertex> repeated(outline);
  PolylineVertex again = outline[k];
  repeated[k].bulge = 1.0;
  repeated.insert(repeated.begin() + static_cast<std::ptrdiff_t>(k) + 1, again);
  return repeated;
}

// The outline with edge k run back over from its end to its middle and on
// to its end again, which adds nothing either.
std::vector<PolylineVertex> WithEdgeRunBackOver(const std::vector<PolylineVertex>& outline, std::size_t k) {
  const PolylineVertex& from = outline[k];
  const PolylineVertex& to = outline[(k + 1) % outline.size()];
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  const double half = std::tan(std::atan(from.bulge) * 0.5);
  // The middle of an arc lies off the middle of its chord, to the right of
  // a counter-clockwise arc by the bulge times half the chord.
  const PolylineVertex middle =
      Vertex((from.x + to.x) * 0.5 + from.bulge * dy * 0.5, (from.y + to.y) * 0.5 - from.bulge * dx * 0.5, half);
  PolylineVertex back = to;
  back.bulge = -half;
  std::vector<PolylineVertex> doubled(outline);
  doubled.insert(doubled.begin() + static_cast<std::ptrdiff_t>(k) + 1, {back, middle});
  return doubled;
}

// Where an outline crosses itself many times, its loops may nest and be
// wound against each other: a loop then bounds a hole of the one around
// it, which the integral of |winding| leaves out and the sum of the loops'
// areas counts. The area is the sum of the loops' areas, each loop
// measured line by line on its own; where no loop is wound against the one
// around it that sum is the integral of |winding|, which is then the
// measure. Either way it is the same from every start vertex, and the same
// with a vertex repeated or an edge run back over.
TEST(PolylineArea, IsTheSumOfTheUncrossedLoopsFromEveryStartVertex) {
  std::mt19937 random(17);
  for (const std::vector<PolylineVertex>& outline : TangledOutlines(300, 20261217)) {
    const std::vector<Edge> edges = EdgesOf(outline);
    const std::vector<Crossing> crossings = CrossingsOf(edges);
    const double loops = LoopSumArea(edges, crossings);
    const double winding = WindingArea(edges, crossings);
    const double tolerance = 1e-6 * (1.0 + loops);
    const double expected = std::fabs(loops - winding) <= tolerance ? winding : loops;
    std::uniform_int_distribution<std::size_t> vertex(0, outline.size() - 1);
    const std::pair<const char*, std::vector<PolylineVertex>> forms[] = {
        {"as drawn", outline},
        {"a vertex repeated", WithVertexRepeated(outline, vertex(random))},
        {"an edge run back over", WithEdgeRunBackOver(outline, vertex(random))},
    };
    for (const auto& [form, drawn] : forms) {
      for (std::size_t first = 0; first < drawn.size(); ++first) {
        SCOPED_TRACE(testing::Message() << "outline of " << outline.size() << " vertices and " << crossings.size()
                                        << " crossings, " << form << ", from vertex " << first << " beginning at "
                                        << outline[0].x << "," << outline[0].y);
        EXPECT_NEAR(PolylineArea(StartingAt(drawn, first)), expected, tolerance);
      }
    }
  }
}

// An arc so flat that its radius is thousands of times the outline's size,
// run back over, passes its end vertex twice, and another arc leaves that
// vertex: the crossing routines put the meeting of the two arcs there a
// little more than their tolerance off the vertex, where it was taken for
// a crossing of its own. Each outline is measured from every vertex of it
// with the edge run back over.
TEST(PolylineArea, ArcsMeetingAtAVertexPassedTwiceMeasureAlikeFromEveryVertex) {
  const struct Case {
    const char* what;
    std::vector<PolylineVertex> outline;
    std::size_t runBackOver;
  } cases[] = {
      {"a flat arc into a round one, against a wide arc crossing a line",
       {Vertex(49.222614418395011, -8.3367356526533882, -2.8965300913062979),
        Vertex(17.905048268609519, -18.538284309492131, 3.5841262749691793e-05),
        Vertex(45.59918501944415, 21.272338190068496, 1.0470032421385778),
        Vertex(-29.18525898063476, -45.628308431422717, 0)},
       1},
      {"a flat arc into a round one, closed by a line",
       {Vertex(17.085829921330074, -8.336663118133878, -7.433806979884317e-05),
        Vertex(11.67804507938893, 43.62248151067294, 1.0988189836480657),
        Vertex(1.6455185901792504, 43.64310981392266, 0)},
       0},
  };
  for (const Case& c : cases) {
    const std::vector<Edge> edges = EdgesOf(c.outline);
    const double expected = LoopSumArea(edges, CrossingsOf(edges));
    const std::vector<PolylineVertex> drawn = WithEdgeRunBackOver(c.outline, c.runBackOver);
    for (std::size_t first = 0; first < drawn.size(); ++first) {
      SCOPED_TRACE(testing::Message() << c.what << ", from vertex " << first);
      EXPECT_NEAR(PolylineArea(StartingAt(drawn, first)), expected, 1e-6 * (1.0 + expected));
    }
  }
}

}  // namespace
