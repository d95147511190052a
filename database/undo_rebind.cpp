#include "database/undo_rebind.h"

#include "database/entity.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/layer_join.h"
#include "database/linetype.h"

namespace {

// The layer that carries the entity's stored layer handle (the current
// layer when the table has none) gets the entity's handle in its member
// list, once; the layer the entity was on before leaves it.
void RebindLayer(FcGraph& graph, FcEntity& entity, FcLayer* previous) {
  FcLayer* target = graph.GetLayerList().FindByHandle(entity.GetLayerHandle());
  if (target == nullptr) target = graph.GetCurrentLayer();
  if (target == nullptr) return;
  if (previous == target && entity.GetLayer() == target) return;
  if (previous != nullptr) previous->RemoveEntityHandle(entity.GetHandle());
  JoinLayer(entity, target);
}

// A linetype record that no longer exists leaves the entity ByLayer.
void RebindLinetype(FcGraph& graph, FcEntity& entity) {
  if (entity.GetLinetype() == LinetypeByBlock() || entity.GetLinetypeHandle() == 0) return;
  entity.SetLinetype(graph.GetLinetypeList().FindByHandle(entity.GetLinetypeHandle()));
}

}  // namespace

void RebindAfterUndo(FcGraph& graph, FcEntity& entity, FcLayer* previousLayer) {
  RebindLayer(graph, entity, previousLayer);
  RebindLinetype(graph, entity);
  entity.RebindRecords(graph);
}
