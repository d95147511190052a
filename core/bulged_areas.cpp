#include "core/bulged_areas.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "core/arcs.h"
#include "core/bulge_arc.h"
#include "core/bulge_crossings.h"
#include "core/geometry_basics.h"
#include "core/intersection_kinds.h"
#include "core/intersections.h"
#include "core/point_ops.h"

namespace {

// Whether two points of an outline are one: within the outline's
// tolerance. The fixed tolerance took the corner arcs of an outline a few
// millionths wide, some 1e-7 across, for edges of no length and dropped
// them.
struct PointMatch {
  double tolerance = kTolerance;
  bool Same(const FcPoint2d& p, const FcPoint2d& q) const { return IsSamePointWithin(p, q, tolerance); }
};

PointMatch MatchFor(std::span<const PolylineVertex> outline) { return {OutlineTolerance(outline)}; }

thread_local std::size_t crossingChecks = 0;
thread_local std::size_t edgesMade = 0;

// One edge of a bulged loop. An arc is held counter-clockwise from start to
// end whatever its own direction, the end raised above the start, as the
// intersection routines want it.
struct LoopEdge {
  FcPoint2d from;
  FcPoint2d to;
  bool isArc = false;
  int direction = 0;
  double bulge = 0.0;
  FcPoint2d centre;
  double radius = 0.0;
  double start = 0.0;
  double end = 0.0;
  // The box around the edge, widened by a little more than the crossing
  // routines' tolerance.
  double left = 0.0;
  double bottom = 0.0;
  double right = 0.0;
  double top = 0.0;
};

void Include(LoopEdge& e, const FcPoint2d& p) {
  e.left = std::min(e.left, p.x);
  e.right = std::max(e.right, p.x);
  e.bottom = std::min(e.bottom, p.y);
  e.top = std::max(e.top, p.y);
}

// The box of the ends and of each quarter point of the circle the arc
// passes.
void SetBox(LoopEdge& e) {
  e.left = e.right = e.from.x;
  e.bottom = e.top = e.from.y;
  Include(e, e.to);
  if (e.isArc) {
    for (int quarter = 0; quarter < 8; ++quarter) {
      const double angle = quarter * kHalfPi;
      if (angle < e.start || angle > e.end) continue;
      Include(e, {e.centre.x + e.radius * std::cos(angle), e.centre.y + e.radius * std::sin(angle)});
    }
  }
  const double margin = 1e-6 * (1.0 + std::max(e.right - e.left, e.top - e.bottom));
  e.left -= margin;
  e.bottom -= margin;
  e.right += margin;
  e.top += margin;
}

LoopEdge EdgeOf(std::span<const PolylineVertex> loop, std::size_t i) {
  ++edgesMade;
  const PolylineVertex& v = loop[i];
  LoopEdge e;
  e.from = VertexPoint(v);
  e.to = VertexPoint(loop[(i + 1) % loop.size()]);
  BulgeArc arc;
  if (BulgeArcOf(e.from, v.bulge, e.to, arc)) {
    e.isArc = true;
    e.direction = v.bulge > 0.0 ? 1 : -1;
    e.bulge = v.bulge;
    e.centre = arc.centre;
    e.radius = arc.radius;
    e.start = arc.startAngle;
    e.end = arc.endAngle;
  }
  SetBox(e);
  return e;
}

// Every edge of the loop, each arc made from its bulge once.
std::vector<LoopEdge> EdgesOf(std::span<const PolylineVertex> loop) {
  std::vector<LoopEdge> edges;
  edges.reserve(loop.size());
  for (std::size_t i = 0; i < loop.size(); ++i) edges.push_back(EdgeOf(loop, i));
  return edges;
}

// Whether edges i < j of a loop of n edges meet at a vertex: j follows i,
// or j is the closing edge and i the first.
bool Adjacent(int i, int j, int n) { return j == i + 1 || (i == 0 && j == n - 1); }

// The vertex adjacent edges i < j share: where i ends, or, for the first
// edge and the closing one, where i starts.
const FcPoint2d& SharedVertex(const LoopEdge& ei, const LoopEdge& ej, int i, int j) {
  return j == i + 1 ? ej.from : ei.from;
}

// Where two edges have an end at one point, their curves meet there and at
// most once more: at that point mirrored across the line through the
// circles' centres, or across the line through the circle's centre square
// to the segment. A meeting found on the point's side of that line is the
// point itself, however far off it the crossing routines put it: on an arc
// whose radius dwarfs the outline they lose more than their tolerance.
bool IsTheSharedEnd(const LoopEdge& e, const LoopEdge& f, const FcPoint2d& end, const FcPoint2d& x) {
  if (!e.isArc && !f.isArc) return true;
  const FcPoint2d& origin = e.isArc ? e.centre : f.centre;
  FcPoint2d normal{e.centre.y - f.centre.y, f.centre.x - e.centre.x};
  if (!e.isArc || !f.isArc) {
    const LoopEdge& line = e.isArc ? f : e;
    normal = {line.to.x - line.from.x, line.to.y - line.from.y};
  }
  const auto side = [&](const FcPoint2d& p) { return normal.x * (p.x - origin.x) + normal.y * (p.y - origin.y); };
  const double endSide = side(end);
  return endSide == 0.0 || (side(x) > 0.0) == (endSide > 0.0);
}

// The end of edge e at which edge f has an end too and which the meeting x
// of the two is, or null.
const FcPoint2d* SharedEndAt(const LoopEdge& e, const LoopEdge& f, const FcPoint2d& x, const PointMatch& match) {
  for (const FcPoint2d* end : {&e.from, &e.to}) {
    if (!match.Same(*end, f.from) && !match.Same(*end, f.to)) continue;
    if (IsTheSharedEnd(e, f, *end, x)) return end;
  }
  return nullptr;
}

// Crossings of edge i with a later edge j. Adjacent arcs always meet at their
// shared vertex; a single such point is no crossing.
int EdgeCrossings(const LoopEdge& ei, const LoopEdge& ej, bool adjacent, FcPoint2d (&out)[2]) {
  ++crossingChecks;
  if (!ei.isArc && !ej.isArc) {
    if (adjacent) return 0;
    return IntersectLines(kBothSegments, ej.from, ej.to, ei.from, ei.to, out[0]) ? 1 : 0;
  }
  // Found from the chords: the centre of an arc nearly straight lies too
  // far off to place its meetings within the tolerance.
  const int count = IntersectBulgedSegments(ei.from, ei.bulge, ei.to, ej.from, ej.bulge, ej.to, out);
  return adjacent && count == 1 ? 0 : count;
}

// Every pair of edges whose boxes meet, i < j, found by a sweep over the
// boxes from the left. The closing edge is paired with edge 0 too: beside
// their shared vertex an arc among them may cross the other.
template <typename Visit>
void ForEachNearPair(const std::vector<LoopEdge>& edges, Visit visit) {
  std::vector<int> byLeft(edges.size());
  std::iota(byLeft.begin(), byLeft.end(), 0);
  std::sort(byLeft.begin(), byLeft.end(), [&edges](int a, int b) { return edges[a].left < edges[b].left; });
  for (std::size_t a = 0; a < byLeft.size(); ++a) {
    const LoopEdge& ea = edges[byLeft[a]];
    for (std::size_t b = a + 1; b < byLeft.size() && edges[byLeft[b]].left <= ea.right; ++b) {
      const LoopEdge& eb = edges[byLeft[b]];
      if (eb.bottom > ea.top || eb.top < ea.bottom) continue;
      const int i = std::min(byLeft[a], byLeft[b]);
      const int j = std::max(byLeft[a], byLeft[b]);
      visit(i, j);
    }
  }
}

// A place the outline passes: an edge, how far along it (0 at its start
// vertex, 1 at its end, by length or by angle), and the point.
struct Place {
  int edge = 0;
  double t = 0.0;
  FcPoint2d at;
};

// Below this bulge a point's way along an arc is read from where it lies
// along the chord, which every arc of up to half a circle passes in order,
// and not from the angle about a centre perhaps too far off to be placed.
constexpr double kFractionFromChordBelow = 0.5;

// Where the point lies along the edge's chord: 0 at its start, 1 at its
// end; 0 for a chord of no length.
double AlongChord(const LoopEdge& e, const FcPoint2d& x) {
  const FcPoint2d d{e.to.x - e.from.x, e.to.y - e.from.y};
  const double length2 = d.x * d.x + d.y * d.y;
  return length2 > 0.0 ? ((x.x - e.from.x) * d.x + (x.y - e.from.y) * d.y) / length2 : 0.0;
}

double FractionAlong(const LoopEdge& e, const FcPoint2d& x) {
  if (!e.isArc) return std::clamp(AlongChord(e, x), 0.0, 1.0);
  if (std::fabs(e.bulge) < kFractionFromChordBelow) {
    // The point at fraction f of the arc lies at sin((2f - 1) a) / sin(a)
    // of the half chord from its middle, a half the included angle.
    const double fromMiddle = 2.0 * AlongChord(e, x) - 1.0;
    const double half = 2.0 * std::atan(std::fabs(e.bulge));
    return std::clamp((std::asin(std::clamp(fromMiddle * std::sin(half), -1.0, 1.0)) / half + 1.0) / 2.0, 0.0, 1.0);
  }
  double angle = NormalAngleAbout(e.centre, x);
  RaiseAngleTo(angle, e.start);
  const double counterClockwise = std::clamp((angle - e.start) / (e.end - e.start), 0.0, 1.0);
  return e.direction > 0 ? counterClockwise : 1.0 - counterClockwise;
}

// A crossing on an end of an edge is taken at the vertex, as the start of
// the edge that leaves it, so that the two edges meeting there name it
// alike.
Place PlaceOn(const std::vector<LoopEdge>& edges, int e, const FcPoint2d& x, const PointMatch& match) {
  const LoopEdge& edge = edges[static_cast<std::size_t>(e)];
  if (match.Same(x, edge.from)) return {e, 0.0, edge.from};
  if (match.Same(x, edge.to)) {
    const int next = (e + 1) % static_cast<int>(edges.size());
    return {next, 0.0, edge.to};
  }
  return {e, FractionAlong(edge, x), x};
}

// The bulge of the part of vertex v's edge from fraction t0 to t1.
double PartBulge(const PolylineVertex& v, double t0, double t1) {
  if (v.bulge == 0.0 || (t0 == 0.0 && t1 == 1.0)) return v.bulge;
  return std::tan(std::atan(v.bulge) * (t1 - t0));
}

std::size_t FindRoot(std::vector<std::size_t>& parent, std::size_t i) {
  while (parent[i] != i) {
    parent[i] = parent[parent[i]];
    i = parent[i];
  }
  return i;
}

// Appends to loop the outline from place p to place q, q the next place
// after p, each vertex carrying the bulge of the edge part that leaves it.
void AppendStretch(std::span<const PolylineVertex> v, const Place& p, const Place& q,
                   std::vector<PolylineVertex>& loop) {
  const int n = static_cast<int>(v.size());
  const bool endsOnItsEdge = q.edge == p.edge && q.t > p.t;
  PolylineVertex first = v[static_cast<std::size_t>(p.edge)];
  first.x = p.at.x;
  first.y = p.at.y;
  first.bulge = PartBulge(v[static_cast<std::size_t>(p.edge)], p.t, endsOnItsEdge ? q.t : 1.0);
  loop.push_back(first);
  if (endsOnItsEdge) return;
  for (int e = (p.edge + 1) % n;; e = (e + 1) % n) {
    if (e == q.edge && q.t == 0.0) return;
    PolylineVertex vertex = v[static_cast<std::size_t>(e)];
    if (e == q.edge) {
      vertex.bulge = PartBulge(vertex, 0.0, q.t);
      loop.push_back(vertex);
      return;
    }
    loop.push_back(vertex);
  }
}

// One end of a pass through a point where the outline meets itself: the
// way the outline leaves there, or the way back along which it arrived, by
// its direction (as TurnOf measures it) and by how it bends away from that
// direction (to the left where positive).
struct PassEnd {
  double angle = 0.0;
  double bend = 0.0;
  std::size_t place = 0;
  bool arriving = false;
  std::size_t edge = 0;
};

// Ends whose directions lie closer than this are told apart by their bend:
// an arc touching a line or another arc meets it in one direction.
constexpr double kSameDirection = 1e-7;

// A measure of a direction's angle that grows with it round the whole turn,
// from 0 along x to kWholeTurn, without the cost of the angle itself.
constexpr double kWholeTurn = 4.0;

double TurnOf(const FcPoint2d& d) {
  const double length = std::fabs(d.x) + std::fabs(d.y);
  if (length == 0.0) return 0.0;
  const double r = d.y / length;
  if (d.x < 0.0) return 2.0 - r;
  return r < 0.0 ? r + kWholeTurn : r;
}

PassEnd EndAt(const std::vector<LoopEdge>& edges, std::size_t edge, const FcPoint2d& at, std::size_t place,
              bool arriving) {
  const LoopEdge& e = edges[edge];
  FcPoint2d tangent{e.to.x - e.from.x, e.to.y - e.from.y};
  double bend = 0.0;
  if (e.isArc) {
    tangent = {-e.direction * (at.y - e.centre.y), e.direction * (at.x - e.centre.x)};
    bend = e.direction / e.radius;
  }
  const double sign = arriving ? -1.0 : 1.0;
  return {TurnOf({sign * tangent.x, sign * tangent.y}), sign * bend, place, arriving, edge};
}

double AngleApart(double a, double b) {
  const double d = std::fabs(a - b);
  return std::min(d, kWholeTurn - d);
}

// An order of the edges of an outline by their place and shape alone,
// whatever the vertex it starts at: two edges drawn alike are told apart by
// the edges that follow them.
bool EdgeBefore(const std::vector<LoopEdge>& edges, std::size_t i, std::size_t j) {
  const auto key = [](const LoopEdge& e) {
    return std::tie(e.from.x, e.from.y, e.to.x, e.to.y, e.isArc, e.direction, e.radius);
  };
  for (std::size_t k = 0; k < edges.size(); ++k) {
    const auto a = key(edges[(i + k) % edges.size()]);
    const auto b = key(edges[(j + k) % edges.size()]);
    if (a != b) return a < b;
  }
  return false;
}

bool SameCurve(const PassEnd& a, const PassEnd& b) {
  return AngleApart(a.angle, b.angle) < kSameDirection &&
         std::fabs(a.bend - b.bend) <= 1e-6 * std::max(std::fabs(a.bend), std::fabs(b.bend));
}

// Decides, where passes of the outline meet at one point, by which pass the
// outline leaves after arriving by each, so that no two loops cross there:
// going round the point each loop's arrival and departure lie side by side.
// A pass whose own two ends lie so only touches the others and goes on as
// it came. Otherwise an arrival is paired with a departure beside it, which
// undoes a crossing: first along one curve, where the outline turns back
// over itself and the pairing encloses nothing, then across to the next
// direction. All of it is read from the directions alone, so the loops are
// the same wherever the outline starts. One resolver serves every point of
// an outline, keeping its room from one to the next.
class MeetingResolver {
 public:
  void Resolve(const std::vector<LoopEdge>& edges, std::vector<PassEnd>& ends, std::vector<std::size_t>& leaveFrom) {
    Arrange(edges, ends);
    const auto samePass = [](const PassEnd& a, const PassEnd& d) { return a.place == d.place; };
    const auto anyPass = [](const PassEnd&, const PassEnd&) { return true; };
    while (Pair(ends, false, samePass, leaveFrom) || Pair(ends, true, anyPass, leaveFrom) ||
           Pair(ends, false, anyPass, leaveFrom)) {
    }
  }

