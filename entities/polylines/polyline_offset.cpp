#include "entities/polylines/polyline_offset.h"

#include <algorithm>
#include <cmath>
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
  for (PolylineVertex v : source.GetVertices()) {
    if (!kept.empty() && same(kept.back(), v)) kept.pop_back();
    v.handle = 0;
    kept.push_back(v);
  }
  if (source.IsClosed() && kept.size() > 1 && same(kept.back(), kept.front())) {
    kept.pop_back();
  }
  return kept;
}

SegmentBounds SourceSegmentBox(const OffsetSource& source, int segment) {
  const PolylineVertex& a = source.Start(segment);
  return LooseSegmentBounds(VertexPoint(a), a.bulge, VertexPoint(source.End(segment)));
}

double ArcMagnification(const PolylineVertex& v, const FcPoint2d& b) {
  const FcPoint2d a = VertexPoint(v);
  if (IsStraightSegment(a, v.bulge, b)) return 1.0;
  return std::fmax(1.0, BulgeArcRadius(a, b, v.bulge) / DistanceBetween(a, b));
}

}  // namespace

double MagnifiedRounding(const PolylineVertex& v, const FcPoint2d& b) {
  return ArcMagnification(v, b) * RoundingNear(VertexPoint(v), b);
}

double RoundingOutToTheCentre(const FcPoint2d& a, const FcPoint2d& b, double radius) {
  const FcPoint2d asFarAsTheCentre{ReachOf(a, b) + radius, 0.0};
  return RoundingNear(asFarAsTheCentre, asFarAsTheCentre);
}

namespace {

// Up to half a circle an arc keeps within its chord's reach, and a
// distance to it is off by no more than the rounding of its ends and of
// its centre, however far off that lies, while beyond half a circle the
// far side of its circle swings about its chord. The radius over the chord
// of a nearly flat arc, 1.7e7 for a side 0.3 long bulging 1.5e-8 placed
// 2.4e6 out, took a point 0.12 from its end for one the distance of 0.21
// from it.
double DistanceRounding(const PolylineVertex& v, const FcPoint2d& b) {
  const FcPoint2d a = VertexPoint(v);
  if (std::fabs(v.bulge) > 1.0 || IsStraightSegment(a, v.bulge, b)) return MagnifiedRounding(v, b);
  return RoundingOutToTheCentre(a, b, BulgeArcRadius(a, b, v.bulge));
}

}  // namespace

int OffsetSource::SegmentCount() const {
  const int n = static_cast<int>(vertices.size());
  if (n < 2) return 0;
  return closed ? n : n - 1;
}

const PolylineVertex& OffsetSource::Start(int segment) const { return vertices[static_cast<std::size_t>(segment)]; }

const PolylineVertex& OffsetSource::End(int segment) const {
  return vertices[(static_cast<std::size_t>(segment) + 1) % vertices.size()];
}

// Never above a thousandth of the distance, where the rounding leaves the
// figure no shape to keep, nor below a few units of the last place of
// points as far out. The points the parts share are found once, or are
// the same ends, so no more is asked: the rounding a computed point may
// carry took the whole copy of a figure 4e-5 wide, 3.7e8 out, for one.
double OffsetSource::Near(const FcPoint2d& p) const {
  return std::fmax(std::fmin(1e-3 * distance, std::fmax(1e-7 * distance, rounding)), RoundingNear(p, p) / 16.0);
}

// A distance is as loose as the arcs it is measured between: the point's
// own, and the source segment's, each at the rounding of its own ends. A
// magnification taken from an arc elsewhere would swallow the pieces of a
// figure far smaller than that arc's circle; the rounding where the point
// lies, the copy of a flat arc a million long near its end, where the
// arc's far centre places it a thousandth off.
bool OffsetSource::Nearer(int segment, const FcPoint2d& p, double least, double own) const {
  const double slack = std::fmax(std::fmax(1e-7 * distance, own), distanceRoundings[static_cast<std::size_t>(segment)]);
  return DistanceToSegmentBeyond(Start(segment), End(segment), p, least - slack) < least - slack;
}

bool OffsetSegment(const PolylineVertex& vertex, const PolylineVertex& next, int side, double distance,
                   OffsetPiece& piece) {
  piece.start = CarryWidths(vertex);
  piece.end = CarryWidths(next);
  const FcPoint2d a = VertexPoint(vertex);
  const FcPoint2d b = VertexPoint(next);
  if (IsFlatBulge(a, vertex.bulge, b)) {
    OffsetStraight(a, b, side, distance, piece);
    // A fixed tolerance took every flat arc of a figure a millionth wide
    // for one of no length, and its copy for collapsed.
    return IsStraightSegment(vertex, b) ||
           !IsSamePointWithin(VertexPoint(piece.start), VertexPoint(piece.end), SegmentTolerance(vertex, b));
  }
  // Towards the centre: the left of a counter-clockwise arc, the right of a
  // clockwise one.
  const bool inner = (side == 1) == (vertex.bulge > 0.0);
  if (inner && BulgeArcRadius(a, b, vertex.bulge) <= distance) return false;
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
  piece.start.bulge = vertex.bulge;
  return true;
}

std::vector<std::unique_ptr<FcPolyline>> OffsetCopies(const FcPolyline& source, int side, double distance,
                                                      OffsetGapType gapType, OffsetWork& work) {
  OffsetSource read;
  read.vertices = WithoutRepeatedPoints(source);
  read.closed = source.IsClosed();
  read.side = side;
  read.distance = distance;
  const int count = read.SegmentCount();
  if (count == 0) return {};
  std::vector<SegmentBounds> boxes;
  for (int k = 0; k < count; ++k) {
    read.roundings.push_back(MagnifiedRounding(read.Start(k), VertexPoint(read.End(k))));
    read.rounding = std::fmax(read.rounding, read.roundings.back());
    read.distanceRoundings.push_back(DistanceRounding(read.Start(k), VertexPoint(read.End(k))));
    boxes.push_back(SourceSegmentBox(read, k));
  }
  read.boxes = std::make_unique<OffsetBoxTree>(boxes);
  const OffsetCandidates candidates = MakeOffsetCandidates(read, gapType);
  return JoinOffsetParts(read, PartsAtDistance(read, candidates, work), source);
}

std::vector<std::unique_ptr<FcPolyline>> MakeOffsetPolyline(const FcPolyline& source, const FcPoint2d& point,
                                                            double distance, OffsetGapType gapType) {
  if ((source.GetFlags() & ~kPolylineClosed) != 0) return {};
  OffsetSideChoice choice;
  if (!ChooseOffsetSide(source, point, choice)) return {};
  if (distance < 0.0) distance = choice.carrierDistance;
  if (!(distance > 0.0)) return {};
  OffsetWork work;
  return OffsetCopies(source, choice.side, distance, gapType, work);
}
