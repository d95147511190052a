#pragma once

#include <memory>
#include <vector>

#include "core/handle.h"
#include "database/retired_records.h"

class FcEntity;
class FcGraph;

// The entities of the block a dimension builds of its own data, as a
// change record found them. A change builds the block again in
// place, under its handle, deleting what a file gave it, and the same step
// may erase the dimension afterwards: Undo and Redo give the block the
// entities of the other state, with their handles, so that the dimension
// draws, saves and measures as it did.
class FcUndoBuiltBlock {
 public:
  FcUndoBuiltBlock();
  ~FcUndoBuiltBlock();

  // Copies of the block's entities; null for an entity that builds no
  // block, one without its block, and when a copy cannot be made.
  static std::unique_ptr<FcUndoBuiltBlock> Take(const FcEntity& entity);

  // The block of the drawing and this record exchange their entities;
  // nothing when the drawing has no block of the handle any more.
  void Exchange(FcGraph& graph);

  FcHandle GetBlockHandle() const { return block_; }

 private:
  FcHandle block_ = 0;
  // The records the entities were copied with (declared first, it goes
  // last).
  FcRecordsHold records_;
  std::vector<std::unique_ptr<FcEntity>> entities_;
};
