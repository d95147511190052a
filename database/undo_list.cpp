#include "database/undo_list.h"

#include <new>

#include "database/drawing_changed.h"
#include "database/graph.h"
#include "database/retired_records.h"
#include "platform/frame_link.h"

namespace {

// Deletes the item and every item after it along the next links.
void DeleteChainFrom(FcUndoItem* item) {
  while (item != nullptr) {
    FcUndoItem* next = item->GetNext();
    item->SetPrevious(nullptr);
    item->SetNext(nullptr);
    delete item;
    item = next;
  }
}

// The item holds the records it runs in before it takes copies of them.
// What the step made on demand is there before its change is redone, and
// goes once the change no longer uses it.
void Run(FcUndoItem& item, FcGraph& graph, bool redo) {
  item.HoldPresentRecords(graph);
  FcUndoMadeRecords* made = item.GetMadeRecords();
  if (redo && made != nullptr) made->PutBack(graph);
  const bool done = redo ? item.Redo(graph) : item.Undo(graph);
  if (!redo && made != nullptr) made->TakeOut(graph);
  if (done) item.ReleaseEarlierRecords();
}

// Copied first: the item may change its own name while it runs. A step
// taken after a save changes the drawing as any edit does, so closing
// must ask before the file and the drawing part. What a whole-drawing
// undo of the step retired is then held only by the items that may reach
// it.

void RunAndReport(FcUndoItem& item, FcGraph* graph, bool redo) {
  const std::string name = item.GetName();
  if (graph != nullptr) {
    Run(item, *graph, redo);
    MarkDrawingChanged(*graph);
    SettleRetiredRecords(*graph);
  }
  if (!name.empty()) PrintMessage((redo ? "Redo : " : "Undo : ") + name);
}

// What a whole-drawing undo retired is held by the items that may reach
// it: once the list's change is done, the drawing holds it no longer.
void Settle(const FcUndoList& list) {
  if (list.GetOwner() != nullptr) SettleRetiredRecords(*list.GetOwner());
}

}  // namespace

FcUndoItem::~FcUndoItem() {
  previous_ = nullptr;
  next_ = nullptr;
}

bool FcUndoItem::Redo(FcGraph& graph) { return Undo(graph); }

void FcUndoItem::NoteKeptBlocks(std::unordered_set<FcHandle>&) const {}

void FcUndoItem::HoldPresentRecords(const FcGraph& graph) {
  FcRecordsHold present = PresentRecordsHold(graph);
  if (heldRecords_.empty() || heldRecords_.back() != present) heldRecords_.push_back(std::move(present));
}

FcGroupUndo::~FcGroupUndo() {
  DeleteChainFrom(newest_);
  newest_ = nullptr;
  oldest_ = nullptr;
}

// A child may run after a whole-drawing undo of the group replaced the
// records the ones before it ran in: each holds its own.
bool FcGroupUndo::Undo(FcGraph& graph) {
  for (FcUndoItem* child = newest_; child != nullptr; child = child->GetNext()) Run(*child, graph, false);
  return true;
}

bool FcGroupUndo::Redo(FcGraph& graph) {
  for (FcUndoItem* child = oldest_; child != nullptr; child = child->GetPrevious()) Run(*child, graph, true);
  return true;
}

// Children linked in by AddChild joined no list: they hold when the group
// joins. After that each child holds only as its own run comes, once the
// children run before it changed the drawing: holding for all of them when
// the group's run starts would move an item's hold on to records that its
// copies, taken in its last run, do not point into.
void FcGroupUndo::HoldPresentRecords(const FcGraph& graph) {
  if (joined_) return;
  joined_ = true;
  for (FcUndoItem* child = newest_; child != nullptr; child = child->GetNext()) child->HoldPresentRecords(graph);
}

void FcGroupUndo::NoteKeptBlocks(std::unordered_set<FcHandle>& blocks) const {
  for (const FcUndoItem* child = newest_; child != nullptr; child = child->GetNext()) child->NoteKeptBlocks(blocks);
}

void FcGroupUndo::AddChild(FcUndoItem* item) {
  if (item == nullptr) return;
  item->SetPrevious(nullptr);
  item->SetNext(newest_);
  if (newest_ != nullptr) {
    newest_->SetPrevious(item);
  } else {
    oldest_ = item;
  }
  newest_ = item;
}