 private:
  // Puts the ends in order going round the point and gathers them into
  // bundles. Ends in one direction that bend alike run along one curve,
  // where the outline runs over itself, on the way it came or back. The
  // order of the ends must be the same at every point of the run, or the
  // loops would cross between two of them: every edge there is taken as
  // moved a little to its own left, each by a little more than the edges
  // before it, so an arrival and a departure in a bundle lie side by side
  // only with no other end between them. A stretch run there and back
  // encloses nothing, but taken between two other passes of the run it
  // joins what lies on their two sides: an outline run back over a line
  // between arcs on both sides of it measured the one side's arcs less the
  // other's, one way round.
  void Arrange(const std::vector<LoopEdge>& edges, std::vector<PassEnd>& ends) {
    std::sort(ends.begin(), ends.end(), [](const PassEnd& a, const PassEnd& b) { return a.angle < b.angle; });
    // Going round from the widest gap keeps ends a rounding apart on
    // either side of the zero angle together.
    std::size_t widest = 0;
    double gap = -1.0;
    for (std::size_t k = 0; k < ends.size(); ++k) {
      const double next = k + 1 < ends.size() ? ends[k + 1].angle : ends[0].angle + kWholeTurn;
      if (next - ends[k].angle > gap) {
        gap = next - ends[k].angle;
        widest = (k + 1) % ends.size();
      }
    }
    std::rotate(ends.begin(), ends.begin() + static_cast<std::ptrdiff_t>(widest), ends.end());
    // Of ends in one direction, the one bending left lies further round.
    for (std::size_t k = 0; k < ends.size();) {
      std::size_t last = k + 1;
      while (last < ends.size() && AngleApart(ends[last - 1].angle, ends[last].angle) < kSameDirection) ++last;
      const auto from = ends.begin() + static_cast<std::ptrdiff_t>(k);
      const auto to = ends.begin() + static_cast<std::ptrdiff_t>(last);
      if (last - k > 1) std::stable_sort(from, to, [](const PassEnd& x, const PassEnd& y) { return x.bend < y.bend; });
      k = last;
    }
    alive_.assign(ends.size(), true);
    bundleOf_.clear();
    firstOf_.clear();
    for (std::size_t k = 0; k < ends.size(); ++k) {
      if (k == 0 || !SameCurve(ends[firstOf_.back()], ends[k])) firstOf_.push_back(k);
      bundleOf_.push_back(firstOf_.size() - 1);
    }
    const std::size_t bundles = firstOf_.size();
    firstOf_.push_back(ends.size());
    const auto furtherRound = [&edges](const PassEnd& a, const PassEnd& b) {
      if (a.arriving != b.arriving) return a.arriving;
      return a.arriving ? EdgeBefore(edges, b.edge, a.edge) : EdgeBefore(edges, a.edge, b.edge);
    };
    for (std::size_t b = 0; b < bundles; ++b) {
      if (firstOf_[b + 1] - firstOf_[b] < 2) continue;
      std::sort(ends.begin() + static_cast<std::ptrdiff_t>(firstOf_[b]),
                ends.begin() + static_cast<std::ptrdiff_t>(firstOf_[b + 1]), furtherRound);
    }
    aliveIn_.resize(bundles);
    next_.resize(bundles);
    previous_.resize(bundles);
    for (std::size_t b = 0; b < bundles; ++b) {
      aliveIn_[b] = firstOf_[b + 1] - firstOf_[b];
      next_[b] = (b + 1) % bundles;
      previous_[b] = (b + bundles - 1) % bundles;
    }
  }

