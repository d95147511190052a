#pragma once

#include <set>
#include <utility>

#include "core/handle.h"
#include "database/block.h"
#include "database/block_markers.h"
#include "database/entity.h"
#include "database/graph.h"
#include "database/layer.h"

// The handles a layer lists as on it, and the handles of the markers and
// entities of every block (the spaces too) that are on it: the list decides
// whether Purge and the layer dialog may delete the layer, so the two must
// be the same.
inline std::pair<std::multiset<FcHandle>, std::multiset<FcHandle>> LayerListedAndOn(const FcGraph& graph,
                                                                                    const FcLayer& layer) {
  std::multiset<FcHandle> listed;
  const auto& handles = layer.GetEntityHandles();
  for (int i = 0; i < handles.count; ++i) listed.insert(handles.items[i]);
  std::multiset<FcHandle> on;
  const auto count = [&](const FcEntity* entity) {
    if (entity != nullptr && entity->GetLayer() == &layer) on.insert(entity->GetHandle());
  };
  const FcBlockList& blocks = graph.GetBlockList();
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    count(blocks.GetAt(i)->GetBegin());
    count(blocks.GetAt(i)->GetEnd());
    for (const FcEntity* entity : blocks.GetAt(i)->GetEntities()) count(entity);
  }
  return {listed, on};
}
