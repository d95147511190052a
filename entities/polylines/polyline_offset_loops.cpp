#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <optional>
#include <vector>

#include "core/arcs.h"
#include "core/bulge_arc.h"
#include "core/bulge_crossings.h"
#include "core/partial_arc_bulge.h"
#include "core/point_ops.h"
#include "entities/polylines/polyline.h"
#include "entities/polylines/polyline_offset_parts.h"
#include "entities/polylines/polyline_segments.h"

// The copy of a closed outline, its pieces joined to their neighbours, may
// cross itself where pieces that are not neighbours pass each other: an
// offset farther than a side is long, a notch narrower than twice the
// distance, an inward copy that parts in two. What lies between two
// crossings is either wholly at the distance from the source or wholly
// nearer, so the chain is cut at every crossing, the parts that come too
// near are dropped, and the parts left are joined again where they meet.

namespace {

// A point of the chain: on segment `segment`, `along` from its start
// vertex (a length for a segment of up to half a circle, where the chord
// grows all the way, else the turn from the start).
struct ChainPlace {
  int segment = 0;
  double along = 0.0;
  FcPoint2d point;
};

// One place where the chain crosses itself, on each of the two ways
// through it.
struct ChainCut {
  ChainPlace place;
  int crossing = 0;
};

// The source's segments in order, its closing one last, so that a tree of
// boxes holds each of them.
FcPolyline OpenedOutline(const FcPolyline& source) {
  FcPolyline opened;
  for (PolylineVertex v : source.GetVertices()) {
    v.handle = 0;
    opened.AppendVertexWithoutHandle(v);
  }
  if (source.IsClosed() && source.GetVertexCount() > 1) {
    PolylineVertex first = source.GetVertices().front();
    first.handle = 0;
    opened.AppendVertexWithoutHandle(first);
  }
  return opened;
}

// How much an arc magnifies the rounding of its ends: its circle, placed
// from a chord far shorter than its radius, moves by the radius over the
// chord times as much.
double ArcMagnification(const FcPoint2d& a, double bulge, const FcPoint2d& b) {
  if (IsStraightSegment(a, bulge, b)) return 1.0;
  return std::fmax(1.0, BulgeArcRadius(a, b, bulge) / DistanceBetween(a, b));
}

// Each segment's magnification, in the order of the source's segments.
std::vector<double> ArcMagnifications(const FcPolyline& source) {
  std::vector<double> each;
  const int count = PolylineSegmentCount(source);
  for (int i = 0; i < count; ++i) {
    const PolylineVertex& v = SegmentStart(source, i);
    each.push_back(ArcMagnification(VertexPoint(v), v.bulge, VertexPoint(SegmentEndVertex(source, i))));
  }
  return each;
}

double Along(const PolylineVertex& start, const FcPoint2d& end, const FcPoint2d& p) {
  BulgeArc arc;
  if (std::fabs(start.bulge) > 1.0 && BulgeArcOf(VertexPoint(start), start.bulge, end, arc)) {
    return SweepAlongBulge(arc.centre, start.bulge, VertexPoint(start), p);
  }
  return DistanceBetween(VertexPoint(start), p);
}

class LoopCutter {
 public:
  LoopCutter(OffsetChain& chain, const FcPolyline& source, double distance)
      : chain_(chain),
        result_(chain.Result()),
        outline_(OpenedOutline(source)),
        outlineBoxes_(outline_),
        distance_(distance),
        magnifications_(ArcMagnifications(source)),
        magnification_(std::accumulate(magnifications_.begin(), magnifications_.end(), 1.0,
                                       [](double a, double b) { return std::fmax(a, b); })) {
    outlineBoxes_.Refresh(0);
  }

