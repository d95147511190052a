/*
 * Implements undo items that hold a symbol table's earlier state and trade it with the drawing's.
 * Capture copies the records and notes the current one; Undo runs ExchangeTable, which writes the
 * copies back and keeps the drawing's former records in their place, so running Undo again
 * reverses it. The traits passed as a template argument supply what differs between tables.
 * Changes that affect the display are detected by comparing copies with records before the
 * exchange, and a refresh is requested at the end. The two single-linetype items at the end keep
 * no table copies.
 */
#include "database/undo_table_items.h"

#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "database/undo_made_records.h"
#include "database/undo_refresh.h"
#include "database/undo_table_traits.h"

namespace {

using namespace undo_tables;

// The copies stand in table order, which ExchangeTable later reads back as the order to restore.
// Each one owns its data, so later edits to the drawing's record do not reach it.
template <typename Traits>
Copies<typename Traits::Record> CopyTable(const FcGraph& graph) {
  const auto& table = Traits::Table(graph);
  Copies<typename Traits::Record> copies;
  copies.reserve(static_cast<std::size_t>(table.GetCount()));
  for (int i = 0; i < table.GetCount(); ++i) copies.push_back(CopyRecord<Traits>(*table.GetAt(i)));
  return copies;
}

// Writes the saved records into the drawing's table (making the missing
// ones), deletes the records the saved ones lack from the last to the
// first, gives the table the saved records' order, and leaves the
// drawing's former records in saved.
template <typename Traits>
void ExchangeTable(FcGraph& graph, Copies<typename Traits::Record>& saved) {
  // Copied before anything is written, because the loop below overwrites the drawing's records in
  // place.
  Copies<typename Traits::Record> former = CopyTable<Traits>(graph);
  auto& table = Traits::Table(graph);
  std::unordered_set<FcHandle> kept;
  std::vector<FcHandle> order;
  order.reserve(saved.size());
  for (const auto& copy : saved) {
    kept.insert(copy->GetHandle());
    order.push_back(copy->GetHandle());
    typename Traits::Record* record = table.FindByHandle(copy->GetHandle());
    if (record == nullptr) {
      // A record made again is added as a new one, so it does not return to its old position by
      // itself; PutInOrder at the end sees to that.
      MakeAgain<Traits>(graph, *copy);
      continue;
    }
    PutBack<Traits>(graph, *copy, *record);
  }
  // Going backwards keeps the remaining indexes valid, since a removal shifts only the records
  // after it. With A, B, C, D in the table and A, C saved, D goes at index 3, C stays, B goes at
  // index 1 and A stays. MayDelete can hold back a record that the saved set lacks, such as a
  // layer with entities.
  for (int i = table.GetCount() - 1; i >= 0; --i) {
    const typename Traits::Record* record = table.GetAt(i);
    if (kept.contains(record->GetHandle()) || !Traits::MayDelete(*record)) continue;
    Traits::Remove(graph, record->GetHandle());
  }
  table.PutInOrder(order);
  // The item now holds the state it just replaced, which the next Undo call puts back.
  saved = std::move(former);
}

// True when a saved record and the drawing's record of the same handle
// differ by the test.
template <typename Traits, typename Differs>
bool AnyRecordDiffers(const FcGraph& graph, const Copies<typename Traits::Record>& saved, Differs differs) {
  // Looks only at handles present on both sides. A record that the exchange will make or delete
  // does not count as a difference here.
  const auto& table = Traits::Table(graph);
  for (const auto& copy : saved) {
    const typename Traits::Record* record = table.FindByHandle(copy->GetHandle());
    if (record != nullptr && differs(*copy, *record)) return true;
  }
  return false;
}

// Handle 0 stands for no current record.
FcHandle HandleOf(const FcObject* object) { return object != nullptr ? object->GetHandle() : 0; }

}  // namespace

FcLayerUndoItem::FcLayerUndoItem() { SetName("Layer"); }
FcLayerUndoItem::~FcLayerUndoItem() = default;

