#include "files/copied_xdata_handles.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/resbuf.h"
#include "database/app_id.h"
#include "database/block.h"
#include "database/dim_style.h"
#include "database/entity.h"
#include "database/extended_data.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/object.h"
#include "database/text_style.h"
#include "database/ucs.h"

namespace {

using HandleMap = std::unordered_map<FcHandle, FcHandle>;

FcHandle HandleOf(const FcObject* object) { return object != nullptr ? object->GetHandle() : 0; }

// The record of this drawing that stands for the other drawing's record
// with the handle: the one of the same name, as the merge of the tables
// binds them. 0 when the handle is no record's or this drawing has none.
FcHandle RecordStandIn(const FcGraph& graph, const FcGraph& other, FcHandle theirs) {
  if (const FcLayer* layer = other.GetLayerList().FindByHandle(theirs))
    return HandleOf(graph.GetLayerList().FindByName(layer->GetName()));
  if (const FcLineType* linetype = other.GetLinetypeList().FindByHandle(theirs))
    return HandleOf(graph.GetLinetypeList().FindByName(linetype->GetName()));
  if (const FcTextStyle* style = other.GetTextStyleList().FindByHandle(theirs))
    return HandleOf(graph.GetTextStyleList().FindLike(*style));
  if (const FcDimStyle* style = other.GetDimStyleList().FindByHandle(theirs))
    return HandleOf(graph.GetDimStyleList().Find(style->GetName()));
  if (const auto* ucs = dynamic_cast<const FcUCS*>(other.GetUcsList().FindByHandle(theirs)))
    return HandleOf(graph.GetUcsList().FindByName(ucs->GetName()));
  if (const FcAppID* application = other.GetAppIdList().FindRecordByHandle(theirs))
    return HandleOf(graph.GetAppIdList().FindByName(application->GetName()));
  if (const FcBlock* block = other.GetBlockList().FindByHandle(theirs))
    return HandleOf(graph.GetBlockList().FindByName(block->GetName()));
  return 0;
}

// The copied blocks and entities. A block whose copy lost an entity on the
// way cannot be paired entity by entity: its entities keep no stand-ins.
HandleMap CopiedObjects(const std::vector<FcBlockCopy>& copies) {
  HandleMap copied;
  for (const FcBlockCopy& copy : copies) {
    copied[copy.source->GetHandle()] = copy.copy->GetHandle();
    const FcEntitySets& theirs = copy.source->GetEntities();
    const FcEntitySets& ours = copy.copy->GetEntities();
    if (ours.GetCount() - copy.first != theirs.GetCount()) continue;
    for (int i = 0; i < theirs.GetCount(); ++i)
      copied[theirs.GetAt(i)->GetHandle()] = ours.GetAt(copy.first + i)->GetHandle();
  }
  return copied;
}

// Each handle item that names an object standIn finds a counterpart for
// takes the counterpart's handle.
template <typename StandIn>
void TranslateHandles(const FcExtendDataList& xdata, const StandIn& standIn) {
  for (int k = 0; k < xdata.GetCount(); ++k) {
    for (FcResBuf* item = xdata.GetAt(k)->head; item != nullptr; item = item->next) {
      if (item->type != 1005 || item->handle == 0) continue;
      if (const FcHandle ours = standIn(item->handle); ours != 0) item->handle = ours;
    }
  }
}

}  // namespace

void TranslateCopiedXdataHandles(const FcGraph& graph, const FcGraph& other, const std::vector<FcBlockCopy>& copies,
                                 const std::vector<FcObject*>& records) {
  const HandleMap copied = CopiedObjects(copies);
  const auto standIn = [&](FcHandle theirs) {
    const auto found = copied.find(theirs);
    return found != copied.end() ? found->second : RecordStandIn(graph, other, theirs);
  };
  for (const FcBlockCopy& copy : copies) {
    const FcEntitySets& entities = copy.copy->GetEntities();
    for (int i = copy.first; i < entities.GetCount(); ++i)
      TranslateHandles(std::as_const(*entities.GetAt(i)).GetXdata(), standIn);
  }
  // A record that took two of the other drawing's records is translated
  // once: its handles are this drawing's after the first pass.
  std::unordered_set<const FcObject*> translated;
  for (const FcObject* record : records) {
    if (translated.insert(record).second) TranslateHandles(record->GetXdata(), standIn);
  }
}
