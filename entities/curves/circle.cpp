/*
 * Keeps a circle as a centre and radius in world coordinates and supplies the file, drawing, grip,
 * listing and snap code for it, parts of which FcArc builds on. The DXF and DWG readers fill the
 * fields in the record's own plane, then bring the centre into the plan view and refuse values
 * that are not valid. Boundary and snap records are made on request through a block's matrix and
 * leave the circle unchanged. Where that matrix would turn the circle into an ellipse, snapping
 * falls back to single points and the boundary adds nothing.
 */
#include "entities/curves/circle.h"

#include <cmath>
#include <new>

#include "core/extrusion_plane.h"
#include "core/geometry_basics.h"
#include "core/matrix2d.h"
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

// Quadrants count counter-clockwise from +x, and 3 is the default case. Adding the radius to one
// coordinate keeps the other exactly the centre's, which a sine or cosine of a rounded angle would
// not.
FcPoint2d QuadrantPoint(const FcPoint2d& centre, double radius, int quadrant) {
  switch (quadrant) {
    case 0:
      return {centre.x + radius, centre.y};
    case 1:
      return {centre.x, centre.y + radius};
    case 2:
      return {centre.x - radius, centre.y};
    default:
      return {centre.x, centre.y - radius};
  }
}

}  // namespace

// All three components are compared, so a tilted normal such as (0, 0.6, -0.8) does not count as
// reversed.
bool IsReversedExtrusion(double x, double y, double z) {
  return IsEqual(x, 0.0) && IsEqual(y, 0.0) && IsEqual(z, -1.0);
}

FcCircle::FcCircle() : FcCircle(kRecordName, kEntityCircle, kDwgType) {}

// Lets a derived curve put its own name, kind and DWG type in place of the circle's; List depends
// on the kind to tell the two apart.
FcCircle::FcCircle(const char* recordName, EntityKind kind, DwgObjectType dwgType) {
  SetRecordName(recordName);
  SetKind(kind);
  SetDwgType(dwgType);
}

FcCircle::FcCircle(const FcCircle& other) : FcCircle() { Copy(&other); }

FcObject* FcCircle::Create() { return new (std::nothrow) FcCircle; }

// The centre is already in world coordinates, so no extrusion group is written; on reading back,
// FilePlane's default normal (0, 0, 1) stands.
int FcCircle::WriteDxf(FcFiler& filer) {
  FcEntity::WriteDxf(filer);
  filer.WriteString(100, kSubclassMarker);
  WriteDxfPoint(filer, 10, centre_);
  filer.WriteReal(40, radius_);
  return kFcStatusOk;
}

// The z of group 10 is kept as the plane's elevation, which a tilted plane needs to place the
// centre. Groups not handled here are passed over with an OK status.
int FcCircle::ReadCircleGroup(const FcResBuf& group, FilePlane& plane) {
  if (group.type == 10) {
    centre_ = {group.x, group.y};
    plane.elevation = group.z;
  }
  if (group.type == 40) radius_ = group.realValue;
  if (group.type == 210) TakeExtrusionGroup(group, plane.normal);
  return kFcStatusOk;
}

int FcCircle::ReadDxf(FcFiler& filer) {
  FilePlane plane;
  const int result = ReadEntityDxf(*this, filer, kSubclassMarker,
                                   [this, &plane](const FcResBuf& group) { return ReadCircleGroup(group, plane); });
  if (result != kFcStatusOk) return result;
  FcMatrix2d plan;
  // The extrusion may come after the centre in the record, so the centre is turned only once all
  // groups are read. With extrusion (0, 0, -1) a centre of (5, 2) becomes (-5, 2); the radius is
  // not touched.
  if (PlanViewMatrix(plane.normal, plane.elevation, plan)) TransformPoint(plan, centre_);
  return HasValidCircle() ? kFcStatusOk : kFcStatusLeftOut;
}

// A radius of 0 passes. The readers call this after the plan matrix, so a centre that stopped
// being finite there is caught too.
bool FcCircle::HasValidCircle() const {
  return std::isfinite(centre_.x) && std::isfinite(centre_.y) && std::isfinite(radius_) && radius_ >= 0.0;
}

