#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "core/arcs.h"
#include "core/bulge_arc.h"
#include "core/bulge_crossings.h"
#include "core/partial_arc_bulge.h"
#include "core/point_ops.h"
#include "entities/polylines/polyline_offset_parts.h"

// The distance from the source crosses the offset distance only on the
// boundary of the band about some segment: that segment's offsets on both
// sides and the circles about its ends. A candidate cut wherever it meets
// another candidate or such a boundary thus lies, between two cuts, wholly
// at the distance or wholly nearer, and its middle tells which. Each
// candidate is cut and judged on its own, and only what is kept is held:
// the crossings of a densely drawn outline's copy, of which there may be
// many for each side, never are.

namespace {

// A point where a candidate is cut, `along` it from its start. A cut met
// with another candidate is found at the same point from both, which the
// parts that end there share.
struct CutPoint {
  double along = 0.0;
  FcPoint2d point;
  bool shared = false;
};

// A length for a piece of up to half a circle, where the chord grows all
// the way, else the turn from the start.
double Along(const PolylineVertex& start, const FcPoint2d& end, const FcPoint2d& p) {
  BulgeArc arc;
  if (std::fabs(start.bulge) > 1.0 && BulgeArcOf(VertexPoint(start), start.bulge, end, arc)) {
    return SweepAlongBulge(arc.centre, start.bulge, VertexPoint(start), p);
  }
  return DistanceBetween(VertexPoint(start), p);
}

FcPoint2d MiddleOf(const OffsetPiece& piece) {
  const FcPoint2d a = VertexPoint(piece.start);
  const FcPoint2d b = VertexPoint(piece.end);
  FcPoint2d centre;
  FcPoint2d middle;
  if (ArcFromChordBulge(a, piece.start.bulge, b, centre, &middle, nullptr) == 0) middle = MidPoint(a, b);
  return middle;
}

SegmentBounds BoxOf(const OffsetPiece& piece) {
  return LooseSegmentBounds(VertexPoint(piece.start), piece.start.bulge, VertexPoint(piece.end));
}

SegmentBounds Widened(SegmentBounds box, double by) {
  box.min.x -= by;
  box.min.y -= by;
  box.max.x += by;
  box.max.y += by;
  return box;
}

// The part of the piece from `from` to `to`, both on it, `to` not before
// `from`.
OffsetPiece PartOf(const OffsetPiece& piece, const FcPoint2d& from, const FcPoint2d& to) {
  OffsetPiece part = piece;
  const FcPoint2d next = VertexPoint(piece.end);
  PolylineVertex& v = part.start;
  if (v.bulge != 0.0 && from != VertexPoint(piece.start)) SetPartialArcBulge(v, next, from, ArcPart::kCutToNext);
  MoveVertexTo(v, from);
  if (v.bulge != 0.0 && to != next) SetPartialArcBulge(v, next, to, ArcPart::kVertexToCut);
  MoveVertexTo(part.end, to);
  return part;
}

SegmentBounds BoxOf(const OffsetMitre& m) {
  return {{std::fmin(std::fmin(m.vertex.x, m.from.x), std::fmin(m.meeting.x, m.to.x)),
           std::fmin(std::fmin(m.vertex.y, m.from.y), std::fmin(m.meeting.y, m.to.y))},
          {std::fmax(std::fmax(m.vertex.x, m.from.x), std::fmax(m.meeting.x, m.to.x)),
           std::fmax(std::fmax(m.vertex.y, m.from.y), std::fmax(m.meeting.y, m.to.y))}};
}

// How far the point lies within the line from a to b on the side the
// corner c lies.
double Within(const FcPoint2d& a, const FcPoint2d& b, const FcPoint2d& c, const FcPoint2d& p) {
  const double length = DistanceBetween(a, b);
  if (!(length > 0.0)) return 0.0;
  const double towardsC = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  const double towardsP = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
  return std::copysign(1.0, towardsC) * towardsP / length;
}

// Whether the point lies within the extended corner by more than the
// tolerance: its four sides make a convex figure.
bool WithinMitre(const OffsetMitre& m, const FcPoint2d& p, double tolerance) {
  const FcPoint2d corners[4] = {m.vertex, m.from, m.meeting, m.to};
  for (int k = 0; k < 4; ++k) {
    if (!(Within(corners[k], corners[(k + 1) % 4], corners[(k + 2) % 4], p) > tolerance)) return false;
  }
  return true;
}

OffsetBoxTree MitreBoxes(const std::vector<OffsetMitre>& mitres) {
  std::vector<SegmentBounds> boxes;
  boxes.reserve(mitres.size());
  for (const OffsetMitre& m : mitres) boxes.push_back(BoxOf(m));
  return OffsetBoxTree(boxes);
}

class CandidateCutter {
 public:
  CandidateCutter(const OffsetSource& source, const OffsetCandidates& candidates, OffsetWork& work)
      : source_(source), candidates_(candidates.pieces), mitres_(candidates.mitres), work_(work),
        tree_(Boxes(candidates.pieces)), mitreTree_(MitreBoxes(candidates.mitres)) {}