  void Run() {
    const int count = PolylineSegmentCount(result_);
    if (count < 3) return;
    chain_.Refresh(0);
    FindCrossings(count);
    if (cuts_.empty()) return;
    std::sort(cuts_.begin(), cuts_.end(), [](const ChainCut& a, const ChainCut& b) {
      return a.place.segment != b.place.segment ? a.place.segment < b.place.segment : a.place.along < b.place.along;
    });
    twins_.assign(cuts_.size(), -1);
    std::vector<int> seen(cuts_.size() / 2, -1);
    for (std::size_t i = 0; i < cuts_.size(); ++i) {
      int& other = seen[static_cast<std::size_t>(cuts_[i].crossing)];
      if (other < 0) {
        other = static_cast<int>(i);
        continue;
      }
      twins_[i] = other;
      twins_[static_cast<std::size_t>(other)] = static_cast<int>(i);
    }
    std::vector<PolylineVertex> kept = LargestLoop();
    if (kept.size() < 2) return;
    // Where the chain's start is kept, the copy still starts there.
    const FcPoint2d first = VertexPoint(Start(0));
    const auto start =
        std::find_if(kept.begin(), kept.end(), [&](const PolylineVertex& v) { return VertexPoint(v) == first; });
    if (start != kept.end()) std::rotate(kept.begin(), start, kept.end());
    result_.Reset();
    // Parts of one segment would share its vertex's handle.
    for (PolylineVertex v : kept) {
      v.handle = 0;
      result_.AppendVertexCopy(v);
    }
    result_.SetClosed(true);
  }

 private:
  // The tolerance about the distance that the rounding of points as far
  // out as p, magnified by the arcs measured, leaves: never below a
  // ten-millionth of the distance.
  double Slack(const FcPoint2d& p, double magnification) const {
    return std::fmax(1e-7 * distance_, magnification * RoundingNear(p, p));
  }

  // Within which two points of the chain are one: the slack, never above
  // a thousandth of the distance, where the rounding leaves the figure no
  // shape to keep, nor below the rounding of points as far out as p.
  double Near(const FcPoint2d& p) const {
    return std::fmax(std::fmin(1e-3 * distance_, Slack(p, magnification_)), 16.0 * RoundingNear(p, p));
  }

  const PolylineVertex& Start(int segment) const { return SegmentStart(result_, segment); }
  const PolylineVertex& End(int segment) const { return SegmentEndVertex(result_, segment); }
  int Count() const { return PolylineSegmentCount(result_); }

  // The place of a crossing on a segment; at its end vertex it is the
  // start of the next one, where the next segment finds it again.
  ChainPlace PlaceOn(int segment, const FcPoint2d& p) const {
    const FcPoint2d end = VertexPoint(End(segment));
    if (DistanceBetween(p, end) <= Near(p)) return {(segment + 1) % Count(), 0.0, end};
    const FcPoint2d start = VertexPoint(Start(segment));
    if (DistanceBetween(p, start) <= Near(p)) return {segment, 0.0, start};
    return {segment, Along(Start(segment), end, p), p};
  }

  bool Neighbours(int a, int b) const {
    const int count = Count();
    return (a + 1) % count == b || (b + 1) % count == a;
  }

  // The vertex two neighbouring segments share.
  FcPoint2d Shared(int a, int b) const {
    return (a + 1) % Count() == b ? VertexPoint(Start(b)) : VertexPoint(Start(a));
  }

  bool AtVertexAlready(const ChainPlace& place, const FcPoint2d& p) const {
    if (place.along != 0.0) return false;
    const std::vector<std::size_t>& there = atVertex_[static_cast<std::size_t>(place.segment)];
    return std::any_of(there.begin(), there.end(),
                       [&](std::size_t c) { return DistanceBetween(cuts_[c].place.point, p) <= Near(p); });
  }

  void AddCrossings(int a, int b) {
    FcPoint2d points[2];
    const int found = IntersectBulgedSegments(VertexPoint(Start(a)), Start(a).bulge, VertexPoint(End(a)),
                                              VertexPoint(Start(b)), Start(b).bulge, VertexPoint(End(b)), points);
    for (int i = 0; i < found; ++i) {
      const FcPoint2d& p = points[i];
      if (Neighbours(a, b) && DistanceBetween(p, Shared(a, b)) <= Near(p)) continue;
      const ChainPlace onA = PlaceOn(a, p);
      const ChainPlace onB = PlaceOn(b, p);
      // A crossing at a vertex is found on both segments that meet there.
      if (AtVertexAlready(onA, p) || AtVertexAlready(onB, p)) continue;
      const int crossing = static_cast<int>(cuts_.size() / 2);
      for (const ChainPlace& place : {onA, onB}) {
        if (place.along == 0.0) atVertex_[static_cast<std::size_t>(place.segment)].push_back(cuts_.size());
        cuts_.push_back({place, crossing});
      }
    }
  }

