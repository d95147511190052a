#include "database/undo_items.h"

#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "database/block.h"
#include "database/draw_order_edit.h"
#include "database/entity.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/sort_ents_table.h"
#include "database/undo_built_block.h"
#include "database/undo_draw_order.h"
#include "database/undo_entity_copy.h"
#include "database/undo_entity_places.h"
#include "database/undo_made_block.h"
#include "database/undo_rebind.h"
#include "database/undo_refresh.h"

namespace {

// A clone of the record's copy under the record's handle, for the current
// space; null when there is none.
FcEntity* CloneToPutBack(const FcEntSetsUndoRecord& record) {
  if (record.copy == nullptr) return nullptr;
  FcEntity* entity = MakeUndoCopy(*record.copy);
  if (entity != nullptr) entity->SetHandle(record.handle);
  return entity;
}

// The clones of the records' copies go back into the current space, each at
// the place its entity had; each record with the entity it put back.
std::vector<std::pair<FcEntSetsUndoRecord*, FcEntity*>> PutBackEntities(FcGraph& graph,
                                                                       const std::vector<FcEntSetsUndoRecord*>& records,
                                                                       FcReturnOrder order, FcEntitySets& affected) {
  std::vector<FcReturningEntity> returning;
  std::vector<std::pair<FcEntSetsUndoRecord*, FcEntity*>> returned;
  returning.reserve(records.size());
  returned.reserve(records.size());
  for (FcEntSetsUndoRecord* record : records) {
    FcEntity* entity = CloneToPutBack(*record);
    if (entity == nullptr) continue;
    returning.push_back({entity, record->after, record->placedAt});
    returned.emplace_back(record, entity);
  }
  FcEntitySets* space = graph.GetCurrentEntitySet();
  if (space != nullptr) PutBackInPlace(*space, returning, order);
  for (const FcReturningEntity& each : returning) {
    each.entity->SetBlock(graph.GetCurrentBlock());
    RebindAfterUndo(graph, *each.entity, nullptr);
    AddToSelection(affected, each.entity);
  }
  return returned;
}

// The copy a record takes the first time it sees the entity, with the
// records the drawing holds then.
void KeepFirstCopy(FcEntSetsUndoRecord& record, const FcEntity& entity) {
  if (const FcGraph* graph = OwnerGraphOf(entity)) record.copyRecords = PresentRecordsHold(*graph);
  record.copy.reset(MakeUndoCopy(entity));
}

// An entity the step makes is in the drawing until Undo takes it out, and
// Undo copies it as it goes (Redo puts back that copy), so a copy of it as
// it was made would only double every entity a step makes: an Explode of
// a few thousand texts makes millions of lines. An entity naming a block
// keeps its copy, which holds that block for the undo list.
bool CopyWaitsForUndo(UndoAction action, const FcEntity& entity) {
  return action == kUndoCreated && entity.GetReferencedBlockHandle() == 0;
}

// Takes the entities out of the drawing and deletes them.
void TakeOut(FcGraph& graph, const std::vector<FcEntity*>& entities) {
  graph.RemoveEntities(entities);
  for (FcEntity* entity : entities) delete entity;
}

// The record's copy becomes one of the entity as it is now, taken with
// the records the drawing holds now.
void KeepAsCopy(FcEntSetsUndoRecord& record, const FcEntity* entity, const FcRecordsHold& present) {
  if (entity == nullptr) return;
  std::unique_ptr<FcEntity> current(MakeUndoCopy(*entity));
  if (current == nullptr) return;
  record.copy = std::move(current);
  record.copyRecords = present;
}

// The block a dimension the step made draws leaves the drawing with it the
// first time Undo takes the dimension out; afterwards the record exchanges
// it as it runs. Left behind, drawn by nothing, it would outlive the step
// once the step is dropped from the redo list, and stay in every save.
void TakeMadeBlock(FcGraph& graph, FcEntSetsUndoRecord& record, const FcEntity* entity) {
  if (entity == nullptr || record.MadeBlock() != nullptr) return;
  record.SetMadeBlock(FcUndoMadeBlock::Own(*entity));
  if (record.MadeBlock() != nullptr) record.MadeBlock()->Exchange(graph);
}

// The drawing entity and the copy exchange their data.
void Exchange(FcGraph& graph, FcEntSetsUndoRecord& record, FcEntity* entity, const FcRecordsHold& present,
              FcEntitySets& affected) {
  if (entity == nullptr || record.copy == nullptr) return;
  std::unique_ptr<FcEntity> current(MakeUndoCopy(*entity));
  if (current == nullptr) return;
  // Redo puts the block the step made back before the dimension names it
  // again; Undo takes it away once the dimension names the shared one.
  const bool returning = record.MadeBlock() != nullptr && record.MadeBlock()->IsKept();
  if (returning) {
    record.MadeBlock()->Exchange(graph);
  } else {
    record.SetMadeBlock(FcUndoMadeBlock::Find(graph, *entity, record.StartBlock()));
  }
  FcLayer* changedLayer = entity->GetLayer();
  RestoreFromUndoCopy(*entity, *record.copy);
  RebindAfterUndo(graph, *entity, changedLayer);
  if (record.BuiltBlock() != nullptr) record.BuiltBlock()->Exchange(graph);
  if (!returning && record.MadeBlock() != nullptr) record.MadeBlock()->Exchange(graph);
  record.copy = std::move(current);
  record.copyRecords = present;
  AddToSelection(affected, entity);
}

// Redoing an erasure is an erasure, redoing a creation a creation: redo
// runs the undo of the opposite action. A change is its own opposite.
UndoAction Opposite(UndoAction action) {
  if (action == kUndoErased) return kUndoCreated;
  if (action == kUndoCreated) return kUndoErased;
  return action;
}

// Runs the records, each as the action it is given. Every record names a
// handle of its own, so no record changes which entity another one finds:
// the entities are all looked up before any record runs. The entities put
// back go in first, while every neighbour they had is still in the list,
// and the take-outs go last, together, with the result of taking them out
// one at a time.
void RunAs(const std::vector<UndoAction>& actions, const std::vector<FcEntSetsUndoRecord*>& records,
           FcReturnOrder order, FcGraph& graph, FcEntitySets& affected) {
  std::vector<FcHandle> wanted;
  std::vector<FcEntSetsUndoRecord*> returning;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (actions[i] == kUndoErased) {
      returning.push_back(records[i]);
    } else {
      wanted.push_back(records[i]->handle);
    }
  }
  const std::vector<FcEntity*> found = graph.FindEntitiesByHandle(wanted);
  const std::vector<std::pair<FcEntSetsUndoRecord*, FcEntity*>> returned =
      PutBackEntities(graph, returning, order, affected);
  // A dimension changed and then erased in the same step left its block
  // as the change built it: the block goes back and forth with the
  // dimension, as it does with a change.
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (actions[i] == kUndoChanged) continue;
    if (records[i]->BuiltBlock() != nullptr) records[i]->BuiltBlock()->Exchange(graph);
    if (records[i]->MadeBlock() != nullptr) records[i]->MadeBlock()->Exchange(graph);
  }

  const FcRecordsHold present = PresentRecordsHold(graph);
  // The copy a returned entity came from points into the records of the
  // run that took it, which a whole-drawing step may since have replaced:
  // kept as it is, it would hold those records until the next run, one
  // replaced drawing more each round of Undo and Redo. A copy of the
  // entity as it came back holds only the records it lives in now; a copy
  // of the present records already does, and copying every entity again
  // would double the work of each Undo of an erase.
  for (const auto& [record, entity] : returned) {
    if (record->copyRecords != present) KeepAsCopy(*record, entity, present);
  }
  std::vector<FcEntity*> doomed;
  std::size_t next = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (actions[i] == kUndoErased) continue;
    if (actions[i] == kUndoCreated) {
      // What Redo puts back is the entity as the step left it, which the
      // copy taken when it was made may not be: the step may have changed
      // it since, and a dimension builds its block only when first drawn.
      KeepAsCopy(*records[i], found[next], present);
      if (records[i]->action == kUndoCreated) TakeMadeBlock(graph, *records[i], found[next]);
      doomed.push_back(found[next]);
    }
    if (actions[i] == kUndoChanged) Exchange(graph, *records[i], found[next], present, affected);
    ++next;
  }
  TakeOut(graph, doomed);
}