bool FcCircle::Draw(FcDrawSink* sink) {
  if (sink == nullptr || !FcEntity::Draw(sink)) return true;
  sink->AddCircle(centre_, radius_, GetHandle(), 1);
  return true;
}

FcEntity* FcCircle::Clone() const { return new (std::nothrow) FcCircle(*this); }

void FcCircle::Copy(const FcEntity* other) {
  FcEntity::Copy(other);
  CopyOwnFields(other);
}

FcEntity* FcCircle::CloneFromOtherGraph(FcGraph& target) const {
  FcCircle* clone = new (std::nothrow) FcCircle;
  if (clone != nullptr) clone->CopyFromOtherGraph(this, target);
  return clone;
}

void FcCircle::CopyFromOtherGraph(const FcEntity* other, FcGraph& target) {
  FcEntity::CopyFromOtherGraph(other, target);
  CopyOwnFields(other);
}

// The cast also accepts an arc, of which only centre and radius are taken; any other entity leaves
// both fields as they were.
void FcCircle::CopyOwnFields(const FcEntity* other) {
  const auto* circle = dynamic_cast<const FcCircle*>(other);
  if (circle == nullptr) return;
  centre_ = circle->centre_;
  radius_ = circle->radius_;
}

void FcCircle::Transform(const FcMatrix2d& matrix) {
  TransformPoint(matrix, centre_);
  // The unit x vector maps to (a, d), whose length is the scale: with a = 3 and d = 4 a radius of
  // 2 becomes 10. A mirror or a turn has length 1 here and keeps the radius.
  radius_ *= std::sqrt(matrix.a * matrix.a + matrix.d * matrix.d);
}

void FcCircle::List() {
  FcEntity::List();
  const FcGraph* graph = OwnerGraphOf(*this);
  const FormattedPoint centre = FormatPoint(centre_, graph);
  PrintMessage("  Center point: X= " + centre.x + "    Y= " + centre.y);
  PrintMessage("  Radius  " + FormatDrawingDistance(radius_, graph));
  // FcArc::List calls this method too and goes on with its own lines, so an arc leaves before the
  // figures of a full circle.
  if (GetKind() != kEntityCircle) return;
  PrintMessage("  Circumference  " + FormatDrawingDistance(kTwoPi * radius_, graph));
  PrintMessage("  Area " + FormatDrawingArea(GetArea(), graph));
}

double FcCircle::GetLength() const { return kTwoPi * radius_; }

double FcCircle::GetArea() const { return kPi * radius_ * radius_; }

void FcCircle::GetGripPoints(FcPoint2dArray& points) {
  points.Add(centre_);
  for (int quadrant = 0; quadrant < 4; ++quadrant) points.Add(QuadrantPoint(centre_, radius_, quadrant));
}

int FcCircle::MoveGripPoints(const CIntArray& indices, const FcPoint2d& offset) {
  for (int i = 0; i < indices.count; ++i) {
    const int index = indices[i];
    if (index == 0) {
      centre_.x += offset.x;
      centre_.y += offset.y;
      continue;
    }
    if (index < 1 || index > 4) continue;
    // Grip numbers are one above the quadrant numbers, as grip 0 is the centre. Only the distance
    // counts, not the direction: with centre (0, 0) and radius 5, moving grip 2 from (0, 5) by
    // (12, 0) gives (12, 5) and a radius of 13.
    FcPoint2d moved = QuadrantPoint(centre_, radius_, index - 1);
    moved.x += offset.x;
    moved.y += offset.y;
    if (IsDifferentPoint(moved, centre_)) radius_ = std::hypot(moved.x - centre_.x, moved.y - centre_.y);
  }
  return indices.count;
}

void FcCircle::GetStretchPoints(FcPoint2dArray& points) { points.Add(centre_); }

