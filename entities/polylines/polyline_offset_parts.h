#pragma once

#include <functional>
#include <memory>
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

// One segment offset, or one filling of a gap: start carries the widths of
// the source vertex it comes from and the bulge, end the next one's
// widths; both without handles.
struct OffsetPiece {
  PolylineVertex start;
  PolylineVertex end;
};

// False when the segment collapses: an arc whose radius would not stay
// above 0, or whose offset has no chord.
bool OffsetSegment(const PolylineVertex& vertex, const PolylineVertex& next, int side, double distance,
                   OffsetPiece& piece);

// The point halfway along the segment from vertex to `end`: its arc's
// middle, or its chord's.
FcPoint2d SegmentMiddle(const PolylineVertex& vertex, const FcPoint2d& end);

// The direction a segment leaves its start in, or reaches its end in: an
// arc's turns from its chord by half its included angle.
double TangentAngle(const PolylineVertex& vertex, const PolylineVertex& next, bool atEnd);

// How far the point lies from the segment from vertex to next, arcs
// included; a flat arc is its chord.
double DistanceToSegment(const PolylineVertex& vertex, const PolylineVertex& next, const FcPoint2d& point);
// The same where the segment may lie within `least` of the point; else
// any figure above `least` no farther than the segment: up to half a
// circle an arc lies within its rise of its chord, so that the segments
// of a densely drawn outline that lie far off are passed over without
// placing their arcs.
double DistanceToSegmentBeyond(const PolylineVertex& vertex, const PolylineVertex& next, const FcPoint2d& point,
                               double least);

// What the rounding of the segment's ends may move its points: an arc's
// circle, placed from a chord far shorter than its radius, moves by the
// radius over the chord times as much.
double MagnifiedRounding(const PolylineVertex& v, const FcPoint2d& b);

// The rounding of coordinates as far out as the centre of an arc of the
// radius from a to b may lie: how far its circle may be placed off.
double RoundingOutToTheCentre(const FcPoint2d& a, const FcPoint2d& b, double radius);

// How far the point lies outside the box, no farther than from anything
// in it.
double BoxGap(const SegmentBounds& box, const FcPoint2d& p);

// A tree of boxes over a fixed list of segments' boxes: a piece looks only
// at the segments whose boxes it may meet, where looking at every one made
// the offset of a long polyline take time growing with the square of its
// vertices.
class OffsetBoxTree {
 public:
  explicit OffsetBoxTree(const std::vector<SegmentBounds>& boxes);
  // The first segment, in order, whose box overlaps the box and for which
  // meets is true; -1 when there is none.
  int FirstNear(const SegmentBounds& box, const std::function<bool(int segment)>& meets) const;
  // The same for the segments whose boxes come within reach of the point:
  // of a densely drawn outline, the few that may lie so near it, where a
  // square about it holds every one within the reach of its corners.
  int FirstWithin(const FcPoint2d& p, double reach, const std::function<bool(int segment)>& meets) const;
  // The segment `distance` puts nearest the point, of two as near the first
  // in order; each box lies no farther than its segment, and `distance` is
  // told how near the nearest so far lies, beyond which any figure above
  // it serves. -1 when there is none.
  int Nearest(const FcPoint2d& p, const std::function<double(int segment, double least)>& distance) const;

 private:
  int First(const std::function<bool(const SegmentBounds& box)>& reaches,
            const std::function<bool(int segment)>& meets) const;

  // Leaves, a power of two, after the inner nodes; node i has children
  // 2i and 2i + 1.
  int leaves_ = 1;
  int count_ = 0;
  std::vector<SegmentBounds> nodes_;
};

// A candidate part of the copy: a segment's offset, or the filling of the
// gap at a convex corner of the source. `order` places it along the
// source: twice the segment for its offset, one more for the filling at
// the segment's end.
struct OffsetCandidate {
  OffsetPiece piece;
  int order = 0;
  // A filling of the gap cut and judged as the arc it is made round, and
  // made straight across what is kept of it.
  bool straightened = false;
  // What the rounding of the source it was placed from may move its
  // points: its segment's, magnified by an arc's radius over its chord,
  // or its corner's.
  double rounding = 0.0;
  // Whether it starts or ends at a corner of the source, as every one
  // does but where an open source ends.
  bool startsAtCorner = true;
  bool endsAtCorner = true;
};

// The source as the offset reads it: its vertices without repeated points,
// its segments' boxes, and what the rounding of each segment's ends may
// move its points.
struct OffsetSource {
  std::vector<PolylineVertex> vertices;
  bool closed = false;
  int side = 0;
  double distance = 0.0;
  // What the rounding of each segment's ends, magnified by it, may move
  // its points, and the most of that.
  std::vector<double> roundings;
  double rounding = 0.0;
  // What a distance measured to each segment may be off by.
  std::vector<double> distanceRoundings;
  std::unique_ptr<OffsetBoxTree> boxes;

  int SegmentCount() const;
  const PolylineVertex& Start(int segment) const;
  const PolylineVertex& End(int segment) const;
  // Within which two points of the copy are one.
  double Near(const FcPoint2d& p) const;
  // Whether the segment lies nearer the point than `least`, less the
  // rounding of both (own: the rounding of what the point lies on).
  bool Nearer(int segment, const FcPoint2d& p, double least, double own) const;
};

// A convex corner whose straight pieces were extended to meet: the copy
// passes round the source vertex through the meeting, so that what lies
// within the four points lies within the copy.
struct OffsetMitre {
  FcPoint2d vertex;
  FcPoint2d from;
  FcPoint2d meeting;
  FcPoint2d to;
};

// The offsets of the source's segments and the fillings of its convex
// corners, in the source's order, and the corners extended to meet.
struct OffsetCandidates {
  std::vector<OffsetCandidate> pieces;
  std::vector<OffsetMitre> mitres;
};
OffsetCandidates MakeOffsetCandidates(const OffsetSource& source, OffsetGapType gapType);

// A part of a candidate that lies at the distance.
struct OffsetPart {
  OffsetPiece piece;
  int order = 0;
  int candidate = 0;
  bool straightened = false;
  // Whether it starts or ends where its candidate does at a corner of the
  // source, where the copy goes on into the next candidate.
  bool startsAtCorner = false;
  bool endsAtCorner = false;
};

// What the offset spent its time on: the pairs of curves it met, and the
// distances from a point to a source segment or a candidate it measured.
struct OffsetWork {
  long long pairsMet = 0;
  long long distancesMeasured = 0;
};

// The candidates cut wherever they cross or touch one another or where
// their distance from the source crosses the distance, and of the parts
// between the cuts those that lie at it, in the candidates' order.
std::vector<OffsetPart> PartsAtDistance(const OffsetSource& source, const OffsetCandidates& candidates,
                                        OffsetWork& work);

// The parts joined where they meet into the copies: closed loops, and for
// an open source also open chains. A template polyline lends the copies
// its layer, linetype and colour.
std::vector<std::unique_ptr<FcPolyline>> JoinOffsetParts(const OffsetSource& source, std::vector<OffsetPart> parts,
                                                         const FcPolyline& pattern);

// MakeOffsetPolyline with the side chosen, counting its work.
std::vector<std::unique_ptr<FcPolyline>> OffsetCopies(const FcPolyline& source, int side, double distance,
                                                      OffsetGapType gapType, OffsetWork& work);
