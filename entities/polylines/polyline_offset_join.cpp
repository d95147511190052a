#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/arcs.h"
#include "core/bulge_arc.h"
#include "core/bulge_crossings.h"
#include "core/geometry_basics.h"
#include "core/intersection_kinds.h"
#include "core/intersections.h"
#include "core/partial_arc_bulge.h"
#include "core/point_ops.h"
#include "entities/polylines/polyline.h"
#include "entities/polylines/polyline_offset_parts.h"

namespace {

struct OffsetCrossing {
  int segment = -1;
  FcPoint2d point;
};

int LastIndex(const FcPolyline& result) { return result.GetVertexCount() - 1; }

// Whether the ends of two neighbouring pieces meet: apart by no more than
// the tolerance of the offset distance, which parts each end from the
// source vertex, so that a drawing a millionth wide keeps its corners, or
// than the rounding of ends as far out as they lie: a rounded rectangle a
// hundredth wide 6e6 from the origin took the ends its sides and corner
// arcs share, placed apart by the rounding, for corners of their own.
bool EndsMeet(const FcPoint2d& a, const FcPoint2d& b, const FcPoint2d& source) {
  return DistanceBetween(a, b) <= std::fmax(kTolerance * DistanceBetween(source, b), RoundingNear(a, b));
}

PolylineVertex& VertexAt(FcPolyline& result, int index) { return *result.GetVertex(index); }

// The crossings of the piece with the result segment from vertex a to b,
// and the sweep along the arc that decides between two of them: the
// piece's arc from its start, or else the segment's arc from a.
int PieceMeetsSegment(const OffsetPiece& piece, const PolylineVertex& a, const PolylineVertex& b,
                      FcPoint2d (&points)[2], double (&along)[2]) {
  const FcPoint2d s = VertexPoint(piece.start);
  const FcPoint2d e = VertexPoint(piece.end);
  BulgeArc newArc;
  BulgeArc oldArc;
  const bool newIsArc = BulgeArcOf(s, piece.start.bulge, e, newArc);
  const bool oldIsArc = BulgeArcOf(VertexPoint(a), a.bulge, VertexPoint(b), oldArc);
  const int found = IntersectBulgedSegments(s, piece.start.bulge, e, VertexPoint(a), a.bulge, VertexPoint(b), points);
  for (int i = 0; i < found; ++i) {
    along[i] = newIsArc ? SweepAlongBulge(newArc.centre, piece.start.bulge, s, points[i])
                        : (oldIsArc ? SweepAlongBulge(oldArc.centre, a.bulge, VertexPoint(a), points[i]) : 0.0);
  }
  return found;
}

// The first result segment, from index `from` on and before `before`,
// that the piece meets; of two points the one farther along the arc. A
// meeting at the result's first vertex, within the tolerance of the
// segment's size, does not count on its first segment.
bool FindOffsetCrossing(const OffsetPiece& piece, OffsetChain& chain, int from, OffsetCrossing& crossing,
                        int before = std::numeric_limits<int>::max()) {
  const std::vector<PolylineVertex>& vertices = chain.Result().GetVertices();
  const FcPoint2d first = VertexPoint(vertices.front());
  const SegmentBounds pieceBounds =
      LooseSegmentBounds(VertexPoint(piece.start), piece.start.bulge, VertexPoint(piece.end));
  const int segment = chain.FirstNear(pieceBounds, from, [&](int k) {
    if (k >= before) return false;
    const PolylineVertex& a = vertices[static_cast<std::size_t>(k)];
    const PolylineVertex& b = vertices[static_cast<std::size_t>(k) + 1];
    FcPoint2d points[2];
    double along[2] = {0.0, 0.0};
    int found = PieceMeetsSegment(piece, a, b, points, along);
    if (k == 0) {
      int kept = 0;
      for (int i = 0; i < found; ++i) {
        if (IsSamePointWithin(points[i], first, SegmentTolerance(a, VertexPoint(b)))) continue;
        points[kept] = points[i];
        along[kept++] = along[i];
      }
      found = kept;
    }
    if (found == 0) return false;
    crossing.point = found == 2 && along[1] > along[0] ? points[1] : points[0];
    return true;
  });
  crossing.segment = segment;
  return segment >= 0;
}

// The bulge of the arc about centre from `from` to `to` whose radius is the
// distance from the centre to `radiusEnd`, turning the way the offset side
// makes a convex corner turn.
double CornerBulge(const FcPoint2d& centre, const FcPoint2d& from, const FcPoint2d& to, const FcPoint2d& radiusEnd,
                   int side) {
  const double h = PointLineDistance(centre, from, to);
  const double bulge = 2.0 * (DistanceBetween(centre, radiusEnd) - h) / DistanceBetween(from, to);
  return side == 1 ? -bulge : bulge;
}

// Drops the result's vertices after index k + 1, ends segment k at the
// crossing and starts the piece there.
void TrimAtCrossing(const OffsetCrossing& crossing, OffsetPiece& piece, OffsetChain& chain) {
  FcPolyline& result = chain.Result();
  const int k = crossing.segment;
  chain.ForgetJoinsFrom(k + 1);
  while (LastIndex(result) > k + 1) result.RemoveVertex(LastIndex(result));
  PolylineVertex& a = VertexAt(result, k);
  PolylineVertex& b = VertexAt(result, k + 1);
  if (a.bulge != 0.0) SetPartialArcBulge(a, VertexPoint(b), crossing.point, ArcPart::kVertexToCut);
  MoveVertexTo(b, crossing.point);
  if (piece.start.bulge != 0.0) {
    SetPartialArcBulge(piece.start, VertexPoint(piece.end), crossing.point, ArcPart::kCutToNext);
  }
  b.bulge = piece.start.bulge;
}

// Where the infinite lines of two straight segments meet; false when they
// are parallel.
bool LinesMeet(const FcPoint2d& a1, const FcPoint2d& a2, const FcPoint2d& b1, const FcPoint2d& b2, FcPoint2d& out) {
  return IntersectLines(kInfiniteLines, a1, a2, b1, b2, out);
}

// With gap type 0, a straight piece after a straight last segment: the
// segment's line is extended to meet the piece's. When they meet, the last
// vertex moves there and the answer is true with the point in `meeting`.
bool ExtendLastToMeet(const OffsetPiece& piece, OffsetGapType gapType, FcPolyline& result, bool& bothStraight,
                      FcPoint2d& meeting) {
  const int last = LastIndex(result);
  const PolylineVertex& before = VertexAt(result, last - 1);
  bothStraight = gapType == kGapExtend && IsStraightSegment(before, VertexPoint(VertexAt(result, last))) &&
                 IsStraightSegment(piece.start, VertexPoint(piece.end));
  if (!bothStraight) return false;
  PolylineVertex& l = VertexAt(result, last);
  if (!LinesMeet(VertexPoint(before), VertexPoint(l), VertexPoint(piece.start), VertexPoint(piece.end), meeting)) {
    return false;
  }
  MoveVertexTo(l, meeting);
  return true;
}

// The first segment a new piece is cut against: the piece before it where
// the loops are cut afterwards, else the whole chain.
int FirstToCut(OffsetChain& chain) { return chain.LoopsCutAfter() ? LastIndex(chain.Result()) - 1 : 0; }

// Cuts the result where the join from its last vertex crosses an earlier
// segment, leaving the part of the join after the crossing; the first
// segment changed, or the last one when there is no crossing.
int TrimJoinAtCrossing(OffsetPiece join, OffsetChain& chain) {
  FcPolyline& result = chain.Result();
  OffsetCrossing crossing;
  if (!FindOffsetCrossing(join, chain, FirstToCut(chain), crossing, LastIndex(result) - 1)) {
    return LastIndex(result) - 1;
  }
  TrimAtCrossing(crossing, join, chain);
  return crossing.segment;
}

}  // namespace

