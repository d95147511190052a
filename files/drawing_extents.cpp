/*
 * Chooses the extents a save writes: the box of the drawn geometry, else the finite values the
 * header came with, else the inverted pair.
 */
#include "files/drawing_extents.h"

#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/graph_view.h"
#include "display/display_surface.h"
#include "display/geometry_extents.h"

void SetSavedExtents(FcGraph& graph, FcSystemVar& header) {
  FcPoint2d min;
  FcPoint2d max;
  const FcGraphView* view = graph.GetView();
  const FcDisplaySurface* surface = view != nullptr ? view->GetSurface() : nullptr;
  const bool drawn = surface != nullptr && surface->HoldsGroups();
  if (drawn && GetGeometryExtents(graph, min, max)) {
    header.extmin = min;
    header.extmax = max;
    return;
  }
  const FcEntitySets* space = graph.GetCurrentEntitySet();
  const bool empty = space == nullptr || space->GetCount() == 0;
  // Entities alone do not keep the old extents: one corner that is not finite sends both to the
  // inverted pair below.
  if (!empty && IsFinitePoint(header.extmin) && IsFinitePoint(header.extmax)) return;
  header.extmin = {1e20, 1e20};
  header.extmax = {-1e20, -1e20};
}
