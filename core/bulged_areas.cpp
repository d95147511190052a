#include "core/bulged_areas.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

#include "core/arcs.h"
#include "core/geometry_basics.h"
#include "core/intersection_kinds.h"
#include "core/intersections.h"
#include "core/point_ops.h"

namespace {

thread_local std::size_t crossingChecks = 0;

FcPoint2d PlanePoint(const PolylineVertex& v) { return {v.x, v.y}; }

PolylineVertex VertexAt(const FcPoint2d& p) {
  PolylineVertex v;
  v.x = p.x;
  v.y = p.y;
  return v;
}

// One edge of a bulged loop. An arc is held counter-clockwise from start to
// end whatever its own direction, the end raised above the start, as the
// intersection routines want it.
struct LoopEdge {
  FcPoint2d from;
  FcPoint2d to;
  bool isArc = false;
  int direction = 0;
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
  const PolylineVertex& v = loop[i];
  LoopEdge e;
  e.from = PlanePoint(v);
  e.to = PlanePoint(loop[(i + 1) % loop.size()]);
  if (v.bulge != 0.0 && ArcFromChordBulge(e.from, v.bulge, e.to, e.centre, nullptr, &e.radius) != 0) {
    e.isArc = true;
    e.direction = v.bulge > 0.0 ? 1 : -1;
    e.start = NormalAngleAbout(e.centre, e.from);
    e.end = NormalAngleAbout(e.centre, e.to);
    if (v.bulge < 0.0) std::swap(e.start, e.end);
    RaiseAngleTo(e.end, e.start);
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

// Crossings of edge i with a later edge j. Adjacent arcs always meet at their
// shared vertex; a single such point is no crossing.
int EdgeCrossings(const LoopEdge& ei, const LoopEdge& ej, bool adjacent, FcPoint2d (&out)[2]) {
  ++crossingChecks;
  int count = 0;
  if (ei.isArc && ej.isArc) {
    count = IntersectArcs(ei.centre, out, ej.centre, kArcWithArc, ei.start, ei.end, ei.radius,
                          ej.start, ej.end, ej.radius);
  } else if (ei.isArc) {
    count = IntersectLineArc(ej.from, ej.to, ei.centre, kSegmentWithArc, ei.start, ei.end,
                             ei.radius, out);
  } else if (ej.isArc) {
    count = IntersectLineArc(ei.from, ei.to, ej.centre, kSegmentWithArc, ej.start, ej.end,
                             ej.radius, out);
  } else {
    if (adjacent) return 0;
    return IntersectLines(kBothSegments, ej.from, ej.to, ei.from, ei.to, out[0]) ? 1 : 0;
  }
  return adjacent && count == 1 ? 0 : count;
}

// Where edges i and j cross, once or twice.
struct Crossing {
  int i = 0;
  int j = 0;
  int count = 0;
  FcPoint2d out[2];
};

// Sweep from one angle to another in the given direction, in [0, 2*pi).
// No snapping to 0 here: a crossing just behind the reference must come
// last, not first.
double Sweep(double from, double to, int direction) {
  double d = direction > 0 ? to - from : from - to;
  while (d < 0.0) d += kTwoPi;
  while (d >= kTwoPi) d -= kTwoPi;
  return d;
}

// Which of two crossings to split at: along an arc edge i the one met first
// after leaving V[i]; on a straight edge i the one nearer to V[i] for an
// adjacent arc (the other is their shared vertex), else the farther one.
const FcPoint2d& SplitPoint(const LoopEdge& ei, const LoopEdge& ej, bool adjacent, int count,
                            const FcPoint2d (&out)[2]) {
  if (count < 2) return out[0];
  if (ei.isArc) {
    double ref = NormalAngleAbout(ei.centre, ei.from) + ei.direction * 1e-7;
    double first = Sweep(ref, NormalAngleAbout(ei.centre, out[0]), ei.direction);
    double second = Sweep(ref, NormalAngleAbout(ei.centre, out[1]), ei.direction);
    return second < first ? out[1] : out[0];
  }
  if (!ej.isArc) return out[0];
  double first = DistanceBetween(ei.from, out[0]);
  double second = DistanceBetween(ei.from, out[1]);
  bool takeSecond = adjacent ? second < first : second > first;
  return takeSecond ? out[1] : out[0];
}

// Bulge of the part of an arc edge from one point to another; a part
// without length is straight.
double PartBulge(const LoopEdge& e, const FcPoint2d& from, const FcPoint2d& to) {
  double bulge = 0.0;
  return BulgeFromCenter(from, to, e.centre, e.direction, bulge) ? bulge : 0.0;
}

// The crossing of edges i < j that comes first by i, then by j; the edge
// closing on vertex 0 is not paired with edge 0. Only edges whose boxes
// meet are tried, found by a sweep over the boxes from the left.
bool FirstCrossing(const std::vector<LoopEdge>& edges, Crossing& first) {
  const int n = static_cast<int>(edges.size());
  std::vector<int> byLeft(edges.size());
  std::iota(byLeft.begin(), byLeft.end(), 0);
  std::sort(byLeft.begin(), byLeft.end(), [&edges](int a, int b) { return edges[a].left < edges[b].left; });
  bool found = false;
  for (std::size_t a = 0; a < byLeft.size(); ++a) {
    const LoopEdge& ea = edges[byLeft[a]];
    for (std::size_t b = a + 1; b < byLeft.size() && edges[byLeft[b]].left <= ea.right; ++b) {
      const LoopEdge& eb = edges[byLeft[b]];
      if (eb.bottom > ea.top || eb.top < ea.bottom) continue;
      const int i = std::min(byLeft[a], byLeft[b]);
      const int j = std::max(byLeft[a], byLeft[b]);
      if ((i == 0 && j == n - 1) || (found && (i > first.i || (i == first.i && j > first.j)))) continue;
      Crossing crossing{i, j};
      crossing.count = EdgeCrossings(edges[i], edges[j], j == i + 1, crossing.out);
      if (crossing.count == 0) continue;
      first = crossing;
      found = true;
    }
  }
  return found;
}

bool SplitBulgedAtFirstCrossing(const std::vector<PolylineVertex>& v,
                                std::vector<PolylineVertex>& one,
                                std::vector<PolylineVertex>& two) {
  if (v.size() <= 2) return false;
  const std::vector<LoopEdge> edges = EdgesOf(v);
  Crossing crossing;
  if (!FirstCrossing(edges, crossing)) return false;
  const int i = crossing.i;
  const int j = crossing.j;
  const LoopEdge& ei = edges[i];
  const LoopEdge& ej = edges[j];
  const bool adjacent = j == i + 1;
  FcPoint2d x = SplitPoint(ei, ej, adjacent, crossing.count, crossing.out);
  bool atIEnd = IsSamePoint(x, ei.to);
  bool atJEnd = IsSamePoint(x, ej.to);

  one.assign(v.begin(), v.begin() + i + 1);
  if (ei.isArc && (!atIEnd || atJEnd)) one.back().bulge = PartBulge(ei, ei.from, x);
  if (!atJEnd) {
    PolylineVertex cut = VertexAt(x);
    if (ej.isArc) cut.bulge = PartBulge(ej, x, ej.to);
    one.push_back(cut);
  }
  one.insert(one.end(), v.begin() + j + 1, v.end());

  two.assign(v.begin() + i + 1, v.begin() + j + 1);
  if (atIEnd) {
    if (ej.isArc) two.back().bulge = PartBulge(ej, ej.from, x);
  } else {
    PolylineVertex cut = VertexAt(x);
    if (ei.isArc) cut.bulge = PartBulge(ei, x, ei.to);
    if (!atJEnd && ej.isArc) two.back().bulge = PartBulge(ej, ej.from, x);
    two.push_back(cut);
  }
  return true;
}

}  // namespace

double PolylineArea(std::span<const PolylineVertex> vertices) {
  // A vertex on its successor opens an edge of no length, as a closed
  // outline that repeats its first vertex has: it adds no area, but the
  // crossing search would cut the outline there into wrong loops.
  std::vector<PolylineVertex> kept;
  kept.reserve(vertices.size());
  for (std::size_t k = 0; k < vertices.size(); ++k) {
    if (IsSamePoint(PlanePoint(vertices[k]), PlanePoint(vertices[(k + 1) % vertices.size()]))) continue;
    kept.push_back(vertices[k]);
  }
  if (kept.size() < 2) return 0.0;
  LoopList<PolylineVertex> loops;
  SplitBulgedLoopAtCrossings(kept, loops);
  return SumOfLoopAreas(loops, BulgedLoopArea);
}

void SplitBulgedLoopAtCrossings(std::span<const PolylineVertex> vertices,
                                LoopList<PolylineVertex>& loops) {
  // A crossing between adjacent edges leaves one piece as long as its parent,
  // so unlike the straight splitter this one is given a bound: arcs cross
  // at most twice, and every cut removes a crossing.
  long long n = static_cast<long long>(vertices.size());
  SplitIntoLoops(vertices, loops, 4 * n * n + 16, SplitBulgedAtFirstCrossing);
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
    twice += 2.0 * BulgeSegmentArea(PlanePoint(from), PlanePoint(to), from.bulge);
  }
  return std::fabs(twice) * 0.5;
}

std::size_t BulgedCrossingChecksOnThisThread() { return crossingChecks; }
