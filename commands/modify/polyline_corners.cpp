/*
 * Helpers for cutting the corner between two segments of a polyline. OrderSegmentPair puts two
 * segment indices in the order the polyline runs and tells how they meet; CutPolylineCorner uses
 * that pair to lay a piece from p1, the new end of the first segment, to p2, the new start of the
 * second. Segment i starts at vertex i, which also carries its bulge and widths, and this decides
 * which vertex each case moves, copies or removes. PolylineEndEdge offers an end segment of an
 * open polyline as a straight edge instead.
 */
#include "commands/modify/polyline_corners.h"

#include <algorithm>
#include <cstdlib>

#include "core/arcs.h"
#include "core/geometry_basics.h"
#include "core/intersection_kinds.h"
#include "core/intersections.h"
#include "core/point_ops.h"
#include "entities/polylines/polyline.h"

namespace {

// A copy of the vertex at the point, with the bulge and a handle of its own.
PolylineVertex MovedCopy(const FcPolyline& polyline, int index, const FcPoint2d& to, double bulge) {
  PolylineVertex copy = *polyline.GetVertex(index);
  copy.x = to.x;
  copy.y = to.y;
  copy.bulge = bulge;
  copy.handle = 0;
  return copy;
}

}  // namespace

void MoveVertex(FcPolyline& polyline, int index, const FcPoint2d& to) {
  if (PolylineVertex* v = polyline.GetVertex(index)) {
    v->x = to.x;
    v->y = to.y;
  }
}

// An index without a vertex gives a default point rather than an error, so callers that must tell
// the two apart have to check the index themselves.
FcPoint2d PolylineVertexPoint(const FcPolyline& polyline, int index) {
  const PolylineVertex* v = polyline.GetVertex(index);
  return v != nullptr ? FcPoint2d{v->x, v->y} : FcPoint2d{};
}

FcPoint2d SegmentStartPoint(const FcPolyline& polyline, int segment) { return PolylineVertexPoint(polyline, segment); }

FcPoint2d SegmentEndPoint(const FcPolyline& polyline, int segment) {
  const int n = polyline.GetVertexCount();
  // The remainder leads the closing segment back to vertex 0: with four vertices, segment 3 ends
  // at 0. An empty polyline is kept away from the division.
  return PolylineVertexPoint(polyline, n > 0 ? (segment + 1) % n : 0);
}

bool IsArcSegment(const FcPolyline& polyline, int segment) {
  const PolylineVertex* v = polyline.GetVertex(segment);
  return v != nullptr && !IsStraightSegment(*v, SegmentEndPoint(polyline, segment));
}

bool HasNoLength(const FcPolyline& polyline, int segment) {
  return IsSamePoint(SegmentStartPoint(polyline, segment), SegmentEndPoint(polyline, segment));
}

// Arc segments are measured by their chords. The lower index wins a tie, and a polyline without
// segments gives 0.
int NearestSegment(const FcPolyline& polyline, const FcPoint2d& p) {
  int nearest = 0;
  double nearestDistance = 0.0;
  for (int i = 0; i < PolylineSegmentCount(polyline); ++i) {
    const FcPoint2d a = SegmentStartPoint(polyline, i);
    const FcPoint2d b = SegmentEndPoint(polyline, i);
    const FcPoint2d ab = b - a;
    const double squared = ab.x * ab.x + ab.y * ab.y;
    // The foot of the perpendicular is held within the segment: for (0, 0) to (10, 0) and the
    // point (13, 4) the share 1.3 becomes 1, and the distance is 5 to the end point. A segment
    // without length is measured from its start.
    const double along = squared > 0.0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / squared, 0.0, 1.0) : 0.0;
    const double distance = DistanceBetween(p, a + along * ab);
    if (i == 0 || distance < nearestDistance) {
      nearest = i;
      nearestDistance = distance;
    }
  }
  return nearest;
}

// Takes the indices in either order. On a closed polyline of six vertices, 2 and 3 are
// consecutive, 0 and 5 become {5, 0} across the closure, 1 and 3 are separated, and so are {5, 1}
// and {4, 0}, which run over the closure. A pair such as 1 and 4, or a segment with itself, is
// refused.
bool OrderSegmentPair(const FcPolyline& polyline, int i, int j, SegmentPair& pair) {
  const int n = polyline.GetVertexCount();
  const bool closed = polyline.IsClosed();
  if (i > j) std::swap(i, j);
  if (i == j) return false;
  using enum SegmentPair::Kind;
  // On a closed polyline the closing segment and segment 0 always meet,
  // also where only one segment lies between them the other way round.
  if (closed && i == 0 && j == n - 1) {
    pair = {j, i, kAcrossClosure};
    return true;
  }
  if (j - i == 1) {
    pair = {i, j, kConsecutive};
    return true;
  }
  if (j - i == 2) {
    pair = {i, j, kSeparated};
    return true;
  }
  if (closed && ((j == n - 1 && i == 1) || (j == n - 2 && i == 0))) {
    pair = {j, i, kSeparated};
    return true;
  }
  return false;
}

