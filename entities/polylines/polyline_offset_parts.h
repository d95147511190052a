#pragma once

#include <functional>
#include <vector>

#include "core/bulge_arc.h"
#include "core/point2d.h"
#include "core/polyline_vertex.h"
#include "entities/polylines/polyline_offset.h"

class FcPolyline;

// The pieces of the polyline offset, shared by its files. Side +1 is the
// left of the direction of travel, -1 the right; one side serves the whole
// polyline.

// The segment the side was taken from.
struct OffsetSideChoice {
  int segment = -1;
  int side = 0;
  double carrierDistance = 0.0;
};

// The side of the polyline's point nearest the point, arcs included: of
// the segment the nearest point lies within, or where it is a vertex, the
// convex side of the corner there (at an open end or where the polyline
// goes on without turning, the side of the tangent there). The segment is
// the nearest one, of two meeting at the nearest vertex the one whose
// carrier line or circle is nearer. False when there is none.
bool ChooseOffsetSide(const FcPolyline& polyline, const FcPoint2d& point, OffsetSideChoice& choice);

// Puts the vertex at the point, keeping its widths and bulge.
inline void MoveVertexTo(PolylineVertex& v, const FcPoint2d& p) {
  v.x = p.x;
  v.y = p.y;
}

// One segment offset: start carries the source start vertex's widths and the
// new bulge, end the end vertex's widths; both without handles.
struct OffsetPiece {
  PolylineVertex start;
  PolylineVertex end;
};

// False when the segment collapses: an arc whose radius would not stay
// above 0, or whose offset has no chord.
bool OffsetSegment(const PolylineVertex& vertex, const PolylineVertex& next, int side, double distance,
                   OffsetPiece& piece);

// The chain built so far, with a tree of boxes over its segments: a new
// piece looks only at the segments whose boxes it may meet, where looking
// at every segment before it made the offset of a long polyline take time
// growing with the square of its vertices. A node's box holds every box
// its segments have had, so it can only let through too many; each one
// let through is then judged on its own box as before.
class OffsetChain {
 public:
  explicit OffsetChain(FcPolyline& result) : result_(result) {}
  FcPolyline& Result() { return result_; }
  // Takes in the boxes of the segments from `first` to the last, after
  // they were added or moved.
  void Refresh(int first);
  // The first segment from `from` on, in order, whose box may overlap the
  // box and for which meets is true; -1 when there is none.
  int FirstNear(const SegmentBounds& box, int from, const std::function<bool(int segment)>& meets) const;
  // How many boxes FirstNear has looked at so far: the work that must stay
  // near the logarithm of the chain's length per piece.
  long long BoxesLookedAt() const { return looked_; }

 private:
  void Grow(int segments);
  void Widen(int segment, const SegmentBounds& box);

  FcPolyline& result_;
  // Leaves, a power of two, after the inner nodes; node i has children
  // 2i and 2i + 1.
  int leaves_ = 0;
  std::vector<SegmentBounds> nodes_;
  mutable long long looked_ = 0;
};

// Appends the piece to the chain built so far; sourceVertex is the source
// vertex at the joint.
void JoinOffsetSegment(const FcPoint2d& sourceVertex, OffsetPiece piece, int side, OffsetGapType gapType,
                       OffsetChain& chain);

// Closes the chain with the offset of the closing segment, which runs from
// the last source vertex to the first.
void CloseOffsetPolyline(OffsetPiece piece, const FcPoint2d& lastSource, const FcPoint2d& firstSource, int side,
                         OffsetGapType gapType, OffsetChain& chain);
