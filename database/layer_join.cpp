/*
 * Keeps layers' handle lists in step as entities join or are renumbered.
 */
#include "database/layer_join.h"

#include "database/entity.h"
#include "database/layer.h"

void JoinLayer(FcEntity& entity, FcLayer* layer) {
  if (layer == nullptr) return;
  if (entity.GetLayer() == layer) {
    layer->AddEntityHandle(&entity);
    return;
  }
  entity.SetLayer(layer);
}

void RenumberOnLayer(FcEntity& entity, FcHandle handle) {
  FcLayer* layer = entity.GetLayer();
  // Must run before SetHandle, while the entity still holds the handle the list knows.
  if (layer != nullptr && entity.GetHandle() != 0) layer->RemoveRecentEntityHandle(entity.GetHandle());
  entity.SetHandle(handle);
  JoinLayer(entity, layer);
}
