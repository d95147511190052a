#pragma once

#include <memory>
#include <vector>

#include "database/dim_style.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/owned_copies.h"
#include "database/text_style.h"
#include "database/undo_rebind.h"

// What the undo items of the tables share: how each table makes, writes
// and removes its records, and the copies of records they keep.
namespace undo_tables {

template <typename Record>
using Copies = std::vector<std::unique_ptr<Record>>;

// What the table exchange needs to know of each table. Create appends a
// record with the drawing's next handle (null when it cannot be made);
// Write puts a record's values, handle included, into another record (a
// copy, or the drawing's record when saved values go back); LetGo moves
// what the drawing holds current off a record about to leave it.
struct LayerTable {
  using Record = FcLayer;
  template <typename Graph>
  static auto& Table(Graph& graph) { return graph.GetLayerList(); }
  static Record* Create(FcGraph& graph) { return graph.CreateLayer(); }
  static void Write(const Record& saved, Record& record) { record.CopyFrom(saved); }
  // Layer "0" and layers that hold entities stay.
  static bool MayDelete(const Record& record) {
    return !EqualsNoCase(record.GetName(), "0") && record.GetEntityCount() == 0;
  }
  static void Remove(FcGraph& graph, FcHandle handle) { graph.GetLayerList().RemoveByHandle(handle); }
  static void LetGo(FcGraph& graph, const Record& record) {
    if (graph.GetCurrentLayer() == &record) graph.SetCurrentLayer("0");
  }
};

struct LinetypeTable {
  using Record = FcLineType;
  template <typename Graph>
  static auto& Table(Graph& graph) { return graph.GetLinetypeList(); }
  static Record* Create(FcGraph& graph) {
    Record* record = graph.GetLinetypeList().AddNew();
    if (record != nullptr) graph.TakeHandle(*record);
    return record;
  }
  static void Write(const Record& saved, Record& record) {
    record.CopyFrom(saved);
    record.SetHandle(saved.GetHandle());
  }
  static bool MayDelete(const Record&) { return true; }
  static void Remove(FcGraph& graph, FcHandle handle) { graph.GetLinetypeList().RemoveByHandle(handle); }
  static void LetGo(FcGraph& graph, const Record& record) {
    if (graph.GetCurrentLinetype() == &record) graph.SetCurrentLinetype("ByLayer");
  }
};

struct TextStyleTable {
  using Record = FcTextStyle;
  template <typename Graph>
  static auto& Table(Graph& graph) { return graph.GetTextStyleList(); }
  static Record* Create(FcGraph& graph) { return graph.NewTextStyle(); }
  static void Write(const Record& saved, Record& record) { record.CopyFrom(saved); }
  static bool MayDelete(const Record&) { return true; }
  static void Remove(FcGraph& graph, FcHandle handle) { graph.GetTextStyleList().RemoveByHandle(handle); }
  static void LetGo(FcGraph& graph, const Record& record) {
    if (graph.GetCurrentTextStyle() == &record) graph.SetCurrentTextStyle("Standard");
  }
};

struct DimStyleTable {
  using Record = FcDimStyle;
  template <typename Graph>
  static auto& Table(Graph& graph) { return graph.GetDimStyleList(); }
  static Record* Create(FcGraph& graph) { return graph.NewDimStyle({}); }
  // The bindings of names to blocks and styles need the drawing first.
  static void Write(const Record& saved, Record& record) {
    if (record.GetGraph() == nullptr) record.SetGraph(saved.GetGraph());
    record.CopyVariables(saved);
    record.SetName(saved.GetName());
  }
  static bool MayDelete(const Record&) { return true; }
  static void Remove(FcGraph& graph, FcHandle handle) { graph.GetDimStyleList().RemoveByHandle(handle); }
};

// The copy keeps what the record owns, for a record that Undo or Redo
// makes again.
template <typename Traits>
std::unique_ptr<typename Traits::Record> CopyRecord(const typename Traits::Record& record) {
  auto copy = std::make_unique<typename Traits::Record>();
  Traits::Write(record, *copy);
  GiveWholeExtDictionary(record, *copy);
  return copy;
}

// A saved record's values go back into the drawing's record. The copy may
// have been taken before a whole-drawing undo replaced every table: what
// the record now holds names the drawing's own applications.
template <typename Traits>
void PutBack(FcGraph& graph, const typename Traits::Record& copy, typename Traits::Record& record) {
  Traits::Write(copy, record);
  RebindApplications(graph, record);
}

// A record made again from its copy: a new record of the table that takes
// the copy's values and what it owned.
template <typename Traits>
typename Traits::Record* MakeAgain(FcGraph& graph, const typename Traits::Record& copy) {
  typename Traits::Record* record = Traits::Create(graph);
  if (record == nullptr) return nullptr;
  Traits::Write(copy, *record);
  GiveWholeExtDictionary(copy, *record);
  RebindApplications(graph, *record);
  return record;
}

}  // namespace undo_tables
