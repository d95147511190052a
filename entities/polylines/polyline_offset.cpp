#include "entities/polylines/polyline_offset.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "core/arcs.h"
#include "core/geometry_basics.h"
#include "core/point_ops.h"
#include "entities/polylines/polyline.h"
#include "entities/polylines/polyline_offset_parts.h"

namespace {

PolylineVertex CarryWidths(const PolylineVertex& source) {
  PolylineVertex v;
  v.startWidth = source.startWidth;
  v.endWidth = source.endWidth;
  return v;
}

void OffsetStraight(const FcPoint2d& a, const FcPoint2d& b, int side, double distance, OffsetPiece& piece) {
  const double direction = AngleFromTo(a, b) + (side == 1 ? kHalfPi : -kHalfPi);
  MoveVertexTo(piece.start, PointAtPolar(a, distance, direction));
  MoveVertexTo(piece.end, PointAtPolar(b, distance, direction));
}

// A vertex at the point of the one before it, within the polyline's
// tolerance, starts a segment of no length, which has no direction to be
// offset along: the earlier of the two goes, and the later keeps the bulge
// and widths of the segment that follows. In a closed polyline the last
// vertex goes when it repeats the first. The fixed tolerance took a side
// 1.3e-7 long of a figure a millionth wide for no side at all.
std::vector<PolylineVertex> WithoutRepeatedPoints(const FcPolyline& source) {
  const double tolerance = OutlineTolerance(source.GetVertices());
  const auto same = [tolerance](const PolylineVertex& a, const PolylineVertex& b) {
    return IsSamePointWithin(VertexPoint(a), VertexPoint(b), tolerance);
  };
  std::vector<PolylineVertex> kept;
  for (const PolylineVertex& v : source.GetVertices()) {
    if (!kept.empty() && same(kept.back(), v)) kept.pop_back();
    kept.push_back(v);
  }
  if (source.IsClosed() && kept.size() > 1 && same(kept.back(), kept.front())) {
    kept.pop_back();
  }
  return kept;
}

// The copy of a closed polyline is closed by the offset of its closing
// segment, cut against both its first and its last piece. Where that
// segment gives way (an arc towards its centre by its radius or more) the
// copy stayed open, its last piece cut against its first as if they made
// a loop: the vertices are turned round so that the last segment that
// stays closes the copy.
void CloseOnASegmentThatStays(std::vector<PolylineVertex>& vertices, int side, double distance) {
  const std::size_t n = vertices.size();
  OffsetPiece piece;
  for (std::size_t i = n; i-- > 0;) {
    if (!OffsetSegment(vertices[i], vertices[(i + 1) % n], side, distance, piece, true)) continue;
    std::rotate(vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>((i + 1) % n), vertices.end());
    return;
  }
}

}  // namespace

bool OffsetSegment(const PolylineVertex& vertex, const PolylineVertex& next, int side, double distance,
                   OffsetPiece& piece, bool collapsedAsChord) {
  piece.start = CarryWidths(vertex);
  piece.end = CarryWidths(next);
  const FcPoint2d a = VertexPoint(vertex);
  const FcPoint2d b = VertexPoint(next);
  if (IsFlatBulge(a, vertex.bulge, b)) {
    OffsetStraight(a, b, side, distance, piece);
    return IsStraightSegment(vertex, b) || IsDifferentPoint(VertexPoint(piece.start), VertexPoint(piece.end));
  }
  // Towards the centre: the left of a counter-clockwise arc, the right of a
  // clockwise one.
  const bool inner = (side == 1) == (vertex.bulge > 0.0);
  const bool collapses = inner && BulgeArcRadius(a, b, vertex.bulge) <= distance;
  if (collapses && !collapsedAsChord) return false;
  // The copy is the concentric arc over the same turn, so its bulge is the
  // source's; each end moves along its radius, whose direction is the
  // chord's turned by half the turn and a quarter: no far centre is placed.
  const double half = 2.0 * std::atan(vertex.bulge);
  const double outwards = AngleFromTo(a, b) - std::copysign(kHalfPi, vertex.bulge);
  const double along = inner ? -distance : distance;
  const FcPoint2d s = PointAtPolar(a, along, outwards - half);
  const FcPoint2d e = PointAtPolar(b, along, outwards + half);
  if (!(DistanceBetween(s, e) > 0.0)) return false;
  MoveVertexTo(piece.start, s);
  MoveVertexTo(piece.end, e);
  piece.start.bulge = collapses ? 0.0 : vertex.bulge;
  return true;
}

FcPolyline* MakeOffsetPolyline(const FcPolyline& source, const FcPoint2d& point, double distance,
                               OffsetGapType gapType) {
  if ((source.GetFlags() & ~kPolylineClosed) != 0) return nullptr;
  OffsetSideChoice choice;
  if (!ChooseOffsetSide(source, point, choice)) return nullptr;
  if (distance < 0.0) distance = choice.carrierDistance;
  if (!(distance > 0.0)) return nullptr;
  std::unique_ptr<FcEntity> clone(source.Clone());
  auto* result = dynamic_cast<FcPolyline*>(clone.get());
  if (result == nullptr) return nullptr;
  result->Reset();
  std::vector<PolylineVertex> v = WithoutRepeatedPoints(source);
  if (source.IsClosed()) CloseOnASegmentThatStays(v, choice.side, distance);
  const std::size_t n = v.size();
  OffsetPiece piece;
  OffsetChain chain(*result, source.IsClosed());
  const bool closed = source.IsClosed();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (OffsetSegment(v[i], v[i + 1], choice.side, distance, piece, closed)) {
      JoinOffsetSegment(VertexPoint(v[i]), piece, choice.side, gapType, chain);
    }
  }
  if (result->GetVertexCount() < 2) return nullptr;
  if (source.IsClosed()) {
    if (OffsetSegment(v[n - 1], v[0], choice.side, distance, piece, true)) {
      CloseOffsetPolyline(piece, VertexPoint(v[n - 1]), VertexPoint(v[0]), choice.side, gapType, chain);
      CutOffsetLoops(chain, source, distance);
    } else {
      result->SetClosed(false);
    }
  }
  clone.release();
  return result;
}
