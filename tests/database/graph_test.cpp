/*
 * Checks the drawing object as a whole: the records and handles a new drawing starts with, what an
 * entity is given on joining and what lets go of it on leaving, the draw order, the system
 * variables, the setters of current records, and how a thread finds its current drawing. The
 * object factories are registered once before the first test, since a new drawing creates some of
 * its objects by class name. Many checks read the handle seed: a new drawing uses up 1 to 35, so
 * the next object takes 36, and a seed that has not moved shows that no handle was taken. The
 * tests of the current drawing change state that outlives a graph, the active graph query, and set
 * it back to null.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <unordered_set>
#include <vector>

#include "core/resbuf.h"
#include "database/dictionary.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/layout.h"
#include "database/mline_style.h"
#include "database/object_factory.h"
#include "files/object_registrations.h"
#include "database/sort_ents_table.h"
#include "database/block_markers.h"
#include "platform/thread_slot.h"
#include "tests/support/layer_listing.h"

namespace {

// The smallest entity the drawing can hold.
class TestEntity : public FcEntity {
 public:
  // The record name can be chosen because AddEntity goes by it when it gives a DWG type, as the
  // IMAGE entities below show.
  explicit TestEntity(std::string_view recordName = "TESTENTITY") { SetRecordName(recordName); }
  // Only the record name is carried over; colour, layer and linetype are not.
  FcEntity* Clone() const override { return new TestEntity(GetRecordName()); }
  // Null means that this entity cannot be copied into another drawing.
  FcEntity* CloneFromOtherGraph(FcGraph&) const override { return nullptr; }
  void Transform(const FcMatrix2d&) override {}
  void GetGripPoints(FcPoint2dArray&) override {}
  void GetSnapSegments(int, const FcPoint2d&, int, const FcMatrix2d&, GeomSegmentList&) override {}
  void MakeSubEntity() { SetSubEntity(true); }
};

// The classes a new drawing creates by name, in case the program's list
// does not hold them yet.
class GraphTest : public testing::Test {
 protected:
  // Runs once for the whole suite, and so before a test constructs its FcGraph, which already
  // needs the factories.
  static void SetUpTestSuite() {
    RegisterObjectFactories();
  }
};

// Null both when the name is missing and when the object under it is not a dictionary.
FcDictionary* NamedDictionary(FcGraph& graph, std::string_view name) {
  return dynamic_cast<FcDictionary*>(graph.GetNamedObjects().GetAt(name));
}

// A missing dictionary or entry gives 0. Expected handles start at 1, so a missing object shows up
// as a failed comparison instead of a crash.
FcHandle HandleIn(FcDictionary* dictionary, std::string_view name) {
  if (dictionary == nullptr) return 0;
  const FcObject* object = dictionary->GetAt(name);
  return object != nullptr ? object->GetHandle() : 0;
}

// The handles of a new drawing, in the order they are taken. The view,
// viewport and viewport-entity-header tables and the "*Active" viewport
// are not kept as records yet; their handles are held in their places.
TEST_F(GraphTest, NewDrawingTakesHandlesOneToThirtyFive) {
  FcGraph graph;
  FcBlock* modelSpace = graph.GetBlockList().FindByName("*Model_Space");
  FcBlock* paperSpace = graph.GetBlockList().FindByName("*Paper_Space");
  ASSERT_NE(modelSpace, nullptr);
  ASSERT_NE(paperSpace, nullptr);
  FcDictionary* layouts = NamedDictionary(graph, "ACAD_LAYOUT");
  FcDictionary* mlineStyles = NamedDictionary(graph, "ACAD_MLINESTYLE");
  const FcLayer* layerZero = graph.GetLayerList().FindByName("0");
  const FcAppID* acad = graph.GetAppIdList().FindByName("ACAD");

  // The place in this array is the expected handle less one: the ACAD application is the 12th
  // object and has handle 12, Continuous the 15th, the plot style Normal the 22nd and the
  // "*Active" viewport the 35th. An object added to or moved within the defaults shifts the
  // handles after it, and this list has to change with it.
  const FcHandle expected[] = {
      graph.GetBlockList().GetHandle(),
      graph.GetLayerList().GetHandle(),
      graph.GetLinetypeList().GetHandle(),
      graph.GetTextStyleList().GetHandle(),
      graph.GetDimStyleList().GetHandle(),
      graph.GetViewportList().GetHandle(),
      graph.GetUcsList().GetHandle(),
      graph.GetAppIdList().GetHandle(),
      graph.GetViewList().GetHandle(),
      graph.GetViewHeaderCtrl().GetHandle(),
      graph.GetNamedObjects().GetHandle(),
      acad != nullptr ? acad->GetHandle() : 0,
      graph.GetByLayerLinetype()->GetHandle(),
      graph.GetByBlockLinetype()->GetHandle(),
      graph.GetLinetypeList().FindByName("Continuous")->GetHandle(),
      HandleIn(&graph.GetNamedObjects(), "ACAD_GROUP"),
      HandleIn(&graph.GetNamedObjects(), "ACAD_LAYOUT"),
      HandleIn(&graph.GetNamedObjects(), "ACAD_MLINESTYLE"),
      mlineStyles != nullptr && mlineStyles->GetEntryCount() == 1 ? mlineStyles->GetEntry(0).object->GetHandle() : 0,
      HandleIn(&graph.GetNamedObjects(), "ACAD_PLOTSETTINGS"),
      HandleIn(&graph.GetNamedObjects(), "ACAD_PLOTSTYLENAME"),
      HandleIn(NamedDictionary(graph, "ACAD_PLOTSTYLENAME"), "Normal"),
      HandleIn(&graph.GetNamedObjects(), "AcDbVariableDictionary"),
      layerZero != nullptr ? layerZero->GetHandle() : 0,
      graph.GetTextStyleList().Find("standard")->GetHandle(),
      graph.GetDimStyleList().Find("ISO-25")->GetHandle(),
      modelSpace->GetHandle(),
      modelSpace->GetBegin()->GetHandle(),
      modelSpace->GetEnd()->GetHandle(),
      paperSpace->GetHandle(),
      paperSpace->GetBegin()->GetHandle(),
      paperSpace->GetEnd()->GetHandle(),
      HandleIn(layouts, "Model"),
      HandleIn(layouts, "Layout1"),
      graph.GetViewportList().GetRecordHandle(),
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(expected[i], i + 1) << "object " << i + 1;
  EXPECT_EQ(graph.GetHandleSeed(), 36u);

  EXPECT_EQ(graph.GetCurrentLayer(), layerZero);
  // Handles 15 and 22 are those of Continuous and of the plot style Normal in the list above.
  EXPECT_EQ(layerZero->GetLinetypeHandle(), 15u);
  EXPECT_EQ(layerZero->GetPlotStyle(), 22u);
  EXPECT_EQ(graph.GetSysVars().clayer, "0");
  EXPECT_EQ(graph.GetSysVars().celtype, "ByLayer");
  // Null stands for ByLayer, although the drawing has a ByLayer record with a handle of its own.
  EXPECT_EQ(graph.GetCurrentLinetype(), nullptr);
  EXPECT_EQ(graph.GetSysVars().textstyle, "standard");
  EXPECT_EQ(graph.GetCurrentTextStyle(), graph.GetTextStyleList().GetAt(0));
  EXPECT_EQ(graph.GetSysVars().dimstyle, "ISO-25");
  EXPECT_EQ(graph.GetCurrentDimStyle(), graph.GetDimStyleList().GetAt(0));
  EXPECT_EQ(graph.GetCurrentBlock(), modelSpace);
  // The addresses are compared: the current set is the block's own, not a copy of it.
  EXPECT_EQ(graph.GetCurrentEntitySet(), &modelSpace->GetEntities());
  EXPECT_EQ(graph.GetCurrentEntitySet()->GetGrowthStep(), 8192);
  EXPECT_EQ(modelSpace->GetKind(), kBlockKindModelSpace);
  EXPECT_EQ(paperSpace->GetKind(), kBlockKindPaperSpace);
  auto* model = dynamic_cast<FcLayout*>(layouts->GetAt("Model"));
  ASSERT_NE(model, nullptr);
  // Layout and block name each other by handle, and both directions have to agree.
  EXPECT_EQ(model->blockRecord, modelSpace->GetHandle());
  EXPECT_EQ(modelSpace->GetLayoutHandle(), model->GetHandle());
  EXPECT_EQ(graph.CountNamedBlocks(), 2);
}

TEST_F(GraphTest, InitDefaultsAgainStartsOver) {
  FcGraph graph;
  graph.AddAppId("EXTRA");
  graph.AddEntity(new TestEntity, false);
  // The added application and entity must go and the seed must return to 36, as if the drawing had
  // just been made.
  graph.InitDefaults();
  EXPECT_EQ(graph.GetHandleSeed(), 36u);
  EXPECT_EQ(graph.GetAppIdList().GetCount(), 1);
  EXPECT_EQ(graph.GetLayerList().GetCount(), 1);
  EXPECT_EQ(graph.GetCurrentEntitySet()->GetCount(), 0);
}

TEST_F(GraphTest, AddEntityGivesTheCurrentProperties) {
  struct Case {
    short cecolor;
    double celtscale;
    std::int16_t color;
    double scale;
  };
  // A current colour from 0 to 256 is given to the entity, while 257 and -1 lie outside and leave
  // it the 5 it came with. A linetype scale of 0 is likewise passed over, so the entity keeps its
  // 4.0.
  const Case cases[] = {
      {3, 2.0, 3, 2.0},      {256, 0.5, 256, 0.5}, {0, 1.0, 0, 1.0},
      {257, 1.0, 5, 1.0},    {-1, 1.0, 5, 1.0},    {256, 0.0, 256, 4.0},
  };
  for (const Case& c : cases) {
    FcGraph graph;
    FcLayer* walls = graph.FindOrCreateLayer("Walls");
    graph.SetCurrentLayer("Walls");
    FcLineType* continuous = graph.SetCurrentLinetype("Continuous");
    graph.GetSysVars().cecolor = c.cecolor;
    graph.GetSysVars().celtscale = c.celtscale;
    // Read after the layer is made, since the layer takes a handle too; the entity must get
    // exactly this one.
    const FcHandle seed = graph.GetHandleSeed();

    auto* entity = new TestEntity;
    // Values that differ from the current ones, so that a property left alone can be told from one
    // that was given.
    entity->SetColor(5);
    entity->SetLinetypeScale(4.0);
    graph.AddEntity(entity, true);
    SCOPED_TRACE(c.cecolor);
    EXPECT_EQ(entity->GetHandle(), seed);
    EXPECT_EQ(graph.GetHandleSeed(), seed + 1);
    EXPECT_EQ(entity->GetColor(), c.color);
    EXPECT_DOUBLE_EQ(entity->GetLinetypeScale(), c.scale);
    EXPECT_EQ(entity->GetLayer(), walls);
    EXPECT_EQ(entity->GetLinetype(), continuous);
    EXPECT_EQ(entity->GetBlock(), graph.GetCurrentBlock());
    EXPECT_TRUE(graph.GetCurrentEntitySet()->Contains(entity));
    EXPECT_EQ(graph.GetCurrentEntitySet()->GetCount(), 1);
    EXPECT_EQ(graph.GetLastEntity(), entity);
  }
}

// A layer is turned off and on, and offered to Purge, by the handles it
// lists. However an entity joins the drawing, its layer lists it once,
// under the handle it takes then: a copy comes with its source's layer but
// listed nowhere, and an entity given its layer before its handle must not
// stay listed under 0.
TEST_F(GraphTest, AnEntityJoiningTheDrawingIsListedOnItsLayerOnceUnderItsHandle) {
  // Every way of joining runs in a fresh drawing whose current layer is Walls and which already
  // holds one entity there. The copies take that entity, the last one, as their source.
  const std::vector<std::pair<const char*, std::function<void(FcGraph&, FcLayer&)>>> cases = {
      {"new", [](FcGraph& graph, FcLayer&) { graph.AddEntity(new TestEntity, false); }},
      {"given its layer first",
       [](FcGraph& graph, FcLayer& walls) {
         auto* entity = new TestEntity;
         // The entity has no handle yet at this point, so the layer has nothing valid to list it
         // under until it is added.
         entity->SetLayer(&walls);
         graph.AddEntity(entity, false);
       }},
      {"given its layer first and kept on it",
       [](FcGraph& graph, FcLayer& walls) {
         auto* entity = new TestEntity;
         entity->SetLayer(&walls);
         graph.AddEntityKeepLayer(entity);
       }},
      {"a copy",
       [](FcGraph& graph, FcLayer&) {
         auto* copy = new TestEntity;
         copy->Copy(graph.GetLastEntity());
         graph.AddEntity(copy, false);
       }},
      {"a copy kept on its layer",
       [](FcGraph& graph, FcLayer&) {
         auto* copy = new TestEntity;
         copy->Copy(graph.GetLastEntity());
         graph.AddEntityKeepLayer(copy);
       }},
  };
  for (const auto& [name, join] : cases) {
    SCOPED_TRACE(name);
    FcGraph graph;
    FcCurrentGraphScope current(graph);
    FcLayer* walls = graph.FindOrCreateLayer("Walls");
    graph.SetCurrentLayer("Walls");
    graph.AddEntity(new TestEntity, false);
    join(graph, *walls);
    const auto [listed, on] = LayerListedAndOn(graph, *walls);
    EXPECT_EQ(listed, on);
    // The entity added first and the one that joined.
    EXPECT_EQ(on.size(), 2u);
  }
}

TEST_F(GraphTest, AddEntityTypesCustomClassesOnly) {
  FcGraph graph;
  auto* image = new TestEntity("IMAGE");
  auto* fixed = new TestEntity("IMAGE");
  // A type set beforehand must survive. The other image comes without one and is given 505 from
  // its record name.
  fixed->SetDwgType(19);
  graph.AddEntity(image, false);
  graph.AddEntityKeepLayer(fixed);
  EXPECT_EQ(image->GetDwgType(), 505);
  EXPECT_EQ(fixed->GetDwgType(), 19);
  // Keeping the layer applies to an entity that has one; without one it still lands on the current
  // layer.
  EXPECT_EQ(fixed->GetLayer(), graph.GetCurrentLayer());
}

TEST_F(GraphTest, LastEntitySkipsSeqendAndSubEntities) {
  FcGraph graph;
  EXPECT_EQ(graph.GetLastEntity(), nullptr);
  auto* head = new TestEntity;
  auto* sub = new TestEntity;
  // Marked before it is added. The drawing then ends in head, sub, seqend, and the search for the
  // last entity has to pass over two of them.
  sub->MakeSubEntity();
  graph.AddEntity(head, false);
  graph.AddEntity(sub, false);
  graph.AddEntity(new FcSeqend, false);
  EXPECT_EQ(graph.GetLastEntity(), head);
}

TEST_F(GraphTest, RemoveEntityLeavesItToTheCaller) {
  FcGraph graph;
  // The baseline for the layer's list, which has to be back at this count after the removal.
  const int onLayer = graph.GetCurrentLayer()->GetEntityHandles().count;
  auto* entity = new TestEntity;
  graph.AddEntity(entity, false);
  // The previous selection holds the entity as well, and would be left with a dangling pointer
  // once the caller deletes it.
  graph.GetPreviousSelection().Add(entity);
  const FcHandle seed = graph.GetHandleSeed();

  // An unknown handle answers null and takes nothing out of the set.
  EXPECT_EQ(graph.RemoveEntityByHandle(0x999), nullptr);
  EXPECT_EQ(graph.GetCurrentEntitySet()->GetCount(), 1);

  ASSERT_EQ(graph.RemoveEntityByHandle(entity->GetHandle()), entity);
  EXPECT_EQ(graph.GetCurrentEntitySet()->GetCount(), 0);
  EXPECT_EQ(graph.GetPreviousSelection().GetCount(), 0);
  EXPECT_EQ(entity->GetBlock(), nullptr);
  EXPECT_EQ(graph.GetCurrentLayer()->GetEntityHandles().count, onLayer);
  // Removal gives no handle back: the seed stays where it was, so the number is not handed out
  // twice.
  EXPECT_EQ(graph.GetHandleSeed(), seed);

  // The removed entity is still whole and can join again; this time it is taken out by pointer.
  graph.AddEntityKeepLayer(entity);
  EXPECT_EQ(graph.RemoveEntity(entity), entity);
  EXPECT_EQ(graph.GetCurrentEntitySet()->GetCount(), 0);
  // After a removal the drawing no longer owns the entity, so it is deleted here.
  delete entity;
}

TEST_F(GraphTest, DrawOrderTableIsMadeOnlyWhenAsked) {
  FcGraph graph;
  FcBlock* space = graph.GetCurrentBlock();
  // With false, an entry is made only if the table exists; here neither the table nor the
  // dictionary to hold it may appear.
  graph.AddToDrawOrder(0x50, false);
  EXPECT_EQ(space->GetSortEntsTable(), nullptr);
  EXPECT_EQ(space->GetExtDictionary(), nullptr);

  // The extension dictionary is made first and takes 36, then the table inside it takes 37. No
  // entity has the handle 0x50, and the entry is made all the same.
  graph.AddToDrawOrder(0x50, true);
  FcSortEntsTable* table = space->GetSortEntsTable();
  ASSERT_NE(table, nullptr);
  ASSERT_NE(space->GetExtDictionary(), nullptr);
  EXPECT_EQ(space->GetExtDictionary()->GetHandle(), 36u);
  EXPECT_EQ(space->GetExtDictionaryHandle(), 36u);
  EXPECT_EQ(table->GetHandle(), 37u);
  EXPECT_EQ(space->GetExtDictionary()->GetAt("ACAD_SORTENTS"), table);

  // Once the table exists, adding an entity enters it there too: 0x50 stays entry 0 and the entity
  // becomes entry 1.
  auto* entity = new TestEntity;
  graph.AddEntity(entity, false);
  ASSERT_EQ(table->GetEntryCount(), 2);
  EXPECT_EQ(table->GetEntityHandle(1), entity->GetHandle());
}

// Erasing half of a large layer keeps the rest in order in the member
// lists of every layer and in the draw order. How long it takes is
// measured in bench/large_edit_bench.cpp, so the drawing here is only as
// large as it takes to spread the layers and the draw order.
TEST_F(GraphTest, ErasingHalfOfALargeLayerKeepsTheOrder) {
  constexpr int kEntities = 10000;
  FcGraph graph;
  FcLayer* walls = graph.FindOrCreateLayer("Walls");
  FcLayer* zero = graph.GetCurrentLayer();
  std::vector<FcEntity*> entities;
  for (int i = 0; i < kEntities; ++i) {
    auto* entity = new TestEntity;
    graph.AddEntityKeepLayer(entity);
    // Ten entities, numbers 7, 1007 and so on up to 9007, go to Walls. Their numbers are odd, so
    // the erase below, which takes the even ones, leaves them in place.
    if (i % 1000 == 7) entity->SetLayer(walls);
    // The table is made with the first entity, so that those added after it enter the draw order
    // by themselves.
    if (i == 0) graph.AddToDrawOrder(entity->GetHandle(), true);
    entities.push_back(entity);
  }
  FcSortEntsTable* table = graph.GetCurrentBlock()->GetSortEntsTable();
  ASSERT_NE(table, nullptr);
  // These two moves take the draw order out of handle order: entity 3 goes to the end and the last
  // entity to the front. Both have odd numbers and survive, so the ends can be checked after the
  // erase.
  table->MoveEntity(entities[3]->GetHandle(), 0);
  table->MoveEntityBefore(entities[kEntities - 1]->GetHandle(), 0);

  FcEntitySets doomed(8192);
  std::unordered_set<FcHandle> erased;
  // Owned by the block while it is filled, the set appends without looking
  // for each entity's place in the block.
  doomed.SetOwnerBlock(graph.GetCurrentBlock());
  for (int i = 0; i < kEntities; i += 2) {
    doomed.Add(entities[i]);
    // The handles are noted before the erase, so that nothing has to be read from an erased
    // entity.
    erased.insert(entities[i]->GetHandle());
  }
  doomed.SetOwnerBlock(nullptr);
  // Works out the expected list: the handles as they stood, less the erased ones, in the same
  // order. Handles 40, 41, 42, 43 with 40 and 42 erased give 41, 43.
  const auto keptOf = [&erased](const FcHandle* first, const FcHandle* last) {
    std::vector<FcHandle> kept;
    std::copy_if(first, last, std::back_inserter(kept), [&erased](FcHandle h) { return erased.count(h) == 0; });
    return kept;
  };
  // Copies the handles out, so that a list taken before the erase does not change with the layer.
  const auto members = [](const FcLayer* layer) {
    const CDataArray<FcHandle>& handles = layer->GetEntityHandles();
    return std::vector<FcHandle>(handles.items, handles.items + handles.count);
  };
  const std::vector<FcHandle> zeroBefore = members(zero);
  const std::vector<FcHandle> wallsBefore = members(walls);
  std::vector<FcHandle> drawOrderBefore;
  for (int i = 0; i < table->GetEntryCount(); ++i) drawOrderBefore.push_back(table->GetEntityHandle(i));

  graph.EraseEntities(doomed);
  EXPECT_EQ(members(zero), keptOf(zeroBefore.data(), zeroBefore.data() + zeroBefore.size()));
  EXPECT_EQ(members(walls), keptOf(wallsBefore.data(), wallsBefore.data() + wallsBefore.size()));
  const std::vector<FcHandle> drawOrder =
      keptOf(drawOrderBefore.data(), drawOrderBefore.data() + drawOrderBefore.size());
  ASSERT_EQ(table->GetEntryCount(), static_cast<int>(drawOrder.size()));
  // All 10000 entities were in the draw order, so 5000 remain.
  ASSERT_EQ(drawOrder.size(), static_cast<std::size_t>(kEntities / 2));
  EXPECT_EQ(drawOrder.front(), entities[kEntities - 1]->GetHandle());
  EXPECT_EQ(drawOrder.back(), entities[3]->GetHandle());
  // An entry pairs an entity with a sort handle. The entities follow the draw order while the sort
  // handles rise from entry to entry: entities drawn as 9, 5, 3 carry the sort handles 3, 5, 9.
  std::vector<FcHandle> sorted = drawOrder;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < table->GetEntryCount(); ++i) {
    // ASSERT ends the test at the first wrong entry, where EXPECT could report thousands.
    ASSERT_EQ(table->GetEntityHandle(i), drawOrder[static_cast<std::size_t>(i)]) << i;
    ASSERT_EQ(table->GetSortHandle(i), sorted[static_cast<std::size_t>(i)]) << i;
  }
  EXPECT_EQ(graph.GetCurrentEntitySet()->GetCount(), kEntities / 2);
}

TEST_F(GraphTest, DictionaryVariables) {
  FcGraph graph;
  FcResBuf value;
  EXPECT_EQ(graph.GetSysVar("NOSUCHVAR", value), FcSysVarResult::kUnknownName);
  value.SetString("1");
  EXPECT_EQ(graph.SetSysVar("NOSUCHVAR", value), FcSysVarResult::kUnknownName);

  // A look at the missing variable answers its default and leaves the
  // drawing as it was, which no undo step would give back otherwise.
  const FcHandle seed = graph.GetHandleSeed();
  FcResBuf got;
  ASSERT_EQ(graph.GetSysVar("DRAWORDERCTL", got), FcSysVarResult::kDone);
  EXPECT_EQ(got.type, kResTypeString);
  EXPECT_STREQ(got.text, "3");
  EXPECT_EQ(graph.GetHandleSeed(), seed);
  const FcDictionary* variables = graph.GetVariableDictionary();
  // The dictionary spells the name in mixed case, whereas the variable is asked for in capitals
  // above and in small letters below.
  EXPECT_TRUE(variables == nullptr || variables->GetAt("DrawOrderCtl") == nullptr);

  FcResBuf changed;
  changed.SetString("0");
  EXPECT_EQ(graph.SetSysVar("draworderctl", changed), FcSysVarResult::kDone);
  // The first write creates one object, the variable itself; its dictionary is already there from
  // the start of the drawing.
  EXPECT_EQ(graph.GetHandleSeed(), seed + 1);
  ASSERT_EQ(graph.GetSysVar("DRAWORDERCTL", got), FcSysVarResult::kDone);
  EXPECT_STREQ(got.text, "0");

  // CECOLOR is kept in the drawing's header variables, not in the dictionary, and is reached
  // through the same call.
  FcResBuf header;
  header.intValue = 3;
  EXPECT_EQ(graph.SetSysVar("CECOLOR", header), FcSysVarResult::kDone);
  EXPECT_EQ(graph.GetSysVars().cecolor, 3);
}

TEST_F(GraphTest, CurrentLinetypeSetters) {
  FcGraph graph;
  FcLineType* continuous = graph.GetLinetypeList().FindByName("Continuous");
  struct Case {
    const char* name;
    FcLineType* current;
    const char* celtype;
  };
  // The cases run in this order on one drawing. The unknown name comes last and leaves ByBlock,
  // set just before it, in force. Names match whatever their case, and the header takes the
  // record's own spelling.
  const Case cases[] = {
      {"continuous", continuous, "Continuous"},
      {"bylayer", nullptr, "ByLayer"},
      {"BYBLOCK", LinetypeByBlock(), "ByBlock"},
      {"NoSuchLinetype", LinetypeByBlock(), "ByBlock"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(graph.SetCurrentLinetype(c.name), c.current) << c.name;
    EXPECT_EQ(graph.GetSysVars().celtype, c.celtype) << c.name;
  }
  // ByLayer answers null by handle just as it does by name.
  EXPECT_EQ(graph.SetCurrentLinetypeByHandle(graph.GetByLayerLinetype()->GetHandle()), nullptr);
  EXPECT_EQ(graph.SetCurrentLinetypeByHandle(continuous->GetHandle()), continuous);
  // An unknown handle keeps the linetype that was current, here Continuous.
  EXPECT_EQ(graph.SetCurrentLinetypeByHandle(0x999), continuous);

  // A layer made while ByBlock is current has no linetype.
  graph.SetCurrentLinetype("ByBlock");
  EXPECT_EQ(graph.CreateLayer()->GetLinetypeHandle(), 0u);
}

TEST_F(GraphTest, Layers) {
  FcGraph graph;
  EXPECT_EQ(graph.FindOrCreateLayer(""), nullptr);
  FcLayer* defPoints = graph.FindOrCreateLayer("DEFPOINTS");
  ASSERT_NE(defPoints, nullptr);
  // A layer made under this name is set not to plot.
  EXPECT_FALSE(defPoints->IsPlottable());
  EXPECT_EQ(defPoints->GetGraph(), &graph);
  // A name that differs only in case finds the same layer instead of making a second one.
  EXPECT_EQ(graph.FindOrCreateLayer("defpoints"), defPoints);

  EXPECT_EQ(graph.SetCurrentLayer("nosuchlayer"), graph.GetLayerList().FindByName("0"));
  EXPECT_EQ(graph.SetCurrentLayer("defpoints"), defPoints);
  EXPECT_EQ(graph.GetSysVars().clayer, "DEFPOINTS");
  // DEFPOINTS is current here, so this shows that an unknown handle falls back to the first layer.
  // Linetypes and text styles keep the current record instead.
  EXPECT_EQ(graph.SetCurrentLayerByHandle(0x999), graph.GetLayerList().GetAt(0));
  EXPECT_EQ(graph.GetSysVars().clayer, "0");
}

TEST_F(GraphTest, CurrentStyles) {
  FcGraph graph;
  FcTextStyle* standard = graph.GetCurrentTextStyle();
  EXPECT_EQ(graph.FindOrCreateTextStyle(""), nullptr);
  EXPECT_EQ(graph.FindOrCreateTextStyle("STANDARD"), standard);
  // A name of 600 characters is cut to 511, so later lookups have to use the name the style
  // reports.
  FcTextStyle* notes = graph.FindOrCreateTextStyle(std::string(600, 'n'));
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(notes->GetName().size(), 511u);

  EXPECT_EQ(graph.SetCurrentTextStyle("nosuchstyle"), standard);
  EXPECT_EQ(graph.SetCurrentTextStyle(notes->GetName()), notes);
  EXPECT_EQ(graph.GetSysVars().textstyle, notes->GetName());
  // The unknown handle must change nothing, so notes stays current.
  graph.SetCurrentTextStyleByHandle(0x999);
  EXPECT_EQ(graph.GetCurrentTextStyle(), notes);
  graph.SetCurrentTextStyleByHandle(standard->GetHandle());
  EXPECT_EQ(graph.GetCurrentTextStyle(), standard);

  FcDimStyle* iso25 = graph.GetCurrentDimStyle();
  FcDimStyle* large = graph.NewDimStyle("Large");
  ASSERT_NE(large, nullptr);
  // Set before the style is made current, because the header takes over the style's values then:
  // dimasz becomes 7.0 with Large and goes back when ISO-25 returns.
  large->dimasz = 7.0;
  EXPECT_EQ(graph.SetCurrentDimStyle("large"), large);
  EXPECT_EQ(graph.GetSysVars().dimstyle, "Large");
  EXPECT_DOUBLE_EQ(graph.GetSysVars().dimasz, 7.0);
  EXPECT_EQ(graph.SetCurrentDimStyleByHandle(iso25->GetHandle()), iso25);
  EXPECT_DOUBLE_EQ(graph.GetSysVars().dimasz, iso25->dimasz);
}

TEST_F(GraphTest, CurrentGraphComesFromTheThreadOrTheFrame) {
  FcGraph own;
  FcGraph active;
  // The query is shared by the whole program, so an earlier one is cleared first. With neither a
  // query nor a drawing in the thread's slot the answer is null.
  SetActiveGraphQuery(nullptr);
  EXPECT_EQ(CurrentGraph(), nullptr);

  // The query writes the drawing through its argument and answers 0 for success.
  SetActiveGraphQuery([&active](FcGraph** result) {
    *result = &active;
    return 0;
  });
  EXPECT_EQ(CurrentGraph(), &active);

  FcGraph* onCommandThread = nullptr;
  // A new thread has a slot of its own, so this thread's slot stays empty. The slot goes before
  // the query, which would still answer active; the join makes the result ready to read.
  std::thread([&] {
    CurrentThreadSlot().graph = &own;
    onCommandThread = CurrentGraph();
  }).join();
  EXPECT_EQ(onCommandThread, &own);

  // Any drawing is refused when the query answers something other than 0.
  SetActiveGraphQuery([](FcGraph**) { return 1; });
  EXPECT_EQ(CurrentGraph(), nullptr);
  SetActiveGraphQuery(nullptr);
}

// A scope puts back the drawing before it, however it is left, so that
// after a failed open the window thread asks the active window again.
TEST_F(GraphTest, CurrentGraphScopeRestoresThePreviousDrawing) {
  FcGraph loading;
  FcGraph inner;
  // Without a query, the answer can come from the thread's slot alone.
  SetActiveGraphQuery(nullptr);
  try {
    FcCurrentGraphScope outer(loading);
    EXPECT_EQ(CurrentGraph(), &loading);
    {
      FcCurrentGraphScope nested(inner);
      EXPECT_EQ(CurrentGraph(), &inner);
    }
    // The inner scope has to put back loading, not null, when it ends.
    EXPECT_EQ(CurrentGraph(), &loading);
    // Leaves the outer scope by an exception, the way a failed open does.
    throw std::runtime_error("unreadable");
  } catch (const std::runtime_error&) {
  }
  // The slot is read directly as well, since it must be empty for a query to be asked again.
  EXPECT_EQ(CurrentThreadSlot().graph, nullptr);
  EXPECT_EQ(CurrentGraph(), nullptr);
}

TEST_F(GraphTest, CopyPackedStringWalksTheList) {
  // Thirteen bytes: five letters, two zeros, five letters and the closing zero. The two zeros in a
  // row make an empty string between the others.
  const char packed[] = "first\0\0third";
  std::string text;
  // Each call copies up to the next zero and answers the place after it, here offset 6, then 7,
  // then 13.
  const char* next = CopyPackedString(packed, text);
  EXPECT_EQ(text, "first");
  next = CopyPackedString(next, text);
  EXPECT_EQ(text, "");
  next = CopyPackedString(next, text);
  EXPECT_EQ(text, "third");
  // The last answer lies one past the array and must not be read; nothing in the list marks its
  // end, so the caller has to know how many strings there are.
  EXPECT_EQ(next, packed + sizeof packed);
}

}  // namespace
