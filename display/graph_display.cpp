#include "display/graph_display.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/block_markers.h"
#include "database/entity.h"
#include "database/graph.h"
#include "database/graph_view_link.h"
#include "database/layer.h"
#include "database/undo_draw_order.h"
#include "database/undo_refresh.h"
#include "database/viewport.h"
#include "display/display_surface.h"
#include "display/export_slices.h"
#include "display/large_heap_steps.h"
#include "display/print_pass.h"
#include "display/regen_pass.h"
#include "display/straight_export.h"
#include "display/view_transform.h"
#include "display/whole_list_slices.h"
#include "entities/dimensions/dimension.h"
#include "entities/blocks/insert.h"
#include "entities/text/mtext.h"
#include "platform/frame_link.h"

namespace {

constexpr const char* kRegenerating = "Regenerating...";

bool ThawedAndShown(const FcEntity& entity) {
  const FcLayer* layer = entity.GetLayer();
  return !entity.IsInvisible() && (layer == nullptr || (!layer->IsFrozen() && layer->IsOn()));
}

bool ForPrinting(const FcEntity& entity) {
  return ThawedAndShown(entity) && (entity.GetLayer() == nullptr || entity.GetLayer()->IsPlottable());
}

// The percentage of a pass over count entities, posted (a regeneration
// must not wait for the window thread) each time more than a 75th of them
// has passed since the last report.
class PostedProgress {
 public:
  explicit PostedProgress(int count) : count_(count) {}

  void At(int index) {
    if (index - lastReported_ <= count_ / 75) return;
    lastReported_ = index;
    ProgressPosition(static_cast<int>(std::int64_t{index} * 100 / count_), true);
  }