// Undo and redo differ only in the direction each record takes.
void RunRecords(std::list<FcEntSetsUndoRecord>& records, FcGraph& graph, bool redo) {
  if (records.empty()) return;
  std::vector<UndoAction> actions;
  std::vector<FcEntSetsUndoRecord*> pointers;
  actions.reserve(records.size());
  pointers.reserve(records.size());
  for (FcEntSetsUndoRecord& record : records) {
    actions.push_back(redo ? Opposite(record.action) : record.action);
    pointers.push_back(&record);
  }
  FcEntitySets affected(kFcPreviousSelectionGrowth);
  RunAs(actions, pointers, redo ? FcReturnOrder::kLatestFirst : FcReturnOrder::kEarliestFirst, graph, affected);
  if (affected.GetCount() > 0) RedrawUndoneEntities(graph, affected);
}

}  // namespace

FcEntSetsUndoBlocks::FcEntSetsUndoBlocks() = default;
FcEntSetsUndoBlocks::~FcEntSetsUndoBlocks() = default;

FcEntSetsUndoRecord::FcEntSetsUndoRecord() = default;
FcEntSetsUndoRecord::~FcEntSetsUndoRecord() = default;
FcEntSetsUndoRecord::FcEntSetsUndoRecord(FcEntSetsUndoRecord&&) noexcept = default;
FcEntSetsUndoRecord& FcEntSetsUndoRecord::operator=(FcEntSetsUndoRecord&&) noexcept = default;

