/*
 * Passes each primitive on to the outer sink under the handle given at construction, in place of
 * the one the caller sends. Until SetNesting is first called, points are shifted here by the
 * block's offset; after that the outer sink's nesting state carries the shift and points pass as
 * they came. A caller that nests therefore has to build its state on what GetNesting returns. The
 * destructor puts the outer state back if it was changed.
 */
#include "entities/dimensions/dimension_block_sink.h"

#include <vector>

#include "core/thread_lent_vector.h"
#include "fonts/point_chain.h"

FcDimensionBlockSink::FcDimensionBlockSink(FcDrawSink& outer, FcHandle handle, const FcPoint2d& offset,
                                           FcLayer* layer)
    : outer_(outer), handle_(handle), offset_(offset), layer_(layer), base_(outer.GetNesting()) {}

FcDimensionBlockSink::~FcDimensionBlockSink() {
  if (forwarded_) outer_.SetNesting(base_);
}

// Before any nesting was set, the outer transform works on points that are already shifted, so the
// offset goes in underneath it: with an outer scale of 2 and an offset of (3, 0) the picture
// shifts by 6.
FcNestingState FcDimensionBlockSink::GetNesting() const {
  if (forwarded_) return outer_.GetNesting();
  FcNestingState state = base_;
  FcMatrix2d shift;
  shift.c = offset_.x;
  shift.f = offset_.y;
  ComposeMatrices(state.transform, shift, base_.transform);
  return state;
}

void FcDimensionBlockSink::SetNesting(const FcNestingState& state) {
  outer_.SetNesting(state);
  // From here on Moved leaves points alone, since shifting them too would apply the offset twice.
  // The flag is not cleared again, even when a caller restores a state it took from GetNesting,
  // because that state holds the offset as well.
  forwarded_ = true;
}

FcPenContext FcDimensionBlockSink::GetPenContext() const {
  FcPenContext context = outer_.GetPenContext();
  // A context layer that the outer sink already has wins; the layer given to this sink only fills
  // the gap.
  if (context.contextLayer == nullptr) context.contextLayer = layer_;
  return context;
}

void FcDimensionBlockSink::Moved(const FcPoint2d* points, int count, std::vector<FcPoint2d>& moved) const {
  for (int i = 0; i < count; ++i) moved.push_back(Moved(points[i]));
}

void FcDimensionBlockSink::Moved(const PolylineVertex* vertices, int count, std::vector<PolylineVertex>& moved) const {
  // Only x and y change below; whatever else a vertex holds is copied as it is. A negative count
  // gives an empty list.
  moved.assign(vertices, vertices + (count > 0 ? count : 0));
  if (forwarded_) return;
  for (PolylineVertex& vertex : moved) {
    vertex.x += offset_.x;
    vertex.y += offset_.y;
  }
}

void FcDimensionBlockSink::AddLine(const FcPoint2d& start, const FcPoint2d& end, int subIndex, FcHandle) {
  outer_.AddLine(Moved(start), Moved(end), subIndex, handle_);
}

void FcDimensionBlockSink::AddPoint(const FcPoint2d& point, FcHandle, int subIndex) {
  outer_.AddPoint(Moved(point), handle_, subIndex);
}

void FcDimensionBlockSink::AddPolyline(const FcPoint2d* points, int count, bool closed, FcHandle, int subIndex) {
  ThreadLentVector<FcPoint2d> moved;
  Moved(points, count, *moved);
  outer_.AddPolyline(moved->data(), count, closed, handle_, subIndex);
}

void FcDimensionBlockSink::AddCircle(const FcPoint2d& centre, double radius, FcHandle, int subIndex) {
  outer_.AddCircle(Moved(centre), radius, handle_, subIndex);
}

void FcDimensionBlockSink::AddArc(const FcPoint2d& centre, double radius, double startAngle, double endAngle, FcHandle,
                                  int subIndex) {
  outer_.AddArc(Moved(centre), radius, startAngle, endAngle, handle_, subIndex);
}

void FcDimensionBlockSink::AddPolygon(const FcPoint2d* points, int count, FcHandle, int subIndex) {
  ThreadLentVector<FcPoint2d> moved;
  Moved(points, count, *moved);
  outer_.AddPolygon(moved->data(), count, handle_, subIndex);
}

void FcDimensionBlockSink::AddRay(const FcPoint2d& basePoint, const FcPoint2d& direction, FcHandle, int subIndex) {
  // The direction is a vector, not a place, so only the base point takes the offset.
  outer_.AddRay(Moved(basePoint), direction, handle_, subIndex);
}

void FcDimensionBlockSink::AddXLine(const FcPoint2d& basePoint, const FcPoint2d& direction, FcHandle, int subIndex) {
  outer_.AddXLine(Moved(basePoint), direction, handle_, subIndex);
}

void FcDimensionBlockSink::AddImage(const FcSinkImage& image, FcHandle, int partTag) {
  FcSinkImage moved = image;
  moved.insertion = Moved(image.insertion);
  outer_.AddImage(moved, handle_, partTag);
}

void FcDimensionBlockSink::AddWidePolyline(const PolylineVertex* vertices, int count, bool closed, FcHandle) {
  ThreadLentVector<PolylineVertex> moved;
  Moved(vertices, count, *moved);
  outer_.AddWidePolyline(moved->data(), count, closed, handle_);
}

void FcDimensionBlockSink::AddCurve(const PolylineVertex* vertices, int count, bool closed, FcHandle, int subIndex) {
  ThreadLentVector<PolylineVertex> moved;
  Moved(vertices, count, *moved);
  outer_.AddCurve(moved->data(), count, closed, handle_, subIndex);
}

void FcDimensionBlockSink::AddPlacedOutlines(const PointChain* nodes, std::size_t count, FcHandle, int subIndex) {
  if (forwarded_) {
    outer_.AddPlacedOutlines(nodes, count, handle_, subIndex);
    return;
  }
  ThreadLentVector<PointChain> moved;
  // The caller's chains are const, so the shift is applied to a copy.
  moved->assign(nodes, nodes + count);
  FcMatrix2d shift;
  TranslationMatrix(offset_.x, offset_.y, shift);
  for (PointChain& node : *moved) node.Transform(shift);
  outer_.AddPlacedOutlines(moved->data(), moved->size(), handle_, subIndex);
}
