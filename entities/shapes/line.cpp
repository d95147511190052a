/*
 * Implements the straight line between two stored points: its DXF and DWG records, drawing,
 * listing, grips and snap geometry. Copying and cloning go through the base class first and then
 * CopyOwnFields for the two ends. Grip and stretch edits share MoveEnds, although their indices
 * differ, because the midpoint grip is dealt with before it is called. DWG reading chooses a
 * layout by version, while writing produces the release 2000 form.
 */
#include "entities/shapes/line.h"

#include <cmath>
#include <new>

#include "core/matrix2d.h"
#include "core/resbuf.h"
#include "database/entity_dxf.h"
#include "entities/entity_listing.h"
#include "entities/geom_segment_ops.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"
#include "platform/frame_link.h"

namespace {

void AddOffset(FcPoint2d& point, const FcPoint2d& offset) {
  point.x += offset.x;
  point.y += offset.y;
}

// Grip 0 and stretch point 0 are the start; every other index is the end.
int MoveEnds(FcPoint2d& start, FcPoint2d& end, const CIntArray& indices, const FcPoint2d& offset) {
  // Grip 2 and stretch point 1 both mean the end, so one test serves both callers. Grip 1, the
  // midpoint, must not reach this loop, where it would move the end alone.
  for (int i = 0; i < indices.count; ++i) AddOffset(indices[i] == 0 ? start : end, offset);
  return indices.count;
}

// The R13 and R14 layout: both points as three BD each, then thickness and
// extrusion.
bool ReadDwgPointsR14(FcFilerDwg& filer, FcPoint2d& start, FcPoint2d& end) {
  // One variable takes both z values, which are read to advance through the record and then
  // dropped.
  double z = 0.0;
  return filer.ReadBitDouble(start.x) && filer.ReadBitDouble(start.y) && filer.ReadBitDouble(z) &&
         filer.ReadBitDouble(end.x) && filer.ReadBitDouble(end.y) && filer.ReadBitDouble(z);
}

// The release 2000 layout: each end coordinate against the start's.
bool ReadDwgPoints2000(FcFilerDwg& filer, FcPoint2d& start, FcPoint2d& end) {
  std::uint8_t zeroZ = 0;
  // Each start coordinate must be read before the end coordinate that uses it as its default,
  // which is why x and y come in pairs rather than point by point.
  if (!filer.ReadBit(zeroZ) || !filer.ReadRawDouble(start.x) ||
      !filer.ReadDefaultDouble(start.x, end.x) || !filer.ReadRawDouble(start.y) ||
      !filer.ReadDefaultDouble(start.y, end.y)) {
    return false;
  }
  if (zeroZ != 0) return true;
  // The z values are not kept, but they must be consumed or thickness and extrusion would be read
  // from the wrong place.
  double startZ = 0.0;
  double endZ = 0.0;
  return filer.ReadRawDouble(startZ) && filer.ReadDefaultDouble(startZ, endZ);
}

}  // namespace

FcLine::FcLine() {
  SetRecordName(kRecordName);
  SetKind(kEntityLine);
  SetDwgType(kDwgType);
}

// The default constructor sets the record name, kind and type before Copy takes over the other
// line's data.
FcLine::FcLine(const FcLine& other) : FcLine() { Copy(&other); }

FcObject* FcLine::Create() { return new (std::nothrow) FcLine; }

int FcLine::WriteDxf(FcFiler& filer) {
  FcEntity::WriteDxf(filer);
  filer.WriteString(100, kSubclassMarker);
  WriteDxfPoint(filer, 10, start_);
  WriteDxfPoint(filer, 11, end_);
  return kFcStatusOk;
}

int FcLine::ReadDxf(FcFiler& filer) {
  return ReadEntityDxf(*this, filer, kSubclassMarker, [this](const FcResBuf& group) {
    if (group.type == 10) start_ = {group.x, group.y};
    if (group.type == 11) end_ = {group.x, group.y};
    return kFcStatusOk;
  });
}

bool FcLine::Draw(FcDrawSink* sink) {
  if (sink == nullptr || !FcEntity::Draw(sink)) return true;
  sink->AddLine(start_, end_, 0, GetHandle());
  return true;
}

FcEntity* FcLine::Clone() const { return new (std::nothrow) FcLine(*this); }

void FcLine::Copy(const FcEntity* other) {
  FcEntity::Copy(other);
  CopyOwnFields(other);
}

FcEntity* FcLine::CloneFromOtherGraph(FcGraph& target) const {
  FcLine* clone = new (std::nothrow) FcLine;
  if (clone != nullptr) clone->CopyFromOtherGraph(this, target);
  return clone;
}

void FcLine::CopyFromOtherGraph(const FcEntity* other, FcGraph& target) {
  FcEntity::CopyFromOtherGraph(other, target);
  CopyOwnFields(other);
}

void FcLine::CopyOwnFields(const FcEntity* other) {
  // The cast gives null for a null pointer as well as for an entity that is no line; both leave
  // the ends as they are.
  const auto* line = dynamic_cast<const FcLine*>(other);
  if (line == nullptr) return;
  start_ = line->start_;
  end_ = line->end_;
}

