/*
 * Undo items for settings kept in the drawing's system variables and for the current space's draw
 * order. The settings items work by exchange: Undo reads the present values first, writes the
 * stored ones, then stores what it read, so a further run reverses the one before. The UCS item
 * also reverses or repeats the change to the previous-UCS list, and the draw-order item replays
 * its moves backward or forward around a swap of whole tables. Capturing must come before the
 * change, since Undo has no other source for the old state.
 */
#include "database/undo_setting_items.h"

#include <memory>
#include <utility>
#include <vector>

#include "core/geometry_basics.h"
#include "database/block.h"
#include "database/dictionary.h"
#include "database/graph.h"
#include "database/sort_ents_table.h"
#include "database/ucs_axes.h"
#include "database/undo_draw_order.h"
#include "database/undo_refresh.h"

namespace {

// The type, the value fields and a copy of the text.
void CopyResBufValue(const FcResBuf& from, FcResBuf& to) {
  to.type = from.type;
  to.realValue = from.realValue;
  to.x = from.x;
  to.y = from.y;
  to.z = from.z;
  to.intValue = from.intValue;
  to.handle = from.handle;
  // When the source has no text, an existing text in the target is emptied, so none survives from
  // the value held before.
  if (from.text != nullptr) {
    to.SetString(from.text);
  } else if (to.text != nullptr) {
    to.SetString("");
  }
}

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

FcSysVarUndoItem::FcSysVarUndoItem() { SetName("Change system variable"); }
FcSysVarUndoItem::~FcSysVarUndoItem() = default;

void FcSysVarUndoItem::AddVariable(FcGraph& graph, std::string_view name) {
  // The entry joins the list after the read succeeds, so Undo never meets a name without a value.
  auto entry = std::make_unique<FcSysVarUndoEntry>();
  if (graph.GetSysVar(name, entry->value) != FcSysVarResult::kDone) return;
  entry->name = name;
  entries_.push_back(std::move(entry));
}

bool FcSysVarUndoItem::Undo(FcGraph& graph) {
  if (entries_.empty()) return false;
  bool attributesShown = false;
  for (const auto& entry : entries_) {
    // The present value has to be read before SetSysVar overwrites it, because it becomes the
    // entry's value for the next run.
    FcResBuf present;
    graph.GetSysVar(entry->name, present);
    graph.SetSysVar(entry->name, entry->value);
    CopyResBufValue(present, entry->value);
    attributesShown = attributesShown || EqualsNoCase(entry->name, "ATTMODE");
  }
  // Which attributes show is settled when the display list is built, as
  // the command that changed the mode knew: a redraw would keep showing
  // them as they were before the undo.
  RefreshAfterUndo(graph, attributesShown ? FcUndoRefresh::kRegen : FcUndoRefresh::kRedraw);
  return true;
}

bool FcPTypeUndoItem::Undo(FcGraph& graph) {
  FcSystemVar& vars = graph.GetSysVars();
  // Compared before the swaps, which would hide the difference; equal values need no regen.
  const bool differs = vars.pdmode != pointMode_ || vars.pdsize != pointSize_;
  std::swap(vars.pdmode, pointMode_);
  std::swap(vars.pdsize, pointSize_);
  if (differs) RefreshAfterUndo(graph, FcUndoRefresh::kRegen);
  return true;
}

bool FcUnitsUndoItem::Undo(FcGraph& graph) {
  FcSystemVar& vars = graph.GetSysVars();
  // All six present values are taken before any is written. A stored luprec of 9 fails the 0 to 8
  // check, so the drawing keeps its own, say 4, and the item then holds 4 as well.
  const FcUnitsValues present{vars.lunits, vars.luprec, vars.aunits, vars.auprec, vars.angdir, vars.angbase};
  if (InRange(values_.lunits, 1, 5)) vars.lunits = values_.lunits;
  if (InRange(values_.luprec, 0, 8)) vars.luprec = values_.luprec;
  if (InRange(values_.aunits, 0, 4)) vars.aunits = values_.aunits;
  if (InRange(values_.auprec, 0, 16)) vars.auprec = values_.auprec;
  // Any nonzero direction is written as 1.
  vars.angdir = values_.angdir != 0 ? 1 : 0;
  double base = values_.angbase;
  NormalizeAngle(base);
  vars.angbase = base;
  values_ = present;
  return true;
}

FcUCSUndoItem::FcUCSUndoItem() { SetName("UCS"); }

void FcUCSUndoItem::Capture(const FcGraph& graph) {
  const FcSystemVar& vars = graph.GetSysVars();
  ucs_.SetOrigin(vars.ucsorg);
  ucs_.SetXAxis(vars.ucsxdir);
  ucs_.SetYAxis(vars.ucsydir);
}

// The present axes are copied out before SetUcsAxes replaces them. Undo and Redo share this, since
// exchanging twice returns to the start.
void FcUCSUndoItem::Exchange(FcGraph& graph) {
  FcUCS present;
  present.SetOrigin(graph.GetSysVars().ucsorg);
  present.SetXAxis(graph.GetSysVars().ucsxdir);
  present.SetYAxis(graph.GetSysVars().ucsydir);
  SetUcsAxes(graph.GetSysVars(), ucs_.GetOrigin(), ucs_.GetXAxis(), ucs_.GetYAxis());
  ucs_.CopyFrom(present);
  RefreshAfterUndo(graph, FcUndoRefresh::kRedraw);
}

bool FcUCSUndoItem::Undo(FcGraph& graph) {
  // A popped entry was the UCS that is current now.
  if (stackChange_ == StackChange::kPopped) graph.PushPreviousUcs();
  // The list is changed before Exchange, while the drawing still has the UCS that a push must
  // record.
  if (stackChange_ == StackChange::kPushed) graph.GetPreviousUcsList().RemoveLast();
  Exchange(graph);
  return true;
}

bool FcUCSUndoItem::Redo(FcGraph& graph) {
  // The mirror of Undo: the current UCS is again the one the change replaced, so a pushed change
  // pushes it before Exchange.
  if (stackChange_ == StackChange::kPushed) graph.PushPreviousUcs();
  if (stackChange_ == StackChange::kPopped) graph.GetPreviousUcsList().RemoveLast();
  Exchange(graph);
  return true;
}

FcDrawPropUndoItm::FcDrawPropUndoItm() { SetName("Drawing property"); }

void FcDrawPropUndoItm::Capture(const FcGraph& graph) {
  const FcSystemVar& vars = graph.GetSysVars();
  color_ = vars.cecolor;
  // Without a current layer record the name comes from the CLAYER variable instead.
  layerName_ = graph.GetCurrentLayer() != nullptr ? graph.GetCurrentLayer()->GetName() : vars.clayer.str();
  linetypeName_ = vars.celtype.str();
  linetypeScale_ = vars.celtscale;
}

bool FcDrawPropUndoItm::Undo(FcGraph& graph) {
  // A temporary item holds the present state until the stored one is written. A colour outside 0
  // to 256, such as 300, or a scale of 0 or less is not applied, yet the item still takes over the
  // drawing's value.
  FcDrawPropUndoItm present;
  present.Capture(graph);
  FcSystemVar& vars = graph.GetSysVars();
  if (InRange(color_, 0, 256)) vars.cecolor = color_;
  graph.SetCurrentLayer(layerName_);
  graph.SetCurrentLinetype(linetypeName_);
  if (linetypeScale_ > 0.0) vars.celtscale = linetypeScale_;
  color_ = present.color_;
  layerName_ = std::move(present.layerName_);
  linetypeName_ = std::move(present.linetypeName_);
  linetypeScale_ = present.linetypeScale_;
  return true;
}

FcDrawOrderUndoItem::FcDrawOrderUndoItem() = default;
FcDrawOrderUndoItem::~FcDrawOrderUndoItem() = default;

void FcDrawOrderUndoItem::Capture(const FcGraph& graph) {
  const FcBlock* space = graph.GetCurrentBlock();
  if (space == nullptr) return;
  hadTable_ = space->GetSortEntsTable() != nullptr;
  madeExtension_ = space->GetExtDictionary() == nullptr;
  // A table that is already settled needs no copy, as undoing the moves is enough to restore it.
  if (!space->SortEntsTableSettled()) savedDrawOrder_ = CopyOfDrawOrder(space->GetSortEntsTable());
}

void FcDrawOrderUndoItem::NoteShift(const FcDrawOrderShift& shift) {
  if (shift.from != shift.to) shifts_.push_back(shift);
}

bool FcDrawOrderUndoItem::Undo(FcGraph& graph) {
  FcBlock* space = graph.GetCurrentBlock();
  if (space == nullptr) return false;
  if (FcSortEntsTable* table = space->GetSortEntsTable()) {
    // Newest move first, because each move's places count in the order left by those before it:
    // after 5 to 2 and then 3 to 7, the second is taken back first.
    for (auto shift = shifts_.rbegin(); shift != shifts_.rend(); ++shift) table->Unshift(*shift);
  }
  if (!hadTable_) {
    // Copied after the moves are taken back and before the entry is removed, so Redo can install
    // this table and apply every move to it.
    savedDrawOrder_ = CopyOfDrawOrder(space->GetSortEntsTable());
    if (FcDictionary* extension = space->GetExtDictionary()) {
      extension->Remove("ACAD_SORTENTS");
      // A dictionary made only to hold the table would stay behind empty
      // and be saved with the drawing, which never had it.
      if (madeExtension_ && extension->GetEntryCount() == 0) undoneExtension_ = space->TakeExtDictionary();
    }
  } else if (savedDrawOrder_ != nullptr) {
    // The step's own table is copied before the earlier one replaces it; the copy then waits in
    // the same member for Redo.
    std::unique_ptr<FcSortEntsTable> settled = CopyOfDrawOrder(space->GetSortEntsTable());
    InstallDrawOrder(graph, *space, std::move(savedDrawOrder_));
    savedDrawOrder_ = std::move(settled);
  }
  RefreshAfterUndo(graph, FcUndoRefresh::kDrawOrder);
  return true;
}

bool FcDrawOrderUndoItem::Redo(FcGraph& graph) {
  FcBlock* space = graph.GetCurrentBlock();
  if (space == nullptr) return false;
  // Null when the step only moved entities within a settled table; then the moves below are all
  // there is to redo.
  if (savedDrawOrder_ != nullptr) {
    if (undoneExtension_ != nullptr && space->GetExtDictionary() == nullptr) {
      // The space takes ownership, and this precedes the install so that the table finds its
      // dictionary. If the space has gained another dictionary meanwhile, the kept one is dropped
      // below.
      space->SetExtDictionary(undoneExtension_.release());
    }
    undoneExtension_.reset();
    // Without a table before the step there is nothing to keep, and the next Undo makes its own
    // copy.
    std::unique_ptr<FcSortEntsTable> before = hadTable_ ? CopyOfDrawOrder(space->GetSortEntsTable()) : nullptr;
    InstallDrawOrder(graph, *space, std::move(savedDrawOrder_));
    savedDrawOrder_ = std::move(before);
  }
  // The moves run oldest first, and only after the install, since the installed table is in the
  // order from before them.
  if (FcSortEntsTable* table = space->GetSortEntsTable()) {
    for (const FcDrawOrderShift& shift : shifts_) table->Shift(shift);
  }
  RefreshAfterUndo(graph, FcUndoRefresh::kDrawOrder);
  return true;
}
