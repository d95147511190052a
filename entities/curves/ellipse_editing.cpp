/*
 * Maps an ellipse by a matrix, lists it, moves its grips and finds its snap points, tangents and
 * crossings. Stored angles are polar and counted from the major axis, so a direction in the
 * drawing has the rotation taken off before it is compared or stored. A grip index is turned into
 * a role by rebuilding the grip order from the current shape, and the role picks the arc end or
 * axis end to move. Tangents and line crossings are computed in the ellipse's own space through
 * the inverted matrix, then carried out again before distances to the pick point are compared.
 */
#include <cmath>

#include "core/areas.h"
#include "core/ellipses.h"
#include "core/geometry_basics.h"
#include "core/intersections.h"
#include "core/matrix2d.h"
#include "core/point_ops.h"
#include "core/value_format.h"
#include "database/graph.h"
#include "database/system_var.h"
#include "entities/curves/ellipse.h"
#include "entities/entity_listing.h"
#include "entities/curves/ellipse_crossings.h"
#include "entities/entity_math.h"
#include "entities/geom_segment_ops.h"
#include "entities/point_segment.h"
#include "platform/frame_link.h"

// Transforming, listing, grips and snapping of ellipses.

namespace {

// Roles from here up carry a quadrant, 13 being the axis end at 270 degrees; the lower ones stay
// free for the centre and the arc ends.
constexpr int kAxisRole = 10;

FcPoint2d Sum(const FcPoint2d& p, const FcPoint2d& offset) { return {p.x + offset.x, p.y + offset.y}; }

// The direction of the point seen from the centre, less the rotation.
double AngleFromAxis(const FcPoint2d& centre, const FcPoint2d& point, double rotation) {
  // The difference may be negative, so whoever stores it has to call NormalizeAngles afterwards.
  return AngleFromTo(centre, point) - rotation;
}

}  // namespace

bool FcEllipse::HasAngleOnCurve(double angle) const {
  if (IsFull()) return true;
  // The end may lie beyond a whole turn, so the angle is lifted to the start first. On an arc from
  // 270 to 450 degrees, 0 becomes 360 and is on the curve, while 180 becomes 540 and is not.
  RaiseAngleTo(angle, startAngle_);
  return angle <= endAngle_;
}

// Fills both arrays from the front, in quadrant order rather than in order along the arc. An arc
// from 270 to 450 degrees gives the quadrants 0, 1 and 3. GetGripPoints and GripRole both depend
// on this order.
int FcEllipse::AxisPointsOnCurve(FcPoint2d (&points)[4], int (&quadrants)[4]) const {
  int count = 0;
  for (int quadrant = 0; quadrant < 4; ++quadrant) {
    const double angle = quadrant * kHalfPi;
    if (!HasAngleOnCurve(angle)) continue;
    points[count] = GetPointAtAngle(angle);
    quadrants[count] = quadrant;
    ++count;
  }
  return count;
}

FcEllipse FcEllipse::Mapped(const FcMatrix2d& matrix) const {
  FcEllipse mapped;
  mapped.ratio_ = ratio_;
  FcPoint2d centre = centre_;
  TransformPoint(matrix, centre);
  mapped.centre_ = centre;
  // The axis and the ends follow the matrix as vectors from the centre: as
  // points far from the origin their images would round, and the ends of a
  // short arc to one point, which is the whole ellipse.
  mapped.SetMajorAxis(TransformVector(matrix, majorAxis_));
  mapped.minorRadius_ = mapped.majorRadius_ * ratio_;
  // A new ellipse already spans a whole turn, so a full one needs no angles.
  if (IsFull()) return mapped;
  const FcPoint2d origin{0.0, 0.0};
  FcPoint2d start = origin;
  FcPoint2d end = origin;
  EllipsePointAtAngle(start, majorAxis_, origin, ratio_, startAngle_);
  EllipsePointAtAngle(end, majorAxis_, origin, ratio_, endAngle_);
  // The rotation taken off is that of the mapped axis, so SetMajorAxis has to come first.
  mapped.startAngle_ = AngleFromAxis(origin, TransformVector(matrix, start), mapped.rotation_);
  mapped.endAngle_ = AngleFromAxis(origin, TransformVector(matrix, end), mapped.rotation_);
  // The arc runs counter-clockwise from start to end, and a mirror reverses that sense. With the
  // major axis along x, an arc from 0 to 90 degrees mirrored in the x axis has its ends at 0 and
  // -90; exchanged and normalised they are 270 and 360. Unexchanged they would give the remaining
  // three quarters instead.
  if (IsMirroringMatrix(matrix)) std::swap(mapped.startAngle_, mapped.endAngle_);
  mapped.NormalizeAngles();
  return mapped;
}

