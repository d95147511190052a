/*
 * Limits which record states an undo item keeps alive: the last two it met, or just its first.
 */
#include "database/undo_item_holds.h"

#include <utility>

void FcExchangeUndoItem::HoldPresentRecords(const FcGraph& graph) {
  FcRecordsHold present = PresentRecordsHold(graph);
  // Without this, a repeat call in one state would push out the earlier hold.
  if (present == latest_) return;
  earlier_ = std::move(latest_);
  latest_ = std::move(present);
}

void FcRecordedUndoItem::HoldPresentRecords(const FcGraph& graph) {
  if (recorded_ == nullptr) recorded_ = PresentRecordsHold(graph);
}