 private:
  int count_;
  int lastReported_ = 0;
};

// The progress display of a regeneration, ended however the pass ends: a
// failed export or regeneration must not leave it showing.
class ShownProgress {
 public:
  explicit ShownProgress(const std::string& text) { ProgressStart(text); }
  ShownProgress(const ShownProgress&) = delete;
  ShownProgress& operator=(const ShownProgress&) = delete;
  ~ShownProgress() { ProgressEnd(); }
};

void CopyLinetypeScale(const FcGraph& graph, FcDisplaySurface& surface) {
  surface.drawingLinetypeScale = graph.GetSysVars().ltscale;
}

// A pass that rebuilds the whole list in draw order: by the current space's
// draw-order table when it has one, else by handle.
void BeginFullPass(const FcGraph& graph, FcDisplaySurface& surface) {
  const FcBlock* block = graph.GetCurrentBlock();
  const FcSortEntsTable* table = block != nullptr ? block->GetSortEntsTable() : nullptr;
  surface.BeginDraw(table != nullptr ? 2 : 1, table);
  surface.RemoveAllGroups();
  CopyLinetypeScale(graph, surface);
}

// A frozen layer draws nothing.
void DrawIfShown(FcDisplaySurface& surface, FcEntity& entity) {
  if (ForScreen(entity)) DrawIntoPass(surface, entity);
}

void DrawCurrentSpace(const FcGraph& graph, FcDisplaySurface& surface, FcEntityTest drawn, bool reportProgress) {
  const FcEntitySets* entities = graph.GetCurrentEntitySet();
  if (entities == nullptr) return;
  const int count = entities->GetCount();
  PostedProgress progress(count);
  std::function<void(int)> report;
  if (reportProgress) report = [&progress](int done) { progress.At(done); };
  DrawEntitiesIntoPass(surface, *entities, drawn, report);
}

// Print and export: the current space regenerated into their own surface.
void RegenForOutput(const FcGraph& graph, FcDisplaySurface& surface, FcEntityTest drawn, const char* nextStep) {
  PrintMessage(kRegenerating);
  BeginFullPass(graph, surface);
  {
    const ShownProgress shown(kRegenerating);
    DrawCurrentSpace(graph, surface, drawn, true);
    surface.EndDraw();
  }
  PrintMessage(nextStep);
}

// Parts of this many entities keep an export's list small: the part the
// device draws and the few regenerated ahead are all it holds, so that an
// export needs hardly more memory than the drawing itself (parts of 4,096
// held about 3 MB of the office drawing), and one thread regenerates a
// part faster than the device writes one.
constexpr int kEntitiesPerExportPart = 1 << 8;
// Drawings of more entities than this go straight from their entities when
// the device draws in slices.
constexpr int kEntitiesForStraightExport = 1 << 16;
// Slices of this many entities give every thread of a large export several
// to take in turn, and compress about as well as one stream.
constexpr int kEntitiesPerExportSlice = 1 << 13;

// The kinds of entity a list cut into parts may hold: those whose drawing
// opens no group but their own.
enum class CutKinds {
  // Entities that draw only themselves and block references, whose nested
  // entities join the reference's group.
  kReferences,
  // Those, and dimensions, whose blocks draw under the dimension's handle,
  // and multiline texts, whose glyphs do; the end of an attribute list
  // draws nothing and so has no place in the order.
  kDrawnBlocks,
};

bool DrawsNothing(const FcEntity& entity, CutKinds kinds) {
  return kinds == CutKinds::kDrawnBlocks && dynamic_cast<const FcSeqend*>(&entity) != nullptr;
}

bool DrawsIntoItsGroupAlone(const FcEntity& entity, CutKinds kinds) {
  if (entity.DrawsOnlyItself() || dynamic_cast<const FcInsert*>(&entity) != nullptr) return true;
  return kinds == CutKinds::kDrawnBlocks && (dynamic_cast<const FcDimension*>(&entity) != nullptr ||
                                             dynamic_cast<const FcMText*>(&entity) != nullptr);
}

// A list built part by part is the whole pass's list cut in pieces when the
// pass orders its groups by entity handle, the set holds the entities that
// draw in that order, and each entity draws only into its own group.
bool DrawsInHandleOrder(const FcGraph& graph, const FcEntitySets& entities, CutKinds kinds) {
  const FcBlock* block = graph.GetCurrentBlock();
  if (block != nullptr && block->GetSortEntsTable() != nullptr) return false;
  FcHandle previous = 0;
  for (const FcEntity* entity : entities) {
    if (entity == nullptr || DrawsNothing(*entity, kinds)) continue;
    if (entity->GetHandle() <= previous || !DrawsIntoItsGroupAlone(*entity, kinds)) return false;
    previous = entity->GetHandle();
  }
  return true;
}

// The current space straight into the surface's device, in the slices that
// start at the entities sliceStarts gives for the set in the open pass;
// false, with nothing done, when it gives none.
bool ExportStraightInSlices(
    const FcGraph& graph, FcDisplaySurface& surface, const std::string& fileName, CutKinds kinds,
    FcStraightReferences references,
    const std::function<std::vector<int>(const FcDisplaySurface& surface, const FcEntitySets& entities)>& sliceStarts) {
  const FcEntitySets* entities = graph.GetCurrentEntitySet();
  const FcDisplayDevice* device = surface.GetDevice();
  if (entities == nullptr || device == nullptr || !device->DrawsInSlices() ||
      !DrawsInHandleOrder(graph, *entities, kinds)) {
    return false;
  }
  PrintMessage(kRegenerating);
  bool exported = false;
  {
    const ShownProgress shown(kRegenerating);
    PostedProgress progress(entities->GetCount());
    surface.BeginDraw(1, nullptr);
    CopyLinetypeScale(graph, surface);
    exported = ExportEntitiesStraight(surface, fileName, *entities, sliceStarts(surface, *entities), references,
                                      ThawedAndShown, [&progress](int done) { progress.At(done); });
    surface.EndDraw();
  }
  if (exported) PrintMessage("Exporting...");
  return exported;
}

}  // namespace

bool ExportCurrentSpaceStraight(const FcGraph& graph, FcDisplaySurface& surface, const std::string& fileName,
                                int sliceEntities) {
  // Its slices, and so a PDF's content streams, are cut by entities, not
  // where the whole list's slices fall: a drawing with dimensions or
  // multiline texts keeps the file its whole list writes.
  return ExportStraightInSlices(graph, surface, fileName, CutKinds::kReferences, FcStraightReferences::kInParts,
                                [sliceEntities](const FcDisplaySurface&, const FcEntitySets& entities) {
                                  return sliceEntities < 1 ? std::vector<int>{}
                                                           : EvenSliceStarts(entities.GetCount(), sliceEntities);
                                });
}