void FcLayerUndoItem::Capture(const FcGraph& graph) {
  layers_ = CopyTable<LayerTable>(graph);
  currentLayer_ = HandleOf(graph.GetCurrentLayer());
}

bool FcLayerUndoItem::Undo(FcGraph& graph) {
  // These properties need a regeneration when they change; a difference in on/off alone gets the
  // layer display refresh further down.
  const bool regen = AnyRecordDiffers<LayerTable>(graph, layers_, [](const FcLayer& a, const FcLayer& b) {
    return a.IsFrozen() != b.IsFrozen() || a.GetColor() != b.GetColor() || a.GetLinetypeHandle() != b.GetLinetypeHandle();
  });
  const bool visibility = AnyRecordDiffers<LayerTable>(graph, layers_, [](const FcLayer& a, const FcLayer& b) {
    return a.IsOn() != b.IsOn();
  });
  // Read before the exchange, which may delete the layer that is current now.
  const FcHandle former = HandleOf(graph.GetCurrentLayer());
  ExchangeTable<LayerTable>(graph, layers_);
  // Must follow the exchange: the saved current layer may be one that was just made again, and its
  // handle finds nothing before that.
  graph.SetCurrentLayerByHandle(currentLayer_);
  currentLayer_ = former;
  if (regen) {
    RefreshAfterUndo(graph, FcUndoRefresh::kRegen);
  } else if (visibility) {
    RefreshAfterUndo(graph, FcUndoRefresh::kLayerDisplay);
  }
  return true;
}

FcLTypeUndoItem::FcLTypeUndoItem() { SetName("Linetype"); }
FcLTypeUndoItem::~FcLTypeUndoItem() = default;

void FcLTypeUndoItem::Capture(const FcGraph& graph) {
  linetypes_ = CopyTable<LinetypeTable>(graph);
  // The current linetype is kept by name, where the layer and style items keep a handle.
  currentLinetype_ = graph.GetSysVars().celtype.str();
  globalScale_ = graph.GetSysVars().ltscale;
  entityScale_ = graph.GetSysVars().celtscale;
}

bool FcLTypeUndoItem::Undo(FcGraph& graph) {
  FcSystemVar& vars = graph.GetSysVars();
  // Only the global scale is compared; a change of the entity scale alone requests no
  // regeneration. Element counts are compared first, so the loop's index is valid in both
  // linetypes.
  const bool regen = vars.ltscale != globalScale_ ||
                     AnyRecordDiffers<LinetypeTable>(graph, linetypes_, [](const FcLineType& a, const FcLineType& b) {
                       if (a.GetElementCount() != b.GetElementCount()) return true;
                       for (int i = 0; i < a.GetElementCount(); ++i)
                         if (a.GetElement(i) != b.GetElement(i)) return true;
                       return false;
                     });
  std::string former = vars.celtype.str();
  ExchangeTable<LinetypeTable>(graph, linetypes_);
  graph.SetCurrentLinetype(currentLinetype_);
  currentLinetype_ = std::move(former);
  // With LTSCALE 2 in the drawing and 1 in the item, the drawing ends with 1 and the item with 2,
  // ready for the reverse step.
  std::swap(vars.ltscale, globalScale_);
  std::swap(vars.celtscale, entityScale_);
  if (regen) RefreshAfterUndo(graph, FcUndoRefresh::kRegen);
  return true;
}

FcStyleUndoItm::FcStyleUndoItm() { SetName("Style"); }
FcStyleUndoItm::~FcStyleUndoItm() = default;

void FcStyleUndoItm::Capture(const FcGraph& graph) {
  styles_ = CopyTable<TextStyleTable>(graph);
  currentStyle_ = HandleOf(graph.GetCurrentTextStyle());
}

