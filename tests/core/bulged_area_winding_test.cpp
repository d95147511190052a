#include "core/bulged_areas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "core/gauss_rule.h"
#include "core/point2d.h"
#include "tests/support/property_seeds.h"
#include "tests/support/wide_circles.h"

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
  Along at;  // left at 0 on an arc unless asked for
};

// Where two edges cross: the x, and the point on each.
struct Crossing {
  double x;
  Along a;
  Along b;
};

// One edge of the outline: a segment, or an arc whose circle is worked out
// in 113-bit arithmetic from the bulge's own formulas, so that an arc of a
// bulge down to 1e-18 is measured as the arc it is; in long double as well
// for an arc whose centre lies near enough for that. And the x it spans.
struct Edge {
  WidePiece piece;
  PieceOf<long double> near;
  bool nearEnough = false;
  double left = 0.0;
  double right = 0.0;
};

std::vector<Edge> EdgesOf(const std::vector<PolylineVertex>& outline) {
  std::vector<Edge> edges;
  for (std::size_t k = 0; k < outline.size(); ++k) {
    const PolylineVertex& from = outline[k];
    const PolylineVertex& to = outline[(k + 1) % outline.size()];
    Edge e;
    e.piece = WideBulged({from.x, from.y}, from.bulge, {to.x, to.y});
    e.near = e.piece.As<long double>();
    e.nearEnough = std::fabs(from.bulge) > 1e-4;
    e.left = std::min(from.x, to.x);
    e.right = std::max(from.x, to.x);
    if (e.piece.isArc) {
      for (const Wide side : {-e.piece.radius, e.piece.radius}) {
        const WidePoint at{e.piece.centre.x + side, e.piece.centre.y};
        if (!Holds(e.piece, at)) continue;
        e.left = std::min(e.left, static_cast<double>(at.x));
        e.right = std::max(e.right, static_cast<double>(at.x));
      }
    }
    edges.push_back(e);
  }
  return edges;
}

template <typename Real>
void MeetArc(double x, const PieceOf<Real>& piece, std::size_t k, bool wantAlong, std::vector<Meeting>& out) {
  const Real across = x - piece.centre.x;
  if (AbsOf(across) >= piece.radius) return;
  const Real half = SqrtOf((piece.radius - across) * (piece.radius + across));
  for (const Real y : {piece.centre.y + half, piece.centre.y - half}) {
    const PointOf<Real> at{x, y};
    if (!Holds(piece, at)) continue;
    const bool leftwards = TangentAt(piece, at).x < 0;
    out.push_back({static_cast<double>(y), leftwards ? 1 : -1, {k, wantAlong ? FractionAlong(piece, at) : 0.0}});
  }
}

// The meetings of the vertical line at x with edge k.
void Meet(double x, const Edge& e, std::size_t k, bool wantAlong, std::vector<Meeting>& out) {
  if (x < e.left || x > e.right) return;
  if (e.piece.isArc) {
    if (e.nearEnough) return MeetArc(x, e.near, k, wantAlong, out);
    return MeetArc(x, e.piece, k, wantAlong, out);
  }
  const FcPoint2d p{static_cast<double>(e.piece.a.x), static_cast<double>(e.piece.a.y)};
  const FcPoint2d q{static_cast<double>(e.piece.b.x), static_cast<double>(e.piece.b.y)};
  if ((p.x <= x) == (q.x <= x)) return;
  const double t = (x - p.x) / (q.x - p.x);
  out.push_back({p.y + t * (q.y - p.y), q.x < p.x ? 1 : -1, {k, t}});
}

// The meetings of the vertical line at x with every edge.
std::vector<Meeting> MeetingsAt(double x, const std::vector<Edge>& edges, bool wantAlong) {
  std::vector<Meeting> meetings;
  for (std::size_t k = 0; k < edges.size(); ++k) Meet(x, edges[k], k, wantAlong, meetings);
  return meetings;
}

