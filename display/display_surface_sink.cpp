/*
 * Carries drawing state and primitives between an entity and its surface. A nested draw first sets
 * the nesting state, which supplies the context layer for pen resolution and the matrix for curve
 * tolerance. The entity then reads the pen context, sets a pen and hands its shapes to the Add
 * calls, which pass them on to the builder functions with the surface itself as first argument.
 * Group calls at the end mark block references and hide primitives already collected for an
 * entity.
 */
#include <algorithm>
#include <cmath>

#include "core/matrix2d.h"
#include "database/graph.h"
#include "display/builder_support.h"
#include "display/display_outlines.h"
#include "display/display_surface.h"
#include "display/image_primitive.h"
#include "display/primitive_builders.h"
#include "display/view_transform.h"

// What an entity reads of and sets on the surface while it draws itself,
// and the primitives it hands over.

FcPenContext FcDisplaySurface::GetPenContext() const {
  // A surface without a drawing still yields a usable context: currentLayer is null, while the
  // context layer, precision and linetype scale come from the surface's own fields.
  FcPenContext context;
  const FcGraph* drawing = GetOwner();
  context.currentLayer = drawing != nullptr ? drawing->GetCurrentLayer() : nullptr;
  context.contextLayer = contextLayer;
  context.highPrecision = highPrecision;
  context.drawingLinetypeScale = drawingLinetypeScale;
  return context;
}

void FcDisplaySurface::SetPen(const FcPen& pen) {
  currentColorIndex = pen.color;
  // A marker linetype is stored as null, the same value SetContinuousLinetype leaves, so a reader
  // of currentLinetype cannot tell the two apart. Resolve such markers before this call if the
  // difference matters.
  currentLinetype = IsLinetypeMarker(pen.linetype) ? nullptr : pen.linetype;
  entityLinetypeScale = pen.linetypeScale;
}

// Colour and entity linetype scale keep the values of the last SetPen.
void FcDisplaySurface::SetContinuousLinetype() { currentLinetype = nullptr; }

FcDrawContext FcDisplaySurface::GetContext() const {
  FcDrawContext context;
  context.graph = GetOwner();
  // There is no separate printing flag here: highPrecision stands for it, and the same flag
  // selects the finer chord height in DeviceChordHeight.
  context.printing = highPrecision;
  context.output = output;
  context.xorPreview = IsXorPreview(*this);
  // Without a view the window size keeps the defaults of FcDrawContext.
  if (const FcViewTransform* view = GetView()) {
    context.windowWidth = view->x1 - view->x0;
    context.windowHeight = view->y1 - view->y0;
  }
  return context;
}

// The sub-index comes before the handle here, while AddPoint and the other calls that take both
// put the handle first. Check the order when changing one call into another.
void FcDisplaySurface::AddLine(const FcPoint2d& start, const FcPoint2d& end, int subIndex, FcHandle handle) {
  AddLineToSurface(this, start, end, subIndex, handle);
}

void FcDisplaySurface::AddPoint(const FcPoint2d& point, FcHandle handle, int subIndex) {
  AddPointToSurface(this, point, handle, subIndex);
}

void FcDisplaySurface::AddPolyline(const FcPoint2d* points, int count, bool closed, FcHandle handle, int subIndex) {
  AddPolylineToSurface(this, points, count, closed, handle, subIndex);
}

void FcDisplaySurface::AddStrokes(const FcPoint2d* points, const std::int32_t* strokeCounts, int strokeCount,
                                  FcHandle handle, int subIndex) {
  AddStrokesToSurface(this, points, strokeCounts, strokeCount, handle, subIndex);
}

void FcDisplaySurface::AddPlacedOutlines(const PointChain* nodes, std::size_t count, FcHandle handle,
                                         int subIndex) {
  AddPlacedOutlinesToSurface(this, nodes, count, handle, subIndex);
}

// Goes to the builder named for curves; AddCurve below goes to the ellipse and spline builder
// instead. The two are not interchangeable, as this one takes a centre and radius and the other a
// vertex array.
void FcDisplaySurface::AddCircle(const FcPoint2d& centre, double radius, FcHandle handle, int subIndex) {
  AddCurveToSurface(this, centre, radius, handle, subIndex);
}

void FcDisplaySurface::AddArc(const FcPoint2d& centre, double radius, double startAngle, double endAngle,
                              FcHandle handle, int subIndex) {
  AddArcToSurface(this, centre, radius, startAngle, endAngle, handle, subIndex);
}

void FcDisplaySurface::AddPolygon(const FcPoint2d* points, int count, FcHandle handle, int subIndex) {
  AddSolidToSurface(this, points, count, handle, subIndex);
}