  // Every pair of segments whose boxes meet, the closing segment, which
  // the chain's tree does not hold, against all the others.
  void FindCrossings(int count) {
    atVertex_.assign(static_cast<std::size_t>(count), {});
    const int closing = count - 1;
    for (int a = 0; a < count; ++a) {
      const SegmentBounds box = LooseSegmentBounds(VertexPoint(Start(a)), Start(a).bulge, VertexPoint(End(a)));
      chain_.FirstNear(box, a == closing ? 0 : a + 1, [&](int b) {
        if (b != a && b != closing) AddCrossings(std::min(a, b), std::max(a, b));
        return false;
      });
    }
  }

  // The part of segment `segment` from `from` to `to`, both on it, `to`
  // not before `from`.
  PolylineVertex PartOf(int segment, const ChainPlace& from, const FcPoint2d& to) const {
    PolylineVertex part = Start(segment);
    const FcPoint2d next = VertexPoint(End(segment));
    if (part.bulge != 0.0 && from.along > 0.0) SetPartialArcBulge(part, next, from.point, ArcPart::kCutToNext);
    MoveVertexTo(part, from.point);
    if (part.bulge != 0.0 && IsDifferentPoint(to, next)) SetPartialArcBulge(part, next, to, ArcPart::kVertexToCut);
    return part;
  }

  // The chain from cut i to the next cut, its last vertex the next cut's
  // point.
  std::vector<PolylineVertex> Slice(std::size_t i) const {
    const ChainPlace& from = cuts_[i].place;
    const ChainPlace& to = cuts_[(i + 1) % cuts_.size()].place;
    std::vector<PolylineVertex> slice;
    const bool within = to.segment == from.segment && to.along >= from.along && i + 1 < cuts_.size();
    if (within) {
      slice.push_back(PartOf(from.segment, from, to.point));
    } else {
      slice.push_back(PartOf(from.segment, from, VertexPoint(End(from.segment))));
      const int count = Count();
      for (int k = (from.segment + 1) % count; k != to.segment; k = (k + 1) % count) slice.push_back(Start(k));
      if (to.along > 0.0) {
        slice.push_back(PartOf(to.segment, {to.segment, 0.0, VertexPoint(Start(to.segment))}, to.point));
      }
    }
    PolylineVertex last = slice.back();
    MoveVertexTo(last, to.point);
    last.bulge = 0.0;
    slice.push_back(last);
    return slice;
  }

  // The segment of the chain a slice's vertex starts, to know whether it
  // fills a gap.
  int SegmentOfPart(std::size_t i, std::size_t part) const {
    return (cuts_[i].place.segment + static_cast<int>(part)) % Count();
  }

