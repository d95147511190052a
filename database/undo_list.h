#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/handle.h"
#include "database/retired_records.h"
#include "database/undo_made_records.h"

class FcGraph;

// One recorded change of a drawing. Items sit on a doubly linked chain
// (the drawing's undo list or a group); whoever deletes an item unlinks
// it first, an item never leaves a chain by itself.
class FcUndoItem {
 public:
  FcUndoItem() = default;
  virtual ~FcUndoItem();
  FcUndoItem(const FcUndoItem&) = delete;
  FcUndoItem& operator=(const FcUndoItem&) = delete;

  // Reverts the change on the drawing; true when the item did its work.
  virtual bool Undo(FcGraph& graph) = 0;
  // Undo again: most items exchange their saved state with the drawing's,
  // so a second exchange brings the change back.
  virtual bool Redo(FcGraph& graph);
  // Adds the handles of the blocks that undoing or redoing the item brings
  // back into use: the drawing keeps them while the item lives, though
  // nothing draws them meanwhile. None by default.
  virtual void NoteKeptBlocks(std::unordered_set<FcHandle>& blocks) const;
  // Called when the item joins the drawing's list and before each time it
  // runs: its copies may point into the records the drawing holds now,
  // which the item holds by default for as long as it lives, so that a
  // whole-drawing undo in between deletes them only with the last item
  // that may reach them. An item that copies no record, or whose parts
  // hold what they copy themselves, holds nothing.
  virtual void HoldPresentRecords(const FcGraph& graph);
  // Called when the command that put the item on the list ends, with the
  // item the newest on the list and the drawing as its step left it: an
  // item may then keep what the step changed in place of what it found.
  // Nothing by default.
  virtual void StepEnded(const FcGraph&) {}
  // Called after each run that did its work: an item whose run took every
  // copy anew lets go of the records only its copies from before pointed
  // into. Nothing by default.
  virtual void ReleaseEarlierRecords() {}

  // The records the step made on demand, which leave the drawing after
  // the item's Undo and come back before its Redo; null when none.
  FcUndoMadeRecords* GetMadeRecords() const { return madeRecords_.get(); }
  void SetMadeRecords(std::unique_ptr<FcUndoMadeRecords> made) { madeRecords_ = std::move(made); }

  // Older item of the chain; inside a group, the next newer child.
  FcUndoItem* GetPrevious() const { return previous_; }
  void SetPrevious(FcUndoItem* item) { previous_ = item; }
  // Newer item of the list; inside a group, the next older child.
  FcUndoItem* GetNext() const { return next_; }
  void SetNext(FcUndoItem* item) { next_ = item; }
  // Shown after "Undo : " and "Redo : "; empty shows nothing.
  const std::string& GetName() const { return name_; }
  void SetName(std::string_view name) { name_ = name; }

 private:
  FcUndoItem* previous_ = nullptr;
  FcUndoItem* next_ = nullptr;
  std::string name_;
  // One hold for each state of the drawing the item was recorded or ran in.
  std::vector<FcRecordsHold> heldRecords_;
  std::unique_ptr<FcUndoMadeRecords> madeRecords_;
};

// Several items undone and redone as one step. The group owns its
// children; they are chained newest first.
class FcGroupUndo : public FcUndoItem {
 public:
  FcGroupUndo() = default;
  ~FcGroupUndo() override;

  // Newest child to oldest; true.
  bool Undo(FcGraph& graph) override;
  // Oldest child to newest, each through its own Redo; true.
  bool Redo(FcGraph& graph) override;
  void NoteKeptBlocks(std::unordered_set<FcHandle>& blocks) const override;
  // When the group joins the list, each child holds as it would joining;
  // before a run, none: each child holds before its own run.
  void HoldPresentRecords(const FcGraph& graph) override;

  // Links the item in as the newest child; nothing for null.
  void AddChild(FcUndoItem* item);

  FcUndoItem* GetNewestChild() const { return newest_; }
  FcUndoItem* GetOldestChild() const { return oldest_; }