void FcDisplaySurface::AddPolyPolygon(const FcPoint2d* points, const std::int32_t* ringCounts, int ringCount,
                                      FcHandle handle, int subIndex) {
  AddPolyPolygonToSurface(this, points, ringCounts, ringCount, handle, subIndex);
}

void FcDisplaySurface::AddRay(const FcPoint2d& basePoint, const FcPoint2d& direction, FcHandle handle,
                              int subIndex) {
  AddRayToSurface(this, basePoint, direction, handle, subIndex);
}

void FcDisplaySurface::AddXLine(const FcPoint2d& basePoint, const FcPoint2d& direction, FcHandle handle,
                                int subIndex) {
  AddXLineToSurface(this, basePoint, direction, handle, subIndex);
}

void FcDisplaySurface::AddImage(const FcSinkImage& image, FcHandle handle, int partTag) {
  AddImageToSurface(this, image, handle, partTag);
}

void FcDisplaySurface::AddWidePolyline(const PolylineVertex* vertices, int count, bool closed, FcHandle handle) {
  AddWidePolylineToSurface(this, vertices, count, closed, handle);
}

void FcDisplaySurface::AddVertexChain(const PolylineVertex* vertices, int count, bool closed, FcHandle handle,
                                      int subIndex) {
  AddVertexChainToSurface(this, vertices, count, closed, handle, subIndex);
}

void FcDisplaySurface::AddCurve(const PolylineVertex* vertices, int count, bool closed, FcHandle handle,
                                int subIndex) {
  AddEllipseOrSplineToSurface(this, vertices, count, closed, handle, subIndex);
}

double FcDisplaySurface::DeviceChordHeight() const {
  // Single-precision constants, as the chord heights have always been.
  const double shown = highPrecision ? static_cast<double>(0.01f) : static_cast<double>(0.2f);
  // Zero without a device, so the fixed height wins in the maximum below. With a device the
  // coarser height is used: 0.2 against an unseen height of 0.5 gives 0.5.
  const double unseen = GetDevice() != nullptr ? GetDevice()->UnseenChordHeight() : 0.0;
  return std::max(shown, unseen);
}

double FcDisplaySurface::CurveChordTolerance() const {
  // A block reference's scale shrinks or grows what the entity's units
  // show, so the world tolerance is taken back through it.
  const double world = SurfaceView(*this).DeviceLengthToWorld(DeviceChordHeight());
  // The length a unit vector gets under the insert matrix. With a world tolerance of 0.5 and a
  // scale of 10, the entity may deviate by 0.05 in its own units, which the insert enlarges back
  // to 0.5.
  const double scale = TransformLength(insertMatrix, 1.0);
  // A zero or NaN scale, or one so small that the quotient overflows, falls back to the world
  // tolerance.
  return scale > 0.0 && std::isfinite(world / scale) ? world / scale : world;
}

// Together with SetNesting this saves and restores the state around a nested draw. A field added
// to FcNestingState must be handled in both, or it leaks from the block into what is drawn after
// it.
FcNestingState FcDisplaySurface::GetNesting() const {
  FcNestingState state;
  state.transform = insertMatrix;
  state.depth = nestingDepth;
  state.cell = insertCell;
  state.contextLayer = contextLayer;
  return state;
}

void FcDisplaySurface::SetNesting(const FcNestingState& state) {
  insertMatrix = state.transform;
  nestingDepth = state.depth;
  insertCell = state.cell;
  contextLayer = state.contextLayer;
}

void FcDisplaySurface::OpenReferenceGroup(FcHandle handle) {
  // No group is opened during preview or temporary collecting. HideBlockEntity has the same test,
  // since currentGroup_ would then not refer to the reference being drawn.
  if (previewCollecting || temporaryCollecting) return;
  OpenGroup(handle);
}

void FcDisplaySurface::HideBlockEntity(FcHandle handle) {
  if (previewCollecting || temporaryCollecting) return;
  // Not GetGroup, which may compact the list under the open group.
  if (currentGroup_ < 0 || currentGroup_ >= static_cast<int>(groups_.size())) return;
  FcDsGroupEnts* group = groups_[static_cast<std::size_t>(currentGroup_)].get();
  if (group == nullptr) return;
  for (int i = 0; i < group->GetCount(); ++i) {
    FcDsEntity* primitive = group->GetPrimitive(i);
    // The loop goes on after a match because one entity can hand over several primitives under the
    // same handle.
    if (primitive->entityHandle != handle) continue;
    // The primitive stays in the group, so indices and counts do not change while the group is
    // open. Its extents are marked invalid along with it.
    primitive->visible = false;
    primitive->extentsValid = false;
  }
}
