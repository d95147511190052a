#include "commands/view/draw_order_table.h"

#include <memory>

#include "database/block.h"
#include "database/graph.h"
#include "database/sort_ents_table.h"
#include "database/undo_list.h"
#include "database/undo_setting_items.h"
#include "display/display_surface.h"

namespace {

// The current space's draw-order table, created in handle order when the
// space has none, in its own state over every entity of the space, each
// where it draws, so that any of them can be moved; null when the space
// has no entities to order.
FcSortEntsTable* EnsureDrawOrderTable(FcGraph& graph) {
  FcBlock* space = graph.GetCurrentBlock();
  if (space == nullptr) return nullptr;
  if (space->GetSortEntsTable() == nullptr) {
    const FcEntitySets* entities = graph.GetCurrentEntitySet();
    if (entities == nullptr || entities->GetCount() == 0) return nullptr;
    graph.AddToDrawOrder(entities->GetAt(0)->GetHandle(), true);
  }
  space->SettleSortEntsTable();
  return space->GetSortEntsTable();
}

// Puts the display groups in the table's order and shows them.
void ShowDrawOrder(FcGraph& graph, const FcSortEntsTable& table) {
  if (FcDisplaySurface* surface = graph.GetDisplaySurface()) surface->ResortGroups(&table);
  graph.Redraw();
}

}  // namespace

FcDrawOrderStep::FcDrawOrderStep(FcGraph& graph) : graph_(graph), item_(std::make_unique<FcDrawOrderUndoItem>()) {
  item_->Capture(graph);
  item_->SetName("DrawOrder");
  table_ = EnsureDrawOrderTable(graph);
}

FcDrawOrderStep::~FcDrawOrderStep() = default;

bool FcDrawOrderStep::Move(FcHandle entity, FcHandle target, bool after) {
  if (table_ == nullptr) return false;
  FcDrawOrderShift shift;
  const bool moved =
      after ? table_->MoveEntity(entity, target, &shift) : table_->MoveEntityBefore(entity, target, &shift);
  item_->NoteShift(shift);
  return moved;
}

void FcDrawOrderStep::Finish() {
  if (item_ == nullptr) return;
  AddUndoItem(graph_, item_.release());
  if (table_ != nullptr) ShowDrawOrder(graph_, *table_);
}