  std::vector<OffsetPart> Run() {
    std::vector<OffsetPart> kept;
    for (std::size_t i = 0; i < candidates_.size(); ++i) CutAndJudge(i, kept);
    return kept;
  }

 private:
  static OffsetBoxTree Boxes(const std::vector<OffsetCandidate>& candidates) {
    std::vector<SegmentBounds> boxes;
    boxes.reserve(candidates.size());
    for (const OffsetCandidate& c : candidates) boxes.push_back(BoxOf(c.piece));
    return OffsetBoxTree(boxes);
  }

  // Every point of a piece lies within half its length of its middle, and
  // a little more for the rounding.
  struct Reach {
    FcPoint2d middle;
    double within = 0.0;
    // How far beyond a part its ridge is looked for.
    double probe = 0.0;
  };
  Reach ReachOf(const OffsetCandidate& c) const {
    const OffsetPiece& p = c.piece;
    const FcPoint2d middle = MiddleOf(p);
    const double length = BulgeSegmentLength(VertexPoint(p.start), VertexPoint(p.end), p.start.bulge);
    const double probe = 4.0 * std::fmax(1e-7 * source_.distance, std::fmax(c.rounding, source_.rounding));
    return {middle, length / 2.0 + 2.0 * source_.Near(middle), probe};
  }

  // The segments near a candidate, with how much farther than the
  // distance each lies from its middle. Nearest first, where a part
  // nearer than the distance most likely finds one nearer still.
  using Nearby = std::vector<std::pair<double, int>>;
  static bool AnyOf(const Nearby& nearby, const std::function<bool(int)>& nearer) {
    return std::any_of(nearby.begin(), nearby.end(), [&](const std::pair<double, int>& j) { return nearer(j.second); });
  }

  // The distance is 1-Lipschitz: where the middle lies nearer than the
  // distance by more than half the piece, no point of it can be at it.
  bool WhollyNearer(const OffsetCandidate& c) const {
    if (c.straightGap) return false;
    const OffsetPiece& p = c.piece;
    const double length = BulgeSegmentLength(VertexPoint(p.start), VertexPoint(p.end), p.start.bulge);
    const double least = source_.distance - length / 2.0;
    if (!(least > 0.0)) return false;
    return source_.AnyNearer(MiddleOf(p), least, c.rounding);
  }

  void Add(const OffsetPiece& piece, const FcPoint2d& p, bool shared, std::vector<CutPoint>& cuts) const {
    const double near = source_.Near(p);
    if (DistanceBetween(p, VertexPoint(piece.start)) <= near || DistanceBetween(p, VertexPoint(piece.end)) <= near) {
      return;
    }
    cuts.push_back({Along(piece.start, VertexPoint(piece.end), p), p, shared});
  }

  void AddCrossings(const OffsetPiece& piece, const OffsetPiece& first, const OffsetPiece& second, bool shared,
                    std::vector<CutPoint>& cuts) const {
    ++work_.pairsMet;
    FcPoint2d points[2];
    const int found = IntersectBulgedSegments(VertexPoint(first.start), first.start.bulge, VertexPoint(first.end),
                                              VertexPoint(second.start), second.start.bulge, VertexPoint(second.end),
                                              points);
    for (int k = 0; k < found; ++k) Add(piece, points[k], shared, cuts);
  }

  // Where the candidate meets another, found in the candidates' order
  // whichever is cut, and where an end of the other lies on it: a piece
  // that overlaps or only touches another crosses it nowhere.
  void AddCandidateCuts(std::size_t i, const Reach& reach, std::vector<CutPoint>& cuts) const {
    const OffsetPiece& piece = candidates_[i].piece;
    tree_.FirstNear(BoxOf(piece), [&](int k) {
      const std::size_t other = static_cast<std::size_t>(k);
      if (other == i) return false;
      const OffsetPiece& q = candidates_[other].piece;
      if (DistanceToSegment(q.start, q.end, reach.middle) > reach.within) return false;
      if (other < i) {
        AddCrossings(piece, q, piece, true, cuts);
      } else {
        AddCrossings(piece, piece, q, true, cuts);
      }
      for (const PolylineVertex* end : {&q.start, &q.end}) {
        const FcPoint2d p = VertexPoint(*end);
        if (DistanceToSegment(piece.start, piece.end, p) <= source_.Near(p)) Add(piece, p, true, cuts);
      }
      return false;
    });
  }

  // The circle of the distance about a source vertex, as two half circles.
  void AddCircleCuts(const OffsetPiece& piece, const FcPoint2d& centre, std::vector<CutPoint>& cuts) const {
    PolylineVertex east;
    PolylineVertex west;
    MoveVertexTo(east, {centre.x + source_.distance, centre.y});
    MoveVertexTo(west, {centre.x - source_.distance, centre.y});
    east.bulge = 1.0;
    west.bulge = 1.0;
    AddCrossings(piece, piece, {east, west}, false, cuts);
    AddCrossings(piece, piece, {west, east}, false, cuts);
  }

