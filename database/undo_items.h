#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/handle.h"
#include "database/undo_list.h"

class FcDrawOrderEdit;
class FcEntity;
class FcEntitySets;
class FcSortEntsTable;
class FcUndoBuiltBlock;
class FcUndoMadeBlock;

// What happened to the entity of an entity record.
using UndoAction = std::int32_t;
inline constexpr UndoAction kUndoErased = 0;
inline constexpr UndoAction kUndoCreated = 1;
// Also the action of a new, empty record.
inline constexpr UndoAction kUndoChanged = 2;

// What the record of an entity that draws a block keeps of that block.
struct FcEntSetsUndoBlocks {
  FcEntSetsUndoBlocks();
  ~FcEntSetsUndoBlocks();
  // Exchanged with the block's entities whenever the copy is exchanged,
  // put back or taken out.
  std::unique_ptr<FcUndoBuiltBlock> built;
  // The block a dimension drew when first recorded, and the one the step
  // made it in place of that block when it was shared, which leaves the
  // drawing on Undo and comes back on Redo.
  FcHandle start = 0;
  std::unique_ptr<FcUndoMadeBlock> made;
};

// One entity of an entity item: a copy of it as it was recorded first (of
// one the step made, as Undo took it out), its handle and what happened
// to it; for a changed dimension also the entities of its block, kept
// when the same step then erases it.
struct FcEntSetsUndoRecord {
  FcEntSetsUndoRecord();
  ~FcEntSetsUndoRecord();
  FcEntSetsUndoRecord(FcEntSetsUndoRecord&&) noexcept;
  FcEntSetsUndoRecord& operator=(FcEntSetsUndoRecord&&) noexcept;

  // Reverts the record on the drawing; the entities that are in the
  // drawing afterwards and need drawing anew join the affected set.
  void Undo(FcGraph& graph, FcEntitySets& affected);
  void Redo(FcGraph& graph, FcEntitySets& affected);

  // The block the entity draws (dimensions alone have one), null for none.
  FcUndoBuiltBlock* BuiltBlock() const { return blocks != nullptr ? blocks->built.get() : nullptr; }
  FcHandle StartBlock() const { return blocks != nullptr ? blocks->start : 0; }
  FcUndoMadeBlock* MadeBlock() const { return blocks != nullptr ? blocks->made.get() : nullptr; }
  // Each setter takes room for the blocks only for something to keep.
  void SetBuiltBlock(std::unique_ptr<FcUndoBuiltBlock> built);
  void SetStartBlock(FcHandle start);
  void SetMadeBlock(std::unique_ptr<FcUndoMadeBlock> made);

  // Holds the records the copy was taken with, for as long as the copy
  // lives (declared first, it goes last).
  FcRecordsHold copyRecords;
  std::unique_ptr<FcEntity> copy;
  // Apart from the record, which a step may keep of millions of entities
  // that draw no block.
  std::unique_ptr<FcEntSetsUndoBlocks> blocks;
  FcHandle handle = 0;
  UndoAction action = kUndoChanged;
  // Where the entity stood in the current space's list when it was erased
  // or created: the handle of the entity before it, 0 at the start; none
  // when it was not in the list then. An entity put back goes there again.
  std::optional<FcHandle> after;
  // When the item took that place, counted within the item: entities put
  // back after the same one go in the order that gives the list back.
  std::uint64_t placedAt = 0;

 private:
  // Made on first use.
  FcEntSetsUndoBlocks& Blocks();
};

// The item of nearly every editing and drawing command: copies of the
// entities it erased, created or changed, and the draw order of the
// current space from before the command. Commands record an entity before
// they erase or change it and after they create it.
class FcEntSetsUndoItem : public FcUndoItem {
 public:
  FcEntSetsUndoItem();
  ~FcEntSetsUndoItem() override;