FcEntSetsUndoBlocks& FcEntSetsUndoRecord::Blocks() {
  if (blocks == nullptr) blocks = std::make_unique<FcEntSetsUndoBlocks>();
  return *blocks;
}

void FcEntSetsUndoRecord::SetBuiltBlock(std::unique_ptr<FcUndoBuiltBlock> built) {
  if (built != nullptr || blocks != nullptr) Blocks().built = std::move(built);
}

void FcEntSetsUndoRecord::SetStartBlock(FcHandle start) {
  if (start != 0 || blocks != nullptr) Blocks().start = start;
}

void FcEntSetsUndoRecord::SetMadeBlock(std::unique_ptr<FcUndoMadeBlock> made) {
  if (made != nullptr || blocks != nullptr) Blocks().made = std::move(made);
}

void FcEntSetsUndoRecord::Undo(FcGraph& graph, FcEntitySets& affected) {
  RunAs({action}, {this}, FcReturnOrder::kEarliestFirst, graph, affected);
}

void FcEntSetsUndoRecord::Redo(FcGraph& graph, FcEntitySets& affected) {
  RunAs({Opposite(action)}, {this}, FcReturnOrder::kLatestFirst, graph, affected);
}

FcEntSetsUndoItem::FcEntSetsUndoItem() = default;
FcEntSetsUndoItem::~FcEntSetsUndoItem() = default;

// The draw order is exchanged before the records run, so that entities
// taken out leave the installed table, and held while they run: the table
// from before the step (or after it, for Redo) already pairs each entity
// put back as it was paired, or leaves it out as it was left out. Joining
// it again, an entity the file paired with another's handle would take a
// second pair under its own, and one no table held would join it.
bool FcEntSetsUndoItem::Undo(FcGraph& graph) {
  {
    const FcDrawOrderHold held(SwapDrawOrder(graph));
    RunRecords(records_, graph, false);
  }
  RefreshAfterUndo(graph, FcUndoRefresh::kRedraw);
  return true;
}