bool ExportCurrentSpaceInListSlices(const FcGraph& graph, FcDisplaySurface& surface, const std::string& fileName) {
  const FcEntitySets* entities = graph.GetCurrentEntitySet();
  // No more entities than a slice's groups make a list drawn in one piece.
  if (entities == nullptr || entities->GetCount() <= kGroupsPerExportSlice) return false;
  // Finding the slices draws every entity once: the references then draw
  // in their slices.
  return ExportStraightInSlices(graph, surface, fileName, CutKinds::kDrawnBlocks, FcStraightReferences::kInSlices,
                                [](const FcDisplaySurface& pass, const FcEntitySets& set) {
                                  return WholeListSliceStarts(pass, set, ThawedAndShown);
                                });
}

bool ExportCurrentSpaceInParts(const FcGraph& graph, FcDisplaySurface& surface, const std::string& fileName,
                               int partEntities) {
  const FcEntitySets* entities = graph.GetCurrentEntitySet();
  if (entities == nullptr || partEntities < 1 || entities->GetCount() <= partEntities ||
      !DrawsInHandleOrder(graph, *entities, CutKinds::kDrawnBlocks)) {
    return false;
  }
  const int count = entities->GetCount();
  PrintMessage(kRegenerating);
  {
    const ShownProgress shown(kRegenerating);
    PostedProgress progress(count);
    int first = 0;
    surface.ExportInParts(fileName, [&](FcDisplaySurface& into) {
      const int last = std::min(count, first + partEntities);
      into.BeginDraw(1, nullptr);
      CopyLinetypeScale(graph, into);
      into.ReserveGroups(last - first);
      const int partStart = first;
      DrawEntitiesIntoPass(into, *entities, first, last, ThawedAndShown,
                           [&progress, partStart](int done) { progress.At(partStart + done); });
      into.EndDraw();
      first = last;
      return first < count;
    });
  }
  PrintMessage("Exporting...");
  return true;
}

void FcGraphDisplay::DrawEntity(FcEntity* entity) {
  if (entity == nullptr) return;
  surface_.BeginDraw(0, nullptr);
  CopyLinetypeScale(graph_, surface_);
  DrawIfShown(surface_, *entity);
  surface_.EndDraw();
}

void FcGraphDisplay::DrawEntities(const FcEntitySets* entities) {
  if (entities == nullptr) return;
  surface_.BeginDraw(0, nullptr);
  CopyLinetypeScale(graph_, surface_);
  for (FcEntity* entity : *entities) {
    if (entity != nullptr) DrawIfShown(surface_, *entity);
  }
  surface_.EndDraw();
}

void FcGraphDisplay::RemoveFromDisplay(FcEntity* entity) {
  if (entity != nullptr) surface_.RemoveGroup(entity->GetHandle());
}

void FcGraphDisplay::HighlightEntities(bool highlight, const FcEntitySets* entities) {
  if (entities == nullptr) return;
  for (const FcEntity* entity : *entities) {
    if (entity != nullptr) surface_.HighlightGroup(highlight, entity->GetHandle());
  }
}

void FcGraphDisplay::RegenList() {
  surface_.highPrecision = false;
  BeginFullPass(graph_, surface_);
  const ShownProgress shown(kRegenerating);
  DrawCurrentSpace(graph_, surface_, ForScreen, true);
  surface_.EndDraw();
}

void FcGraphDisplay::Regen() {
  RegenList();
  RequestView(graph_, FcViewRequest::kRedrawNow);
}

void FcGraphDisplay::Redraw() {
  if (surface_.NeedsRegen()) {
    Regen();
    return;
  }
  if (surface_.ChordsShow()) RegenList();
  surface_.Redraw();
  RequestView(graph_, FcViewRequest::kRepaint);
}

