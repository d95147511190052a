#pragma once

#include <functional>
#include <optional>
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
// above 0, or whose offset has no chord. With collapsedAsChord, such an
// arc gives the chord between the points its ends move to instead, which
// lies nearer the arc than the distance all along: the gaps at both its
// ends are then filled about their own vertices, where filling one gap
// across the whole arc about its far end made a loop of no radius the
// copy has anywhere, which the loops cut afterwards took for a part.
bool OffsetSegment(const PolylineVertex& vertex, const PolylineVertex& next, int side, double distance,
                   OffsetPiece& piece, bool collapsedAsChord = false);

// The chain built so far, with a tree of boxes over its segments: a new
// piece looks only at the segments whose boxes it may meet, where looking
// at every segment before it made the offset of a long polyline take time
// growing with the square of its vertices. A node's box holds every box
// its segments have had, so it can only let through too many; each one
// let through is then judged on its own box as before.
//
// The copy of a closed outline cuts away its loops once it is whole
// (CutOffsetLoops): while it is built, a piece is cut only against the
// piece before it, as a loop cut against an earlier part as it came kept
// the part that was met first, which hung on the vertex the outline
// started at. The chain then keeps which of its segments fill the gaps at
// a corner, and about which source vertex.
class OffsetChain {
 public:
  explicit OffsetChain(FcPolyline& result, bool loopsCutAfter = false)
      : result_(result), loopsCutAfter_(loopsCutAfter) {}
  FcPolyline& Result() { return result_; }
  bool LoopsCutAfter() const { return loopsCutAfter_; }
  // The segment fills the gap at the corner about the source vertex.
  void MarkJoin(int segment, const FcPoint2d& sourceVertex);
  // The source vertex of the gap the segment fills; none for a piece.
  std::optional<FcPoint2d> JoinAt(int segment) const;
  // The segments from `first` on were cut away or replaced.
  void ForgetJoinsFrom(int first);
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
  bool loopsCutAfter_ = false;
  std::vector<std::optional<FcPoint2d>> joins_;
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

// How far the point lies from the segment from vertex to next, or from the
// polyline, arcs included; a flat arc is its chord.
double DistanceToSegment(const PolylineVertex& vertex, const PolylineVertex& next, const FcPoint2d& point);
double DistanceToPolyline(const FcPolyline& polyline, const FcPoint2d& point);

// Cuts the closed chain where it crosses itself and keeps, of the loops
// the cuts make, the largest of those that lie at the distance from the
// source: a part of a piece no nearer the source than the distance, a part
// of a gap's filling no nearer than the distance or than its corner's
// source vertex is. Nothing changes where the chain crosses nowhere or no
// loop lies so.
void CutOffsetLoops(OffsetChain& chain, const FcPolyline& source, double distance);
