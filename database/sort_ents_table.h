#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/handle.h"
#include "database/object.h"

class FcEntitySets;

// Where a move took an entity: from one draw position to another, the
// entities between shifting by one towards where it was. Equal when it
// stayed.
struct FcDrawOrderShift {
  std::int32_t from = 0;
  std::int32_t to = 0;
};

// The draw order of a block's entities, kept in the block's extension
// dictionary under "ACAD_SORTENTS": pairs (entity handle, sort handle) in
// which a smaller sort handle is drawn earlier. In the table's own state
// the entity handles are in draw order and the sort handles ascend, so the
// entity at draw position i holds the i-th smallest sort handle. The
// display keeps a private copy sorted by entity handle (Sort) to look sort
// handles up.
//
// A file's table may pair an entity with any handle: another entity's, an
// erased one's, one no object has, or 0, and may leave entities out, which
// draw by their own handles among the pairs. Each pair is kept as the file
// gives it; a sort handle of 0 draws after every other, as the format's
// other readers draw it, and is held as kDrawnLast and written back as 0.
//
// Dealing the sort handles by position keeps the order of what an edit
// leaves alone only in the table's own state over its whole block: there
// an entity's sort handle may pass to its neighbour because no entity
// outside the table draws between them. Until a table takes that state
// (TakeOwnOrder) an entity joins and leaves it with a pair of its own,
// and nothing is moved in it.
class FcSortEntsTable : public FcObject {
 public:
  // Both arrays grow in steps of this many pairs.
  static constexpr int kGrowStep = 8192;
  static constexpr FcHandle kDrawnLast = ~FcHandle{0};

  FcSortEntsTable();
  static FcObject* Create();

  FcObject* CloneWhole() const override;

  // Empties the table and takes the pairs of another draw-order table,
  // with room for no more: a copy kept for Undo holds only its pairs.
  int Copy(const FcObject& other) override;
  // Handles of another drawing mean nothing here: the table ends empty.
  int CopyFromOtherGraph(const FcObject& other, FcGraph& target) override;
  int WriteDwg(FcFilerDwg& filer) override;
  int WriteDxf(FcFiler& filer) override;
  // 0, or 2 on any failed read, mismatch or a count the record cannot hold.
  int ReadDwg(FcFilerDwg& filer) override;
  // 0 (also for a table without pairs); 1 for a wrong marker, an entity
  // handle without its sort handle or the end of the input; 2 for failed
  // extended data.
  int ReadDxf(FcFiler& filer) override;