void CutPolylineCorner(FcPolyline& polyline, const SegmentPair& pair, const FcPoint2d& p1, const FcPoint2d& p2,
                       double bulge) {
  const PolylineVertex* first = polyline.GetVertex(pair.first);
  const PolylineVertex* second = polyline.GetVertex(pair.second);
  if (first == nullptr || second == nullptr) return;
  // The piece leaves the first segment at the width that segment ends with
  // and reaches the second at the width it starts with: no width jumps
  // where they meet, as it would with a segment's taper run again along
  // the piece.
  const double firstEnds = first->endWidth;
  const double secondStarts = second->startWidth;
  const int n = polyline.GetVertexCount();
  const bool samePoint = IsSamePoint(p1, p2);
  int piece = -1;
  switch (pair.kind) {
    case SegmentPair::Kind::kConsecutive: {
      const int shared = pair.second;
      MoveVertex(polyline, shared, p1);
      polyline.SetVertexBulge(shared, samePoint ? 0.0 : bulge);
      if (samePoint) break;
      // The copy goes in after the shared vertex and starts the second segment with that segment's
      // widths, while the shared vertex now starts the piece.
      polyline.InsertVertexCopy(MovedCopy(polyline, shared, p2, 0.0), shared);
      piece = shared;
      break;
    }
    case SegmentPair::Kind::kAcrossClosure: {
      MoveVertex(polyline, 0, p2);
      if (samePoint) break;
      polyline.AppendVertexCopy(MovedCopy(polyline, 0, p1, bulge));
      // The appended vertex has the old count as its index: the last segment now ends there, and
      // the closing segment back to 0 is the piece.
      piece = n;
      break;
    }
    case SegmentPair::Kind::kSeparated: {
      // Wraps when the first segment is the closing one: for the pair {5, 1} of six vertices, the
      // segment between starts at vertex 0. That segment is turned into the piece, or dropped when
      // both points are the same.
      const int end = (pair.first + 1) % n;
      MoveVertex(polyline, pair.second, p2);
      if (samePoint) {
        // The second segment's vertex stays: it carries that segment's
        // bulge and widths.
        polyline.RemoveVertex(end);
        break;
      }
      MoveVertex(polyline, end, p1);
      polyline.SetVertexBulge(end, bulge);
      piece = end;
      break;
    }
  }
  // When p1 and p2 coincide there is no piece, and no widths are set.
  if (piece >= 0) polyline.SetVertexWidths(piece, firstEnds, secondStarts);
  // A fitted polyline's curve follows its new frame.
  polyline.Refit();
}

bool PolylineEndEdge(const FcPolyline& polyline, int segment, const FcPoint2d& pick, const StraightCornerEdge& other,
                     StraightCornerEdge& edge, int& endVertex) {
  const int n = polyline.GetVertexCount();
  if (n < 2 || polyline.IsClosed() || polyline.IsFitted() || IsArcSegment(polyline, segment)) return false;
  // Only the first and last segments have a free end that can be moved without bending a
  // neighbour.
  if (segment != 0 && segment != n - 2) return false;
  endVertex = segment == 0 ? 0 : n - 1;
  int innerVertex = segment == 0 ? 1 : n - 2;
  FcPoint2d meeting;
  const FcPoint2d first = PolylineVertexPoint(polyline, 0);
  const FcPoint2d last = PolylineVertexPoint(polyline, n - 1);
  // A single segment has two free ends, so the one nearer to where the lines meet is taken; vertex
  // 0 stays the choice when they do not meet or both are equally near.
  if (n == 2 && IntersectLines(kInfiniteLines, first, last, other.p1, other.p2, meeting) &&
      DistanceBetween(last, meeting) < DistanceBetween(first, meeting)) {
    std::swap(endVertex, innerVertex);
  }
  // The edge runs from the inner vertex to the free end, whichever way the polyline itself runs.
  edge = {PolylineVertexPoint(polyline, innerVertex), PolylineVertexPoint(polyline, endVertex),
          CornerEdgeKind::kSegment, pick};
  return true;
}

// The sign of the dot product tells the side: for an edge from (0, 0) to (10, 0), the point (-2,
// 5) gives -20 and lies behind. A point level with the start gives 0 and does not.
bool LiesBehindStart(const StraightCornerEdge& edge, const FcPoint2d& t) {
  return (edge.p2.x - edge.p1.x) * (t.x - edge.p1.x) + (edge.p2.y - edge.p1.y) * (t.y - edge.p1.y) < 0.0;
}
