/*
 * Keeps a base point and a unit direction for a line without end, and carries them through DXF and
 * DWG records, copies, transforms, listing, snapping and grip edits. Vectors from a file, a matrix
 * or a dragged grip pass through SetDirection, so the stored direction has length one and
 * PointAlong can take its argument as a true distance. A derived class hands its names, extent and
 * snap mode to the constructor, and the rest works from those values without asking which class it
 * serves.
 */
#include "entities/curves/unbounded_line.h"

#include <cmath>
#include <typeinfo>

#include "core/data_array.h"
#include "core/geometry_basics.h"
#include "core/matrix2d.h"
#include "core/point_ops.h"
#include "core/resbuf.h"
#include "database/graph.h"
#include "database/entity_dxf.h"
#include "entities/entity_listing.h"
#include "entities/entity_math.h"
#include "entities/geom_segment_ops.h"
#include "entities/point_segment.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"
#include "platform/frame_link.h"

// The marker is kept as a pointer, not copied, so the string must outlive the entity.
FcUnboundedLine::FcUnboundedLine(const char* recordName, EntityKind kind, DwgObjectType dwgType,
                                 const char* subclassMarker, int lineExtent,
                                 int basePointSnapMode)
    : subclassMarker_(subclassMarker),
      lineExtent_(lineExtent),
      basePointSnapMode_(basePointSnapMode) {
  SetRecordName(recordName);
  SetKind(kind);
  SetDwgType(dwgType);
}

// A vector (3, 4) is stored as (0.6, 0.8).
void FcUnboundedLine::SetDirection(const FcPoint2d& vector) { direction_ = UnitVectorOr(vector, {1.0, 0.0}); }

int FcUnboundedLine::WriteDxf(FcFiler& filer) {
  FcEntity::WriteDxf(filer);
  filer.WriteString(100, subclassMarker_);
  WriteDxfPoint(filer, 10, basePoint_);
  WriteDxfPoint(filer, 11, direction_);
  return kFcStatusOk;
}

int FcUnboundedLine::ReadDxf(FcFiler& filer) {
  // Each group sets its own field, so their order is free, and a field whose group is absent keeps
  // the value it had.
  return ReadEntityDxf(*this, filer, subclassMarker_, [this](const FcResBuf& group) {
    if (group.type == 10) basePoint_ = {group.x, group.y};
    if (group.type == 11) SetDirection({group.x, group.y});
    return kFcStatusOk;
  });
}

void FcUnboundedLine::Copy(const FcEntity* other) {
  FcEntity::Copy(other);
  CopyOwnFields(other);
}

void FcUnboundedLine::CopyFromOtherGraph(const FcEntity* other, FcGraph& target) {
  FcEntity::CopyFromOtherGraph(other, target);
  CopyOwnFields(other);
}

void FcUnboundedLine::CopyOwnFields(const FcEntity* other) {
  // The exact class is compared, not just the base, which also makes the cast below valid. Marker,
  // extent and snap mode need no copying, since the class's constructor has set them.
  if (other == nullptr || typeid(*other) != typeid(*this)) return;
  const auto* line = static_cast<const FcUnboundedLine*>(other);
  basePoint_ = line->basePoint_;
  direction_ = line->direction_;
}

void FcUnboundedLine::Transform(const FcMatrix2d& matrix) {
  // The direction goes through the matrix as a vector: a point one unit
  // ahead of a far base point is the base point itself once rounded.
  TransformPoint(matrix, basePoint_);
  // Scaling by 2 turns (0.6, 0.8) into (1.2, 1.6), which is stored as (0.6, 0.8) again.
  SetDirection(TransformVector(matrix, direction_));
}