  bool Undo(FcGraph& graph) override;
  bool Redo(FcGraph& graph) override;
  // The blocks the copies draw (dimensions and block references put back)
  // and those whose entities the records keep.
  void NoteKeptBlocks(std::unordered_set<FcHandle>& blocks) const override;
  // Each record, and the saved draw order, holds the records its copies
  // were taken with: they are taken anew as the item runs.
  void HoldPresentRecords(const FcGraph&) override {}
  // The saved draw order gives way to what the step changed in it.
  void StepEnded(const FcGraph& graph) override;

  // A second recording of the same handle only changes the action; the
  // copy stays the first one (an entity the step made and then erases is
  // copied as it is erased). A change after the creation leaves it a
  // creation, which Undo takes out and Redo puts back as Undo found it.
  // Nothing for null.
  void Record(UndoAction action, FcEntity* entity);
  void RecordSet(UndoAction action, const FcEntitySets* set);
  // Clear, then record.
  void SetEntity(UndoAction action, FcEntity* entity);
  void SetEntities(UndoAction action, const FcEntitySets* set);
  // Deletes every record and the saved draw order.
  void Clear();
  // Drops the record of the handle, if any.
  void Forget(FcHandle handle);
  // Keeps a private copy of the draw order of the current space of the
  // entity's drawing, the first time there is one.
  void CaptureDrawOrder(const FcEntity* entity);
  // Exchanges the saved draw order with the current space's, or takes
  // back or makes again what the step changed in it; nothing without
  // either. The table that stands then, or null.
  FcSortEntsTable* SwapDrawOrder(FcGraph& graph);

  const std::list<FcEntSetsUndoRecord>& GetRecords() const { return records_; }
  bool HasRecords() const { return !records_.empty(); }
  const FcSortEntsTable* GetSavedDrawOrder() const { return savedDrawOrder_.get(); }

 private:
  // Record with the entity's place in the list already known.
  void RecordAt(UndoAction action, FcEntity* entity, std::optional<FcHandle> after);
  // The entities of the entity's block, unless a record of this item keeps
  // that block already: a block two dimensions share (files have them) is
  // exchanged once, by the record that found it first, or Undo and Redo
  // would each leave it as one record found it.
  std::unique_ptr<FcUndoBuiltBlock> TakeBuiltBlock(const FcEntity& entity);

  // Oldest first.
  std::list<FcEntSetsUndoRecord> records_;
  std::unordered_map<FcHandle, std::list<FcEntSetsUndoRecord>::iterator> byHandle_;
  // The blocks the records keep the entities of.
  std::unordered_set<FcHandle> builtBlocks_;
  FcRecordsHold drawOrderRecords_;
  // The table from before the step until the step ends; then, in its
  // place, what the step changed in it.
  std::unique_ptr<FcSortEntsTable> savedDrawOrder_;
  std::unique_ptr<FcDrawOrderEdit> drawOrderEdit_;
  // The current space holds the draw order from before the step.
  bool drawOrderUndone_ = false;
  std::uint64_t placings_ = 0;
};

// A whole-drawing snapshot for operations too broad to record piecemeal
// (purge, inserting a drawing file, pasting). The item owns its temporary
// file and removes it when it is deleted.
class FcCombGraphUndoItem : public FcUndoItem {
 public:
  // Chooses the temporary file.
  FcCombGraphUndoItem();
  ~FcCombGraphUndoItem() override;

  // Saves the drawing into the item's file before the command changes it;
  // the drawing's name and modified state stay as they were.
  bool Backup(FcGraph& graph);
  // Exchanges the drawing's state with the file's.
  bool Undo(FcGraph& graph) override;
  // The file holds no record of the drawing.
  void HoldPresentRecords(const FcGraph&) override {}

  // Empty when no temporary file could be made.
  const std::string& GetFileName() const { return fileName_; }

 private:
  std::string fileName_;
};

// A new, empty, uniquely named file for a snapshot: in the system's
// temporary folder with the prefix "kovra_undo", else "temp<N>.sv$" in the
// program directory. Empty when neither can be made.
std::string CreateUndoSnapshotFile();
