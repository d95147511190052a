/*
 * Checks the undo items that exchange whole record tables of a drawing: layers, linetypes, text
 * styles and dimension styles. An item is captured before the command; Undo then brings back
 * deleted and changed records under their old handles and takes away new ones, except a layer that
 * is in use, and Redo installs the state the command had left. The item for a single added
 * linetype works the other way round and is captured after the record is made. Records are looked
 * up again after an exchange, by handle or name, because the old objects may have been replaced.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/dictionary.h"
#include "database/dim_style.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/text_style.h"
#include "database/object_factory.h"
#include "files/object_registrations.h"
#include "database/undo_table_items.h"
#include "entities/shapes/line.h"

namespace {

class UndoTableItemsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterObjectFactories(); }

  // Hands back the new layer so a caller can set more on it in the same statement; the graph keeps
  // the ownership.
  FcLayer* NewLayer(std::string_view name) {
    FcLayer* layer = graph_.CreateLayer();
    layer->SetName(name);
    return layer;
  }

  // Names and handles of the layer table, sorted by handle.
  std::vector<std::pair<FcHandle, std::string>> Layers() const {
    std::vector<std::pair<FcHandle, std::string>> layers;
    const FcLayerList& table = graph_.GetLayerList();
    for (int i = 0; i < table.GetCount(); ++i) layers.emplace_back(table.GetAt(i)->GetHandle(), table.GetAt(i)->GetName());
    // An exchange may put records back in another order, so the comparison must not depend on
    // their places in the table. Pairs sort by handle first.
    std::sort(layers.begin(), layers.end());
    return layers;
  }

  FcGraph graph_;
};

TEST_F(UndoTableItemsTest, LayerExchangeRestoresTheSavedSet) {
  NewLayer("Doors")->SetColor(3);
  NewLayer("Walls");
  const auto before = Layers();
  FcLayerUndoItem item;
  // Saves layer 0, Doors with colour 3 and Walls; what follows is the change to be undone.
  item.Capture(graph_);

  // The command: two layers made (one of them current and in use), one
  // deleted, one changed.
  graph_.GetLayerList().RemoveByName("Walls");
  graph_.GetLayerList().FindByName("Doors")->SetColor(5);
  NewLayer("Kept");
  NewLayer("Gone");
  graph_.SetCurrentLayer("Kept");
  // This line is what puts Kept in use: it is added while that layer is current, so the two calls
  // must stay in this order.
  graph_.AddEntity(new FcLine, false);
  const auto after = Layers();

  item.Undo(graph_);
  // Walls is back and Gone has left, but Kept stays although the item never saved it, since an
  // entity is on it. The expected set is therefore the saved one plus Kept.
  auto expected = before;
  expected.emplace_back(graph_.GetLayerList().FindByName("Kept")->GetHandle(), "Kept");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Layers(), expected);
  EXPECT_EQ(graph_.GetLayerList().FindByName("Doors")->GetColor(), 3);
  EXPECT_EQ(graph_.GetCurrentLayer()->GetName(), "0");
  // The current layer is held both as a record and as a name in the system variables; the two have
  // to agree after the exchange.
  EXPECT_EQ(graph_.GetSysVars().clayer, "0");

  item.Redo(graph_);
  // Compares handles too, so Gone must return as the same record and not as a new one with the
  // same name.
  EXPECT_EQ(Layers(), after);
  EXPECT_EQ(graph_.GetLayerList().FindByName("Doors")->GetColor(), 5);
  EXPECT_EQ(graph_.GetCurrentLayer()->GetName(), "Kept");
}

TEST_F(UndoTableItemsTest, LinetypeExchangeAndCurrentName) {
  FcLTypeUndoItem item;
  item.Capture(graph_);
  // Counted before Dashed is made; Undo has to come back to this number.
  const int count = graph_.GetLinetypeList().GetCount();
  FcLineType* dashed = graph_.GetOrCreateLinetype("Dashed");
  ASSERT_NE(dashed, nullptr);
  graph_.SetCurrentLinetype("Dashed");

  item.Undo(graph_);
  EXPECT_EQ(graph_.GetLinetypeList().GetCount(), count);
  // Being current does not keep Dashed in the table: no entity uses it, and the current name goes
  // back to ByLayer.
  EXPECT_EQ(graph_.GetLinetypeList().FindByName("Dashed"), nullptr);
  EXPECT_EQ(graph_.GetSysVars().celtype, "ByLayer");
  item.Redo(graph_);
  EXPECT_NE(graph_.GetLinetypeList().FindByName("Dashed"), nullptr);
  EXPECT_EQ(graph_.GetSysVars().celtype, "Dashed");
}

TEST_F(UndoTableItemsTest, AddedLinetypeGoesAndComesBackWithItsHandle) {
  FcLineType* created = graph_.GetOrCreateLinetype("Hidden");
  ASSERT_NE(created, nullptr);
  const FcHandle handle = created->GetHandle();
  FcAddLinetypeUndoItem item;
  // Captured after the linetype exists, because the item holds this one record, not the table as
  // it was before.
  item.Capture(*created);
  graph_.SetCurrentLinetype("Hidden");

  item.Undo(graph_);
  EXPECT_EQ(graph_.GetLinetypeList().FindByHandle(handle), nullptr);
  // Hidden was the current linetype, and with its record gone there is none to return.
  EXPECT_EQ(graph_.GetCurrentLinetype(), nullptr);
  item.Redo(graph_);
  // Looked up by handle instead of through created, which may not outlive the Undo.
  const FcLineType* back = graph_.GetLinetypeList().FindByHandle(handle);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetName(), "Hidden");
}

TEST_F(UndoTableItemsTest, TextAndDimensionStylesComeBack) {
  FcStyleUndoItm textItem;
  textItem.Capture(graph_);
  FcDimStyleUndoItem dimItem;
  dimItem.Capture(graph_);
  const int textCount = graph_.GetTextStyleList().GetCount();
  const int dimCount = graph_.GetDimStyleList().GetCount();
  // Kept as a handle, with 0 for no current style, because the exchange may replace the record a
  // pointer would refer to.
  const FcHandle currentDim = graph_.GetCurrentDimStyle() != nullptr ? graph_.GetCurrentDimStyle()->GetHandle() : 0;

  FcTextStyle* text = graph_.FindOrCreateTextStyle("Notes");
  ASSERT_NE(text, nullptr);
  graph_.SetCurrentTextStyle("Notes");
  FcDimStyle* dim = graph_.NewDimStyle("Metric");
  ASSERT_NE(dim, nullptr);
  // A value away from the default, so that Redo is seen to restore the contents of the style and
  // not just its name.
  dim->dimasz = 2.5;
  graph_.SetCurrentDimStyle("Metric");

  // The items are undone in the reverse order of their capture and redone in the forward order, as
  // a stack of undo items would run them.
  dimItem.Undo(graph_);
  textItem.Undo(graph_);
  EXPECT_EQ(graph_.GetTextStyleList().GetCount(), textCount);
  EXPECT_EQ(graph_.GetTextStyleList().Find("Notes"), nullptr);
  EXPECT_NE(graph_.GetCurrentTextStyle(), nullptr);
  EXPECT_EQ(graph_.GetDimStyleList().GetCount(), dimCount);
  EXPECT_EQ(graph_.GetDimStyleList().Find("Metric"), nullptr);
  const FcDimStyle* current = graph_.GetCurrentDimStyle();
  EXPECT_EQ(current != nullptr ? current->GetHandle() : 0, currentDim);

  textItem.Redo(graph_);
  dimItem.Redo(graph_);
  ASSERT_NE(graph_.GetDimStyleList().Find("Metric"), nullptr);
  EXPECT_EQ(graph_.GetDimStyleList().Find("Metric")->dimasz, 2.5);
  EXPECT_EQ(graph_.GetCurrentDimStyle(), graph_.GetDimStyleList().Find("Metric"));
  EXPECT_EQ(graph_.GetCurrentTextStyle(), graph_.GetTextStyleList().Find("Notes"));
}

// A table of the drawing as an undo item exchanges it: the item, a new
// record of the table, finding one by handle, and deleting it as a dialog
// or command does.
struct RecordTable {
  const char* name;
  // Must be called before the record is deleted; the caller owns the item it returns.
  std::function<std::unique_ptr<FcUndoItem>(const FcGraph&)> capture;
  std::function<FcObject*(FcGraph&)> add;
  std::function<FcObject*(FcGraph&, FcHandle)> find;
  std::function<void(FcGraph&, FcHandle)> remove;
};

// Makes the capture function for one kind of item. Item needs a default constructor, a Capture
// taking a const graph, and FcUndoItem as its base.
template <typename Item>
std::function<std::unique_ptr<FcUndoItem>(const FcGraph&)> Capturing() {
  return [](const FcGraph& graph) {
    auto item = std::make_unique<Item>();
    // Called through the concrete type, before the pointer is turned into one to the base.
    item->Capture(graph);
    return std::unique_ptr<FcUndoItem>(std::move(item));
  };
}

// The lambdas name FcObject* as their result, so that records of four different types can go
// through the same test body.
std::vector<RecordTable> RecordTables() {
  return {
      {"layer", Capturing<FcLayerUndoItem>(), [](FcGraph& g) -> FcObject* { return g.FindOrCreateLayer("Spare"); },
       [](FcGraph& g, FcHandle h) -> FcObject* { return g.GetLayerList().FindByHandle(h); },
       [](FcGraph& g, FcHandle h) { g.GetLayerList().RemoveByHandle(h); }},
      {"linetype", Capturing<FcLTypeUndoItem>(), [](FcGraph& g) -> FcObject* { return g.GetOrCreateLinetype("Spare"); },
       [](FcGraph& g, FcHandle h) -> FcObject* { return g.GetLinetypeList().FindByHandle(h); },
       [](FcGraph& g, FcHandle h) { g.GetLinetypeList().RemoveByHandle(h); }},
      {"text style", Capturing<FcStyleUndoItm>(),
       [](FcGraph& g) -> FcObject* { return g.FindOrCreateTextStyle("Spare"); },
       [](FcGraph& g, FcHandle h) -> FcObject* { return g.GetTextStyleList().FindByHandle(h); },
       [](FcGraph& g, FcHandle h) { g.GetTextStyleList().RemoveByHandle(h); }},
      {"dimension style", Capturing<FcDimStyleUndoItem>(),
       [](FcGraph& g) -> FcObject* { return g.NewDimStyle("Spare"); },
       [](FcGraph& g, FcHandle h) -> FcObject* { return g.GetDimStyleList().FindByHandle(h); },
       [](FcGraph& g, FcHandle h) { g.GetDimStyleList().RemoveByHandle(h); }},
  };
}

// A deleted record that Undo makes again owns its extension dictionary
// again, under the same handles, with its entry; Redo deletes it and a
// second Undo brings it back once more.
TEST_F(UndoTableItemsTest, ARecordMadeAgainOwnsItsDictionaryAgain) {
  for (const RecordTable& table : RecordTables()) {
    SCOPED_TRACE(table.name);
    FcGraph graph;
    FcObject* record = table.add(graph);
    ASSERT_NE(record, nullptr);
    auto* dictionary = new FcDictionary;
    graph.TakeHandle(*dictionary);
    auto* notes = new FcDictionary;
    graph.TakeHandle(*notes);
    // Builds a chain of three: the record owns the dictionary, which owns notes. Undo has to
    // rebuild both links.
    dictionary->SetAt("KOVRA_NOTES", notes);
    record->SetExtDictionary(dictionary);
    // The handles are noted now, since the objects themselves go when the record is removed.
    const FcHandle handle = record->GetHandle();
    const FcHandle dictionaryHandle = dictionary->GetHandle();
    const FcHandle notesHandle = notes->GetHandle();
    // Captured with the dictionary already attached and the record still in the table; any later
    // and there would be nothing to bring back.
    std::unique_ptr<FcUndoItem> item = table.capture(graph);
    table.remove(graph, handle);
    ASSERT_EQ(table.find(graph, handle), nullptr);

    // The first Undo works from the capture, the second from what Redo took up, so a dictionary
    // lost on the way would show in round 1.
    for (int round = 0; round < 2; ++round) {
      item->Undo(graph);
      const FcObject* back = table.find(graph, handle);
      ASSERT_NE(back, nullptr);
      const FcDictionary* owned = back->GetExtDictionary();
      ASSERT_NE(owned, nullptr);
      EXPECT_EQ(owned->GetHandle(), dictionaryHandle);
      // The owner has to be the record made again, not the deleted one.
      EXPECT_EQ(owned->GetOwner(), back);
      const FcObject* entry = owned->GetAt("KOVRA_NOTES");
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->GetHandle(), notesHandle);
      EXPECT_EQ(entry->GetOwner(), owned);
      item->Redo(graph);
      EXPECT_EQ(table.find(graph, handle), nullptr);
    }
  }
}

}  // namespace