  // Where the candidate crosses the band about a source segment whose box
  // comes within the distance of it. The band's edge on the offset side is
  // that segment's candidate, met above.
  // The segments that may come nearer some point of the candidate than
  // the distance are gathered in `nearby`, by which its parts are judged.
  void AddBandCuts(std::size_t i, const Reach& reach, std::vector<CutPoint>& cuts, Nearby& nearby) const {
    const OffsetPiece& piece = candidates_[i].piece;
    const int count = source_.SegmentCount();
    source_.boxes->FirstNear(Widened(BoxOf(piece), source_.distance), [&](int j) {
      // The band's edge lies the distance off the segment: as far from the
      // middle as the middle's distance differs from that, or farther.
      const double off = DistanceToSegment(source_.Start(j), source_.End(j), reach.middle) - source_.distance;
      if (off <= reach.within + reach.probe) nearby.push_back({off, j});
      if (std::fabs(off) > reach.within) return false;
      OffsetPiece other;
      if (OffsetSegment(source_.Start(j), source_.End(j), -source_.side, source_.distance, other)) {
        AddCrossings(piece, piece, other, false, cuts);
      }
      AddCircleCuts(piece, VertexPoint(source_.Start(j)), cuts);
      if (!source_.closed && j == count - 1) AddCircleCuts(piece, VertexPoint(source_.End(j)), cuts);
      return false;
    });
  }

  // Whether the part lies at the distance, judged at its middle. A part
  // on the ridge between two sides of the source, as the copy of a strip
  // by exactly its half-width is, has the source as near beyond it: it
  // bounds nothing and is no copy.
  bool AtDistance(const OffsetCandidate& c, const OffsetPiece& part, const Reach& reach,
                  const Nearby& nearby) const {
    const FcPoint2d a = VertexPoint(part.start);
    const FcPoint2d b = VertexPoint(part.end);
    const FcPoint2d middle = MiddleOf(part);
    // A part lies as loosely as its candidate, or as its own chord places
    // it, whichever is less: near its ends a far-reaching arc's copy lies
    // where its ends put it.
    const double own = std::fmin(c.rounding, MagnifiedRounding(part.start, b));
    const double distance = source_.distance;
    const auto nearer = [&](const FcPoint2d& p, double least) {
      return AnyOf(nearby, [&](int j) { return source_.Nearer(j, p, least, own); });
    };
    if (c.straightGap) return !nearer(middle, std::fmin(distance, DistanceBetween(middle, c.corner)));
    if (nearer(middle, distance)) return false;
    // What an extended corner holds lies within the copy, however far.
    const double near = source_.Near(middle);
    const SegmentBounds at{middle, middle};
    if (mitreTree_.FirstNear(at, [&](int k) { return WithinMitre(mitres_[static_cast<std::size_t>(k)], middle, near); }) >= 0) {
      return false;
    }
    const double chord = DistanceBetween(a, b);
    if (!(chord > 0.0)) return false;
    // The tangent at an arc's middle runs along its chord; the side's
    // normal to it points away from the source.
    const double scale = source_.side * reach.probe / chord;
    const FcPoint2d beyond{middle.x - scale * (b.y - a.y), middle.y + scale * (b.x - a.x)};
    return !nearer(beyond, distance);
  }

  void CutAndJudge(std::size_t i, std::vector<OffsetPart>& kept) const {
    const OffsetCandidate& c = candidates_[i];
    if (WhollyNearer(c)) return;
    std::vector<CutPoint> cuts;
    const Reach reach = ReachOf(c);
    Nearby nearby;
    AddCandidateCuts(i, reach, cuts);
    AddBandCuts(i, reach, cuts, nearby);
    std::sort(nearby.begin(), nearby.end());
    std::sort(cuts.begin(), cuts.end(), [](const CutPoint& a, const CutPoint& b) { return a.along < b.along; });
    // Cuts within the rounding of one another are one, where the cut met
    // with another candidate wins.
    std::vector<CutPoint> merged;
    for (const CutPoint& cut : cuts) {
      if (!merged.empty() && DistanceBetween(merged.back().point, cut.point) <= source_.Near(cut.point)) {
        if (cut.shared && !merged.back().shared) merged.back() = cut;
        continue;
      }
      merged.push_back(cut);
    }
    FcPoint2d from = VertexPoint(c.piece.start);
    for (std::size_t k = 0; k <= merged.size(); ++k) {
      const FcPoint2d to = k < merged.size() ? merged[k].point : VertexPoint(c.piece.end);
      const OffsetPiece part = PartOf(c.piece, from, to);
      if (AtDistance(c, part, reach, nearby)) kept.push_back({part, c.order, static_cast<int>(i)});
      from = to;
    }
  }

  const OffsetSource& source_;
  const std::vector<OffsetCandidate>& candidates_;
  const std::vector<OffsetMitre>& mitres_;
  OffsetWork& work_;
  OffsetBoxTree tree_;
  OffsetBoxTree mitreTree_;
};

}  // namespace

std::vector<OffsetPart> PartsAtDistance(const OffsetSource& source, const OffsetCandidates& candidates,
                                        OffsetWork& work) {
  return CandidateCutter(source, candidates, work).Run();
}