bool FcStyleUndoItm::Undo(FcGraph& graph) {
  // Multiline texts take their slant and width from their style, and the
  // faces of one font collection share its file.
  const bool regen = AnyRecordDiffers<TextStyleTable>(graph, styles_, [](const FcTextStyle& a, const FcTextStyle& b) {
    return a.GetBigFontFile() != b.GetBigFontFile() || a.GetStandardFlags() != b.GetStandardFlags() ||
           a.GetGenerationFlags() != b.GetGenerationFlags() || a.GetFontFile() != b.GetFontFile() ||
           a.GetFaceName() != b.GetFaceName() || a.GetWidthFactor() != b.GetWidthFactor() ||
           a.GetObliqueAngle() != b.GetObliqueAngle();
  });
  // Taken as a handle, not a pointer, because the exchange may remove the record.
  const FcHandle former = HandleOf(graph.GetCurrentTextStyle());
  ExchangeTable<TextStyleTable>(graph, styles_);
  graph.SetCurrentTextStyleByHandle(currentStyle_);
  currentStyle_ = former;
  if (regen) RefreshAfterUndo(graph, FcUndoRefresh::kRegen);
  return true;
}

FcDimStyleUndoItem::FcDimStyleUndoItem() = default;
FcDimStyleUndoItem::~FcDimStyleUndoItem() = default;

void FcDimStyleUndoItem::Capture(const FcGraph& graph) {
  styles_ = CopyTable<DimStyleTable>(graph);
  currentStyle_ = HandleOf(graph.GetCurrentDimStyle());
}

// Equal counts plus a match for each saved handle rule out added styles as well as missing ones.
// Table order is not compared.
bool FcDimStyleUndoItem::MatchesDrawing(const FcGraph& graph) const {
  const FcDimStyleList& table = graph.GetDimStyleList();
  if (HandleOf(graph.GetCurrentDimStyle()) != currentStyle_) return false;
  if (static_cast<std::size_t>(table.GetCount()) != styles_.size()) return false;
  for (const auto& copy : styles_) {
    const FcDimStyle* record = table.FindByHandle(copy->GetHandle());
    // The casts limit the comparison to the dimension variables; the name is compared separately.
    if (record == nullptr || record->GetName() != copy->GetName() ||
        static_cast<const FcDimVars&>(*record) != static_cast<const FcDimVars&>(*copy)) {
      return false;
    }
  }
  return true;
}

bool FcDimStyleUndoItem::Undo(FcGraph& graph) {
  const FcHandle former = HandleOf(graph.GetCurrentDimStyle());
  ExchangeTable<DimStyleTable>(graph, styles_);
  graph.SetCurrentDimStyleByHandle(currentStyle_);
  currentStyle_ = former;
  return true;
}

FcAddLinetypeUndoItem::FcAddLinetypeUndoItem() = default;
FcAddLinetypeUndoItem::~FcAddLinetypeUndoItem() = default;

// Notes only the kind and handle of the linetype, which stays in the drawing. A second call
// discards the earlier note.
void FcAddLinetypeUndoItem::Capture(const FcLineType& created) {
  made_ = std::make_unique<FcUndoMadeRecords>();
  made_->Note(FcMadeRecordKind::kLinetype, created.GetHandle());
}

// Fails when Capture has not run. The holder outlives this call because Redo puts the linetype
// back from the same object.
bool FcAddLinetypeUndoItem::Undo(FcGraph& graph) {
  if (made_ == nullptr) return false;
  made_->TakeOut(graph);
  return true;
}

bool FcAddLinetypeUndoItem::Redo(FcGraph& graph) {
  if (made_ == nullptr) return false;
  made_->PutBack(graph);
  return true;
}

// Trades names with the drawing, so the same call serves to undo and to redo.
bool FcCurLinetypeUndoItem::Undo(FcGraph& graph) {
  std::string former = graph.GetSysVars().celtype.str();
  graph.SetCurrentLinetype(linetypeName_);
  linetypeName_ = std::move(former);
  return true;
}