FcUndoList::~FcUndoList() {
  Clear();
  delete openGroup_;
  if (owner_ != nullptr) ReleaseRetiredRecords(*owner_);
}

void FcUndoList::DropRedoTail() {
  if (current_ == nullptr) {
    Clear();
    return;
  }
  DeleteChainFrom(current_->GetNext());
  current_->SetNext(nullptr);
}

void FcUndoList::Add(FcUndoItem* item) {
  if (item == nullptr) return;
  if (owner_ != nullptr) item->HoldPresentRecords(*owner_);
  if (made_ != nullptr && item->GetMadeRecords() == nullptr) item->SetMadeRecords(std::move(made_));
  if (grouping_ && openGroup_ != nullptr) {
    openGroup_->AddChild(item);
    return;
  }
  DropRedoTail();
  item->SetNext(nullptr);
  item->SetPrevious(current_);
  if (current_ != nullptr) current_->SetNext(item);
  current_ = item;
  if (first_ == nullptr) first_ = item;
  if (commands_ > 0) commandItem_ = item;
  Settle(*this);
}

void FcUndoList::EndCommand() {
  if (commands_ > 0) --commands_;
  if (commands_ > 0) return;
  if (owner_ != nullptr && commandItem_ != nullptr && commandItem_ == current_) commandItem_->StepEnded(*owner_);
  if (made_ != nullptr && commandItem_ != nullptr && commandItem_ == current_) {
    if (current_->GetMadeRecords() == nullptr) {
      current_->SetMadeRecords(std::move(made_));
    } else {
      current_->GetMadeRecords()->Append(*made_);
    }
  }
  made_.reset();
  commandItem_ = nullptr;
}

void FcUndoList::NoteMade(FcMadeRecordKind kind, FcHandle handle) {
  if (commands_ == 0) return;
  if (made_ == nullptr) made_ = std::make_unique<FcUndoMadeRecords>();
  made_->Note(kind, handle);
}

void FcUndoList::BeginGroup(std::string_view name) {
  delete openGroup_;
  openGroup_ = new (std::nothrow) FcGroupUndo;
  grouping_ = false;
  if (openGroup_ == nullptr) return;
  openGroup_->SetName(name);
  grouping_ = true;
}

FcGroupUndo* FcUndoList::EndGroup() {
  grouping_ = false;
  FcGroupUndo* group = openGroup_;
  if (group == nullptr) return nullptr;
  openGroup_ = nullptr;
  Add(group);
  return group;
}

void FcUndoList::DiscardLast() {
  if (current_ == nullptr) return;
  DropRedoTail();
  FcUndoItem* discarded = current_;
  if (discarded == first_) first_ = nullptr;
  current_ = discarded->GetPrevious();
  commandItem_ = nullptr;
  if (current_ != nullptr) current_->SetNext(nullptr);
  discarded->SetPrevious(nullptr);
  delete discarded;
  Settle(*this);
}

void FcUndoList::Clear() {
  made_.reset();
  commandItem_ = nullptr;
  DeleteChainFrom(first_);
  first_ = nullptr;
  current_ = nullptr;
  Settle(*this);
}

bool FcUndoList::UndoStep() {
  if (current_ == nullptr) {
    PrintMessage("There isn't any undo data!");
    return false;
  }
  FcUndoItem* item = current_;
  current_ = item->GetPrevious();
  RunAndReport(*item, owner_, false);
  made_.reset();
  commandItem_ = nullptr;
  return true;
}

bool FcUndoList::RedoStep() {
  FcUndoItem* candidate = current_ != nullptr ? current_->GetNext() : first_;
  if (candidate == nullptr) {
    PrintMessage("There isn't any redo data!");
    return false;
  }
  current_ = candidate;
  RunAndReport(*candidate, owner_, true);
  made_.reset();
  commandItem_ = nullptr;
  return true;
}

std::unordered_set<FcHandle> FcUndoList::KeptBlocks() const {
  std::unordered_set<FcHandle> blocks;
  for (const FcUndoItem* item = first_; item != nullptr; item = item->GetNext()) item->NoteKeptBlocks(blocks);
  if (openGroup_ != nullptr) openGroup_->NoteKeptBlocks(blocks);
  blocks.erase(0);
  return blocks;
}

int AddUndoItem(FcGraph& graph, FcUndoItem* item) {
  if (item == nullptr) return 0;
  graph.GetUndoList().Add(item);
  MarkDrawingChanged(graph);
  return 1;
}
