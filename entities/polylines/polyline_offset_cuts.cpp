#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "core/arcs.h"
#include "core/bulge_arc.h"
#include "core/bulge_crossings.h"
#include "core/geometry_basics.h"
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

// tan(pi / 8): the bulge of a quarter circle.
constexpr double kQuarterCircleBulge = 0.41421356237309503;

// A point where a candidate is cut, `along` it from its start. A cut met
// with another candidate is found at the same point from both, which the
// parts that end there share.
struct CutPoint {
  double along = 0.0;
  FcPoint2d point;
  bool shared = false;
};

void SortAlong(std::vector<CutPoint>& cuts) {
  std::sort(cuts.begin(), cuts.end(), [](const CutPoint& a, const CutPoint& b) { return a.along < b.along; });
}

// How far along the piece the point lies: the chord from the start for a
// piece of up to a quarter circle, else the turn from the start. The chord
// grows all the way up to half a circle, but ever more slowly: near the
// end of a cap a hair short of half a circle, points microns apart along
// it lie at chords the same to the last place, and a cut was placed
// before one it follows. The centre of an arc of a quarter circle or more
// lies within its chord of it, so its turn is as sharp.
double Along(const PolylineVertex& start, const FcPoint2d& end, const FcPoint2d& p) {
  BulgeArc arc;
  if (std::fabs(start.bulge) > kQuarterCircleBulge && BulgeArcOf(VertexPoint(start), start.bulge, end, arc)) {
    return SweepAlongBulge(arc.centre, start.bulge, VertexPoint(start), p);
  }
  return DistanceBetween(VertexPoint(start), p);
}

FcPoint2d MiddleOf(const OffsetPiece& piece) { return SegmentMiddle(piece.start, VertexPoint(piece.end)); }

// The point of the piece's arc or line nearest the point, where the point
// lies `off` it by more than the piece's own rounding and the piece's circle
// is placed within `near`; else the point. The end of another piece taken
// to lie on this one lies within the rounding of the loosest part of the
// source, which a nearly whole circle far out magnifies to more than a
// short side's copy is off the circle's: a part ending there, off the
// piece, took another shape, and the top of a box on such a circle, copied
// by 19, was judged nearer than the distance and the copy refused.
FcPoint2d OnPiece(const OffsetCandidate& c, const FcPoint2d& p, double off, double near) {
  const OffsetPiece& piece = c.piece;
  const FcPoint2d a = VertexPoint(piece.start);
  const FcPoint2d b = VertexPoint(piece.end);
  if (!(off > c.rounding)) return p;
  BulgeArc arc;
  if (!IsStraightSegment(piece.start, b) && BulgeArcOf(a, piece.start.bulge, b, arc)) {
    if (RoundingOutToTheCentre(a, b, arc.radius) > near || !(DistanceBetween(arc.centre, p) > 0.0)) return p;
    return PointAtPolar(arc.centre, arc.radius, AngleFromTo(arc.centre, p));
  }
  FcPoint2d foot = p;
  FootOfPerpendicular(a, b, p, foot);
  return foot;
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
  if (v.bulge != 0.0 && (from != VertexPoint(piece.start) || to != next)) SetArcPartBulge(v, next, from, to);
  MoveVertexTo(v, from);
  MoveVertexTo(part.end, to);
  return part;
}

