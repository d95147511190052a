#include "database/undo_block_item.h"

#include <algorithm>
#include <vector>

#include "database/block.h"
#include "database/block_markers.h"
#include "database/entity.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/layer_handle_drops.h"
#include "database/owned_copies.h"
#include "database/undo_draw_order.h"
#include "database/undo_rebind.h"
#include "database/undo_refresh.h"

FcBlockUndoItm::FcBlockUndoItm() = default;
FcBlockUndoItm::~FcBlockUndoItm() = default;

void FcBlockUndoItm::Capture(const FcBlock& block) {
  blockName_ = block.GetName();
  basePoint_ = block.GetBasePoint();
  blockHandle_ = block.GetHandle();
  const FcBlockBegin* begin = block.GetBegin();
  const FcBlockEnd* end = block.GetEnd();
  beginHandle_ = begin != nullptr ? begin->GetHandle() : 0;
  endHandle_ = end != nullptr ? end->GetHandle() : 0;
  markerLayer_ = begin != nullptr && begin->GetLayer() != nullptr ? begin->GetLayer()->GetHandle() : 0;
  copyHandles_.clear();
  copyDictionaries_.clear();
  if (mode_ != kBlockUndoCopied) return;
  for (const FcEntity* copy : block.GetEntities()) {
    copyHandles_.push_back(copy->GetHandle());
    copyDictionaries_.push_back(CopyOfExtDictionary(*copy));
  }
}

namespace {

// A block that leaves the drawing takes its markers and entities off their
// layers' lists: a handle left there would keep a layer in use for ever.
void LeaveLayers(const FcBlock& block) {
  const FcEntity* markers[] = {block.GetBegin(), block.GetEnd()};
  for (const FcEntity* marker : markers) {
    if (marker != nullptr && marker->GetLayer() != nullptr) marker->GetLayer()->RemoveEntityHandle(marker);
  }
  FcLayerHandleDrops drops;
  for (const FcEntity* entity : block.GetEntities()) drops.Add(*entity);
}

}  // namespace

// The new block's markers were listed on the current layer under handles
// of their own; they are listed again under the handles they take back.
void FcBlockUndoItm::RestoreMarkers(FcGraph& graph, FcBlock& block) const {
  FcEntity* markers[] = {block.GetBegin(), block.GetEnd()};
  const FcHandle handles[] = {beginHandle_, endHandle_};
  FcLayer* layer = graph.GetLayerList().FindByHandle(markerLayer_);
  for (int i = 0; i < 2; ++i) {
    FcEntity* marker = markers[i];
    if (marker == nullptr) continue;
    FcLayer* home = layer != nullptr ? layer : marker->GetLayer();
    if (marker->GetLayer() != nullptr) marker->GetLayer()->RemoveEntityHandle(marker);
    if (handles[i] != 0) marker->SetHandle(handles[i]);
    if (home == nullptr) continue;
    if (marker->GetLayer() != home) {
      marker->SetLayer(home);
    } else {
      home->AddEntityHandle(marker);
    }
  }
}

void FcBlockUndoItm::RecordEntities(const FcEntitySets& entities) {
  entities_.Clear();
  entities_.RecordSet(kUndoErased, &entities);
}

bool FcBlockUndoItm::Undo(FcGraph& graph) {
  // Before the entities come back under the same handles to be listed anew.
  if (const FcBlock* block = graph.GetBlockList().FindByName(blockName_)) LeaveLayers(*block);
  if (mode_ == kBlockUndoReplaced) {
    reference_.Undo(graph);
    entities_.Undo(graph);
  } else if (mode_ == kBlockUndoRemoved) {
    entities_.Undo(graph);
  } else if (FcBlock* block = graph.GetBlockList().FindByName(blockName_)) {
    // The copies are the block's alone.
    block->DeleteEntities();
  }
  graph.GetBlockList().RemoveByName(blockName_);
  return true;
}

bool FcBlockUndoItm::Redo(FcGraph& graph) {
  if (!entities_.HasRecords()) return true;
  FcBlock* block = graph.GetBlockList().AddNew();
  if (block == nullptr) return false;
  std::vector<FcHandle> handles;
  for (const FcEntSetsUndoRecord& record : entities_.GetRecords()) handles.push_back(record.handle);
  std::vector<FcEntity*> members = graph.FindEntitiesByHandle(handles);
  if (mode_ == kBlockUndoCopied) {
    // The copies take their first handles again while each original has
    // one; those handles were never given to anything else.
    const bool sameCopies =
        copyHandles_.size() == members.size() && std::find(members.begin(), members.end(), nullptr) == members.end();
    for (std::size_t i = 0; i < members.size(); ++i) {
      FcEntity*& member = members[i];
      if (member == nullptr) continue;
      // The copy in the block is an object of its own: two entities of one
      // drawing never share a handle. Leaving the original's block before
      // the new handle is taken spares a search of that block's draw order
      // for a handle it cannot hold.
      const FcEntity& original = *member;
      member = original.Clone();
      if (member == nullptr) continue;
      member->SetBlock(nullptr);
      if (sameCopies) {
        member->SetHandle(copyHandles_[i]);
        if (const FcDictionary* owned = copyDictionaries_[i].get()) {
          member->SetExtDictionary(static_cast<FcDictionary*>(owned->CloneWhole()));
          RebindApplications(graph, *member->GetExtDictionary());
        }
      } else {
        graph.TakeHandle(*member);
        GiveNewExtDictionary(original, *member, graph);
      }
      if (FcLayer* layer = member->GetLayer()) layer->AddEntityHandle(member);
    }
  } else {
    // The draw order the command left comes back, and the one from before
    // it is kept again for the next Undo, as redoing the records would;
    // the members are out of it already.
    const FcDrawOrderHold held(entities_.SwapDrawOrder(graph));
    std::erase(members, nullptr);
    graph.RemoveEntities(members);
    // Leaving the space took them off their layers; in the block they are
    // still on them.
    for (FcEntity* member : members) {
      if (FcLayer* layer = member->GetLayer()) layer->AddEntityHandle(member);
    }
  }
  std::erase(members, nullptr);
  for (FcEntity* member : members) member->SetBlock(block);
  block->SetBasePoint(basePoint_);
  block->SetName(blockName_);
  block->SetHandle(blockHandle_);
  RestoreMarkers(graph, *block);
  if (mode_ == kBlockUndoReplaced) reference_.Redo(graph);
  RefreshAfterUndo(graph, FcUndoRefresh::kRedraw);
  return true;
}
