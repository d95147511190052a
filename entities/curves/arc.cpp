/*
 * Keeps an arc as the centre and radius inherited from FcCircle plus two angles in radians, and
 * reads, writes, draws, edits and lists it. Length, middle point and quadrant tests rely on the
 * end lying above the start, so the setters, TakeFilePlane, Transform and RebuildThrough normalise
 * the angles they take. Both readers collect the record's plane along with the fields and leave
 * the turn into world terms to TakeFilePlane. Transform, boundaries and snapping share ArcRecord,
 * so an edited arc and one seen through a block follow the same mapping.
 */
#include "entities/curves/arc.h"

#include <cmath>
#include <new>

#include "core/arcs.h"
#include "core/extrusion_plane.h"
#include "core/geometry_basics.h"
#include "core/matrix2d.h"
#include "core/point_ops.h"
#include "core/resbuf.h"
#include "database/entity_dxf.h"
#include "entities/entity_listing.h"
#include "entities/entity_math.h"
#include "entities/geom_segment_ops.h"
#include "entities/point_segment.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"
#include "platform/frame_link.h"

namespace {

// The direction at the angle as the user reads it, measured with a radius
// vector long enough that the UCS conversion keeps its direction.
double UcsAngleOf(const FcPoint2d& centre, double angle, const FcGraph* graph) {
  const FcPoint2d ahead{centre.x + 100.0 * std::cos(angle), centre.y + 100.0 * std::sin(angle)};
  return UcsDirectionAngle(centre, ahead, graph);
}

}  // namespace

FcArc::FcArc() : FcCircle(kRecordName, kEntityArc, kDwgType) {}

// Delegating to FcArc() first gives the copy an arc's record name, kind and DWG type; Copy then
// fills in the fields.
FcArc::FcArc(const FcArc& other) : FcArc() { Copy(&other); }

FcObject* FcArc::Create() { return new (std::nothrow) FcArc; }

void FcArc::SetStartAngle(double angle) {
  startAngle_ = angle;
  NormalizeAngles();
}

void FcArc::SetEndAngle(double angle) {
  endAngle_ = angle;
  NormalizeAngles();
}

// An arc across the zero direction needs the raised end: from 350 to 10 degrees the end becomes
// 370, so the sweep is 20 and the middle lies at 360. With the end left at 10 the middle would
// come out at 180, on the far side of the circle.
void FcArc::NormalizeAngles() {
  NormalizeAngle(startAngle_);
  NormalizeAngle(endAngle_);
  while (endAngle_ <= startAngle_) endAngle_ += kTwoPi;
}

FcPoint2d FcArc::PointAt(double angle) const {
  return {GetCenter().x + GetRadius() * std::cos(angle), GetCenter().y + GetRadius() * std::sin(angle)};
}

FcPoint2d FcArc::GetStartPoint() const { return PointAt(startAngle_); }

FcPoint2d FcArc::GetEndPoint() const { return PointAt(endAngle_); }

int FcArc::WriteDxf(FcFiler& filer) {
  FcCircle::WriteDxf(filer);
  filer.WriteString(100, kArcSubclassMarker);
  filer.WriteAngle(50, startAngle_);
  filer.WriteAngle(51, endAngle_);
  return kFcStatusOk;
}

int FcArc::ReadDxf(FcFiler& filer) {
  FilePlane plane;
  // A record without subclass markers gives every group to the first
  // reader, so the angles are taken there too.
  const auto readGroup = [this, &plane](const FcResBuf& group) {
    if (group.type == 50) startAngle_ = group.realValue;
    if (group.type == 51) endAngle_ = group.realValue;
    return ReadCircleGroup(group, plane);
  };
  // Centre, extrusion and angles may arrive in either pass, so the plane is applied only after
  // both have succeeded.
  int result = ReadEntityDxf(*this, filer, kSubclassMarker, readGroup);
  if (result == kFcStatusOk) result = ReadEntitySubclassDxf(*this, filer, kArcSubclassMarker, readGroup);
  if (result != kFcStatusOk) return result;
  return TakeFilePlane(plane) ? kFcStatusOk : kFcStatusLeftOut;
}

bool FcArc::HasValidAngles() const { return std::isfinite(startAngle_) && std::isfinite(endAngle_); }

