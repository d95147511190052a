/*
 * Turns the refresh an undo item asks for into calls on the drawing, going through two hooks the
 * display can install. The hooks are process-wide atomics, stored with release and loaded with
 * acquire, and a null one has a fallback.
 */
#include "database/undo_refresh.h"

#include <atomic>

#include "database/graph.h"

namespace {

// Null is set at compile time, so a hook installed during start-up is not overwritten by a later
// initialiser.
constinit std::atomic<FcUndoRedrawer> installedRedrawer{nullptr};
constinit std::atomic<FcUndoReorderer> installedReorderer{nullptr};

}  // namespace

void RefreshAfterUndo(FcGraph& graph, FcUndoRefresh kind) {
  switch (kind) {
    case FcUndoRefresh::kRedraw:
      graph.Redraw();
      return;
    case FcUndoRefresh::kRegen:
      graph.Regen();
      return;
    case FcUndoRefresh::kLayerDisplay:
      graph.UpdateLayerDisplay();
      return;
    case FcUndoRefresh::kDrawOrder:
      if (const FcUndoReorderer reorderer = installedReorderer.load(std::memory_order_acquire)) reorderer(graph);
      graph.Redraw();
      return;
  }
}

void SetUndoReorderer(FcUndoReorderer reorderer) { installedReorderer.store(reorderer, std::memory_order_release); }

void SetUndoRedrawer(FcUndoRedrawer redrawer) { installedRedrawer.store(redrawer, std::memory_order_release); }

void RedrawUndoneEntities(FcGraph& graph, const FcEntitySets& entities) {
  const FcUndoRedrawer redrawer = installedRedrawer.load(std::memory_order_acquire);
  if (redrawer == nullptr) {
    graph.RedrawEntities(&entities);
    return;
  }
  redrawer(graph, entities);
}