void FcEllipse::Transform(const FcMatrix2d& matrix) {
  // The image is worked out completely before a field is written, because its angles are computed
  // from the old axis, ratio and limits.
  const FcEllipse mapped = Mapped(matrix);
  centre_ = mapped.centre_;
  SetMajorAxis(mapped.majorAxis_);
  startAngle_ = mapped.startAngle_;
  endAngle_ = mapped.endAngle_;
}

void FcEllipse::List() {
  FcEntity::List();
  const FcGraph* graph = OwnerGraphOf(*this);
  const FormattedPoint centre = FormatPoint(centre_, graph);
  PrintMessage("  Center point: X= " + centre.x + "    Y= " + centre.y);
  const FcPoint2d ucsCentre = WorldToUcsPoint(centre_, graph);
  // Prints a vector as the difference of two converted points, so the origin of the user
  // coordinate system cancels out and only its directions count.
  const auto vectorLine = [&](const char* label, const FcPoint2d& end) {
    const FcPoint2d ucsEnd = WorldToUcsPoint(end, graph);
    PrintMessage(std::string(label) + FormatDrawingDistance(ucsEnd.x - ucsCentre.x, graph) +
                 "    Y= " + FormatDrawingDistance(ucsEnd.y - ucsCentre.y, graph));
  };
  vectorLine("  Major axis vector: X= ", Sum(centre_, majorAxis_));
  vectorLine("  Minor axis vector: X= ", PointAtPolar(centre_, minorRadius_, rotation_ + kHalfPi));
  PrintMessage("  Major axis length: " + FormatDrawingDistance(majorRadius_, graph));
  PrintMessage("  Minor axis length: " + FormatDrawingDistance(minorRadius_, graph));
  // An ellipse without a graph has no precision setting to read and is listed with 4 decimals.
  const int precision = graph != nullptr ? graph->GetSysVars().luprec : 4;
  PrintMessage("  Minor/Major axis ratio: " + FormatDecimal(precision, ratio_));
  if (IsFull()) {
    PrintMessage("  area " + FormatDrawingArea(GetArea(), graph));
    return;
  }
  const FormattedPoint start = FormatPoint(GetPointAtAngle(startAngle_), graph);
  const FormattedPoint end = FormatPoint(GetPointAtAngle(endAngle_), graph);
  PrintMessage("  Start point: X= " + start.x + "    Y= " + start.y);
  PrintMessage("  End point: X= " + end.x + "    Y= " + end.y);
  PrintMessage("  Start angle: " + FormatDrawingAngle(startAngle_, graph));
  PrintMessage("  End angle: " + FormatDrawingAngle(endAngle_, graph));
}

void FcEllipse::GetGripPoints(FcPoint2dArray& points) {
  points.Add(centre_);
  if (!IsFull()) {
    points.Add(GetPointAtAngle(startAngle_));
    points.Add(GetPointAtAngle(endAngle_));
  }
  FcPoint2d axisPoints[4];
  int quadrants[4];
  const int count = AxisPointsOnCurve(axisPoints, quadrants);
  for (int i = 0; i < count; ++i) points.Add(axisPoints[i]);
}

// Retraces the order of GetGripPoints, so the index must refer to the shape as it is now. For an
// arc from 270 to 450 degrees the axis ends start at index 3, and index 5 is quadrant 3, role 13.
int FcEllipse::GripRole(int index) const {
  if (index == 0) return 0;
  int first = 1;
  if (!IsFull()) {
    if (index == 1 || index == 2) return index;
    first = 3;
  }
  FcPoint2d axisPoints[4];
  int quadrants[4];
  const int count = AxisPointsOnCurve(axisPoints, quadrants);
  const int k = index - first;
  return k >= 0 && k < count ? kAxisRole + quadrants[k] : -1;
}

// Only the direction of the point counts, so the end stays on the ellipse however far away the
// point lies. With the start at 10 degrees, an end dragged to 5 is stored as 365; one dragged
// exactly onto the start makes the ellipse full.
void FcEllipse::MoveArcEnd(int which, const FcPoint2d& point) {
  (which == 0 ? startAngle_ : endAngle_) = AngleFromAxis(centre_, point, rotation_);
  NormalizeAngles();
}

