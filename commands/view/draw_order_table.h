#pragma once

#include <memory>

#include "core/handle.h"

class FcDrawOrderUndoItem;
class FcGraph;
class FcSortEntsTable;

// The current space's draw-order table, created in handle order when the
// space has none, in its own state over every entity of the space, each
// where it draws, so that any of them can be moved; null when the space
// has no entities to order.
FcSortEntsTable* EnsureDrawOrderTable(FcGraph& graph);

// Puts the display groups in the table's order and shows them.
void ShowDrawOrder(FcGraph& graph, const FcSortEntsTable& table);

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
  FcSortEntsTable* Table() const { return table_; }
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