  // Pairs an arrival with a departure that pick accepts and that lie side
  // by side once the ends paired are gone: in one bundle with no end
  // between them, or, unless together is set, in bundles side by side going
  // round, each the last end of its bundle towards the other. An end of
  // the other kind between them would be left to cross the pair. The
  // outline arriving by the one leaves by the other.
  template <typename Pick>
  bool Pair(const std::vector<PassEnd>& ends, bool together, Pick pick, std::vector<std::size_t>& leaveFrom) {
    for (std::size_t a = 0; a < ends.size(); ++a) {
      if (!alive_[a] || !ends[a].arriving) continue;
      const std::size_t home = bundleOf_[a];
      for (std::size_t d = 0; d < ends.size(); ++d) {
        if (!alive_[d] || ends[d].arriving || !pick(ends[a], ends[d])) continue;
        const std::size_t there = bundleOf_[d];
        const bool after = there == next_[home] && Endmost(a, true) && Endmost(d, false);
        const bool before =
            there == previous_[home] && Endmost(a, false) && Endmost(d, true);
        const bool sideBySide = (there == home && NoneUnpairedBetween(a, d)) || (!together && (after || before));
        if (!sideBySide) continue;
        leaveFrom[ends[a].place] = ends[d].place;
        Remove(a);
        Remove(d);
        return true;
      }
    }
    return false;
  }