namespace {

// JoinOffsetSegment's steps; the first segment they changed or added.
int JoinPiece(const FcPoint2d& sourceVertex, OffsetPiece piece, int side, OffsetGapType gapType, OffsetChain& chain) {
  FcPolyline& result = chain.Result();
  if (result.GetVertexCount() == 0) {
    result.AppendVertexCopy(piece.start);
    result.AppendVertexCopy(piece.end);
    return 0;
  }
  OffsetCrossing crossing;
  if (FindOffsetCrossing(piece, chain, FirstToCut(chain), crossing)) {
    TrimAtCrossing(crossing, piece, chain);
    result.AppendVertexCopy(piece.end);
    return crossing.segment;
  }
  // The last vertex may move, which moves the segment that ends there.
  const int changed = LastIndex(result) - 1;
  bool bothStraight = false;
  FcPoint2d meeting;
  if (ExtendLastToMeet(piece, gapType, result, bothStraight, meeting)) {
    result.AppendVertexCopy(piece.end);
    return changed;
  }
  PolylineVertex& l = VertexAt(result, LastIndex(result));
  const FcPoint2d s = VertexPoint(piece.start);
  if (EndsMeet(VertexPoint(l), s, sourceVertex)) {
    result.AppendVertexCopy(piece.start);
    result.AppendVertexCopy(piece.end);
    return changed;
  }
  if (!bothStraight && gapType != kGapStraight) {
    l.bulge = CornerBulge(sourceVertex, VertexPoint(l), s, VertexPoint(l), side);
  }
  // The join is a segment of its own, which may cross an earlier part
  // where the pieces beside it pass each other: what lies between is a
  // loop. It starts where the last segment ends, which it does not cross.
  OffsetPiece join{l, piece.start};
  join.end.bulge = 0.0;
  const int first = TrimJoinAtCrossing(join, chain);
  chain.MarkJoin(LastIndex(result), sourceVertex);
  result.AppendVertexCopy(piece.start);
  result.AppendVertexCopy(piece.end);
  return std::min(changed, first);
}

}  // namespace

void JoinOffsetSegment(const FcPoint2d& sourceVertex, OffsetPiece piece, int side, OffsetGapType gapType,
                       OffsetChain& chain) {
  chain.Refresh(JoinPiece(sourceVertex, piece, side, gapType, chain));
}