  // Whether the slice lies at the distance: judged at the middle of its
  // middle part, as no part of it crosses another to come nearer.
  bool AtDistance(std::size_t i, const std::vector<PolylineVertex>& slice) const {
    const std::size_t part = (slice.size() - 2) / 2;
    const FcPoint2d a = VertexPoint(slice[part]);
    const FcPoint2d b = VertexPoint(slice[part + 1]);
    FcPoint2d centre;
    FcPoint2d middle;
    if (ArcFromChordBulge(a, slice[part].bulge, b, centre, &middle, nullptr) == 0) middle = MidPoint(a, b);
    double least = distance_;
    // A round filling of a corner's gap lies at the distance from the
    // corner's vertex, a straight one nearer.
    const std::optional<FcPoint2d> corner = chain_.JoinAt(SegmentOfPart(i, part));
    if (corner && slice[part].bulge == 0.0) {
      least = std::fmin(least, DistanceBetween(middle, *corner));
    }
    // Only a segment whose box comes within the distance can be nearer.
    // A distance is as loose as the arcs it is measured between: the
    // part's own, and the source segment's. A magnification taken from an
    // arc elsewhere would swallow the pieces of a figure far smaller than
    // that arc's circle.
    const double own = ArcMagnification(a, slice[part].bulge, b);
    const SegmentBounds around{{middle.x - distance_, middle.y - distance_},
                               {middle.x + distance_, middle.y + distance_}};
    const std::vector<PolylineVertex>& v = outline_.GetVertices();
    return outlineBoxes_.FirstNear(around, 0, [&](int k) {
             const std::size_t at = static_cast<std::size_t>(k);
             const double nearer = least - Slack(middle, std::fmax(own, magnifications_[at]));
             return DistanceToSegment(v[at], v[at + 1], middle) < nearer;
           }) < 0;
  }

  // Follows the slices kept from slice `first`, at each crossing onto the
  // other way through it where a slice kept leaves there; the loop's
  // vertices, or none when it does not come back.
  std::vector<PolylineVertex> LoopFrom(std::size_t first, const std::vector<std::vector<PolylineVertex>>& slices,
                                       const std::vector<bool>& kept, std::vector<bool>& used) const {
    std::vector<PolylineVertex> loop;
    std::size_t at = first;
    for (std::size_t steps = 0; steps < slices.size(); ++steps) {
      if (used[at]) return {};
      used[at] = true;
      for (std::size_t k = 0; k + 1 < slices[at].size(); ++k) {
        const PolylineVertex& v = slices[at][k];
        if (!loop.empty() && VertexPoint(loop.back()) == VertexPoint(v) && loop.back().bulge == 0.0) loop.pop_back();
        loop.push_back(v);
      }
      const std::size_t end = (at + 1) % slices.size();
      const std::size_t across = static_cast<std::size_t>(twins_[end]);
      const std::size_t next = kept[across] ? across : end;
      if (!kept[next]) return {};
      if (next != first) {
        at = next;
        continue;
      }
      if (loop.size() > 1 && VertexPoint(loop.back()) == VertexPoint(loop.front()) && loop.back().bulge == 0.0) {
        loop.pop_back();
      }
      return loop;
    }
    return {};
  }

  std::vector<PolylineVertex> LargestLoop() {
    std::vector<std::vector<PolylineVertex>> slices;
    std::vector<bool> kept;
    for (std::size_t i = 0; i < cuts_.size(); ++i) {
      slices.push_back(Slice(i));
      kept.push_back(AtDistance(i, slices.back()));
    }
    std::vector<bool> used(slices.size(), false);
    std::vector<PolylineVertex> largest;
    double largestArea = -1.0;
    for (std::size_t i = 0; i < slices.size(); ++i) {
      if (!kept[i] || used[i]) continue;
      std::vector<PolylineVertex> loop = LoopFrom(i, slices, kept, used);
      if (loop.size() < 2) continue;
      FcPolyline outline;
      for (const PolylineVertex& v : loop) outline.AppendVertexWithoutHandle(v);
      outline.SetClosed(true);
      const double area = outline.GetArea();
      if (area <= largestArea) continue;
      largestArea = area;
      largest = std::move(loop);
    }
    return largest;
  }

  OffsetChain& chain_;
  FcPolyline& result_;
  FcPolyline outline_;
  OffsetChain outlineBoxes_;
  double distance_;
  // Each source segment's magnification, and the most of them.
  std::vector<double> magnifications_;
  double magnification_;
  std::vector<ChainCut> cuts_;
  // The cuts at each segment's start vertex.
  std::vector<std::vector<std::size_t>> atVertex_;
  std::vector<int> twins_;
};

}  // namespace

void CutOffsetLoops(OffsetChain& chain, const FcPolyline& source, double distance) {
  if (!chain.Result().IsClosed()) return;
  LoopCutter(chain, source, distance).Run();
}