int FcCircle::MoveStretchPoints(const CIntArray& indices, const FcPoint2d& offset) {
  // The centre is the only stretch point, so any index given moves the whole circle and the radius
  // stays.
  if (indices.count > 0) {
    centre_.x += offset.x;
    centre_.y += offset.y;
  }
  return indices.count;
}

// ReadDwgCircle takes the fields back in this same order, and an arc's angles come right after the
// last bit, so a field added or moved here must change there as well.
void FcCircle::WriteDwgData(FcFilerDwg& filer) {
  filer.WriteBitDouble(centre_.x);
  filer.WriteBitDouble(centre_.y);
  filer.WriteBitDouble(0.0);
  filer.WriteBitDouble(radius_);
  // Thickness 0 and extrusion (0, 0, 1), each as its one-bit default.
  filer.WriteBit(1);
  filer.WriteBit(1);
}

bool FcCircle::ReadDwgCircle(FcFilerDwg& filer, FilePlane& plane) {
  FcPoint2d centre;
  double radius = 0.0;
  double thickness = 0.0;
  // The thickness is not kept, but it has to be read so that the extrusion after it is found in
  // its place.
  if (!filer.ReadBitDouble(centre.x) || !filer.ReadBitDouble(centre.y) || !filer.ReadBitDouble(plane.elevation) ||
      !filer.ReadBitDouble(radius) || !filer.ReadThickness(thickness) || !filer.ReadExtrusion(plane.normal)) {
    return false;
  }
  // Stored only when every read has succeeded, so data that end early leave the old centre and
  // radius.
  centre_ = centre;
  radius_ = radius;
  return true;
}

int FcCircle::ReadDwgData(FcFilerDwg& filer) {
  FilePlane plane;
  if (!ReadDwgCircle(filer, plane)) return kFcStatusReadError;
  FcMatrix2d plan;
  if (PlanViewMatrix(plane.normal, plane.elevation, plan)) TransformPoint(plan, centre_);
  return HasValidCircle() ? kFcStatusOk : kFcStatusReadError;
}

// The angles go into the record as given, not turned by the matrix. That holds for the callers
// here because their records together cover the whole circle, wherever a turn or mirror would move
// the start.
GeomSegment FcCircle::ArcSegment(const FcMatrix2d& matrix, int snapModes, double startAngle, double endAngle) const {
  GeomSegment arc;
  arc.type = kGeomSegmentArc;
  arc.snapModes = snapModes;
  arc.centre = centre_;
  TransformPoint(matrix, arc.centre);
  arc.radius = radius_ * std::sqrt(matrix.a * matrix.a + matrix.d * matrix.d);
  arc.startAngle = startAngle;
  arc.endAngle = endAngle;
  return arc;
}

void FcCircle::GetBoundarySegments(const FcMatrix2d& matrix, GeomSegmentList& segments) {
  // A mirrored circle is the same circle: only a stretch makes it no arc
  // record.
  if (!KeepsCircles(matrix)) return;
  // The halves meet at 0 and pi and close the circle between them; if the first cannot be added,
  // the second is not tried.
  if (!AppendSegment(segments, ArcSegment(matrix, kSnapTagBoundary, 0.0, kPi))) return;
  AppendSegment(segments, ArcSegment(matrix, kSnapTagBoundary, kPi, kTwoPi));
}

void FcCircle::GetSnapSegments(int, const FcPoint2d&, int, const FcMatrix2d& matrix, GeomSegmentList& segments) {
  // A mirrored block's circle is still a circle to touch and cross.
  if (KeepsCircles(matrix)) {
    AppendSegment(segments, ArcSegment(matrix, kSnapTagCircle, 0.0, kTwoPi));
    return;
  }
  // Under a stretch only single points can be offered: the centre and the four quadrant points,
  // each taken on the unstretched circle and handed over with the matrix. The first one that
  // cannot be added ends the list.
  if (!AppendPointSegment(segments, centre_, kOsnapCenter, matrix)) return;
  for (int quadrant = 0; quadrant < 4; ++quadrant) {
    if (!AppendPointSegment(segments, QuadrantPoint(centre_, radius_, quadrant), kOsnapQuadrant, matrix)) return;
  }
}
