#include "database/undo_rebind.h"

#include "database/app_id.h"
#include "database/entity.h"
#include "database/extended_data.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/layer_join.h"
#include "database/linetype.h"
#include "database/owned_objects.h"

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

// A saved block of extended data must name an application of the table:
// the record of the block's handle and name, else the one of its name,
// registered anew when the drawing has none.
void RebindXdataApplications(FcGraph& graph, const FcExtendDataList& xdata) {
  FcAppIDList& table = graph.GetAppIdList();
  for (int i = 0; i < xdata.GetCount(); ++i) {
    FcExtendData& block = *xdata.GetAt(i);
    const FcAppID* held = block.application;
    if (held == nullptr) continue;
    FcAppID* found = table.FindRecordByHandle(held->GetHandle());
    if (found == nullptr || !found->HasName(held->GetName())) found = table.FindByName(held->GetName());
    if (found == nullptr) found = graph.AddAppId(held->GetName());
    block.application = found;
  }
}

void RebindAfterUndo(FcGraph& graph, FcEntity& entity, FcLayer* previousLayer) {
  RebindLayer(graph, entity, previousLayer);
  RebindLinetype(graph, entity);
  RebindApplications(graph, entity);
  entity.RebindRecords(graph);
}

void RebindApplications(FcGraph& graph, FcObject& object) {
  auto rebind = [&graph](const FcObject& owned) { RebindXdataApplications(graph, owned.GetXdata()); };
  ForEachOwnedObject(object, rebind);
}
