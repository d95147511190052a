/*
 * Copies the draw-order table of the current space and puts such a copy into a block, which then
 * owns it.
 */
#include "database/undo_draw_order.h"

#include <new>

#include "database/block.h"
#include "database/dictionary.h"
#include "database/graph.h"
#include "database/owned_copies.h"
#include "database/sort_ents_table.h"
#include "database/undo_rebind.h"

FcSortEntsTable* CurrentDrawOrder(const FcGraph& graph) {
  const FcBlock* space = graph.GetCurrentBlock();
  return space != nullptr ? space->GetSortEntsTable() : nullptr;
}

std::unique_ptr<FcSortEntsTable> CopyOfDrawOrder(const FcSortEntsTable* table) {
  if (table == nullptr) return nullptr;
  auto copy = std::unique_ptr<FcSortEntsTable>(new (std::nothrow) FcSortEntsTable);
  // Null here means memory ran out, which the caller cannot tell from having passed no table.
  if (copy == nullptr) return nullptr;
  copy->Copy(*table);
  GiveWholeExtDictionary(*table, *copy);
  return copy;
}

void InstallDrawOrder(FcGraph& graph, FcBlock& block, std::unique_ptr<FcSortEntsTable> table) {
  if (table == nullptr) return;
  // Ownership is let go before the call, so only a table the block does not report back is deleted
  // here.
  FcSortEntsTable* installed = table.release();
  block.SetSortEntsTable(installed);
  if (block.GetSortEntsTable() != installed) delete installed;
  if (FcDictionary* owned = block.GetExtDictionary()) RebindApplications(graph, *owned);
}

FcDrawOrderHold::FcDrawOrderHold(FcSortEntsTable* table) : table_(table) {
  if (table_ != nullptr) table_->Hold(true);
}

// The table must outlive the hold, which calls it once more here.
FcDrawOrderHold::~FcDrawOrderHold() {
  if (table_ != nullptr) table_->Hold(false);
}