void FcEllipse::MoveMajorAxisEnd(int quadrant, const FcPoint2d& point) {
  FcPoint2d axis{point.x - centre_.x, point.y - centre_.y};
  // The far end is dragged by its negated vector, so the stored axis keeps pointing to the end at
  // quadrant 0.
  if (quadrant == 2) axis = {-axis.x, -axis.y};
  SetMajorAxis(axis);
}

void FcEllipse::MoveMinorAxisEnd(int quadrant, const FcPoint2d& point) {
  const FcPoint2d axisEnd = Sum(centre_, majorAxis_);
  const FcPoint2d oppositeEnd{centre_.x - majorAxis_.x, centre_.y - majorAxis_.y};
  if (IsSamePoint(point, centre_) || IsSamePoint(point, axisEnd) || IsSamePoint(point, oppositeEnd)) return;
  // Only the distance across the major axis matters, and sliding along it changes nothing. With a
  // major radius of 10, a point 4 away from the axis gives the ratio 0.4.
  const double d = PointLineDistance(point, oppositeEnd, axisEnd);
  // Written as a negation so that a distance that is not a number is turned away together with 0.
  if (!(d > 0.0)) return;
  if (d <= majorRadius_) {
    SetRadiusRatio(d / majorRadius_);
    return;
  }
  // Dragged beyond the major radius: the minor axis becomes the major one,
  // and the arc's angles, now counted from it, keep the arc where it was.
  const double oldMajor = majorRadius_;
  // Too far out, the old major axis would be a minor one no file keeps.
  if (!(oldMajor / d >= kSmallestEllipseRatio)) return;
  // The new major axis points to the dragged end, a quarter turn ahead of the old axis for
  // quadrant 1 and a quarter turn behind it for quadrant 3.
  const double direction = rotation_ + (quadrant == 1 ? kHalfPi : -kHalfPi);
  SetMajorAxis({d * std::cos(direction), d * std::sin(direction)});
  // The old major radius becomes the minor one: 10 dragged out to 25 gives the ratio 0.4. It was
  // saved above because SetMajorAxis replaces the radius.
  SetRadiusRatio(oldMajor / d);
  if (IsFull()) return;
  // The angles shift against the turn of the axis. For quadrant 1 an arc from 30 to 120 degrees
  // becomes -60 to 30, normalised to 300 to 390.
  const double shift = quadrant == 1 ? -kHalfPi : kHalfPi;
  startAngle_ += shift;
  endAngle_ += shift;
  NormalizeAngles();
}

// Takes a displacement, which is added to the present position of the arc end or axis end. The
// centre and unknown grips (roles 0 and -1) do nothing here; the callers move the centre
// themselves.
void FcEllipse::MoveByRole(int role, const FcPoint2d& offset) {
  if (role == 1 || role == 2) {
    MoveArcEnd(role - 1, Sum(GetPointAtAngle(role == 1 ? startAngle_ : endAngle_), offset));
    return;
  }
  if (role < kAxisRole) return;
  const int quadrant = role - kAxisRole;
  const FcPoint2d moved = Sum(GetPointAtAngle(quadrant * kHalfPi), offset);
  // Even quadrants are the ends of the major axis, odd ones those of the minor.
  if (quadrant % 2 == 0) {
    MoveMajorAxisEnd(quadrant, moved);
  } else {
    MoveMinorAxisEnd(quadrant, moved);
  }
}

// The centre wins wherever it stands among the indices: the whole ellipse moves once and its shape
// stays. Otherwise only the first index takes effect, though the full count is returned.
int FcEllipse::MoveGripPoints(const CIntArray& indices, const FcPoint2d& offset) {
  if (indices.count == 0) return 0;
  for (int i = 0; i < indices.count; ++i) {
    if (indices[i] != 0) continue;
    centre_ = Sum(centre_, offset);
    return indices.count;
  }
  MoveByRole(GripRole(indices[0]), offset);
  return indices.count;
}

void FcEllipse::GetStretchPoints(FcPoint2dArray& points) {
  points.Add(centre_);
  if (IsFull()) return;
  points.Add(GetPointAtAngle(startAngle_));
  points.Add(GetPointAtAngle(endAngle_));
}

int FcEllipse::MoveStretchPoints(const CIntArray& indices, const FcPoint2d& offset) {
  if (indices.count == 0) return 0;
  for (int i = 0; i < indices.count; ++i) {
    if (indices[i] != 0) continue;
    centre_ = Sum(centre_, offset);
    return indices.count;
  }
  // Stretch points have no axis ends, so an index other than 1 is taken as the arc's end. A full
  // ellipse offers only its centre and stays put here.
  if (!IsFull()) MoveByRole(indices[0] == 1 ? 1 : 2, offset);
  return indices.count;
}

