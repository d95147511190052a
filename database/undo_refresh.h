#pragma once

class FcEntitySets;
class FcGraph;

// How the view is brought up to date after an undo item ran.
enum class FcUndoRefresh {
  // Regenerate when the display surface asks for it, else redraw.
  kRedraw,
  kRegen,
  // Layers were switched on or off.
  kLayerDisplay,
  // The current space's draw order changed: the groups take its order.
  kDrawOrder,
};

// The undo items' one way to the display surface.
void RefreshAfterUndo(FcGraph& graph, FcUndoRefresh kind);
// Draws the display groups of the entities anew, each at its place in the
// draw order: an entity that comes back under others is drawn under them.
void RedrawUndoneEntities(FcGraph& graph, const FcEntitySets& entities);

// How the display draws entities anew in their draw order; installed with
// the display. Without one the groups are drawn on top.
using FcUndoRedrawer = void (*)(FcGraph& graph, const FcEntitySets& entities);
void SetUndoRedrawer(FcUndoRedrawer redrawer);

// How the display puts its groups in the current space's draw order
// without drawing them again; installed with the display. Without one the
// groups keep their order until the next regen.
using FcUndoReorderer = void (*)(FcGraph& graph);
void SetUndoReorderer(FcUndoReorderer reorderer);
