#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "database/dim_style.h"
#include "database/graph_references.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/text_style.h"
#include "database/undo_items.h"
#include "database/undo_table_items.h"
#include "files/drawing_file.h"
#include "files/object_registrations.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/round_trip_drawings.h"
#include "tests/support/source_paths.h"

// Records a step takes out of their tables come back from Undo as they
// were: under their handles, with their extension dictionaries and what
// those hold under theirs, so that whatever names them by handle (an
// entity's extended data, a dictionary entry, a copy another undo step
// keeps) finds them again. Every record of the fixture has an extension
// dictionary; the drawings of the corpus and of other writers give their
// records as those writers do.

namespace {

const std::string kFixture = KovraSourceDir() + "/fuzz/undo_steps_drawing.dxf";

// The handles of every record of a table but the first, which the
// drawing keeps (layer 0, ByBlock, Standard).
template <typename Table>
std::vector<FcHandle> AllButFirst(const Table& table) {
  std::vector<FcHandle> handles;
  for (int i = 1; i < table.GetCount(); ++i) handles.push_back(table.GetAt(i)->GetHandle());
  return handles;
}

// Those nothing uses, as the dialogs and the purge find them: the
// references were marked before.
bool LayerUnused(FcGraph& graph, FcHandle handle) {
  const FcLayer* layer = graph.GetLayerList().FindByHandle(handle);
  return layer->GetEntityHandles().count == 0 && layer != graph.GetCurrentLayer();
}
bool LinetypeUnused(FcGraph& graph, FcHandle handle) {
  const FcLineType* linetype = graph.GetLinetypeList().FindByHandle(handle);
  bool used = !linetype->IsUnreferenced() || linetype == graph.GetCurrentLinetype();
  for (int i = 0; i < graph.GetLayerList().GetCount(); ++i)
    used = used || graph.GetLayerList().GetAt(i)->GetLinetypeHandle() == handle;
  return !used;
}
bool TextStyleUnused(FcGraph& graph, FcHandle handle) {
  const FcTextStyle* style = graph.GetTextStyleList().FindByHandle(handle);
  return style->IsUnreferenced() && style != graph.GetCurrentTextStyle();
}

void RemoveLayers(FcGraph& graph) {
  for (const FcHandle handle : AllButFirst(graph.GetLayerList()))
    if (LayerUnused(graph, handle)) graph.GetLayerList().RemoveByHandle(handle);
}
void RemoveLinetypes(FcGraph& graph) {
  for (const FcHandle handle : AllButFirst(graph.GetLinetypeList()))
    if (LinetypeUnused(graph, handle)) graph.GetLinetypeList().RemoveByHandle(handle);
}
void RemoveTextStyles(FcGraph& graph) {
  for (const FcHandle handle : AllButFirst(graph.GetTextStyleList()))
    if (TextStyleUnused(graph, handle)) graph.GetTextStyleList().RemoveByHandle(handle);
}
void RemoveDimStyles(FcGraph& graph) {
  for (const FcHandle handle : AllButFirst(graph.GetDimStyleList())) {
    const FcDimStyle* style = graph.GetDimStyleList().FindByHandle(handle);
    if (style->IsUnreferenced() && style != graph.GetCurrentDimStyle()) graph.GetDimStyleList().RemoveByHandle(handle);
  }
}

// What the purge takes: every record nothing uses.
void PurgeAll(FcGraph& graph) {
  for (const FcHandle handle : AllButFirst(graph.GetLayerList()))
    graph.PurgeLayer(graph.GetLayerList().FindByHandle(handle));
  for (const FcHandle handle : AllButFirst(graph.GetTextStyleList()))
    graph.PurgeTextStyle(graph.GetTextStyleList().FindByHandle(handle));
  for (const FcHandle handle : AllButFirst(graph.GetLinetypeList()))
    graph.PurgeLinetype(graph.GetLinetypeList().FindByHandle(handle));
}

template <typename Item>
std::function<void(FcGraph&)> ByTableItem(void (*remove)(FcGraph&)) {
  return [remove](FcGraph& graph) {
    Item item;
    item.Capture(graph);
    remove(graph);
    ASSERT_TRUE(item.Undo(graph));
  };
}

struct Taken {
  const char* what;
  std::function<void(FcGraph&)> undoAfterTakingOut;
};

class UndoReturnedRecordsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterObjectFactories(); }
};

TEST_F(UndoReturnedRecordsTest, RecordsTakenOutComeBackUnderTheirHandlesWithTheirDictionaries) {
  const Taken steps[] = {
      {"layers deleted in the layer dialog", ByTableItem<FcLayerUndoItem>(RemoveLayers)},
      {"linetypes deleted", ByTableItem<FcLTypeUndoItem>(RemoveLinetypes)},
      {"text styles deleted", ByTableItem<FcStyleUndoItm>(RemoveTextStyles)},
      {"dimension styles deleted", ByTableItem<FcDimStyleUndoItem>(RemoveDimStyles)},
      {"records purged",
       [](FcGraph& graph) {
         FcCombGraphUndoItem item;
         ASSERT_TRUE(item.Backup(graph));
         PurgeAll(graph);
         ASSERT_TRUE(item.Undo(graph));
       }},
  };
  std::vector<std::string> drawings{kFixture};
  for (const std::string& path : RoundTripDrawings()) drawings.push_back(path);
  for (const std::string& path : drawings) {
    SCOPED_TRACE(path);
    // Each step opens the drawing anew; every open gives the same file, so
    // the first open's is kept for all of them.
    std::string before;
    for (const Taken& step : steps) {
      SCOPED_TRACE(step.what);
      FcGraph graph;
      ASSERT_EQ(OpenDrawing(graph, path, false, nullptr), FcOpenResult::kDone);
      // Nothing draws on the records any more, as before a purge.
      graph.EraseEntities(*graph.GetCurrentEntitySet());
      MarkReferences(graph, nullptr);
      if (before.empty()) before = AsciiDxfWithoutSeed(graph);
      step.undoAfterTakingOut(graph);
      EXPECT_EQ(FirstDifference(AsciiDxfWithoutSeed(graph), before), "");
    }
  }
}

}  // namespace