bool FcEntSetsUndoItem::Redo(FcGraph& graph) {
  {
    const FcDrawOrderHold held(SwapDrawOrder(graph));
    RunRecords(records_, graph, true);
  }
  RefreshAfterUndo(graph, FcUndoRefresh::kRedraw);
  return true;
}

void FcEntSetsUndoItem::NoteKeptBlocks(std::unordered_set<FcHandle>& blocks) const {
  for (const FcEntSetsUndoRecord& record : records_) {
    if (record.copy != nullptr) blocks.insert(record.copy->GetReferencedBlockHandle());
    blocks.insert(record.StartBlock());
  }
  blocks.insert(builtBlocks_.begin(), builtBlocks_.end());
}

void FcEntSetsUndoItem::Record(UndoAction action, FcEntity* entity) {
  if (entity == nullptr) return;
  RecordAt(action, entity, action == kUndoChanged ? std::nullopt : PlaceInList(*entity));
}

void FcEntSetsUndoItem::RecordAt(UndoAction action, FcEntity* entity, std::optional<FcHandle> after) {
  auto found = byHandle_.find(entity->GetHandle());
  if (found == byHandle_.end()) {
    FcEntSetsUndoRecord record;
    if (!CopyWaitsForUndo(action, *entity)) KeepFirstCopy(record, *entity);
    // Only a change builds the block again: an erase leaves it as it is, and
    // one after a change in the same step keeps what the change took.
    if (action == kUndoChanged) record.SetBuiltBlock(TakeBuiltBlock(*entity));
    record.SetStartBlock(FcUndoMadeBlock::DrawnBlock(*entity));
    record.handle = entity->GetHandle();
    records_.push_back(std::move(record));
    found = byHandle_.emplace(entity->GetHandle(), std::prev(records_.end())).first;
    if (action == kUndoErased || action == kUndoCreated) CaptureDrawOrder(entity);
  }
  FcEntSetsUndoRecord& record = *found->second;
  // An entity the step made stays made by it, however the step changes it
  // afterwards: Undo takes it out, where as a changed one it stayed.
  if (record.action == kUndoCreated && action == kUndoChanged) return;
  // Made and then erased by the same step, it is copied before it goes.
  if (record.action == kUndoCreated && action == kUndoErased && record.copy == nullptr) {
    KeepFirstCopy(record, *entity);
  }
  // A dimension changed and then erased in one step is gone with the block
  // the change may have made it: Undo and Redo find that block here.
  if (action == kUndoErased && record.action == kUndoChanged) {
    if (const FcGraph* graph = OwnerGraphOf(*entity)) {
      record.SetMadeBlock(FcUndoMadeBlock::Find(*graph, *entity, record.StartBlock()));
    }
  }
  // The place counts from the moment the entity leaves or joins the list.
  if (after.has_value() && (record.action != action || !record.after.has_value())) {
    record.after = after;
    record.placedAt = ++placings_;
  }
  record.action = action;
}

std::unique_ptr<FcUndoBuiltBlock> FcEntSetsUndoItem::TakeBuiltBlock(const FcEntity& entity) {
  std::unique_ptr<FcUndoBuiltBlock> taken = FcUndoBuiltBlock::Take(entity);
  if (taken == nullptr || !builtBlocks_.insert(taken->GetBlockHandle()).second) return nullptr;
  return taken;
}

void FcEntSetsUndoItem::RecordSet(UndoAction action, const FcEntitySets* set) {
  if (set == nullptr) return;
  if (action == kUndoChanged) {
    for (FcEntity* entity : *set) Record(action, entity);
    return;
  }
  const std::vector<std::optional<FcHandle>> places = PlacesInList(*set);
  // Grown record by record, the index would hold its old buckets and its
  // new ones at once, time after time; a set that at least doubles it
  // takes its room at once (a smaller one grows it as one record does).
  if (places.size() >= byHandle_.size()) byHandle_.reserve(byHandle_.size() + places.size());
  for (int i = 0; i < set->GetCount(); ++i) {
    if (FcEntity* entity = set->GetAt(i)) RecordAt(action, entity, places[static_cast<std::size_t>(i)]);
  }
}

