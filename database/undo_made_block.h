#pragma once

#include <memory>
#include <vector>

#include "core/handle.h"
#include "database/retired_records.h"

class FcBlock;
class FcEntity;
class FcGraph;
class FcLayer;

// A block a step made for a dimension: the one a change made it of its own
// because the block it drew is shared (files have such blocks), which the
// change left as it was, or the one a dimension the step made draws, built
// with it or at its first draw. The block is the step's alone: Undo takes
// it out of the drawing, whole, as the dimension goes back to the shared
// one or leaves, and Redo puts the same block back, under its handle,
// with the dimension that names it again. A block a step made on demand
// (FcUndoMadeRecords: a built-in arrowhead's) goes and comes back so too.
class FcUndoMadeBlock {
 public:
  explicit FcUndoMadeBlock(FcHandle handle);
  ~FcUndoMadeBlock();

  // The block the dimension draws in place of the shared block it drew
  // when first recorded (start), which the drawing still holds; null when
  // it draws that one, none, or a block that is shared itself.
  static std::unique_ptr<FcUndoMadeBlock> Find(const FcGraph& graph, const FcEntity& dimension, FcHandle start);
  // The block a dimension a step made draws, which nothing else draws;
  // null for other entities, a dimension that draws none and a shared block.
  static std::unique_ptr<FcUndoMadeBlock> Own(const FcEntity& dimension);
  // The handle of the block the dimension draws; 0 for other entities and
  // a dimension that draws none.
  static FcHandle DrawnBlock(const FcEntity& entity);

  // The block leaves the drawing and is kept here, or the kept one goes
  // back; its entities leave and rejoin their layers' member lists.
  void Exchange(FcGraph& graph);
  bool IsKept() const { return kept_ != nullptr; }

 private:
  FcHandle handle_;
  // The kept entities sit on this layer of the step's own, which outlives
  // them: a whole-drawing undo may replace every layer of the drawing
  // meanwhile, and an entity must never hold one of those. They go back to
  // the drawing's layers of these handles, in listing order.
  std::unique_ptr<FcLayer> parking_;
  std::vector<FcHandle> layers_;
  // The records the kept block's entities point into, besides their
  // layers (declared before the block, it goes after it).
  FcRecordsHold records_;
  std::unique_ptr<FcBlock> kept_;
};