// The length of the vertical line at x that the outline winds around,
// each part counted as often as it is wound.
double WoundLength(double x, const std::vector<Edge>& edges) {
  std::vector<Meeting> meetings = MeetingsAt(x, edges, false);
  std::sort(meetings.begin(), meetings.end(), [](const Meeting& a, const Meeting& b) { return a.y > b.y; });
  double length = 0.0;
  int winding = 0;
  for (std::size_t k = 0; k + 1 < meetings.size(); ++k) {
    winding += meetings[k].turn;
    length += std::abs(winding) * (meetings[k].y - meetings[k + 1].y);
  }
  return length;
}

// Whether a point so far along an edge lies inside it: the edges meeting at
// a vertex do not cross there.
bool Inside(double t) { return t > 1e-12 && t < 1.0 - 1e-12; }

// The crossings of edges k < j: where the measured lengths bend, and where
// the loops part.
void AddCrossings(const std::vector<Edge>& edges, std::size_t k, std::size_t j, std::vector<Crossing>& out) {
  const Edge& e = edges[k];
  const Edge& f = edges[j];
  for (const WidePoint& at : WideMeetings(e.piece, f.piece)) {
    if (!Holds(e.piece, at) || !Holds(f.piece, at)) continue;
    const double t = FractionAlong(e.piece, at);
    const double u = FractionAlong(f.piece, at);
    if (Inside(t) && Inside(u)) out.push_back({static_cast<double>(at.x), {k, t}, {j, u}});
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
    breaks.push_back(static_cast<double>(e.piece.a.x));
    if (!e.piece.isArc) continue;
    // The sides of the circle the arc passes.
    for (const Wide side : {-e.piece.radius, e.piece.radius}) {
      const WidePoint at{e.piece.centre.x + side, e.piece.centre.y};
      if (Holds(e.piece, at)) breaks.push_back(static_cast<double>(at.x));
    }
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
    for (const Meeting& meeting : MeetingsAt(x, edges, true)) ys.emplace_back(loops.LoopOf(meeting.at), meeting.y);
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

// What an outline's area must be: the sum of its loops' areas, which is
// the integral of |winding| where no loop is wound against the one around
// it; and how near, a millionth of it and the slack given.
struct Expected {
  double area;
  double tolerance;
};

Expected ExpectedArea(const std::vector<Edge>& edges, const std::vector<Crossing>& crossings, double slack) {
  const double loops = LoopSumArea(edges, crossings);
  const double winding = WindingArea(edges, crossings);
  const double tolerance = 1e-6 * (1.0 + loops) + slack;
  return {std::fabs(loops - winding) <= tolerance ? winding : loops, tolerance};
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
    const Expected expected = ExpectedArea(edges, crossings, 0.0);
    const double tolerance = expected.tolerance;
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
        EXPECT_NEAR(PolylineArea(StartingAt(drawn, first)), expected.area, tolerance);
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

// The outline run the other way round: each edge from its end to its
// start, bulging to the same side.
std::vector<PolylineVertex> Reversed(const std::vector<PolylineVertex>& outline) {
  const std::size_t n = outline.size();
  std::vector<PolylineVertex> reversed;
  for (std::size_t k = 0; k < n; ++k) {
    PolylineVertex v = outline[n - 1 - k];
    v.bulge = -outline[(2 * n - 2 - k) % n].bulge;
    reversed.push_back(v);
  }
  return reversed;
}

// Outlines that run back over lines of their own, between arcs on both
// sides of them: where a stretch is run there and back the two passes
// enclose nothing, and the area is that of the arcs' regions, counted as
// often as the outline winds round them, whichever way it runs. Where
// passes met, an arrival was paired with a departure that ends of the
// other kind lay between, which then crossed the pair: the first outline
// measured 1.005 against 1.790 run the other way, and turned or mirrored
// it measured 1.005 either way.
TEST(PolylineArea, AnOutlineRunBackOverItselfMeasuresAlikeEitherWay) {
  const std::vector<PolylineVertex> outlines[] = {
      {Vertex(1, -1, 0), Vertex(1, 1, -0.5), Vertex(1, -1, 0), Vertex(1, 2, -0.5), Vertex(1, 0, 0), Vertex(1, 1, 0),
       Vertex(1, 0, 1)},
      // The same turned a quarter and moved off, and mirrored.
      {Vertex(1e3 + 1, 5e2 + 1, 0), Vertex(1e3 - 1, 5e2 + 1, -0.5), Vertex(1e3 + 1, 5e2 + 1, 0),
       Vertex(1e3 - 2, 5e2 + 1, -0.5), Vertex(1e3, 5e2 + 1, 0), Vertex(1e3 - 1, 5e2 + 1, 0), Vertex(1e3, 5e2 + 1, 1)},
      {Vertex(-1, -1, 0), Vertex(-1, 1, 0.5), Vertex(-1, -1, 0), Vertex(-1, 2, 0.5), Vertex(-1, 0, 0), Vertex(-1, 1, 0),
       Vertex(-1, 0, -1)},
      {Vertex(0, 0, 0), Vertex(0, 3, 0.7), Vertex(0, 1, 0), Vertex(0, 2, -0.3), Vertex(0, -1, -1)},
  };
  for (const std::vector<PolylineVertex>& outline : outlines) {
    const std::vector<Edge> edges = EdgesOf(outline);
    const double expected = WindingArea(edges, CrossingsOf(edges));
    const std::pair<const char*, std::vector<PolylineVertex>> forms[] = {{"as drawn", outline},
                                                                         {"the other way round", Reversed(outline)}};
    for (const auto& [form, drawn] : forms) {
      for (std::size_t first = 0; first < drawn.size(); ++first) {
        SCOPED_TRACE(testing::Message() << "outline of " << outline.size() << " vertices from " << outline[0].x << ","
                                        << outline[0].y << ", " << form << ", from vertex " << first);
        EXPECT_NEAR(PolylineArea(StartingAt(drawn, first)), expected, 1e-6 * (1.0 + expected));
      }
    }
  }
}

// An arc of a bulge of some 1e-9, its radius ten billion times the
// outline's size, crossed by another edge: the meeting of the two was
// placed far off where the sums of the circle's squares lost their
// digits, and the area depended on the vertex the outline started at, a
// tenth or more apart.
TEST(PolylineArea, AFlatArcCrossedByAnotherEdgeMeasuresAlikeFromEveryVertex) {
  const std::vector<PolylineVertex> outlines[] = {
      {Vertex(48, -18, 1.69e-09), Vertex(-24, -19, 0), Vertex(-48, -8, 0), Vertex(-11, -17, 1.5)},
      {Vertex(-32, -27, 2.43e-09), Vertex(29, 34, 0), Vertex(-3, -3, 0), Vertex(26, -46, 1)},
      {Vertex(0, 18, 8.66e-09), Vertex(-2, -20, 0.3), Vertex(7, -46, 0), Vertex(-38, 18, -0.5)},
      {Vertex(-22, -19, 3.53e-09), Vertex(49, -8, -0.3), Vertex(0, -20, -0.6), Vertex(-9, -24, 0.6)},
  };
  for (const std::vector<PolylineVertex>& outline : outlines) {
    const std::vector<Edge> edges = EdgesOf(outline);
    const Expected expected = ExpectedArea(edges, CrossingsOf(edges), 0.0);
    for (std::size_t first = 0; first < outline.size(); ++first) {
      SCOPED_TRACE(testing::Message() << "outline beginning at " << outline[0].x << "," << outline[0].y
                                      << " from vertex " << first);
      EXPECT_NEAR(PolylineArea(StartingAt(outline, first)), expected.area, expected.tolerance);
    }
  }
}

// A rectangle with round corners, or a slot, with x, y its lower left
// corner, whose straight sides carry the given bulge: what converters leave
// on straight segments. The arcs' ends stand off the sides a little, so
// that the sides' circles, whose centres lie some 1e17 off, were found to
// cross the arcs beside the outline.
std::vector<PolylineVertex> RoundedRectangle(double x, double y, double width, double height, double radius,
                                             double noise) {
  const double corner = std::tan(kPi / 8.0);
  return {Vertex(x + radius, y, noise),          Vertex(x + width - radius, y, corner),
          Vertex(x + width, y + radius, noise),  Vertex(x + width, y + height - radius, corner),
          Vertex(x + width - radius, y + height, -noise), Vertex(x + radius, y + height, corner),
          Vertex(x, y + height - radius, noise), Vertex(x, y + radius, corner)};
}

std::vector<PolylineVertex> Slot(double x, double y, double length, double radius, double noise) {
  return {Vertex(x, y, noise), Vertex(x + length, y, 1.0), Vertex(x + length, y + 2.0 * radius, -noise),
          Vertex(x, y + 2.0 * radius, 1.0)};
}

TEST(PolylineArea, NoiseBulgesOnStraightSidesMeasureAsStraightSides) {
  const struct Case {
    const char* what;
    std::vector<PolylineVertex> outline;
    double area;
  } cases[] = {
      {"a rounded rectangle with bulges of 6e-18", RoundedRectangle(0, 0, 50, 40, 5, 6e-18), 2000.0 - (4.0 - kPi) * 25.0},
      {"a rounded rectangle with bulges of 1e-16", RoundedRectangle(0, 0, 50, 40, 5, 1e-16), 2000.0 - (4.0 - kPi) * 25.0},
      {"a rounded rectangle far off with bulges of -3e-17", RoundedRectangle(1e4, -2e3, 50, 40, 5, -3e-17),
       2000.0 - (4.0 - kPi) * 25.0},
      {"a slot with bulges of 6e-18", Slot(0, 0, 40, 5, 6e-18), 400.0 + kPi * 25.0},
      {"a slot with bulges of -1e-16", Slot(3, 7, 40, 5, -1e-16), 400.0 + kPi * 25.0},
  };
  for (const Case& c : cases) {
    for (const auto& drawn : {c.outline, Reversed(c.outline)}) {
      for (std::size_t first = 0; first < drawn.size(); ++first) {
        SCOPED_TRACE(testing::Message() << c.what << " from vertex " << first);
        EXPECT_NEAR(PolylineArea(StartingAt(drawn, first)), c.area, 1e-9 * c.area);
      }
    }
  }
}

// Outlines whose bulges are drawn from the whole range a file can give:
// their magnitudes evenly on a logarithmic scale from 1e-18 to 1e3, both
// signs, and exact zeros; tangled ones, whose flat arcs cross the other
// edges, and rounded rectangles and slots with noise on their straight
// sides, turned and moved. Each is measured as drawn, the other way round
// and with a flat edge run back over, from every vertex: every area is
// finite and one, the reference's, within a millionth and what taking the
// flat arcs as their chords may move it.
class BulgeRange {
 public:
  explicit BulgeRange(unsigned seed) : random_(seed) {}

  double Any() {
    if (Uniform(0.0, 1.0) < 0.15) return 0.0;
    return Signed(std::pow(10.0, Uniform(-18.0, 3.0)));
  }
  double Noise() { return Signed(std::pow(10.0, Uniform(-18.0, -15.0))); }
  double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }

  std::vector<PolylineVertex> Tangled() {
    std::vector<PolylineVertex> outline;
    for (int n = std::uniform_int_distribution<int>(3, 8)(random_); n > 0; --n) {
      outline.push_back(Vertex(Uniform(-50.0, 50.0), Uniform(-50.0, 50.0), Any()));
    }
    return outline;
  }

  std::vector<PolylineVertex> Rounded() {
    const double width = Uniform(10.0, 100.0);
    const double height = Uniform(10.0, 100.0);
    const double radius = Uniform(0.5, 0.45 * std::min(width, height));
    std::vector<PolylineVertex> outline = Uniform(0.0, 1.0) < 0.5
                                              ? RoundedRectangle(0, 0, width, height, radius, 0.0)
                                              : Slot(0, 0, width, radius, 0.0);
    const double turn = Uniform(0.0, 2.0 * kPi);
    const FcPoint2d shift{Uniform(-1e3, 1e3), Uniform(-1e3, 1e3)};
    for (PolylineVertex& v : outline) {
      const double x = v.x;
      v.x = shift.x + x * std::cos(turn) - v.y * std::sin(turn);
      v.y = shift.y + x * std::sin(turn) + v.y * std::cos(turn);
      if (v.bulge == 0.0) v.bulge = Noise();
    }
    return outline;
  }

 private:
  double Signed(double magnitude) { return Uniform(0.0, 1.0) < 0.5 ? -magnitude : magnitude; }

  std::mt19937_64 random_;
};

// What taking each flat arc as its chord may move the area by: the
// tolerance it lies within, along its length.
double FlatSlack(const std::vector<PolylineVertex>& outline) {
  double slack = 0.0;
  for (std::size_t k = 0; k < outline.size(); ++k) {
    const PolylineVertex& to = outline[(k + 1) % outline.size()];
    slack += 2.0 * kTolerance * std::hypot(to.x - outline[k].x, to.y - outline[k].y);
  }
  return slack;
}

// The edge run back over: the flattest one bulged, where there is one.
std::size_t FlattestArc(const std::vector<PolylineVertex>& outline) {
  std::size_t flattest = 0;
  for (std::size_t k = 0; k < outline.size(); ++k) {
    const double b = std::fabs(outline[k].bulge);
    if (b != 0.0 && (outline[flattest].bulge == 0.0 || b < std::fabs(outline[flattest].bulge))) flattest = k;
  }
  return flattest;
}

TEST(PolylineArea, IsOneFiniteAnswerForBulgesOfEveryMagnitude) {
  constexpr int kTangledPerSeed = 120;
  constexpr int kRoundedPerSeed = 40;
  for (unsigned seed : PropertySeeds({20261218u, 98u})) {
    BulgeRange range(seed);
    std::vector<std::vector<PolylineVertex>> outlines;
    for (int k = 0; k < kTangledPerSeed; ++k) outlines.push_back(range.Tangled());
    for (int k = 0; k < kRoundedPerSeed; ++k) outlines.push_back(range.Rounded());
    int faults = 0;
    for (const std::vector<PolylineVertex>& outline : outlines) {
      const std::vector<Edge> edges = EdgesOf(outline);
      const Expected expected = ExpectedArea(edges, CrossingsOf(edges), FlatSlack(outline));
      const std::pair<const char*, std::vector<PolylineVertex>> forms[] = {
          {"as drawn", outline},
          {"the other way round", Reversed(outline)},
          {"an edge run back over", WithEdgeRunBackOver(outline, FlattestArc(outline))},
      };
      for (const auto& [form, drawn] : forms) {
        for (std::size_t first = 0; first < drawn.size(); ++first) {
          const double area = PolylineArea(StartingAt(drawn, first));
          if (std::isfinite(area) && std::fabs(area - expected.area) <= expected.tolerance) continue;
          testing::Message vertices;
          for (const PolylineVertex& v : outline) vertices << " (" << v.x << ", " << v.y << ", " << v.bulge << ")";
          ADD_FAILURE() << "seed " << seed << ", outline" << vertices << ", " << form << ", from vertex " << first
                        << ": " << area << " against " << expected.area << " within " << expected.tolerance;
          ++faults;
          break;
        }
      }
      if (faults >= 5) break;
    }
  }
}

}  // namespace
