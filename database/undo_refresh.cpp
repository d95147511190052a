#include "database/undo_refresh.h"

#include <atomic>

#include "database/graph.h"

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
  }
}

namespace {

constinit std::atomic<FcUndoRedrawer> installedRedrawer{nullptr};

}  // namespace

void SetUndoRedrawer(FcUndoRedrawer redrawer) { installedRedrawer.store(redrawer, std::memory_order_release); }

void RedrawUndoneEntities(FcGraph& graph, const FcEntitySets& entities) {
  const FcUndoRedrawer redrawer = installedRedrawer.load(std::memory_order_acquire);
  if (redrawer == nullptr) {
    graph.RedrawEntities(&entities);
    return;
  }
  redrawer(graph, entities);
}
