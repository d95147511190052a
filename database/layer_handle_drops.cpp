/*
 * Gathers entity handles by layer, then removes each layer's set in the destructor, so the layers
 * must outlive it.
 */
#include "database/layer_handle_drops.h"

#include "database/entity.h"
#include "database/layer.h"

FcLayerHandleDrops::~FcLayerHandleDrops() {
  for (const auto& [layer, handles] : handles_) layer->RemoveEntityHandles(handles);
}

void FcLayerHandleDrops::Add(const FcEntity& entity) {
  if (FcLayer* layer = entity.GetLayer()) handles_[layer].insert(entity.GetHandle());
}
