#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "core/arcs.h"
#include "core/geometry_basics.h"
#include "core/intersection_kinds.h"
#include "core/intersections.h"
#include "core/point_ops.h"
#include "entities/polylines/polyline_offset_parts.h"

// The copy is made of what lies at the distance from the source, which is
// where the segments' offsets and the fillings of the gaps at convex
// corners lie: these are its candidates. Where they overlap or pass one
// another, or come nearer another part of the source, they are cut and
// judged afterwards; nothing is trimmed here.

namespace {

// A corner of the source: the vertex, the segments that reach and leave
// it, and the turn from the one's tangent to the other's, in (-pi, pi].
// Only the tangents tell on which side the copies of the two segments part
// at the vertex: a side running down onto an arc of 150 degrees that
// leaves it turning back up turns right by 149, though the arc's chord
// goes off to the left of the side, and taken by the chords that corner
// was given no gap.
struct SourceCorner {
  int in = -1;
  int out = -1;
  FcPoint2d vertex;
  double turn = 0.0;
};

SourceCorner CornerAt(const OffsetSource& source, int in, int out) {
  const PolylineVertex& inStart = source.Start(in);
  const PolylineVertex& outStart = source.Start(out);
  SourceCorner corner{in, out, VertexPoint(outStart), 0.0};
  const double arriving = TangentAngle(inStart, source.End(in), true);
  const double leaving = TangentAngle(outStart, source.End(out), false);
  corner.turn = std::remainder(leaving - arriving, 2.0 * kPi);
  if (std::fabs(corner.turn) >= kPi * (1.0 - 1e-12)) {
    // Where the directions turn back, the segments part towards the side
    // that the corner opens to; a polyline that runs back along itself
    // sticks out on both sides.
    const FcPoint2d behind = SegmentMiddle(inStart, VertexPoint(source.End(in)));
    const FcPoint2d ahead = SegmentMiddle(outStart, VertexPoint(source.End(out)));
    const double parting = (corner.vertex.x - behind.x) * (ahead.y - corner.vertex.y) -
                           (corner.vertex.y - behind.y) * (ahead.x - corner.vertex.x);
    corner.turn = parting != 0.0 ? std::copysign(kPi, parting) : -source.side * kPi;
  }
  return corner;
}

// A convex corner on the offset side turns away from it: a left turn
// sticks out on the right.
bool IsConvex(const SourceCorner& corner, int side) { return side * corner.turn < 0.0; }

// The point the distance off the vertex square to the tangent there.
FcPoint2d OffAlongNormal(const FcPoint2d& vertex, double tangent, int side, double distance) {
  return PointAtPolar(vertex, distance, tangent + side * kHalfPi);
}

// Where the two straight pieces' lines meet, for an extended corner.
std::optional<FcPoint2d> ExtendedMeeting(const OffsetPiece& in, const OffsetPiece& out) {
  FcPoint2d meeting;
  if (!IntersectLines(kInfiniteLines, VertexPoint(in.start), VertexPoint(in.end), VertexPoint(out.start),
                      VertexPoint(out.end), meeting)) {
    return std::nullopt;
  }
  return meeting;
}

class CandidateMaker {
 public:
  CandidateMaker(const OffsetSource& source, OffsetGapType gapType) : source_(source), gapType_(gapType) {}

  OffsetCandidates Make() {
    const int count = source_.SegmentCount();
    pieces_.resize(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
      OffsetPiece piece;
      if (OffsetSegment(source_.Start(k), source_.End(k), source_.side, source_.distance, piece)) {
        pieces_[static_cast<std::size_t>(k)] = piece;
      }
    }
    std::vector<std::optional<OffsetCandidate>> fillings(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
      const int out = (k + 1) % count;
      if (out == 0 && !source_.closed) break;
      fillings[static_cast<std::size_t>(k)] = Filling(CornerAt(source_, k, out));
    }
    OffsetCandidates candidates;
    for (int k = 0; k < count; ++k) {
      const std::optional<OffsetPiece>& piece = pieces_[static_cast<std::size_t>(k)];
      if (piece) {
        const bool open = !source_.closed;
        candidates.pieces.push_back({*piece, 2 * k, false, source_.roundings[static_cast<std::size_t>(k)],
                                     !(open && k == 0), !(open && k == count - 1)});
      }
      if (fillings[static_cast<std::size_t>(k)]) candidates.pieces.push_back(*fillings[static_cast<std::size_t>(k)]);
    }
    candidates.mitres = std::move(mitres_);
    return candidates;
  }

 private:
  // The filling of the gap at a convex corner; none at a concave one or
  // where two straight pieces were extended to meet.
  std::optional<OffsetCandidate> Filling(const SourceCorner& corner) {
    const int side = source_.side;
    if (!IsConvex(corner, side)) return std::nullopt;
    std::optional<OffsetPiece>& in = pieces_[static_cast<std::size_t>(corner.in)];
    std::optional<OffsetPiece>& out = pieces_[static_cast<std::size_t>(corner.out)];
    // Straight by its bulge alone: an arc whose sagitta only the rounding
    // of a far placement hides is still an arc, rounded wherever it lies.
    const bool straight = !(std::fabs(source_.Start(corner.in).bulge) > kFlatBulge) &&
                          !(std::fabs(source_.Start(corner.out).bulge) > kFlatBulge);
    if (gapType_ == kGapExtend && straight && in && out) {
      if (const std::optional<FcPoint2d> meeting = ExtendedMeeting(*in, *out)) {
        mitres_.push_back({corner.vertex, VertexPoint(in->end), *meeting, VertexPoint(out->start)});
        MoveVertexTo(in->end, *meeting);
        MoveVertexTo(out->start, *meeting);
        return std::nullopt;
      }
    }
    const double distance = source_.distance;
    // A collapsed arc leaves no piece, but its gaps are still filled from
    // the normals at its ends.
    const FcPoint2d from =
        in ? VertexPoint(in->end)
           : OffAlongNormal(corner.vertex, TangentAngle(source_.Start(corner.in), source_.End(corner.in), true), side,
                            distance);
    const FcPoint2d to =
        out ? VertexPoint(out->start)
            : OffAlongNormal(corner.vertex, TangentAngle(source_.Start(corner.out), source_.End(corner.out), false),
                             side, distance);
    if (!(DistanceBetween(from, to) > source_.Near(from))) return std::nullopt;
    OffsetCandidate filling;
    filling.order = 2 * corner.in + 1;
    filling.rounding = RoundingNear(corner.vertex, corner.vertex);
    filling.piece.start = source_.Start(corner.out);
    filling.piece.start.bulge = 0.0;
    filling.piece.end = source_.Start(corner.out);
    filling.piece.end.bulge = 0.0;
    MoveVertexTo(filling.piece.start, from);
    MoveVertexTo(filling.piece.end, to);
    // A straight filling is found as the round one: where pieces pass
    // the corner they meet the arc, which the chord would cut short of.
    // Beside an arc that gave way the gaps at its ends stay round, meeting
    // each other where no piece comes between.
    filling.piece.start.bulge = std::tan(corner.turn / 4.0);
    filling.straightened = gapType_ == kGapStraight && in && out;
    return filling;
  }

  const OffsetSource& source_;
  OffsetGapType gapType_;
  std::vector<std::optional<OffsetPiece>> pieces_;
  std::vector<OffsetMitre> mitres_;
};

}  // namespace

OffsetCandidates MakeOffsetCandidates(const OffsetSource& source, OffsetGapType gapType) {
  return CandidateMaker(source, gapType).Make();
}