namespace {

// The closing piece against the last result vertex L: extended to meet,
// rounded about the last source vertex, or joined straight.
void JoinClosingEnd(OffsetPiece& piece, const FcPoint2d& lastSource, int side, OffsetGapType gapType,
                    bool trimmedFirst, OffsetChain& chain) {
  FcPolyline& result = chain.Result();
  bool bothStraight = false;
  FcPoint2d meeting;
  if (ExtendLastToMeet(piece, gapType, result, bothStraight, meeting)) {
    MoveVertexTo(piece.start, meeting);
    return;
  }
  if (bothStraight) {
    chain.MarkJoin(LastIndex(result), lastSource);
    result.AppendVertexCopy(piece.start);
    return;
  }
  PolylineVertex& l = VertexAt(result, LastIndex(result));
  const FcPoint2d s = VertexPoint(piece.start);
  // After the first segment was cut, any gap at all is closed.
  const bool apart = gapType == kGapExtend && trimmedFirst ? DistanceBetween(VertexPoint(l), s) > 0.0
                                                           : !EndsMeet(VertexPoint(l), s, lastSource);
  if (apart) {
    if (gapType != kGapStraight) l.bulge = CornerBulge(lastSource, VertexPoint(l), s, s, side);
    chain.MarkJoin(LastIndex(result), lastSource);
    result.AppendVertexCopy(piece.start);
    return;
  }
  // The last vertex stands in for the piece's start and carries its arc.
  l.bulge = piece.start.bulge;
}

// The closing piece against the first result vertex F.
void JoinClosingStart(OffsetPiece& piece, const FcPoint2d& firstSource, int side, OffsetGapType gapType,
                      OffsetChain& chain) {
  FcPolyline& result = chain.Result();
  PolylineVertex& f = VertexAt(result, 0);
  const FcPoint2d e = VertexPoint(piece.end);
  if (gapType == kGapExtend && IsStraightSegment(piece.start, e) && IsStraightSegment(f, VertexPoint(VertexAt(result, 1)))) {
    FcPoint2d x;
    if (LinesMeet(VertexPoint(piece.start), e, VertexPoint(f), VertexPoint(VertexAt(result, 1)), x)) MoveVertexTo(f, x);
    return;
  }
  if (EndsMeet(e, VertexPoint(f), firstSource)) return;
  if (gapType != kGapStraight) piece.end.bulge = CornerBulge(firstSource, e, VertexPoint(f), VertexPoint(f), side);
  result.AppendVertexCopy(piece.end);
  chain.MarkJoin(LastIndex(result), firstSource);
}

}  // namespace

void CloseOffsetPolyline(OffsetPiece piece, const FcPoint2d& lastSource, const FcPoint2d& firstSource, int side,
                         OffsetGapType gapType, OffsetChain& chain) {
  FcPolyline& result = chain.Result();
  // Whatever the gap type, the closing piece may cut into the first
  // segment and the last one, which cuts off what lies beyond both. The
  // second look starts past the first segment, the only one moved.
  bool trimmedFirst = false;
  OffsetCrossing crossing;
  const bool neighboursOnly = chain.LoopsCutAfter();
  bool crosses = FindOffsetCrossing(piece, chain, 0, crossing, neighboursOnly ? 1 : std::numeric_limits<int>::max());
  if (!crosses && neighboursOnly) crosses = FindOffsetCrossing(piece, chain, FirstToCut(chain), crossing);
  if (crosses && crossing.segment > 0) {
    // It meets a later segment and not the first: the corner at the last
    // source vertex is concave, as after an arc of more than half a circle,
    // or the piece closes a loop. It is cut there as a joined piece is,
    // which a join of the gap would have left as a loop, and only its
    // start side is left to join.
    TrimAtCrossing(crossing, piece, chain);
    MoveVertexTo(piece.start, crossing.point);
    JoinClosingStart(piece, firstSource, side, gapType, chain);
    return;
  }
  if (crosses) {
    PolylineVertex& first = VertexAt(result, 0);
    if (first.bulge != 0.0) {
      SetPartialArcBulge(first, VertexPoint(VertexAt(result, 1)), crossing.point, ArcPart::kCutToNext);
    }
    MoveVertexTo(first, crossing.point);
    if (piece.start.bulge != 0.0) {
      SetPartialArcBulge(piece.start, VertexPoint(piece.end), crossing.point, ArcPart::kVertexToCut);
    }
    MoveVertexTo(piece.end, crossing.point);
    trimmedFirst = true;
    const int from = neighboursOnly ? std::max(1, FirstToCut(chain)) : 1;
    if (FindOffsetCrossing(piece, chain, from, crossing) && crossing.segment == LastIndex(result) - 1) {
      TrimAtCrossing(crossing, piece, chain);
      return;
    }
  }
  JoinClosingEnd(piece, lastSource, side, gapType, trimmedFirst, chain);
  if (!trimmedFirst) JoinClosingStart(piece, firstSource, side, gapType, chain);
}