void FcGraphDisplay::UpdateLayerDisplay() {
  for (int i = 0; i < graph_.GetLayerList().GetCount(); ++i) {
    const FcLayer* layer = graph_.GetLayerList().GetAt(i);
    if (layer == nullptr) continue;
    const CDataArray<FcHandle>& members = layer->GetEntityHandles();
    for (int j = 0; j < members.count; ++j) surface_.SetGroupVisible(members.items[j], layer->IsOn());
  }
  graph_.Redraw();
}

void FcGraphDisplay::RegenToSurface(FcDisplaySurface& surface) {
  BeginFullPass(graph_, surface);
  DrawCurrentSpace(graph_, surface, ForPrinting, false);
  surface.EndDraw();
}

bool FcGraphDisplay::PrintWindow(FcDeviceContext* printer, int deviceWidth, int deviceHeight, int offsetX, int offsetY,
                                 int quarterTurns, int colorMode, const FcPoint2d& corner1, const FcPoint2d& corner2,
                                 double pixelsPerUnit, int printerPixelsPerInch) {
  FcPrintPlacement placement;
  placement.corner1 = corner1;
  placement.corner2 = corner2;
  placement.unitsX = pixelsPerUnit;
  placement.unitsY = pixelsPerUnit;
  placement.offsetX = offsetX;
  placement.offsetY = offsetY;
  placement.quarterTurns = quarterTurns;
  placement.colorMode = colorMode;
  placement.printerPixelsPerInch = printerPixelsPerInch;
  FcDisplaySurface surface(&graph_);
  if (!PlacePrint(surface, deviceWidth, deviceHeight, placement)) return false;
  surface.highPrecision = true;
  surface.output = true;
  RegenForOutput(graph_, surface, ForPrinting, "Printing...");
  return PrintSurfaceWindow(surface, printer, deviceWidth, deviceHeight, placement);
}

bool FcGraphDisplay::ExportWindow(const FcPoint2d& corner1, const FcPoint2d& corner2,
                                  std::unique_ptr<FcDisplayDevice>&& device, int deviceWidth, int deviceHeight,
                                  const std::string& fileName, std::string* failure) {
  if (!HasExtent(corner1, corner2) || device == nullptr) return false;
  FcDisplaySurface surface(&graph_);
  surface.SetDevice(std::move(device));
  surface.SetDeviceSize(deviceWidth, deviceHeight);
  surface.output = true;
  SetOrderedWindow(*surface.GetView(), corner1, corner2);
  surface.FitWindowToDevice();
  // A device that draws in slices takes a large drawing straight from the
  // entities, and one whose dimensions or paragraphs keep it from that in
  // the slices of its whole list; it cannot take parts, which it would cut
  // into slices of their own and so write other content streams. Other
  // devices take a large drawing part by part.
  // An export holds a part or a few slices at a time and reuses the memory
  // each released: fresh memory in large pages would only round every
  // thread's heap up by one (the office drawing's exports peaked 4 MB
  // higher), and a large drawing's parts together fault in as much as a
  // regen that needs small pages (with large pages the full mixed drawing
  // spent 0.7-0.9 s of its export in the kernel).
  const SmallPagesWhileThreadsFault smallPages;
  const FcEntitySets* entities = graph_.GetCurrentEntitySet();
  const bool slices = surface.GetDevice()->DrawsInSlices();
  const bool large = entities != nullptr && entities->GetCount() > kEntitiesForStraightExport;
  const bool straight =
      slices && ((large && ExportCurrentSpaceStraight(graph_, surface, fileName, kEntitiesPerExportSlice)) ||
                 ExportCurrentSpaceInListSlices(graph_, surface, fileName));
  if (!straight && (slices || !ExportCurrentSpaceInParts(graph_, surface, fileName, kEntitiesPerExportPart))) {
    RegenForOutput(graph_, surface, ThawedAndShown, "Exporting...");
    surface.Export(fileName, 0, true);
  }
  // An export that could not write its whole file says so, like a save.
  const FcDisplayDevice* used = surface.GetDevice();
  if (used == nullptr || used->Succeeded()) return true;
  if (failure != nullptr) *failure = used->FailureText();
  return false;
}