  // Whether no end still unpaired lies beyond this one in its bundle, going
  // round (or back, unless forward).
  bool Endmost(std::size_t end, bool forward) const {
    const std::size_t b = bundleOf_[end];
    for (std::size_t k = firstOf_[b]; k < firstOf_[b + 1]; ++k) {
      if (k == end || !alive_[k]) continue;
      if (forward == (k > end)) return false;
    }
    return true;
  }

  // Whether every end between the two in their bundle is paired already.
  bool NoneUnpairedBetween(std::size_t one, std::size_t other) const {
    for (std::size_t k = std::min(one, other) + 1; k < std::max(one, other); ++k) {
      if (alive_[k]) return false;
    }
    return true;
  }

  void Remove(std::size_t end) {
    alive_[end] = false;
    const std::size_t b = bundleOf_[end];
    if (--aliveIn_[b] > 0) return;
    next_[previous_[b]] = next_[b];
    previous_[next_[b]] = previous_[b];
  }

  std::vector<bool> alive_;
  // Each end's bundle, where each bundle's ends begin (and one past the
  // last), how many of them are still unpaired, and the bundles before and
  // after each going round, skipping those emptied.
  std::vector<std::size_t> bundleOf_;
  std::vector<std::size_t> firstOf_;
  std::vector<std::size_t> aliveIn_;
  std::vector<std::size_t> next_;
  std::vector<std::size_t> previous_;
};

}  // namespace

