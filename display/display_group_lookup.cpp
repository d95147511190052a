/*
 * Looks up an entity's display group by its handle, and joins the extents of several such groups
 * into one box to find its centre.
 */
#include "display/display_group_lookup.h"

#include "database/entity.h"
#include "database/entity_sets.h"
#include "display/display_group.h"
#include "display/display_primitives.h"
#include "display/display_surface.h"

FcDsGroupEnts* FindDisplayGroup(FcDisplaySurface* surface, FcHandle handle) {
  if (surface == nullptr || surface->GetGroupCount() == 0) return nullptr;
  const int index = surface->FindHandleIndex(handle);
  return index < 0 ? nullptr : surface->GetGroup(index);
}

FcPoint2d CentreOfDrawn(FcDisplaySurface* surface, const FcEntitySets& entities) {
  bool found = false;
  FcPoint2d min;
  FcPoint2d max;
  for (const FcEntity* entity : entities) {
    FcDsGroupEnts* group = entity != nullptr ? FindDisplayGroup(surface, entity->GetHandle()) : nullptr;
    FcPoint2d low;
    FcPoint2d high;
    // An empty group leaves low and high unset, so its answer is tested before they are used.
    if (group != nullptr && group->GetExtents(low, high)) ExtendBox(found, min, max, low, high);
  }
  if (!found) return {0.0, 0.0};
  // Boxes (0,0)-(2,2) and (8,0)-(10,4) join to (0,0)-(10,4), centre (5,2); averaging their own
  // centres would give (5,1.5).
  return {(min.x + max.x) / 2.0, (min.y + max.y) / 2.0};
}
