/*
 * Implements four-cornered entities once, with a Style per class steering the differences. Corners
 * are kept in stored order; fileOrder maps them to their places in the DXF and DWG records, and
 * outline maps them to the edges that drawing and snapping number 1 to 4. ReadDxf collects groups
 * first and then moves the corners of filled kinds into plan view, while ReadDwgData reads into a
 * local array and places that before storing it.
 */
#include "entities/shapes/corner_entity.h"

#include <string>
#include <typeinfo>

#include "core/extrusion_plane.h"
#include "core/matrix2d.h"
#include "core/resbuf.h"
#include "database/entity_dxf.h"
#include "entities/entity_listing.h"
#include "entities/geom_segment_ops.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"
#include "platform/frame_link.h"

FcCornerEntity::FcCornerEntity(const Style& style) : style_(style) {
  SetRecordName(style.recordName);
  SetKind(style.kind);
  SetDwgType(style.dwgType);
}

int FcCornerEntity::WriteDxf(FcFiler& filer) {
  FcEntity::WriteDxf(filer);
  filer.WriteString(100, style_.subclassMarker);
  for (int k = 0; k < kCornerCount; ++k) {
    // The order maps file position to stored corner: with a fileOrder of 0, 1, 3, 2, group 12
    // carries stored corner 3 and group 13 stored corner 2.
    WriteDxfPoint(filer, static_cast<std::int16_t>(10 + k), corners_[style_.fileOrder[k]]);
  }
  if (hiddenEdges_ != 0) filer.WriteInt(70, hiddenEdges_);
  return kFcStatusOk;
}

void FcCornerEntity::SetHiddenEdges(int edges) {
  constexpr int kEveryEdge = (1 << kCornerCount) - 1;
  // The mask is 15, one bit per edge: 18 (binary 10010) is kept as 2. A kind that hides no edges
  // stores 0 whatever it is given.
  hiddenEdges_ = style_.hidesEdges ? static_cast<std::uint8_t>(edges & kEveryEdge) : 0;
}

namespace {

// Corners given in a plane of their own, as a mirrored solid comes with the
// extrusion (0, 0, -1), are brought to where they lie seen from above.
void PlaceCorners(const double (&normal)[3], double elevation, FcCornerEntity::Corners& corners) {
  FcMatrix2d plan;
  // When no plan matrix is made, the corners stay as they were given.
  if (!PlanViewMatrix(normal, elevation, plan)) return;
  for (FcPoint2d& corner : corners) TransformPoint(plan, corner);
}

}  // namespace

int FcCornerEntity::ReadDxf(FcFiler& filer) {
  bool fourthRead = false;
  // These defaults hold for a record without group 210: the normal points straight up.
  double normal[3] = {0.0, 0.0, 1.0};
  double elevation = 0.0;
  const auto readGroup = [this, &fourthRead, &normal, &elevation](const FcResBuf& group) {
    if (group.type >= 10 && group.type <= 13) corners_[style_.fileOrder[group.type - 10]] = {group.x, group.y};
    // The z of the first corner stands as the elevation of all four.
    if (group.type == 10) elevation = group.z;
    if (group.type == 13) fourthRead = true;
    if (group.type == 70) SetHiddenEdges(group.intValue);
    if (group.type == 210) TakeExtrusionGroup(group, normal);
    return kFcStatusOk;
  };
  // The callback only collects. Placing waits until the whole record is read, because the
  // extrusion may follow the corners and a missing fourth corner must be filled in first, so that
  // it is moved along with the others.
  const int result = ReadEntityDxf(*this, filer, style_.subclassMarker, readGroup);
  if (result != kFcStatusOk) return result;
  // Files store a triangle with its fourth corner on its third, which
  // keeps a solid's outline (1, 2, 4, 3) a triangle rather than a sliver.
  if (!fourthRead) corners_[style_.fileOrder[3]] = corners_[style_.fileOrder[2]];
  // The filled kinds lie in a plane of their own; a 3D face's corners are
  // the drawing's own, whatever extrusion a writer added.
  if (style_.filled) PlaceCorners(normal, elevation, corners_);
  return result;
}