SegmentBounds BoxOf(const OffsetMitre& m) {
  return {{std::min({m.vertex.x, m.from.x, m.meeting.x, m.to.x}), std::min({m.vertex.y, m.from.y, m.meeting.y, m.to.y})},
          {std::max({m.vertex.x, m.from.x, m.meeting.x, m.to.x}), std::max({m.vertex.y, m.from.y, m.meeting.y, m.to.y})}};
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
    for (const OffsetCandidate& c : candidates_) {
      dropped_.push_back(WhollyNearer(c, SpanOf(c, VertexPoint(c.piece.start), VertexPoint(c.piece.end))));
    }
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

  // A stretch of a candidate, `from` to `to` along it, and every point of
  // it within `within` of its middle (half its length, and a little more
  // for the rounding).
  struct Span {
    OffsetPiece part;
    double from = 0.0;
    double to = 0.0;
    FcPoint2d middle;
    double length = 0.0;
    double within = 0.0;
    // How far beyond a part its ridge is looked for.
    double probe = 0.0;
  };
  Span SpanOf(const OffsetCandidate& c, const FcPoint2d& from, const FcPoint2d& to) const {
    Span span;
    span.part = PartOf(c.piece, from, to);
    const OffsetPiece& p = span.part;
    const PolylineVertex& start = c.piece.start;
    const FcPoint2d end = VertexPoint(c.piece.end);
    span.from = from == VertexPoint(start) ? 0.0 : Along(start, end, from);
    span.to = Along(start, end, to);
    span.middle = MiddleOf(p);
    span.length = BulgeSegmentLength(VertexPoint(p.start), VertexPoint(p.end), p.start.bulge);
    span.within = span.length / 2.0 + 2.0 * source_.Near(span.middle);
    span.probe = 4.0 * std::fmax(1e-7 * source_.distance, std::fmax(c.rounding, source_.rounding));
    return span;
  }

  // What may cut a span or come nearer to it than the distance: other
  // candidates, source segments whose band's edge it may cross, and those
  // by which its parts are judged, with how much farther than the
  // distance each lies from its middle, nearest first, where a part nearer
  // than the distance most likely finds one nearer still. `full` tells
  // that more curves reach the span than one span is cut by: it is then
  // halved, and what else reaches it is not looked for.
  struct Near {
    std::vector<int> candidates;
    std::vector<OffsetPiece> edges;
    std::vector<std::pair<double, int>> segments;
    bool full = false;
  };

  double Measured(const PolylineVertex& start, const PolylineVertex& end, const FcPoint2d& p, double least) const {
    ++work_.distancesMeasured;
    return DistanceToSegmentBeyond(start, end, p, least);
  }

  bool Nearer(int segment, const FcPoint2d& p, double least, double own) const {
    ++work_.distancesMeasured;
    return source_.Nearer(segment, p, least, own);
  }

  // What reaches the span, looked for about its middle. A candidate that
  // lies wholly nearer than the distance meets this one only where it is
  // nearer too, which changes nothing.
  Near Gather(std::size_t i, const Span& span) const {
    Near near;
    const bool halves = span.length > 64.0 * source_.Near(span.middle);
    const auto full = [&] {
      near.full = halves && near.candidates.size() + near.edges.size() > kCurvesPerSpan;
      return near.full;
    };
    const double slack = span.within - span.length / 2.0;
    tree_.FirstNear(Widened(BoxOf(span.part), slack), [&](int k) {
      const std::size_t other = static_cast<std::size_t>(k);
      const OffsetPiece& q = candidates_[other].piece;
      if (other == i || dropped_[other] || BoxGap(BoxOf(q), span.middle) > span.within) return false;
      if (Measured(q.start, q.end, span.middle, span.within) <= span.within) near.candidates.push_back(k);
      return full();
    });
    if (near.full) return near;
    const int count = source_.SegmentCount();
    const double reach = source_.distance + span.within + span.probe;
    source_.boxes->FirstWithin(span.middle, reach, [&](int j) {
      // The band's edge lies the distance off the segment: as far from the
      // middle as the middle's distance differs from that, or farther.
      const double off = Measured(source_.Start(j), source_.End(j), span.middle, reach) - source_.distance;
      if (off > span.within + span.probe) return false;
      near.segments.push_back({off, j});
      if (off < -span.within) return false;
      AddOffset(span, j, -source_.side, near.edges);
      AddCircle(span, VertexPoint(source_.Start(j)), near.edges);
      if (!source_.closed && j == count - 1) AddCircle(span, VertexPoint(source_.End(j)), near.edges);
      return full();
    });
    std::sort(near.segments.begin(), near.segments.end());
    return near;
  }

  // The offset of segment j on the side, where it comes near the span.
  void AddOffset(const Span& span, int j, int side, std::vector<OffsetPiece>& edges) const {
    OffsetPiece edge;
    if (!OffsetSegment(source_.Start(j), source_.End(j), side, source_.distance, edge)) return;
    if (Measured(edge.start, edge.end, span.middle, span.within) <= span.within) edges.push_back(edge);
  }

  // The circle of the distance about a source vertex, as two half
  // circles, where it comes near the span.
  void AddCircle(const Span& span, const FcPoint2d& centre, std::vector<OffsetPiece>& edges) const {
    if (std::fabs(DistanceBetween(span.middle, centre) - source_.distance) > span.within) return;
    PolylineVertex east;
    PolylineVertex west;
    MoveVertexTo(east, {centre.x + source_.distance, centre.y});
    MoveVertexTo(west, {centre.x - source_.distance, centre.y});
    east.bulge = 1.0;
    west.bulge = 1.0;
    for (const OffsetPiece& half : {OffsetPiece{east, west}, OffsetPiece{west, east}}) {
      if (Measured(half.start, half.end, span.middle, span.within) <= span.within) edges.push_back(half);
    }
  }

  // Whether the candidate lies nearer than the distance all along: the
  // distance is 1-Lipschitz, so where its middle lies nearer than the
  // distance by more than half its length, no point of it can be at it.
  bool WhollyNearer(const OffsetCandidate& c, const Span& span) const {
    const double least = source_.distance - span.length / 2.0;
    if (!(least > 0.0)) return false;
    const auto nearer = [&](int j) { return Nearer(j, span.middle, least, c.rounding); };
    return source_.boxes->FirstWithin(span.middle, least, nearer) >= 0;
  }

  // A segment whose band holds the span's middle, -1 when none does. The
  // few segments along the source from the candidate's own are tried
  // first: where many sides crowd a rounded corner, the band of the side
  // beyond its neighbour takes all of it but what lies at the distance,
  // where the band of the side nearest its middle takes only half of what
  // lies beyond, and the nearest would be looked for among all the sides
  // within the distance. Else the nearest segment, which takes the most.
  int BandHolding(const OffsetCandidate& c, const Span& span) const {
    const int count = source_.SegmentCount();
    const int own = c.order / 2;
    for (int step = 1; step <= kSegmentsAlongFirst; ++step) {
      for (const int j : {own - step, own + step}) {
        if (!source_.closed && (j < 0 || j >= count)) continue;
        const int segment = (j % count + count) % count;
        if (Nearer(segment, span.middle, source_.distance, c.rounding)) return segment;
      }
    }
    const int nearest = source_.boxes->Nearest(span.middle, [&](int j, double least) {
      return Measured(source_.Start(j), source_.End(j), span.middle, least);
    });
    if (nearest < 0 || !Nearer(nearest, span.middle, source_.distance, c.rounding)) return -1;
    return nearest;
  }

  // A cut at a point of the candidate that lies within the span.
  void Add(const OffsetCandidate& c, const Span& span, const FcPoint2d& p, bool shared,
           std::vector<CutPoint>& cuts) const {
    const double near = source_.Near(p);
    const OffsetPiece& part = span.part;
    if (DistanceBetween(p, VertexPoint(part.start)) <= near || DistanceBetween(p, VertexPoint(part.end)) <= near) {
      return;
    }
    const double along = Along(c.piece.start, VertexPoint(c.piece.end), p);
    if (along <= span.from || along >= span.to) return;
    cuts.push_back({along, p, shared});
  }

  // The whole candidate is met, never its span, so that a crossing of two
  // candidates is found at the same point from both.
  void AddCrossings(const OffsetCandidate& c, const Span& span, const OffsetPiece& first, const OffsetPiece& second,
                    bool shared, std::vector<CutPoint>& cuts) const {
    ++work_.pairsMet;
    FcPoint2d points[2];
    const int found = IntersectBulgedSegments(VertexPoint(first.start), first.start.bulge, VertexPoint(first.end),
                                              VertexPoint(second.start), second.start.bulge, VertexPoint(second.end),
                                              points);
    for (int k = 0; k < found; ++k) Add(c, span, points[k], shared, cuts);
  }

  // Where the candidate meets another, found in the candidates' order
  // whichever is cut, and where an end of the other lies on it: a piece
  // that overlaps or only touches another crosses it nowhere.
  void AddCandidateCuts(std::size_t i, const Span& span, const Near& near, std::vector<CutPoint>& cuts) const {
    const OffsetCandidate& c = candidates_[i];
    for (int k : near.candidates) {
      const std::size_t other = static_cast<std::size_t>(k);
      const OffsetPiece& q = candidates_[other].piece;
      if (other < i) {
        AddCrossings(c, span, q, c.piece, true, cuts);
      } else {
        AddCrossings(c, span, c.piece, q, true, cuts);
      }
      for (const PolylineVertex* end : {&q.start, &q.end}) {
        const FcPoint2d p = VertexPoint(*end);
        const double near = source_.Near(p);
        const double off = DistanceToSegment(span.part.start, span.part.end, p);
        if (off <= near) Add(c, span, OnPiece(c, p, off, near), true, cuts);
      }
    }
  }

  // Where the candidate crosses the edge of the band about a source
  // segment near it. The edge on the offset side is that segment's
  // candidate, met above.
  void AddBandCuts(const OffsetCandidate& c, const Span& span, const Near& near, std::vector<CutPoint>& cuts) const {
    for (const OffsetPiece& edge : near.edges) AddCrossings(c, span, c.piece, edge, false, cuts);
  }

  // Whether the part lies at the distance, judged at its middle. A part
  // on the ridge between two sides of the source, as the copy of a strip
  // by exactly its half-width is, has the source as near beyond it: it
  // bounds nothing and is no copy.
  bool AtDistance(const OffsetCandidate& c, const OffsetPiece& part, const Span& span, const Near& near) const {
    const FcPoint2d a = VertexPoint(part.start);
    const FcPoint2d b = VertexPoint(part.end);
    const FcPoint2d middle = MiddleOf(part);
    // A part lies as loosely as its candidate, or as its own chord places
    // it, whichever is less: near its ends a far-reaching arc's copy lies
    // where its ends put it.
    const double own = std::fmin(c.rounding, MagnifiedRounding(part.start, b));
    const double distance = source_.distance;
    const auto nearer = [&](const FcPoint2d& p, double least, double loose) {
      return std::any_of(near.segments.begin(), near.segments.end(),
                         [&](const std::pair<double, int>& j) { return Nearer(j.second, p, least, loose); });
    };
    if (nearer(middle, distance, own)) return false;
    // The middle is judged within a slack, which passes a part too short
    // to tell from the thin tip of a band it crosses: an open comb kept
    // such a part, 6e-6 long and 6e-6 deep at its end, as a copy of its
    // own. An end lies where the part meets a band's edge or another
    // candidate, within the rounding of where cuts were found as one, or
    // a hair short of a crossing too near a touching to be found: the end
    // of a nearly whole circle's copy lies within its chord's band by the
    // distance times the square of the corner's turn over 8. So only an
    // end deeper than a quarter of the part's length tells it lies in a
    // band.
    const double length = BulgeSegmentLength(a, b, part.start.bulge);
    for (const FcPoint2d& end : {a, b}) {
      if (nearer(end, distance, std::max({own, source_.Near(end), length / 4.0}))) return false;
    }
    // What an extended corner holds lies within the copy, however far.
    const double tolerance = source_.Near(middle);
    const SegmentBounds at{middle, middle};
    const auto within = [&](int k) { return WithinMitre(mitres_[static_cast<std::size_t>(k)], middle, tolerance); };
    if (mitreTree_.FirstNear(at, within) >= 0) return false;
    const double chord = DistanceBetween(a, b);
    if (!(chord > 0.0)) return false;
    // The tangent at an arc's middle runs along its chord; the side's
    // normal to it points away from the source.
    const double scale = source_.side * span.probe / chord;
    const FcPoint2d beyond{middle.x - scale * (b.y - a.y), middle.y + scale * (b.x - a.x)};
    return !nearer(beyond, distance, own);
  }

  // A span whose middle lies within a segment's band is first trimmed by
  // that band; a span that many curves may cut is halved, each half judged
  // by what reaches it. Where a densely drawn outline's copy spans many of
  // its sides, each stretch of a candidate then meets the few curves that
  // decide it, and what the bands take is never met with the rest.
  void CutSpan(std::size_t i, const Span& span, std::vector<OffsetPart>& kept) const {
    const OffsetCandidate& c = candidates_[i];
    const int band = BandHolding(c, span);
    if (band >= 0) {
      // The distance is 1-Lipschitz: where the middle lies nearer than the
      // distance by more than half the span, no point of it can be at it.
      const double least = source_.distance - span.length / 2.0;
      if (least > 0.0 && Nearer(band, span.middle, least, c.rounding)) return;
      TrimByBand(i, span, band, kept);
      return;
    }
    const Near near = Gather(i, span);
    if (near.full) {
      CutSpan(i, SpanOf(c, VertexPoint(span.part.start), span.middle), kept);
      CutSpan(i, SpanOf(c, span.middle, VertexPoint(span.part.end)), kept);
      return;
    }
    std::vector<CutPoint> cuts;
    AddCandidateCuts(i, span, near, cuts);
    AddBandCuts(c, span, near, cuts);
    SortAlong(cuts);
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
    FcPoint2d from = VertexPoint(span.part.start);
    for (std::size_t k = 0; k <= merged.size(); ++k) {
      const FcPoint2d to = k < merged.size() ? merged[k].point : VertexPoint(span.part.end);
      const OffsetPiece part = PartOf(c.piece, from, to);
      if (AtDistance(c, part, span, near)) {
        kept.push_back({part, c.order, static_cast<int>(i), c.straightened,
                        c.startsAtCorner && from == VertexPoint(c.piece.start),
                        c.endsAtCorner && to == VertexPoint(c.piece.end)});
      }
      from = to;
    }
  }

  // The span's middle lies nearer segment j than the distance: the span
  // is cut where it crosses the edge of j's band, the stretches within
  // it go, and the others go on to be cut by what reaches them.
  void TrimByBand(std::size_t i, const Span& span, int j, std::vector<OffsetPart>& kept) const {
    const OffsetCandidate& c = candidates_[i];
    std::vector<CutPoint> cuts;
    // Only the parts of the edge that come within reach of the span's
    // middle may cross it.
    std::vector<OffsetPiece> edges;
    for (const int side : {-1, 1}) AddOffset(span, j, side * source_.side, edges);
    AddCircle(span, VertexPoint(source_.Start(j)), edges);
    AddCircle(span, VertexPoint(source_.End(j)), edges);
    for (const OffsetPiece& e : edges) AddCrossings(c, span, c.piece, e, false, cuts);
    // Crossing the edge nowhere, the span lies within the band all along.
    if (cuts.empty()) return;
    SortAlong(cuts);
    FcPoint2d from = VertexPoint(span.part.start);
    for (std::size_t k = 0; k <= cuts.size(); ++k) {
      const FcPoint2d to = k < cuts.size() ? cuts[k].point : VertexPoint(span.part.end);
      if (DistanceBetween(from, to) <= source_.Near(to)) continue;
      const Span stretch = SpanOf(c, from, to);
      from = to;
      if (Nearer(j, stretch.middle, source_.distance, c.rounding)) continue;
      CutSpan(i, stretch, kept);
    }
  }

  void CutAndJudge(std::size_t i, std::vector<OffsetPart>& kept) const {
    if (dropped_[i]) return;
    const OffsetCandidate& c = candidates_[i];
    const Span whole = SpanOf(c, VertexPoint(c.piece.start), VertexPoint(c.piece.end));
    CutSpan(i, whole, kept);
  }

  static constexpr std::size_t kCurvesPerSpan = 48;
  static constexpr int kSegmentsAlongFirst = 4;

  const OffsetSource& source_;
  const std::vector<OffsetCandidate>& candidates_;
  const std::vector<OffsetMitre>& mitres_;
  OffsetWork& work_;
  OffsetBoxTree tree_;
  OffsetBoxTree mitreTree_;
  // The candidates that lie wholly nearer than the distance.
  std::vector<bool> dropped_;
};

}  // namespace

std::vector<OffsetPart> PartsAtDistance(const OffsetSource& source, const OffsetCandidates& candidates,
                                        OffsetWork& work) {
  return CandidateCutter(source, candidates, work).Run();
}