double PolylineArea(std::span<const PolylineVertex> vertices) {
  LoopList<PolylineVertex> loops;
  SplitBulgedLoopAtCrossings(vertices, loops);
  return SumOfLoopAreas(loops, BulgedLoopArea);
}

void SplitBulgedLoopAtCrossings(std::span<const PolylineVertex> outline,
                                LoopList<PolylineVertex>& loops) {
  // A vertex on its successor opens an edge of no length, as a closed
  // outline that repeats its first vertex has: it adds no area, but the
  // crossing search would cut the outline there into wrong loops.
  const PointMatch match = MatchFor(outline);
  std::vector<PolylineVertex> vertices;
  vertices.reserve(outline.size());
  for (std::size_t k = 0; k < outline.size(); ++k) {
    if (match.Same(VertexPoint(outline[k]), VertexPoint(outline[(k + 1) % outline.size()]))) continue;
    vertices.push_back(outline[k]);
  }
  if (vertices.size() <= 2) {
    AppendLoop(vertices, loops);
    return;
  }
  // Every crossing is found once, and the outline cut at all of them at
  // once: where two passes cross, the one arriving leaves along the other.
  // Cutting at one crossing at a time and searching each piece again cost
  // the square of the crossings.
  const std::vector<LoopEdge> edges = EdgesOf(vertices);
  // Vertex 0 is a place of its own, so that the first loop starts there.
  std::vector<Place> places{{0, 0.0, edges[0].from}};
  ForEachNearPair(edges, [&](int i, int j) {
    FcPoint2d out[2];
    const bool adjacent = Adjacent(i, j, static_cast<int>(edges.size()));
    const LoopEdge& ei = edges[static_cast<std::size_t>(i)];
    const LoopEdge& ej = edges[static_cast<std::size_t>(j)];
    const int count = EdgeCrossings(ei, ej, adjacent, out);
    for (int k = 0; k < count; ++k) {
      const FcPoint2d* end = SharedEndAt(ei, ej, out[k], match);
      // Adjacent arcs crossing twice meet once at their shared vertex.
      if (end != nullptr && adjacent && match.Same(*end, SharedVertex(ei, ej, i, j))) continue;
      const FcPoint2d& at = end != nullptr ? *end : out[k];
      places.push_back(PlaceOn(edges, i, at, match));
      places.push_back(PlaceOn(edges, j, at, match));
    }
  });
  // The places in order along the outline; those on one point of one edge
  // are one, as the two edges meeting at a vertex find a crossing there.
  std::vector<std::size_t> order(places.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&places](std::size_t a, std::size_t b) {
    return places[a].edge != places[b].edge ? places[a].edge < places[b].edge : places[a].t < places[b].t;
  });
  std::vector<std::size_t> idOf(places.size());
  std::vector<Place> distinct;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const Place& place = places[order[k]];
    const bool same =
        !distinct.empty() && distinct.back().edge == place.edge && match.Same(distinct.back().at, place.at);
    if (!same) distinct.push_back(place);
    idOf[order[k]] = distinct.size() - 1;
  }
  // The places each crossing joins, gathered where several passes meet at
  // one point.
  std::vector<std::size_t> parent(distinct.size());
  std::iota(parent.begin(), parent.end(), 0);
  for (std::size_t k = 1; k + 1 < places.size(); k += 2) {
    const std::size_t a = FindRoot(parent, idOf[k]);
    const std::size_t b = FindRoot(parent, idOf[k + 1]);
    parent[std::max(a, b)] = std::min(a, b);
  }
  // The places by their meeting point, each point's places together.
  std::vector<std::size_t> startOf(distinct.size() + 1, 0);
  for (std::size_t& root : parent) {
    root = FindRoot(parent, root);
    ++startOf[root + 1];
  }
  std::partial_sum(startOf.begin(), startOf.end(), startOf.begin());
  std::vector<std::size_t> byPoint(distinct.size());
  for (std::size_t id = 0; id < distinct.size(); ++id) byPoint[startOf[parent[id]]++] = id;
  // Arriving at a place, the outline leaves from the place its meeting
  // point pairs it with: cut at every crossing at once, its loops are the
  // same whatever vertex it starts at and cross neither themselves nor
  // each other.
  std::vector<std::size_t> leaveFrom(distinct.size());
  std::iota(leaveFrom.begin(), leaveFrom.end(), 0);
  std::vector<PassEnd> ends;
  MeetingResolver resolver;
  for (std::size_t k = 0; k < byPoint.size();) {
    std::size_t last = k + 1;
    while (last < byPoint.size() && parent[byPoint[last]] == parent[byPoint[k]]) ++last;
    if (last - k > 1) {
      ends.clear();
      for (std::size_t m = k; m < last; ++m) {
        const Place& place = distinct[byPoint[m]];
        const int n = static_cast<int>(edges.size());
        const int arrival = place.t == 0.0 ? (place.edge + n - 1) % n : place.edge;
        ends.push_back(EndAt(edges, static_cast<std::size_t>(place.edge), place.at, byPoint[m], false));
        ends.push_back(EndAt(edges, static_cast<std::size_t>(arrival), place.at, byPoint[m], true));
      }
      resolver.Resolve(edges, ends, leaveFrom);
    }
    k = last;
  }
  // Each stretch from one place to the next belongs to one loop.
  std::vector<bool> taken(distinct.size(), false);
  std::vector<PolylineVertex> loop;
  for (std::size_t start = 0; start < distinct.size(); ++start) {
    if (taken[start]) continue;
    loop.clear();
    for (std::size_t stretch = start; !taken[stretch];) {
      taken[stretch] = true;
      const std::size_t end = (stretch + 1) % distinct.size();
      AppendStretch(vertices, distinct[stretch], distinct[end], loop);
      stretch = leaveFrom[end];
    }
    // A loop cut off at a crossing lists that crossing last.
    if (start != 0) std::rotate(loop.begin(), loop.begin() + 1, loop.end());
    AppendLoop(loop, loops);
  }
}

double BulgedLoopArea(std::span<const PolylineVertex> vertices) {
  if (vertices.size() < 2) return 0.0;
  // Green's theorem over the loop: the signed chord polygon, and beside
  // each chord the segment of its arc, on the left of a counter-clockwise
  // arc and on the right of a clockwise one, so exact whatever the chords
  // cross.
  double twice = 0.0;
  for (std::size_t k = 0; k < vertices.size(); ++k) {
    const PolylineVertex& from = vertices[k];
    const PolylineVertex& to = vertices[(k + 1) % vertices.size()];
    twice += (from.x - vertices[0].x) * (to.y - vertices[0].y) - (to.x - vertices[0].x) * (from.y - vertices[0].y);
    twice += 2.0 * BulgeSegmentArea(VertexPoint(from), VertexPoint(to), from.bulge);
  }
  return std::fabs(twice) * 0.5;
}

std::size_t BulgedCrossingChecksOnThisThread() { return crossingChecks; }

std::size_t BulgedEdgesMadeOnThisThread() { return edgesMade; }