void FcUnboundedLine::List() {
  FcEntity::List();
  const FcGraph* graph = OwnerGraphOf(*this);
  const FormattedPoint base = FormatPoint(basePoint_, graph);
  PrintMessage("  Base point: X= " + base.x + "    Y= " + base.y);
  const FcPoint2d ucsBase = WorldToUcsPoint(basePoint_, graph);
  // Subtracting two mapped points cancels the UCS origin and leaves the direction alone.
  const FcPoint2d ucsAhead = WorldToUcsPoint(PointAheadOnLine(basePoint_, direction_), graph);
  FcPoint2d direction{ucsAhead.x - ucsBase.x, ucsAhead.y - ucsBase.y};
  double angle = std::atan2(direction.y, direction.x);
  NormalizeAngle(angle);
  NormalizeVector(direction);
  PrintMessage("  Unit direction: X= " + FormatDrawingDistance(direction.x, graph) +
               "    Y= " + FormatDrawingDistance(direction.y, graph));
  PrintMessage("  Angle : " + FormatDrawingAngle(angle, graph));
}

void FcUnboundedLine::WriteDwgData(FcFilerDwg& filer) {
  // The values carry no tags, so this order must match the one in ReadDwgData.
  for (const double value : {basePoint_.x, basePoint_.y, 0.0, direction_.x, direction_.y, 0.0}) {
    filer.WriteBitDouble(value);
  }
}

int FcUnboundedLine::ReadDwgData(FcFilerDwg& filer) {
  // Everything is read into locals first: a record that ends early leaves the entity unchanged.
  // Both z values are read to keep the position in the data and then dropped.
  FcPoint2d base;
  FcPoint2d direction;
  double z = 0.0;
  if (!filer.ReadBitDouble(base.x) || !filer.ReadBitDouble(base.y) || !filer.ReadBitDouble(z) ||
      !filer.ReadBitDouble(direction.x) || !filer.ReadBitDouble(direction.y) ||
      !filer.ReadBitDouble(z)) {
    return kFcStatusReadError;
  }
  basePoint_ = base;
  // A file may store any vector, even none; snapping, clipping and grips
  // divide by its length.
  SetDirection(direction);
  return kFcStatusOk;
}

void FcUnboundedLine::GetBoundarySegments(const FcMatrix2d& matrix, GeomSegmentList& segments) {
  // The second point only shows which way the line runs; how far it runs is told by lineExtent_.
  AppendLineSegment(segments, basePoint_, PointAheadOnLine(basePoint_, direction_), lineExtent_, kSnapTagBoundary,
                    matrix);
}

void FcUnboundedLine::GetSnapSegments(int, const FcPoint2d&, int, const FcMatrix2d& matrix,
                                      GeomSegmentList& segments) {
  // A line that adds no segment offers no base point to snap to either.
  if (!AppendLineSegment(segments, basePoint_, PointAheadOnLine(basePoint_, direction_), lineExtent_,
                         kSnapTagUnboundedLine, matrix)) {
    return;
  }
  AppendPointSegment(segments, basePoint_, basePointSnapMode_, matrix);
}

double FcUnboundedLine::GripLength() const {
  const FcGraph* graph = OwnerGraphOf(*this);
  const FcGraphView* view = graph != nullptr ? graph->GetView() : nullptr;
  // A view 1000 pixels wide gives 66 pixels. Without a drawing or view the length is 0, and the
  // direction grips fall on the base point.
  return view != nullptr ? view->PixelsToWorld(view->GetDeviceWidth() / 15) : 0.0;
}

FcPoint2d FcUnboundedLine::PointAlong(double length) const {
  return {basePoint_.x + length * direction_.x, basePoint_.y + length * direction_.y};
}

int FcUnboundedLine::MoveGripPoints(const CIntArray& indices, const FcPoint2d& offset) {
  if (indices.count == 0) return 0;
  if (indices.count == 1 && indices[0] != 0) {
    const double length = GripLength();
    // The grip's old place is worked out afresh from the current zoom. With base (0, 0), direction
    // (1, 0) and length 10, grip 2 lies at (-10, 0); moved by (10, 10) it reaches (0, 10), and the
    // direction becomes (0, 1).
    const FcPoint2d grip = PointAlong(indices[0] == 2 ? -length : length);
    SetDirection({grip.x + offset.x - basePoint_.x, grip.y + offset.y - basePoint_.y});
  } else {
    // The offset is applied once however many grips are selected, and the direction stays, so the
    // line moves parallel to itself.
    basePoint_.x += offset.x;
    basePoint_.y += offset.y;
  }
  return indices.count;
}