  void Reserve(int n);
  // Appends the entity to the draw order unless the table holds it. A
  // file's table keeps every pair it holds and gives the entity one of its
  // own, its sort handle above every other and at least floor, which the
  // caller puts above the handles of the entities the table leaves out;
  // after a pair of 0 it takes 0 too, and draws after the others of 0 as
  // the block's last entity.
  void AddHandle(FcHandle handle, FcHandle floor = 0);
  // Whether the pairs are the table's own state, in which the sort
  // handles are the handles of the entities it holds: an entity joins and
  // leaves there by position. A table the program makes starts in it,
  // TakeOwnOrder gives it back, reading a file takes it away. Moving an
  // entity by position also needs every entity of the block in the table.
  bool HoldsOwnOrder() const { return ownOrder_; }
  // Pairs every entity of the set in the order they draw now: by the sort
  // handle paired with each, or its own, entities of one sort handle in
  // the set's order. The sort handles become the entities' handles in
  // ascending order, the table's own state.
  void TakeOwnOrder(const FcEntitySets& entities);
  // Whether an entity of the table has the handle.
  bool HoldsEntity(FcHandle handle) const;
  // While held, entities that join the block leave the table as it is
  // (AddHandle changes nothing): Undo installs the table from before or
  // after a step whole, which pairs each entity it puts back as it was
  // paired, or leaves it out as it was left out.
  void Hold(bool held) { held_ = held; }
  // Takes the entity out of the draw order. In the table's own state its
  // handle leaves the entity handles and the sort handles; otherwise its
  // pair leaves, so that every other entity keeps its sort handle. A
  // handle that is no entity of the table changes nothing, even where a
  // pair has it for its sort handle. The new count.
  int RemoveHandle(FcHandle handle);
  // The same as RemoveHandle for each handle in turn, in one pass over the
  // table instead of one per handle; the new count.
  int RemoveHandles(const std::vector<FcHandle>& handles);
  // Draws the entity right after the target (target 0: last); nothing when
  // either is missing or the entity is not before the target. True when
  // the entity now draws after the target. Only the table's own state
  // moves: a file's table answers false. With shift, where the entity
  // went.
  bool MoveEntity(FcHandle handle, FcHandle target, FcDrawOrderShift* shift = nullptr);
  // Draws the entity right before the target (target 0: first); nothing
  // when either is missing or the target is not before the entity. True
  // when the entity now draws before the target; false for a file's table.
  bool MoveEntityBefore(FcHandle handle, FcHandle target, FcDrawOrderShift* shift = nullptr);
  // Makes the shift again, or takes it back, as Undo and Redo of a move
  // do; false, changing nothing, for a position the table does not have.
  bool Shift(const FcDrawOrderShift& shift);
  bool Unshift(const FcDrawOrderShift& shift) { return Shift({shift.to, shift.from}); }
  // Takes the pairs the two arrays give, one from each, in the table's own
  // state or a file's: Undo and Redo of a step that added or removed
  // entities give back the arrays that step found or left.
  void SetPairs(std::vector<FcHandle> entities, std::vector<FcHandle> sorts, bool ownOrder);
  // Drops every pair whose entity is not one of the set, in one pass over
  // the set and one over the pairs; the pairs left keep their handles and
  // their order.
  void RemoveMissing(const FcEntitySets& entities);
  // The entities and pairs RemoveMissing has looked at, over the table's
  // life.
  std::size_t GetCleanWork() const { return cleanWork_; }
  // Sort the pairs between two indices (inclusive) by entity handle, or by
  // sort handle; pairs of one sort handle keep their order.
  void Sort(int first, int last);
  void SortLookup(int first, int last);
  // The sort handle paired with the entity handle (the entity handles must
  // be sorted), or the handle itself when the table lacks it.
  FcHandle LookupSortHandle(FcHandle handle) const;

  int GetEntryCount() const { return count_; }
  int GetCapacity() const { return capacity_; }
  FcHandle GetEntityHandle(int index) const { return entityHandles_[static_cast<std::size_t>(index)]; }
  FcHandle GetSortHandle(int index) const { return sortHandles_[static_cast<std::size_t>(index)]; }

 private:
  // The draw positions of the entity and of the target (targetIfZero for a
  // target of 0) in one scan from the front; false when either is missing.
  bool FindMovePositions(FcHandle handle, FcHandle target, int targetIfZero, int& from, int& to) const;
  // The handle of the block that owns the extension dictionary, 0 when
  // there is none.
  FcHandle OwningBlockHandle() const;
  void Clear();
  // AddHandle in a file's table.
  void AppendPair(FcHandle handle, FcHandle floor);
  // The pairs as a file gives them made the table's own state: where the
  // file pairs an entity more than once, its last pair stands, as the
  // format's other readers take it; a sort handle of 0 becomes kDrawnLast;
  // then the pairs are ordered by sort handle.
  void SettleReadPairs();

  // Both hold capacity slots, the first count in use.
  std::vector<FcHandle> entityHandles_;
  std::vector<FcHandle> sortHandles_;
  std::int32_t count_ = 0;
  std::int32_t capacity_ = 0;
  bool held_ = false;
  bool ownOrder_ = true;
  // No entity of the table has a handle above it.
  FcHandle entityBound_ = 0;
  std::size_t cleanWork_ = 0;
};