void FcEllipse::GetTangentPoints(const FcPoint2d* basePoint, const FcPoint2d& pickPoint, int, const FcMatrix2d& matrix,
                                 FcPoint2d& out, int& mode) {
  const bool asked = (mode & kOsnapTangent) != 0 && basePoint != nullptr;
  // The mode is both request and answer; clearing it here makes each early return report that
  // nothing was found.
  mode = 0;
  FcMatrix2d back;
  if (!asked || !InvertMatrix(matrix, back)) return;
  // A tangent stays a tangent under any affine map, a stretching block's
  // too: the points are this ellipse's own, seen from the base taken back
  // into its space, and then carried out again.
  FcPoint2d base = *basePoint;
  TransformPoint(back, base);
  FcPoint2d touching[2];
  if (RotatedEllipseTangentPoints(base, centre_, majorAxis_, ratio_, &touching[0], &touching[1]) == 0) return;
  bool found = false;
  double nearest = 0.0;
  for (FcPoint2d point : touching) {
    // The arc's limits are tested in the ellipse's own space, before the point is mapped; the
    // distance to the pick point is measured after it.
    if (!HasAngleOnCurve(NormalAngleAbout(centre_, point) - rotation_)) continue;
    TransformPoint(matrix, point);
    const double distance = DistanceBetween(point, pickPoint);
    if (found && distance >= nearest) continue;
    found = true;
    nearest = distance;
    out = point;
  }
  if (found) mode = kOsnapTangent;
}

void FcEllipse::GetSnapSegments(int, const FcPoint2d&, int, const FcMatrix2d& matrix, GeomSegmentList& segments) {
  GeomSegment curve;
  curve.type = kGeomSegmentCurve;
  curve.snapModes = kSnapTagCurve;
  // The record borrows this ellipse and must not outlive it: EllipseCrossesCurve reads the curve
  // back through this pointer and the matrix.
  curve.entity = this;
  curve.parameter = 0;
  curve.matrix = matrix;
  if (!AppendSegment(segments, curve)) return;
  if (!AppendPointSegment(segments, centre_, kOsnapCenter, matrix)) return;
  if (!IsFull()) {
    if (!AppendPointSegment(segments, GetPointAtAngle(startAngle_), kOsnapEndpoint, matrix)) return;
    if (!AppendPointSegment(segments, GetPointAtAngle(endAngle_), kOsnapEndpoint, matrix)) return;
  }
  FcPoint2d axisPoints[4];
  int quadrants[4];
  const int count = AxisPointsOnCurve(axisPoints, quadrants);
  for (int i = 0; i < count; ++i) {
    if (!AppendPointSegment(segments, axisPoints[i], kOsnapQuadrant, matrix)) return;
  }
}

bool FcEllipse::IntersectWithSegment(const FcPoint2d& pickPoint, int, const FcMatrix2d& matrix,
                                     const GeomSegment& other, FcPoint2d& out) {
  if (other.type != kGeomSegmentLine) return EllipseCrossesCurve(*this, matrix, other, pickPoint, out);
  FcMatrix2d back;
  if (!InvertMatrix(matrix, back)) return false;
  // A line stays a line of the same extent under the block's map, so the
  // crossings are taken in this ellipse's own space whatever the block
  // does to it: turned, mirrored or stretched.
  FcPoint2d first = other.first;
  FcPoint2d second = other.second;
  TransformPoint(back, first);
  TransformPoint(back, second);
  const bool full = IsFull();
  // The code combines the line's extent with whether the arc's limits apply, so a segment is 5
  // against a full ellipse and 1 against an arc.
  short kind = 0;
  if (other.extent == kLineExtentSegment) kind = full ? 5 : 1;
  if (other.extent == kLineExtentInfinite) kind = full ? 0 : 2;
  if (other.extent == kLineExtentRay) kind = full ? 4 : 3;
  FcPoint2d crossings[2];
  const int found =
      IntersectLineEllipse(crossings, centre_, majorAxis_, first, second, kind, ratio_, startAngle_, endAngle_);
  if (found <= 0) return false;
  // Both crossings are mapped before they are compared, since a stretching matrix can change which
  // one is nearer. At equal distance the second is taken.
  for (int k = 0; k < found && k < 2; ++k) TransformPoint(matrix, crossings[k]);
  out = crossings[0];
  if (found > 1 && DistanceBetween(crossings[1], pickPoint) <= DistanceBetween(crossings[0], pickPoint)) {
    out = crossings[1];
  }
  return true;
}