bool FcArc::TakeFilePlane(const FilePlane& plane) {
  // Checked before normalising, because raising the end by whole turns makes sense for finite
  // angles only.
  if (!HasValidCircle() || !HasValidAngles()) return false;
  NormalizeAngles();
  FcMatrix2d plan;
  if (!PlanViewMatrix(plane.normal, plane.elevation, plan)) return true;
  // Seen from below the arc's x axis is world -x and it runs clockwise; a
  // mirror exchanges its ends as for any mirrored arc. A tilted arc keeps
  // its radius, as a tilted circle does, and runs towards its ends' places.
  const double radius = GetRadius();
  Transform(plan);
  // Transform overwrites the radius with the mapped one, so the kept radius has to be put back
  // after it, not before.
  SetRadius(radius);
  // Centre and radius are checked a second time because the centre has gone through the matrix
  // since the first check.
  return HasValidCircle();
}

bool FcArc::Draw(FcDrawSink* sink) {
  // Calls FcEntity::Draw and passes over the circle's Draw, which would add the full circle as
  // well. With no sink, or when the entity's own Draw returns false, nothing is added and the
  // result is still true.
  if (sink == nullptr || !FcEntity::Draw(sink)) return true;
  sink->AddArc(GetCenter(), GetRadius(), startAngle_, endAngle_, GetHandle(), 1);
  return true;
}

FcEntity* FcArc::Clone() const { return new (std::nothrow) FcArc(*this); }

void FcArc::Copy(const FcEntity* other) {
  FcCircle::Copy(other);
  CopyOwnFields(other);
}

FcEntity* FcArc::CloneFromOtherGraph(FcGraph& target) const {
  FcArc* clone = new (std::nothrow) FcArc;
  if (clone != nullptr) clone->CopyFromOtherGraph(this, target);
  return clone;
}

void FcArc::CopyFromOtherGraph(const FcEntity* other, FcGraph& target) {
  FcCircle::CopyFromOtherGraph(other, target);
  CopyOwnFields(other);
}

// A plain circle as the source fails the cast: the arc then has the circle's centre and radius
// from the base copy and keeps its own angles.
void FcArc::CopyOwnFields(const FcEntity* other) {
  const auto* arc = dynamic_cast<const FcArc*>(other);
  if (arc == nullptr) return;
  startAngle_ = arc->startAngle_;
  endAngle_ = arc->endAngle_;
}

// Maps a record filled from the fields and leaves the arc itself alone. Transform passes 0 as snap
// modes, since it only reads the mapped numbers back.
GeomSegment FcArc::ArcRecord(int snapModes, const FcMatrix2d& matrix) const {
  GeomSegment record;
  record.type = kGeomSegmentArc;
  record.snapModes = snapModes;
  record.centre = GetCenter();
  record.radius = GetRadius();
  record.startAngle = startAngle_;
  record.endAngle = endAngle_;
  TransformArcSegment(record, matrix);
  return record;
}

void FcArc::Transform(const FcMatrix2d& matrix) {
  const GeomSegment mapped = ArcRecord(0, matrix);
  SetCenter(mapped.centre);
  SetRadius(mapped.radius);
  startAngle_ = mapped.startAngle;
  endAngle_ = mapped.endAngle;
  NormalizeAngles();
}

void FcArc::List() {
  // For an arc the circle's List ends after the radius, so the full circle's circumference and
  // area are not printed.
  FcCircle::List();
  const FcGraph* graph = OwnerGraphOf(*this);
  PrintMessage("  Start Angle\t" + FormatDrawingAngle(UcsAngleOf(GetCenter(), startAngle_, graph), graph));
  PrintMessage("  End Angle\t" + FormatDrawingAngle(UcsAngleOf(GetCenter(), endAngle_, graph), graph));
  PrintMessage("  Length\t" + FormatDrawingDistance(GetLength(), graph));
}

// Radius 10 from 350 to 370 degrees sweeps about 0.349 radians, a length of about 3.49.
double FcArc::GetLength() const { return (endAngle_ - startAngle_) * GetRadius(); }

double FcArc::GetArea() const { return ArcSegmentArea(GetRadius(), endAngle_ - startAngle_); }

void FcArc::GetGripPoints(FcPoint2dArray& points) {
  points.Add(GetStartPoint());
  points.Add(PointAt((startAngle_ + endAngle_) / 2.0));
  points.Add(GetEndPoint());
}