 private:
  FcUndoItem* newest_ = nullptr;
  FcUndoItem* oldest_ = nullptr;
  bool joined_ = false;
};

// The undo history of one drawing: a chain of items from the first (the
// oldest) on, of which those up to the current item are in effect and
// those after it form the redo tail. The list owns every item on the
// chain and the open group.
class FcUndoList {
 public:
  FcUndoList() = default;
  virtual ~FcUndoList();
  FcUndoList(const FcUndoList&) = delete;
  FcUndoList& operator=(const FcUndoList&) = delete;

  // While a group is open the item becomes its newest child; otherwise
  // the redo tail is dropped and the item becomes the current item. The
  // item takes the records noted as made since the command began, or
  // since the last item took them. Nothing for null. Does not mark the
  // drawing modified.
  void Add(FcUndoItem* item);

  // While a command runs (between the two, which nest), a look-up that
  // makes a record the drawing lacks notes it here, for the step the
  // command adds next: that step's Undo takes the record out again. What
  // the command makes after its last step went on the list (a step that
  // records a value before changing it) is that step's when the outermost
  // command ends; when the command added none, it is no step's, as is
  // what an Undo or Redo made. Outside a command (a file read, a new
  // drawing) nothing is noted.
  void BeginCommand() { ++commands_; }
  void EndCommand();
  void NoteMade(FcMadeRecordKind kind, FcHandle handle);
  // Opens a new group with the name; a group still open is discarded.
  void BeginGroup(std::string_view name);
  // Closes the open group and adds it as one item; the group, or null when
  // none was open.
  FcGroupUndo* EndGroup();
  // Forgets the current item without undoing it (and drops the redo tail).
  void DiscardLast();
  // Deletes every item.
  void Clear();

  // The typed "Undo": the current item steps back and is undone, with its
  // name written to the command history, and the owner is marked modified
  // with its autosave armed, as a change is. False when there was nothing
  // to undo.
  bool UndoStep();
  // The typed "Redo": the item after the current one (the first when none
  // is current) is redone, marking the owner as Undo does. False when
  // there was nothing to redo.
  bool RedoStep();

  // The blocks that the items, done and undone, may bring back into use:
  // a save's purge of unused anonymous blocks spares them, so that an
  // entity put back draws its own block under its handle.
  std::unordered_set<FcHandle> KeptBlocks() const;

  FcGroupUndo* GetOpenGroup() const { return openGroup_; }
  bool IsGrouping() const { return grouping_; }
  FcUndoItem* GetFirst() const { return first_; }
  FcUndoItem* GetCurrent() const { return current_; }
  FcGraph* GetOwner() const { return owner_; }
  void SetOwner(FcGraph* graph) { owner_ = graph; }

 private:
  // Deletes every item after the current one; with no current item, all.
  void DropRedoTail();

  FcGroupUndo* openGroup_ = nullptr;
  bool grouping_ = false;
  int commands_ = 0;
  std::unique_ptr<FcUndoMadeRecords> made_;
  // The newest item the running command put on the list, while current.
  FcUndoItem* commandItem_ = nullptr;
  FcUndoItem* first_ = nullptr;
  FcUndoItem* current_ = nullptr;
  FcGraph* owner_ = nullptr;
};

// One command's run, for the records it makes on demand (BeginCommand).
class FcUndoCommandScope {
 public:
  explicit FcUndoCommandScope(FcUndoList& list) : list_(list) { list_.BeginCommand(); }
  ~FcUndoCommandScope() { list_.EndCommand(); }
  FcUndoCommandScope(const FcUndoCommandScope&) = delete;
  FcUndoCommandScope& operator=(const FcUndoCommandScope&) = delete;

 private:
  FcUndoList& list_;
};

// How commands, dialogs and the view hand a finished item to a drawing:
// adds it to the drawing's undo list, marks the drawing modified and arms
// the autosave. 0 for a null item (nothing changes), else 1.
int AddUndoItem(FcGraph& graph, FcUndoItem* item);
