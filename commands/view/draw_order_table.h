#pragma once

#include <memory>

#include "core/handle.h"

class FcDrawOrderUndoItem;
class FcGraph;
class FcSortEntsTable;

// One step of the current space's draw order: the table made ready to
// move in, each move noted for Undo as it is made, and the step put on
// the undo list when it is done.
class FcDrawOrderStep {
 public:
  explicit FcDrawOrderStep(FcGraph& graph);
  ~FcDrawOrderStep();
  FcDrawOrderStep(const FcDrawOrderStep&) = delete;
  FcDrawOrderStep& operator=(const FcDrawOrderStep&) = delete;

  // Null when the space has no entities to order.
  const FcSortEntsTable* Table() const { return table_; }
  // The entity right after the target (after) or right before it (target
  // 0: last or first), as FcSortEntsTable::MoveEntity and
  // MoveEntityBefore answer; false without a table.
  bool Move(FcHandle entity, FcHandle target, bool after);
  // Puts the step on the undo list, even one that moved nothing, and shows
  // the new order.
  void Finish();

 private:
  FcGraph& graph_;
  std::unique_ptr<FcDrawOrderUndoItem> item_;
  FcSortEntsTable* table_ = nullptr;
};