bool FcCornerEntity::Draw(FcDrawSink* sink) {
  if (sink == nullptr || !FcEntity::Draw(sink)) return true;
  sink->SetContinuousLinetype();
  Corners outline;
  // Putting the corners in running order first lets the fill and the edges below simply step from
  // k to k + 1.
  for (int k = 0; k < kCornerCount; ++k) outline[k] = corners_[style_.outline[k]];
  const FcHandle handle = GetHandle();
  if (style_.filled) sink->AddPolygon(outline.data(), kCornerCount, handle, 0);
  if (!style_.outlineWhenPrinting && sink->GetContext().printing) return true;
  // Edge k goes out with sub-index k + 1, the number GetSnapSegments resolves through the same
  // outline order, so the two must stay in step. Hidden edges of 5 (bits 0 and 2) leave edges 2
  // and 4 drawn.
  for (int k = 0; k < kCornerCount; ++k) {
    if ((hiddenEdges_ & (1 << k)) != 0) continue;
    sink->AddLine(outline[k], outline[(k + 1) % kCornerCount], k + 1, handle);
  }
  return true;
}

void FcCornerEntity::Copy(const FcEntity* other) {
  FcEntity::Copy(other);
  CopyOwnFields(other);
}

void FcCornerEntity::CopyFromOtherGraph(const FcEntity* other, FcGraph& target) {
  FcEntity::CopyFromOtherGraph(other, target);
  CopyOwnFields(other);
}

void FcCornerEntity::CopyOwnFields(const FcEntity* other) {
  // The exact class is required, since another corner class may order its corners differently. The
  // test also makes the static_cast below valid.
  if (other == nullptr || typeid(*other) != typeid(*this)) return;
  const auto* corners = static_cast<const FcCornerEntity*>(other);
  corners_ = corners->corners_;
  hiddenEdges_ = corners->hiddenEdges_;
}

void FcCornerEntity::Transform(const FcMatrix2d& matrix) {
  for (FcPoint2d& corner : corners_) TransformPoint(matrix, corner);
}

void FcCornerEntity::List() {
  FcEntity::List();
  const FcGraph* graph = OwnerGraphOf(*this);
  for (int k = 0; k < kCornerCount; ++k) {
    const FormattedPoint corner = FormatPoint(corners_[k], graph);
    PrintMessage(std::string(style_.labels[k]) + "X= " + corner.x + "    Y= " + corner.y);
  }
}

void FcCornerEntity::GetGripPoints(FcPoint2dArray& points) {
  for (const FcPoint2d& corner : corners_) points.Add(corner);
}

int FcCornerEntity::MoveGripPoints(const CIntArray& indices, const FcPoint2d& offset) {
  for (int i = 0; i < indices.count; ++i) {
    // The grip code hands out 0 to 3 only; anything else is not a corner.
    if (indices[i] < 0 || indices[i] >= kCornerCount) continue;
    // An index listed twice moves its corner twice.
    FcPoint2d& corner = corners_[indices[i]];
    corner.x += offset.x;
    corner.y += offset.y;
  }
  return indices.count;
}

void FcCornerEntity::WriteDwgData(FcFilerDwg& filer) {
  filer.WriteBit(1);
  filer.WriteBitDouble(0.0);
  for (const int index : style_.fileOrder) {
    filer.WriteRawDouble(corners_[index].x);
    filer.WriteRawDouble(corners_[index].y);
  }
  // The closing bit stands for the extrusion (0, 0, 1), which fits because the corners are held as
  // seen from above.
  filer.WriteBit(1);
}

int FcCornerEntity::ReadDwgData(FcFilerDwg& filer) {
  double thickness = 0.0;
  double elevation = 0.0;
  if (!filer.ReadThickness(thickness) || !filer.ReadBitDouble(elevation)) {
    return kFcStatusReadError;
  }
  // Reading into a local array leaves the entity's own corners untouched when the data ends early.
  Corners corners;
  for (const int index : style_.fileOrder) {
    if (!filer.ReadRawDouble(corners[index].x) || !filer.ReadRawDouble(corners[index].y)) {
      return kFcStatusReadError;
    }
  }
  double extrusion[3] = {};
  if (!filer.ReadExtrusion(extrusion)) return kFcStatusReadError;
  PlaceCorners(extrusion, elevation, corners);
  corners_ = corners;
  return kFcStatusOk;
}

void FcCornerEntity::GetSnapSegments(int, const FcPoint2d&, int subIndex,
                                     const FcMatrix2d& matrix, GeomSegmentList& segments) {
  if (subIndex < 1 || subIndex > kCornerCount) return;
  const FcPoint2d& from = corners_[style_.outline[subIndex - 1]];
  // The remainder closes the outline: sub-index 4 runs from outline[3] to outline[0].
  const FcPoint2d& to = corners_[style_.outline[subIndex % kCornerCount]];
  AppendLineSegment(segments, from, to, kLineExtentSegment, kSnapTagBoundedLine, matrix);
}
