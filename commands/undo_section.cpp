/*
 * Records what a command creates, changes or erases in undo items. Each change asks ItemFor for
 * its item: with kWholeRun that is the shared run item, listed by the destructor, and with
 * kEachEntity a new one, listed as soon as the change is done. Changes and erasures are recorded
 * before they happen, creations after the entity is in the drawing. If no item can be made, the
 * change is not carried out.
 */
#include "commands/undo_section.h"

#include <new>

#include "database/entity.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/undo_items.h"
#include "entities/shapes/line.h"
#include "platform/frame_link.h"

namespace {

std::unique_ptr<FcEntSetsUndoItem> NewNamedItem(const std::string& name) {
  // The nothrow form gives null when memory is short, which callers report instead of letting an
  // exception through.
  std::unique_ptr<FcEntSetsUndoItem> item(new (std::nothrow) FcEntSetsUndoItem);
  if (item) item->SetName(name);
  return item;
}

}  // namespace

FcUndoSection::FcUndoSection(FcGraph& graph, std::string_view name, Steps steps)
    : graph_(graph), name_(name), steps_(steps) {}

FcUndoSection::~FcUndoSection() {
  // Only a step that holds records goes on the list: adding one drops the
  // redo history, which a run that changed nothing must keep.
  if (run_ && run_->HasRecords()) AddUndoItem(graph_, run_.release());
}

// The caller's own is filled only for kEachEntity, so a non-null own later means that the caller
// must list the item itself.
FcEntSetsUndoItem* FcUndoSection::ItemFor(std::unique_ptr<FcEntSetsUndoItem>& own) {
  if (steps_ == Steps::kEachEntity) {
    own = NewNamedItem(name_);
  } else if (!run_) {
    run_ = NewNamedItem(name_);
  }
  return steps_ == Steps::kEachEntity ? own.get() : run_.get();
}

FcEntSetsUndoItem* FcUndoSection::RunItem() {
  if (!run_) run_ = NewNamedItem(name_);
  return run_.get();
}

void FcUndoSection::EraseRecorded(FcEntitySets& entities) {
  if (entities.GetCount() == 0) return;
  std::unique_ptr<FcEntSetsUndoItem> own;
  FcEntSetsUndoItem* item = ItemFor(own);
  if (item == nullptr) {
    // What Undo could not bring back is not erased.
    PrintMessage(kNoMemoryMessage);
    return;
  }
  // Recorded while the entities are still in the drawing; the erasing follows.
  item->RecordSet(kUndoErased, &entities);
  graph_.EraseEntities(entities);
  if (own) AddUndoItem(graph_, own.release());
}

bool FcUndoSection::RecordChanged(const FcEntitySets& entities) {
  // Nothing to record counts as success, and no item is made for it.
  if (entities.GetCount() == 0) return true;
  std::unique_ptr<FcEntSetsUndoItem> own;
  FcEntSetsUndoItem* item = ItemFor(own);
  if (item == nullptr) {
    PrintMessage(kNoMemoryMessage);
    return false;
  }
  item->RecordSet(kUndoChanged, &entities);
  if (own) AddUndoItem(graph_, own.release());
  return true;
}

bool FcUndoSection::AddCreated(FcEntity* entity, Show show) { return AddRecorded(entity, false, show); }

bool FcUndoSection::AddCopy(FcEntity* entity, Show show) { return AddRecorded(entity, true, show); }

bool FcUndoSection::AddRecorded(FcEntity* entity, bool keepProperties, Show show) {
  if (entity == nullptr) return false;
  std::unique_ptr<FcEntSetsUndoItem> own;
  FcEntSetsUndoItem* item = ItemFor(own);
  if (item == nullptr) {
    // An entity that Undo could not take back is not drawn at all.
    delete entity;
    PrintMessage(kNoMemoryMessage);
    return false;
  }
  if (keepProperties) {
    graph_.AddEntityKeepLayer(entity);
    graph_.DrawEntity(entity);
    if (show == Show::kAtOnce) graph_.Redraw();
  } else {
    graph_.AddEntity(entity, show == Show::kAtOnce);
  }
  item->Record(kUndoCreated, entity);
  if (own) AddUndoItem(graph_, own.release());
  return true;
}

void FcUndoSection::RecordCreatedAgain(FcEntity* entity) {
  // Without a run item, as when each entity is its own step, there is no earlier record here to
  // replace.
  if (entity == nullptr || !run_) return;
  // The earlier record goes first, so that the run holds one creation of the entity, in its latest
  // state.
  run_->Forget(entity->GetHandle());
  run_->Record(kUndoCreated, entity);
}

bool FcUndoSection::AddLine(const FcPoint2d& start, const FcPoint2d& end) {
  return AddNew<FcLine>([&](FcLine& line) {
    line.SetStartPoint(start);
    line.SetEndPoint(end);
  });
}