void FcLine::Transform(const FcMatrix2d& matrix) {
  TransformPoint(matrix, start_);
  TransformPoint(matrix, end_);
}

void FcLine::List() {
  FcEntity::List();
  const FcGraph* graph = OwnerGraphOf(*this);
  const FormattedPoint from = FormatPoint(start_, graph);
  const FormattedPoint to = FormatPoint(end_, graph);
  PrintMessage("  From point: X= " + from.x + "    Y= " + from.y);
  PrintMessage("  To point: X= " + to.x + "    Y= " + to.y);
  // The length comes from the stored points, while the angle is taken in the user coordinate
  // system.
  PrintMessage("  Length = " + FormatDrawingDistance(GetLength(), graph) + "  ,  Angle = " +
               FormatDrawingAngle(UcsDirectionAngle(start_, end_, graph), graph));
  // Both ends are converted before subtracting, so the deltas follow the user's axes. A line from
  // (0, 0) to (3, 4) under axes turned 90 degrees counterclockwise has deltas 4 and -3.
  const FcPoint2d ucsStart = WorldToUcsPoint(start_, graph);
  const FcPoint2d ucsEnd = WorldToUcsPoint(end_, graph);
  PrintMessage("  Delta X = " + FormatDrawingDistance(ucsEnd.x - ucsStart.x, graph) +
               "  ,  Delta Y = " + FormatDrawingDistance(ucsEnd.y - ucsStart.y, graph));
}

double FcLine::GetLength() const {
  // The differences are squared, so the direction does not matter: (0, 0) to (3, 4) gives 5 either
  // way.
  const double dx = start_.x - end_.x;
  const double dy = start_.y - end_.y;
  return std::sqrt(dx * dx + dy * dy);
}

void FcLine::GetGripPoints(FcPoint2dArray& points) {
  // MoveGripPoints relies on this order: 0 is the start, 1 the midpoint, 2 the end.
  points.Add(start_);
  points.AddXY((start_.x + end_.x) / 2.0, (start_.y + end_.y) / 2.0);
  points.Add(end_);
}

int FcLine::MoveGripPoints(const CIntArray& indices, const FcPoint2d& offset) {
  // A midpoint among the indices moves the whole line once and overrides the rest. With grips 0
  // and 1 and an offset of (2, 0), both ends shift by 2 and the start does not shift by 4.
  if (indices.Find(1) < 0) return MoveEnds(start_, end_, indices, offset);
  FcMatrix2d translation;
  TranslationMatrix(offset.x, offset.y, translation);
  Transform(translation);
  return indices.count;
}

void FcLine::GetStretchPoints(FcPoint2dArray& points) {
  // There is no midpoint here, so index 1 is the end, unlike in the grip order.
  points.Add(start_);
  points.Add(end_);
}

int FcLine::MoveStretchPoints(const CIntArray& indices, const FcPoint2d& offset) {
  return MoveEnds(start_, end_, indices, offset);
}

void FcLine::WriteDwgData(FcFilerDwg& filer) {
  // The leading bit says both z values are zero and left out. The two closing bits stand for
  // thickness 0 and the default extrusion, in the order ReadDwgData expects them.
  filer.WriteBit(1);
  filer.WriteRawDouble(start_.x);
  filer.WriteDefaultDouble(start_.x, end_.x);
  filer.WriteRawDouble(start_.y);
  filer.WriteDefaultDouble(start_.y, end_.y);
  filer.WriteBit(1);
  filer.WriteBit(1);
}

int FcLine::ReadDwgData(FcFilerDwg& filer) {
  FcPoint2d start;
  FcPoint2d end;
  const bool pointsRead = filer.GetVersion() >= FcFilerDwg::kVersion2000
                              ? ReadDwgPoints2000(filer, start, end)
                              : ReadDwgPointsR14(filer, start, end);
  double thickness = 0.0;
  double extrusion[3] = {};
  // Thickness and extrusion are read to complete the record but not applied: the points are taken
  // as they stand.
  if (!pointsRead || !filer.ReadThickness(thickness) || !filer.ReadExtrusion(extrusion)) {
    return kFcStatusReadError;
  }
  // The ends change only once every field was read, so a short record leaves the line as it was.
  start_ = start;
  end_ = end;
  return kFcStatusOk;
}

void FcLine::GetBoundarySegments(const FcMatrix2d& matrix, GeomSegmentList& segments) {
  AppendLineSegment(segments, start_, end_, kLineExtentSegment, kSnapTagBoundary, matrix);
}

void FcLine::GetSnapSegments(int, const FcPoint2d&, int, const FcMatrix2d& matrix,
                             GeomSegmentList& segments) {
  // A line is a single segment, so the pick point and sub-index play no part; only the tag differs
  // from the boundary segment.
  AppendLineSegment(segments, start_, end_, kLineExtentSegment, kSnapTagBoundedLine, matrix);
}
