#pragma once

#include <unordered_set>
#include <vector>

#include "core/handle.h"
#include "database/graph.h"
#include "display/display_group.h"
#include "display/display_surface.h"

// The current space as a regeneration lays out its display list: each
// entity's handle, the first drawn first.
inline std::vector<FcHandle> DrawnHandles(FcGraph& graph) {
  graph.Regen();
  std::vector<FcHandle> handles;
  FcDisplaySurface* surface = graph.GetDisplaySurface();
  for (int i = 0; surface != nullptr && i < surface->GetGroupCount(); ++i) {
    handles.push_back(surface->GetGroup(i)->entityHandle);
  }
  return handles;
}

// The handles of the order that the other holds too, in the order's order:
// an entity one side passes over, or draws nothing of, has no place to
// compare.
inline std::vector<FcHandle> SharedInOrder(const std::vector<FcHandle>& order, const std::vector<FcHandle>& other) {
  const std::unordered_set<FcHandle> held(other.begin(), other.end());
  std::vector<FcHandle> shared;
  for (const FcHandle handle : order) {
    if (held.contains(handle)) shared.push_back(handle);
  }
  return shared;
}