void FcEntSetsUndoItem::SetEntity(UndoAction action, FcEntity* entity) {
  if (entity == nullptr) return;
  Clear();
  Record(action, entity);
}

void FcEntSetsUndoItem::SetEntities(UndoAction action, const FcEntitySets* set) {
  if (set == nullptr || set->GetCount() == 0) return;
  Clear();
  RecordSet(action, set);
}

void FcEntSetsUndoItem::Clear() {
  byHandle_.clear();
  records_.clear();
  builtBlocks_.clear();
  savedDrawOrder_.reset();
  drawOrderEdit_.reset();
  drawOrderUndone_ = false;
  drawOrderRecords_.reset();
}

void FcEntSetsUndoItem::Forget(FcHandle handle) {
  const auto found = byHandle_.find(handle);
  if (found == byHandle_.end()) return;
  if (const FcUndoBuiltBlock* built = found->second->BuiltBlock()) builtBlocks_.erase(built->GetBlockHandle());
  records_.erase(found->second);
  byHandle_.erase(found);
}

void FcEntSetsUndoItem::CaptureDrawOrder(const FcEntity* entity) {
  if (savedDrawOrder_ != nullptr || drawOrderEdit_ != nullptr || entity == nullptr) return;
  const FcGraph* graph = OwnerGraphOf(*entity);
  if (graph == nullptr) return;
  savedDrawOrder_ = CopyOfDrawOrder(CurrentDrawOrder(*graph));
  if (savedDrawOrder_ != nullptr) drawOrderRecords_ = PresentRecordsHold(*graph);
}

// A table that changed state or went in the meantime is no longer the one
// the step edited: the copy stays. The copy was taken at the first record,
// after the step made the entity of a creation: Undo, installing it, then
// took out what the step made, and so leaves the table the edit goes back
// to.
void FcEntSetsUndoItem::StepEnded(const FcGraph& graph) {
  if (savedDrawOrder_ == nullptr || drawOrderUndone_) return;
  const FcSortEntsTable* present = CurrentDrawOrder(graph);
  if (present == nullptr || present->HoldsOwnOrder() != savedDrawOrder_->HoldsOwnOrder()) return;
  std::unique_ptr<FcSortEntsTable> before = CopyOfDrawOrder(savedDrawOrder_.get());
  if (before == nullptr) return;
  std::vector<FcHandle> made;
  for (const FcEntSetsUndoRecord& record : records_) {
    if (record.action == kUndoCreated) made.push_back(record.handle);
  }
  before->RemoveHandles(made);
  auto edit = std::unique_ptr<FcDrawOrderEdit>(new (std::nothrow) FcDrawOrderEdit(*before, *present));
  if (edit == nullptr) return;
  drawOrderEdit_ = std::move(edit);
  savedDrawOrder_.reset();
  drawOrderRecords_.reset();
}

FcSortEntsTable* FcEntSetsUndoItem::SwapDrawOrder(FcGraph& graph) {
  FcBlock* space = graph.GetCurrentBlock();
  if (space == nullptr) return nullptr;
  if (drawOrderEdit_ != nullptr) {
    FcSortEntsTable* table = space->GetSortEntsTable();
    if (table == nullptr) return nullptr;
    if (!(drawOrderUndone_ ? drawOrderEdit_->Redo(*table) : drawOrderEdit_->Undo(*table))) return nullptr;
    drawOrderUndone_ = !drawOrderUndone_;
    return table;
  }
  if (savedDrawOrder_ == nullptr) return nullptr;
  std::unique_ptr<FcSortEntsTable> current = CopyOfDrawOrder(space->GetSortEntsTable());
  InstallDrawOrder(graph, *space, std::move(savedDrawOrder_));
  drawOrderRecords_ = PresentRecordsHold(graph);
  savedDrawOrder_ = std::move(current);
  drawOrderUndone_ = !drawOrderUndone_;
  return space->GetSortEntsTable();
}