// Solves into locals first, so a failed solution cannot leave the centre of one arc with the
// angles of another.
void FcArc::RebuildThrough(const FcPoint2d& start, const FcPoint2d& middle, const FcPoint2d& end) {
  FcPoint2d centre;
  double radius = 0.0;
  double startAngle = 0.0;
  double endAngle = 0.0;
  if (!ArcThrough3Points(start, middle, end, centre, radius, startAngle, endAngle)) return;
  SetCenter(centre);
  SetRadius(radius);
  startAngle_ = startAngle;
  endAngle_ = endAngle;
  NormalizeAngles();
}

int FcArc::MoveGripPoints(const CIntArray& indices, const FcPoint2d& offset) {
  if (indices.count != 1) return indices.count;
  FcPoint2dArray grips;
  GetGripPoints(grips);
  const int index = indices[0];
  if (index < 0 || index > 2) return indices.count;
  grips[index].x += offset.x;
  grips[index].y += offset.y;
  RebuildThrough(grips[0], grips[1], grips[2]);
  return indices.count;
}

void FcArc::GetStretchPoints(FcPoint2dArray& points) {
  points.Add(GetStartPoint());
  points.Add(GetEndPoint());
}

int FcArc::MoveStretchPoints(const CIntArray& indices, const FcPoint2d& offset) {
  // There are only two stretch points, so two indices stand for both ends; a translation keeps
  // radius and sweep, which rebuilding through three points would have to compute anew.
  if (indices.count >= 2) {
    FcMatrix2d translation;
    TranslationMatrix(offset.x, offset.y, translation);
    Transform(translation);
    return indices.count;
  }
  if (indices.count == 0) return 0;
  FcPoint2d start = GetStartPoint();
  FcPoint2d end = GetEndPoint();
  FcPoint2d& moved = indices[0] == 0 ? start : end;
  moved.x += offset.x;
  moved.y += offset.y;
  // The middle is worked out from the angles still in place, so the new arc passes through the old
  // middle point and the end that did not move.
  RebuildThrough(start, PointAt((startAngle_ + endAngle_) / 2.0), end);
  return indices.count;
}

// The angles follow the circle's data directly; ReadDwgData depends on this order.
void FcArc::WriteDwgData(FcFilerDwg& filer) {
  FcCircle::WriteDwgData(filer);
  filer.WriteBitDouble(startAngle_);
  filer.WriteBitDouble(endAngle_);
}

int FcArc::ReadDwgData(FcFilerDwg& filer) {
  FilePlane plane;
  double start = 0.0;
  double end = 0.0;
  if (!ReadDwgCircle(filer, plane) || !filer.ReadBitDouble(start) || !filer.ReadBitDouble(end)) {
    return kFcStatusReadError;
  }
  startAngle_ = start;
  endAngle_ = end;
  return TakeFilePlane(plane) ? kFcStatusOk : kFcStatusReadError;
}

void FcArc::GetBoundarySegments(const FcMatrix2d& matrix, GeomSegmentList& segments) {
  // Stretched, the arc would be part of an ellipse, which a record with a single radius cannot
  // describe, so nothing is added.
  if (!KeepsCircles(matrix)) return;
  AppendSegment(segments, ArcRecord(kSnapTagBoundary, matrix));
}

void FcArc::GetSnapSegments(int, const FcPoint2d&, int, const FcMatrix2d& matrix, GeomSegmentList& segments) {
  // Equal diagonal terms are not enough: a block stretched along one axis
  // and turned a quarter has both near zero.
  if (KeepsCircles(matrix)) {
    AppendSegment(segments, ArcRecord(kSnapTagArc, matrix));
    return;
  }
  if (!AppendPointSegment(segments, GetCenter(), kOsnapCenter, matrix)) return;
  // Its ends stay ends however the block stretches it.
  if (!AppendPointSegment(segments, GetStartPoint(), kOsnapEndpoint, matrix)) return;
  if (!AppendPointSegment(segments, GetEndPoint(), kOsnapEndpoint, matrix)) return;
  for (int k = 0; k < 4; ++k) {
    double angle = k * kPi / 2.0;
    // The quadrant angle is brought into the arc's own range before the comparison. For an arc
    // from 350 to 370 degrees, 0 becomes 360 and is kept, while 90 becomes 450 and is skipped.
    RaiseAngleTo(angle, startAngle_);
    if (angle > endAngle_) continue;
    if (!AppendPointSegment(segments, PointAt(angle), kOsnapQuadrant, matrix)) return;
  }
}