std::vector<FcHandle> FcGraphDisplay::CollectInsideWindow(const FcPoint2d& min, const FcPoint2d& max) {
  return surface_.CollectInsideWindow(min, max);
}

std::vector<FcHandle> FcGraphDisplay::CollectCrossingWindow(const FcPoint2d& min, const FcPoint2d& max) {
  return surface_.CollectCrossingWindow(min, max);
}

std::vector<FcHandle> FcGraphDisplay::CollectCrossingNearestFirst(const FcPoint2d& point, double half, int halvings) {
  return surface_.CollectCrossingNearestFirst(point, half, halvings);
}

std::vector<FcHandle> FcGraphDisplay::CollectOnScreen() { return surface_.CollectOnScreen(); }

bool FcGraphDisplay::PickOnScreen(const FcPoint2d& min, const FcPoint2d& max, FcHandle& entityHandle,
                                  FcHandle& primitiveHandle, int& partTag) {
  return surface_.PickOnScreen(min, max, entityHandle, primitiveHandle, partTag);
}

double FcGraphDisplay::PixelsToWorld(int pixels) const {
  const FcViewTransform* view = surface_.GetView();
  return view != nullptr ? view->PixelsToWorld(pixels) : 0.0;
}

int FcGraphDisplay::GetDeviceWidth() const {
  const FcViewTransform* view = surface_.GetView();
  return view != nullptr ? view->deviceX1 - view->deviceX0 : 0;
}

bool FcGraphDisplay::GetViewWindow(FcViewWindow& window) const {
  const FcViewTransform* view = surface_.GetView();
  if (view == nullptr) return false;
  window = {view->x0, view->y0, view->x1, view->y1};
  return true;
}

void FcGraphDisplay::SetViewWindow(const FcViewWindow& window) {
  FcViewTransform* view = surface_.GetView();
  if (view == nullptr) return;
  view->x0 = window.xmin;
  view->y0 = window.ymin;
  view->x1 = window.xmax;
  view->y1 = window.ymax;
  surface_.FitWindowToDevice();
  surface_.ViewChanged();
}

FcGraphDisplay::FcGraphDisplay(FcGraph& graph) : graph_(graph), surface_(&graph) { surface_.Resize(90, 120); }

namespace {

// The list in the order a regen gives it: by the current space's
// draw-order table, else by handle; the groups are only moved.
void PutInDrawOrder(FcGraph& graph) {
  FcDisplaySurface* surface = graph.GetDisplaySurface();
  if (surface != nullptr) surface->ResortGroups(CurrentDrawOrder(graph));
}

// The groups of the entities drawn anew. A group emptied when its entity
// left keeps its place, and the entity coming back fills it there; one
// that is not in the list, or is taken out of it here (DrawOrderCtl 0,
// where even a changed entity's group leaves), is made anew at the end,
// and then the list is put in the order a regen gives it: by the
// draw-order table, else by handle.
void RedrawInDrawOrder(FcGraph& graph, const FcEntitySets& entities) {
  FcDisplaySurface* surface = graph.GetDisplaySurface();
  if (surface == nullptr) return;
  for (const FcEntity* entity : entities) {
    if (entity != nullptr) surface->RemoveGroup(entity->GetHandle());
  }
  bool appended = false;
  for (const FcEntity* entity : entities) {
    if (entity != nullptr && !appended) appended = surface->FindHandleIndex(entity->GetHandle()) < 0;
  }
  surface->BeginDraw(0, nullptr);
  CopyLinetypeScale(graph, *surface);
  for (FcEntity* entity : entities) {
    if (entity != nullptr) DrawIfShown(*surface, *entity);
  }
  surface->EndDraw();
  if (appended) PutInDrawOrder(graph);
}

}  // namespace

void InstallGraphDisplay() {
  SetGraphViewFactory([](FcGraph& graph) { return std::make_unique<FcGraphDisplay>(graph); });
  SetUndoRedrawer(RedrawInDrawOrder);
  SetUndoReorderer(PutInDrawOrder);
}
