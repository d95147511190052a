/*
 * Checks what a drawing entity keeps of its layer, block, colour, linetype, lineweight and plot
 * style, and how these fare in DXF and DWG, in copies and clones, in listings and in the choice of
 * a pen. The fixture builds a fresh drawing for each test, with the layer and linetype records the
 * cases refer to, and keeps the entities its helper makes until the test ends. Many tests run a
 * table of named cases through one body. The DWG tests share one memory stream: a record is
 * written first, then found again by handle, so the entity that reads must be given that handle
 * beforehand.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/resbuf.h"
#include "database/block.h"
#include "database/dictionary.h"
#include "database/entity.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/lineweight_index.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"
#include "platform/recording_frame_link.h"
#include "platform/thread_slot.h"
#include "tests/support/object_test_support.h"
#include "tests/support/test_entity.h"

namespace {

// Upper-case hex without leading zeros, the form in which the expected DXF groups spell a handle:
// 0x2F gives "2F" and 0 gives "0". The buffer has room for the 16 digits of a 64-bit value and the
// terminator.
std::string HandleHex(FcHandle handle) {
  char text[17];
  std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(handle));
  return text;
}

// The drawing and its records are public because the lambdas in the case tables capture nothing
// and reach them through an EntityTest reference, which protected members would not allow.
class EntityTest : public testing::Test {
 protected:
  // Layer "0" is looked up and not created, so a new drawing has to bring it along. A failed
  // assertion here keeps the test body from running, so the tests use these three pointers without
  // checking them again.
  void SetUp() override {
    layerZero = graph.GetLayerList().FindByName("0");
    walls = graph.FindOrCreateLayer("Walls");
    dashed = graph.GetOrCreateLinetype("Dashed");
    ASSERT_NE(layerZero, nullptr);
    ASSERT_NE(walls, nullptr);
    ASSERT_NE(dashed, nullptr);
  }

  // A test entity on a layer, with a handle.
  TestEntity& Make(FcLayer* layer) {
    // The vector holds pointers, so the references handed out stay valid when a later call makes
    // it grow; several tests keep two or more of them at once.
    entities.push_back(std::make_unique<TestEntity>());
    TestEntity& entity = *entities.back();
    graph.TakeHandle(entity);
    entity.SetLayer(layer);
    return entity;
  }

 public:
  FcGraph graph;
  FcLayer* layerZero = nullptr;
  FcLayer* walls = nullptr;
  FcLineType* dashed = nullptr;
  // Declared after the graph and therefore destroyed before it: the entities go while the layers
  // and linetypes they refer to still exist.
  std::vector<std::unique_ptr<TestEntity>> entities;
};

// The common groups in their order: the defaults write only 0, 5, 330, 100
// and 8; every other group appears only when its value differs.
TEST_F(EntityTest, CommonDxfGroups) {
  struct Case {
    const char* name;
    // A plain function pointer, so a case can't capture anything; whatever it needs from the
    // drawing comes through the fixture argument.
    void (*set)(TestEntity&, EntityTest&);
    // The groups expected after the five common ones, in the order the writer puts them out, which
    // need not be the order of the setter calls.
    std::vector<std::pair<int, std::string>> tail;
  };
  const Case cases[] = {
      {"Defaults", [](TestEntity&, EntityTest&) {}, {}},
      {"ByBlock", [](TestEntity& e, EntityTest&) { e.SetLinetype(LinetypeByBlock()); }, {{6, "ByBlock"}}},
      {"LineweightBackToByLayer",
       [](TestEntity& e, EntityTest&) {
         e.SetLineweight(50);
         e.SetLineweight(kLineweightByLayer);
       },
       {}},
      {"LineweightDefault", [](TestEntity& e, EntityTest&) { e.SetLineweight(kLineweightDefault); }, {{370, "-3"}}},
      {"ByLayerRecord",
       [](TestEntity& e, EntityTest& t) { e.SetLinetype(t.graph.GetLinetypeList().FindByName("BYLAYER")); },
       {}},
      // A release 2000 file has no group for these: they are read back by
      // layer.
      {"PlotStyleByBlockOrDefault",
       [](TestEntity& e, EntityTest&) {
         e.SetPlotStyle(FcPlotStyleKind::kByBlock, 0x2F);
         e.SetPlotStyle(FcPlotStyleKind::kDefault, 0);
       },
       {}},
      {"EverythingSet",
       [](TestEntity& e, EntityTest& t) {
         // The setters run in another order than the groups appear: the lineweight is set after
         // the linetype scale, yet 370 is expected before 48. The plot style handle 0x2F is
         // expected as the hex text "2F".
         e.SetColor(3);
         e.SetLinetype(t.dashed);
         e.SetLinetypeScale(2.5);
         e.SetLineweight(kLineweightByBlock);
         e.SetInvisible(1);
         e.SetPlotStyle(FcPlotStyleKind::kByHandle, 0x2F);
       },
       {{62, "3"}, {6, "Dashed"}, {370, "-2"}, {48, "2.5"}, {60, "1"}, {390, "2F"}}},
      // As a file of another writer spells the record: the marker is read
      // back as the record, which must save the same. Last, as it renames
      // the drawing's record.
      {"ByBlockAsTheTableSpellsIt",
       [](TestEntity& e, EntityTest& t) {
         t.graph.GetLinetypeList().FirstOfKind(FcLineType::kKindByBlock)->SetName("BYBLOCK");
         e.SetLinetype(LinetypeByBlock());
       },
       {{6, "BYBLOCK"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEntity& entity = Make(walls);
    c.set(entity, *this);
    FcFiler filer;
    // A new filer for each case, so that the contents compared below hold the groups of this one
    // entity and nothing from the case before.
    StartMemory(filer, FcFileKind::kAsciiDxf, &graph);
    ASSERT_EQ(entity.WriteDxf(filer), kFcStatusOk);
    // The handle is taken from the entity, since each case makes a new one. Owner 330 is "0"
    // because the entity was never put in a block.
    std::vector<std::pair<int, std::string>> expected = {{0, "TESTENT"},
                                                         {5, HandleHex(entity.GetHandle())},
                                                         {330, "0"},
                                                         {100, "AcDbEntity"},
                                                         {8, "Walls"}};
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(Contents(filer), Groups(expected));
  }
}

// The common part begins at the AcDbEntity marker and ends at the next group 100, which belongs to
// the derived class. Input that lacks the first marker, or runs out before the second, gives
// kFcStatusEnd.
TEST_F(EntityTest, CommonDxfGroupsRead) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::string>> groups;
    int status;
    // An unknown linetype gets a record of its name, which takes its
    // handle once the whole file is read; a value no lineweight has leaves
    // the entity by layer. Each is counted as a repair.
    bool knownLinetype = true;
    // The default matches the "35" that the helper below puts in group 370, so a case names a
    // lineweight only when it changes that group.
    std::int16_t lineweight = 35;
  };
  // A complete set of common groups in which just the linetype name and the lineweight vary. The
  // closing AcDbLine marker is what lets the reader finish with kFcStatusOk.
  auto with = [](const std::string& linetype, const std::string& lineweight = "35") {
    return std::vector<std::pair<int, std::string>>{
        {5, "9A"},   {330, "1F"}, {100, "AcDbEntity"}, {8, "Walls"}, {62, "5"},  {6, linetype},
        {370, lineweight}, {48, "0.5"}, {60, "7"}, {67, "1"}, {390, "2F"}, {100, "AcDbLine"}};
  };
  const Case cases[] = {
      {"AllGroups", with("DASHED"), kFcStatusOk},
      {"UnknownLinetype", with("NoSuchType"), kFcStatusOk, false},
      {"LineweightByBlock", with("DASHED", "-2"), kFcStatusOk, true, kLineweightByBlock},
      {"LineweightPastTheWidest", with("DASHED", "212"), kFcStatusOk, true, kLineweightByLayer},
      {"LineweightBelowTheMarkers", with("DASHED", "-4"), kFcStatusOk, true, kLineweightByLayer},
      {"NoEntityMarker", {{5, "9A"}, {100, "AcDbLine"}}, kFcStatusEnd},
      {"EndOfInput", {{5, "9A"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "Walls"}}, kFcStatusEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcFiler filer;
    StartReading(filer, Groups(c.groups), FcFileKind::kAsciiDxf, &graph);
    TestEntity entity;
    ASSERT_EQ(entity.ReadDxf(filer), c.status);
    // The cases that end early are checked for their status alone; what the entity holds after a
    // failed read is left open.
    if (c.status != kFcStatusOk) continue;
    EXPECT_EQ(entity.GetHandle(), 0x9Au);
    EXPECT_EQ(entity.GetLayerName(), "Walls");
    EXPECT_EQ(entity.GetColor(), 5);
    ASSERT_NE(entity.GetLinetype(), nullptr);
    // The file says "DASHED" and the drawing's record is "Dashed": names match whatever their
    // case, and the entity answers with the record's spelling.
    EXPECT_EQ(entity.GetLinetype()->GetName(), c.knownLinetype ? "Dashed" : "NoSuchType");
    EXPECT_EQ(entity.GetLinetypeHandle(), c.knownLinetype ? dashed->GetHandle() : 0u);
    const bool lineweightKept = c.lineweight != kLineweightByLayer;
    // One kind of repair is expected if either value had to be replaced, and no case replaces
    // both. "212" keeps the linetype but loses the lineweight, giving 1; "-2" is a valid marker
    // and differs from by layer, giving 0.
    EXPECT_EQ(filer.GetRepairedByKind().size(), c.knownLinetype && lineweightKept ? 0u : 1u);
    EXPECT_EQ(entity.GetLineweight(), c.lineweight);
    EXPECT_EQ(entity.GetPlotStyleKind(), FcPlotStyleKind::kByHandle);
    EXPECT_EQ(entity.GetPlotStyleHandle(), 0x2Fu);
    EXPECT_EQ(entity.GetLinetypeScale(), 0.5);
    // The file holds 7 in group 60: a value other than 0 and 1 reads back as 1.
    EXPECT_EQ(entity.GetInvisible(), 1);
    EXPECT_EQ(entity.GetPaperSpace(), 1);
    FcResBuf group;
    // The marker that ended the common part must still be there for the derived class to read. Had
    // ReadDxf consumed it, the input would be at its end and this read would fail.
    ASSERT_TRUE(filer.ReadGroup(group));
    EXPECT_EQ(group.type, 100);
  }
}

// The small fields share the few bytes the base leaves: each keeps what it
// was given whatever the others hold, and any paper space value but 0
// still reads as paper space.
TEST_F(EntityTest, SmallFieldsKeepTheirValuesSideBySide) {
  struct Case {
    const char* name;
    EntityKind kind;
    std::int16_t color;
    std::int16_t invisible;
    std::int16_t entitiesFollow;
    bool subEntity;
    std::int32_t paperSpace;
  };
  const Case cases[] = {
      {"Defaults", kEntityLine, kColorByLayer, 0, 0, false, 0},
      {"AllSet", kEntityImage, 255, 1, 1, true, 1},
      {"ByBlockAmongFlags", kEntityPolyline3d, kColorByBlock, 1, 1, true, 1},
      {"LayerOffColour", kEntityText, -7, 0, 1, false, 1},
      {"FlagsAlone", kEntityHatch, kColorByLayer, 1, 0, true, 0},
      {"PaperSpaceOtherThanOne", kEntityMText, 1, 0, 0, false, 67},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEntity& entity = Make(walls);
    entity.SetKind(c.kind);
    entity.SetColor(c.color);
    entity.SetInvisible(c.invisible);
    entity.SetEntitiesFollow(c.entitiesFollow);
    entity.SetSubEntity(c.subEntity);
    entity.SetPaperSpace(c.paperSpace);
    EXPECT_EQ(entity.GetKind(), c.kind);
    // Colours from -7 to 255 have to come back exactly, so the packed field needs both the sign
    // and the upper range.
    EXPECT_EQ(entity.GetColor(), c.color);
    EXPECT_EQ(entity.GetInvisible(), c.invisible);
    EXPECT_EQ(entity.GetEntitiesFollow(), c.entitiesFollow);
    EXPECT_EQ(entity.IsSubEntity(), c.subEntity);
    // Compared as zero or not zero, since the number itself need not survive: 67 may come back as
    // another non-zero value.
    EXPECT_EQ(entity.GetPaperSpace() != 0, c.paperSpace != 0);
    EXPECT_EQ(entity.GetLayer(), walls);
    // Nothing set this one, so it shows whether a setter has spilled into a neighbouring field.
    EXPECT_EQ(entity.GetDwgType(), 0);
  }
}

// The block is the entity's owner: moving the entity moves it from one
// block's set to the other's and a file names the new block as its owner;
// leaving every block leaves it without an owner.
TEST_F(EntityTest, BlockIsTheOwner) {
  FcBlock* first = graph.GetBlockList().AddNew();
  FcBlock* second = graph.GetBlockList().AddNew();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  first->SetName("FIRST");
  second->SetName("SECOND");
  // Not made through the fixture's helper, whose vector would destroy the entity at the end of the
  // test while the second block's set still holds it.
  auto* entity = new TestEntity;
  graph.TakeHandle(*entity);
  entity->SetLayer(walls);
  entity->SetBlock(first);
  EXPECT_EQ(entity->GetOwner(), first);
  entity->SetBlock(second);
  EXPECT_EQ(entity->GetBlock(), second);
  EXPECT_EQ(entity->GetOwner(), second);
  EXPECT_EQ(entity->GetBlockHandle(), second->GetHandle());
  EXPECT_EQ(first->GetEntities().GetCount(), 0);
  EXPECT_EQ(second->GetEntities().GetCount(), 1);

  FcFiler filer;
  StartMemory(filer, FcFileKind::kAsciiDxf, &graph);
  ASSERT_EQ(entity->WriteDxf(filer), kFcStatusOk);
  // Looks for the one owner group anywhere in the output, as the other groups have their own test.
  EXPECT_NE(Contents(filer).find(Groups({{330, HandleHex(second->GetHandle())}})), std::string::npos);

  entity->SetBlock(nullptr);
  EXPECT_EQ(entity->GetOwner(), nullptr);
  EXPECT_EQ(entity->GetBlockHandle(), 0u);
  // The set still holds it, as a caller that clears the block alone expects.
  EXPECT_EQ(second->GetEntities().GetCount(), 1);
}

// The layer, colour and linetype an entity is drawn with.
TEST_F(EntityTest, PenSetUp) {
  FcLayer* context = graph.FindOrCreateLayer("Context");
  FcLayer* frozen = graph.FindOrCreateLayer("Frozen");
  FcLayer* noPlot = graph.FindOrCreateLayer("NoPlot");
  frozen->SetFrozen(true);
  noPlot->SetPlottable(false);
  // These two layers lose their linetype so that the pens taken from them can be expected to have
  // none. The frozen layer needs no such step, because its cases never yield a pen.
  context->SetLinetype(nullptr);
  noPlot->SetLinetype(nullptr);
  walls->SetColor(4);
  context->SetColor(6);
  walls->SetLinetype(dashed);
  // The block with a by-block colour and linetype stands for drawing inside a block reference; the
  // plain one has neither, and ByBlock values then fall back to the entity's layer.
  FcBlock block;
  block.SetByBlockColor(3);
  FcLineType* continuous = graph.GetLinetypeList().FindByName("Continuous");
  block.SetByBlockLinetype(continuous);
  FcBlock plainBlock;

  struct Case {
    const char* name;
    FcLayer* layer;
    std::int16_t color;
    FcLineType* linetype;
    FcBlock* block;
    // Filled in order: the layer for an entity that has none, the layer that stands in for layer
    // 0, and whether the output is a plot. {nullptr, context} thus gives an entity on layer 0 the
    // context layer's colour 6, while one on Walls keeps 4.
    FcPenContext context;
    // When this is false the two pen values after it are fillers and are not compared.
    bool drawn;
    std::int16_t penColor;
    FcLineType* penLinetype;
  };
  const Case cases[] = {
      {"ByLayer", walls, kColorByLayer, nullptr, nullptr, {}, true, 4, dashed},
      {"OwnColorAndLinetype", walls, 2, continuous, nullptr, {}, true, 2, continuous},
      {"LayerZeroTakesContext", layerZero, kColorByLayer, nullptr, nullptr, {nullptr, context}, true, 6, nullptr},
      {"OtherLayerKeepsOwn", walls, kColorByLayer, nullptr, nullptr, {nullptr, context}, true, 4, dashed},
      {"FrozenContext", layerZero, kColorByLayer, nullptr, nullptr, {nullptr, frozen}, false, 0, nullptr},
      {"Frozen", frozen, 1, nullptr, nullptr, {}, false, 0, nullptr},
      {"NoPlotOnScreen", noPlot, 1, nullptr, nullptr, {}, true, 1, nullptr},
      {"NoPlotPrinting", noPlot, 1, nullptr, nullptr, {nullptr, nullptr, true}, false, 0, nullptr},
      {"ByBlockInsideReference", walls, kColorByBlock, LinetypeByBlock(), &block, {}, true, 3, continuous},
      {"ByBlockOutsideReference", walls, kColorByBlock, LinetypeByBlock(), &plainBlock, {}, true, 4, dashed},
      {"ByBlockWithoutBlock", walls, kColorByBlock, LinetypeByBlock(), nullptr, {}, true, 4, dashed},
      {"NoLayerTakesCurrent", nullptr, kColorByLayer, nullptr, nullptr, {walls}, true, 4, dashed},
      {"NoLayerAtAll", nullptr, kColorByLayer, nullptr, nullptr, {}, false, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEntity entity;
    if (c.layer != nullptr) entity.SetLayer(c.layer);
    entity.SetColor(c.color);
    entity.SetLinetype(c.linetype);
    entity.SetLinetypeScale(2.0);
    if (c.block != nullptr) c.block->AddEntity(&entity);
    // The table is const, so the scale goes into a copy. The entity's own scale of 2.0 times the
    // drawing's 3.0 makes the 6.0 expected below.
    FcPenContext context = c.context;
    context.drawingLinetypeScale = 3.0;
    FcPen pen;
    ASSERT_EQ(ResolvePen(entity, context, pen), c.drawn);
    // The entity lives on the stack and is about to be destroyed, so it leaves the block and the
    // layer first; both outlive this pass of the loop. This comes before the skip for undrawn
    // cases because those have joined a layer too.
    if (c.block != nullptr) c.block->RemoveEntity(&entity);
    if (c.layer != nullptr) c.layer->RemoveEntityHandle(&entity);
    if (!c.drawn) continue;
    EXPECT_EQ(pen.color, c.penColor);
    EXPECT_EQ(pen.linetype, c.penLinetype);
    EXPECT_EQ(pen.linetypeScale, 6.0);
  }
}

TEST_F(EntityTest, LayerMembershipFollowsTheEntity) {
  TestEntity& entity = Make(walls);
  EXPECT_EQ(walls->GetEntityHandles().count, 1);
  // Setting the layer the entity is already on returns that layer. It must not add a second entry
  // either: the count of 0 after the move below leaves no room for one.
  EXPECT_EQ(entity.SetLayer(walls), walls);
  TestEntity& other = Make(layerZero);
  other.SetColor(9);
  other.SetLinetype(dashed);
  // Passes on layer, colour and linetype in one call, and has to go through the same bookkeeping
  // as SetLayer, so that the old layer stops listing the entity.
  entity.CopyProperties(&other);
  EXPECT_EQ(entity.GetLayer(), layerZero);
  EXPECT_EQ(walls->GetEntityHandles().count, 0);
  EXPECT_EQ(entity.GetColor(), 9);
  EXPECT_EQ(entity.GetLinetypeHandle(), dashed->GetHandle());
}

// The linetype and its scale are set and cleared independently: clearing
// one leaves the other, and an entity back at ByLayer and scale 1 answers as
// a fresh one does.
TEST_F(EntityTest, LinetypeAndScaleChangeIndependently) {
  TestEntity& entity = Make(walls);
  EXPECT_EQ(entity.GetLinetype(), nullptr);
  EXPECT_EQ(entity.GetLinetypeHandle(), 0u);
  EXPECT_EQ(entity.GetLinetypeScale(), 1.0);
  entity.SetLinetypeScale(2.5);
  entity.SetLinetype(dashed);
  EXPECT_EQ(entity.GetLinetypeScale(), 2.5);
  EXPECT_EQ(entity.GetLinetypeHandle(), dashed->GetHandle());
  // Scale 1 is the default, but going back to it must not drop the linetype that was set beside
  // it.
  entity.SetLinetypeScale(1.0);
  EXPECT_EQ(entity.GetLinetype(), dashed);
  entity.SetLinetypeScale(0.5);
  entity.SetLinetype(LinetypeByBlock());
  // Handle 0 answers for ByBlock as well as for ByLayer; the two are told apart by GetLinetype,
  // which is null for ByLayer.
  EXPECT_EQ(entity.GetLinetypeHandle(), 0u);
  EXPECT_EQ(entity.GetLinetypeScale(), 0.5);
  entity.SetLinetype(nullptr);
  entity.SetLinetypeScale(1.0);
  EXPECT_EQ(entity.GetLinetype(), nullptr);
  EXPECT_EQ(entity.GetLinetypeHandle(), 0u);
  EXPECT_EQ(entity.GetLinetypeScale(), 1.0);
}

TEST_F(EntityTest, ListLines) {
  RecordingFrameLink link;
  SetFrameLink(&link);
  TestEntity& plain = Make(walls);
  // Replaces the handle the helper assigned, so the listed text doesn't depend on how many handles
  // the drawing has given out.
  plain.SetHandle(0x2AB);
  plain.List();
  TestEntity& coloured = Make(walls);
  coloured.SetHandle(0x10);
  coloured.SetColor(1);
  coloured.SetLinetype(LinetypeByBlock());
  coloured.SetLinetypeScale(0.5);
  coloured.List();
  // The link is a local object, so it is unhooked before it goes out of scope.
  SetFrameLink(nullptr);
  // The first entity lists two lines: colour and linetype are left out when both are by layer, and
  // the scale when it is 1. The second differs in all three and lists four lines, with the scale
  // to four decimals.
  const std::vector<std::string> expected = {
      "  TESTENT     Layer: Walls", "  Handle: 2AB",
      "  TESTENT     Layer: Walls", "  Color: Red     Linetype: ByBlock",
      "  Linetype scale : 0.5000", "  Handle: 10"};
  EXPECT_EQ(link.HistoryLines(), expected);
}

// A recorded copy outlives the drawing its layer and linetype came from
// (undo reloads a whole-drawing snapshot): cloning it must not touch them,
// and binds the clone by handle in the current drawing, or to nothing.
TEST_F(EntityTest, CloneBindsByHandleWithoutFollowingTheOriginal) {
  auto earlier = std::make_unique<FcGraph>();
  FcLayer* oldWalls = earlier->FindOrCreateLayer("Walls");
  FcLineType* oldDashed = earlier->GetOrCreateLinetype("Dashed");
  // The second drawing creates its records in the same order as SetUp, so the handles agree. The
  // test depends on this: binding by handle can find the current records only if the numbers
  // match.
  ASSERT_EQ(oldWalls->GetHandle(), walls->GetHandle());
  ASSERT_EQ(oldDashed->GetHandle(), dashed->GetHandle());
  TestEntity recorded;
  earlier->TakeHandle(recorded);
  recorded.SetLayer(oldWalls);
  recorded.SetLinetype(oldDashed);
  recorded.SetColor(5);
  // From here on the recorded entity's layer and linetype no longer exist, so a clone that
  // followed its pointers would read freed memory.
  earlier.reset();

  // Clone finds the current drawing through the thread's slot. Clearing the slot afterwards sets
  // up the second half, in which there is no drawing to bind to.
  CurrentThreadSlot().graph = &graph;
  std::unique_ptr<FcEntity> rebound(recorded.Clone());
  CurrentThreadSlot() = {};
  EXPECT_EQ(rebound->GetLayer(), walls);
  EXPECT_EQ(rebound->GetLinetype(), dashed);
  EXPECT_EQ(rebound->GetColor(), 5);

  std::unique_ptr<FcEntity> unbound(recorded.Clone());
  EXPECT_EQ(unbound->GetLayer(), nullptr);
  // With no drawing to search, the clone still keeps the handle numbers, and only the pointers are
  // null.
  EXPECT_EQ(unbound->GetLayerHandle(), walls->GetHandle());
  EXPECT_EQ(unbound->GetLinetype(), nullptr);
  EXPECT_EQ(unbound->GetLinetypeHandle(), dashed->GetHandle());
}

// A copy takes the other entity's lineweight, by layer too: an undo that
// puts back a copy recorded by layer clears a lineweight given since. The
// properties another entity passes on leave the lineweight.
TEST_F(EntityTest, CopiesTakeTheLineweightByLayerTooAndPropertiesLeaveIt) {
  FcGraph other;
  const struct Case {
    const char* name;
    void (*copy)(FcEntity& target, const FcEntity& source, FcGraph& other);
    bool takesLineweight;
  } cases[] = {
      {"Copy", [](FcEntity& target, const FcEntity& source, FcGraph&) { target.Copy(&source); }, true},
      {"FromOtherGraph",
       [](FcEntity& target, const FcEntity& source, FcGraph& other) { target.CopyFromOtherGraph(&source, other); },
       true},
      {"Properties", [](FcEntity& target, const FcEntity& source, FcGraph&) { target.CopyProperties(&source); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The target starts at 50, which is none of these values, so a lineweight that was taken can
    // be told from one that was left alone, by layer included.
    for (const std::int16_t lineweight : {std::int16_t{120}, kLineweightByBlock, kLineweightByLayer}) {
      TestEntity& source = Make(walls);
      source.SetLineweight(lineweight);
      TestEntity& target = Make(walls);
      target.SetLineweight(50);
      c.copy(target, source, other);
      EXPECT_EQ(target.GetLineweight(), c.takesLineweight ? lineweight : 50);
    }
  }
}

// A plot style entry of the drawing's plot-style dictionary; its handle.
FcHandle AddPlotStyle(FcGraph& graph, const char* name) {
  // The cast gives null both when the entry is missing and when it is something other than a
  // dictionary. The function then returns 0, which the caller checks for the styles it relies on.
  auto* styles = dynamic_cast<FcDictionary*>(graph.GetNamedObjects().GetAt("ACAD_PLOTSTYLENAME"));
  FcObject* style = graph.CreateObject("ACDBPLACEHOLDER");
  if (styles == nullptr || style == nullptr) return 0;
  graph.TakeHandle(*style);
  styles->SetAt(name, style);
  return style->GetHandle();
}

// A copy takes the other entity's plot style; a copy into another drawing
// names that drawing's plot style of the same name, and none when it has
// no style of that name. The properties another entity passes on leave
// the plot style.
TEST_F(EntityTest, CopiesTakeThePlotStyleByItsNameInAnotherDrawing) {
  FcGraph other;
  // The spare styles use up handles so that "Thick" gets a different number in each drawing. With
  // equal numbers, a copy that merely carried the handle over would look like one that matched the
  // name.
  for (int i = 0; i < 5; ++i) AddPlotStyle(other, ("Spare" + std::to_string(i)).c_str());
  const FcHandle thick = AddPlotStyle(graph, "Thick");
  const FcHandle screened = AddPlotStyle(graph, "Screened");
  const FcHandle theirThick = AddPlotStyle(other, "Thick");
  ASSERT_NE(thick, 0u);
  ASSERT_NE(theirThick, thick);
  struct Style {
    FcPlotStyleKind kind;
    FcHandle handle;
  };
  const struct Case {
    const char* name;
    Style source;
    Style copied;
    Style copiedToOther;
  } cases[] = {
      {"Named", {FcPlotStyleKind::kByHandle, thick}, {FcPlotStyleKind::kByHandle, thick},
       {FcPlotStyleKind::kByHandle, theirThick}},
      {"NamedOnlyHere", {FcPlotStyleKind::kByHandle, screened}, {FcPlotStyleKind::kByHandle, screened},
       {FcPlotStyleKind::kByLayer, 0}},
      {"Default", {FcPlotStyleKind::kDefault, 0}, {FcPlotStyleKind::kDefault, 0}, {FcPlotStyleKind::kDefault, 0}},
      {"ByLayer", {FcPlotStyleKind::kByLayer, 0}, {FcPlotStyleKind::kByLayer, 0}, {FcPlotStyleKind::kByLayer, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEntity& source = Make(walls);
    source.SetPlotStyle(c.source.kind, c.source.handle);
    TestEntity& copy = Make(walls);
    TestEntity& copyToOther = Make(walls);
    TestEntity& propertiesOnly = Make(walls);
    // By block is the source style of no case, so it shows whether a copy wrote the style: the
    // by-layer source has to replace it, and the properties alone have to leave it.
    for (TestEntity* target : {&copy, &copyToOther, &propertiesOnly}) target->SetPlotStyle(FcPlotStyleKind::kByBlock, 0);
    copy.Copy(&source);
    copyToOther.CopyFromOtherGraph(&source, other);
    propertiesOnly.CopyProperties(&source);
    EXPECT_EQ(copy.GetPlotStyleKind(), c.copied.kind);
    EXPECT_EQ(copy.GetPlotStyleHandle(), c.copied.handle);
    EXPECT_EQ(copyToOther.GetPlotStyleKind(), c.copiedToOther.kind);
    EXPECT_EQ(copyToOther.GetPlotStyleHandle(), c.copiedToOther.handle);
    EXPECT_EQ(propertiesOnly.GetPlotStyleKind(), FcPlotStyleKind::kByBlock);
  }
}

class EntityDwgTest : public EntityTest {
 protected:
  // Writes the entity after a leading byte, so that no record starts at
  // offset 0.
  void Write(TestEntity& entity, FcHandle previous, FcHandle next) {
    StartMemory(filer, FcFileKind::kDwg, &graph);
    filer.WriteRawByte(0);
    // The three zeros fill the further handles a record carries after its neighbours. A failed
    // assertion leaves only this helper, and the calling test goes on.
    ASSERT_EQ(entity.WriteDwg(filer, previous, next, 0, 0, 0), kFcStatusOk);
  }
  // The record is found by the handle the entity already has, so the caller sets it first. The
  // three further handles are read because ReadDwg returns them, and then dropped.
  int Read(TestEntity& entity, FcHandle& previous, FcHandle& next) {
    std::int64_t size = 0;
    std::int16_t type = 0;
    const std::int64_t offset = filer.SeekObject(entity.GetHandle(), size, type);
    FcHandle extra[3];
    return entity.ReadDwg(filer, size, offset, previous, next, extra[0], extra[1], extra[2]);
  }

  FcFilerDwg filer;
};

TEST_F(EntityDwgTest, CommonRecordRoundTrip) {
  struct Case {
    const char* name;
    FcLineType* linetype;
    bool adjacentLinks;
    // The cases span the markers and both ends of the range: 0 is a real width and not a default,
    // and 211 must survive, while the DXF test has 212 fall back to by layer.
    std::int16_t lineweight;
    FcPlotStyleKind plotStyle = FcPlotStyleKind::kByLayer;
    FcHandle plotStyleHandle = 0;
  };
  const Case cases[] = {
      {"ByLayerWithLinks", nullptr, false, kLineweightByLayer},
      {"ByBlockNoLinks", LinetypeByBlock(), true, kLineweightByBlock, FcPlotStyleKind::kByBlock},
      {"Continuous", graph.GetLinetypeList().FindByName("CONTINUOUS"), false, kLineweightDefault,
       FcPlotStyleKind::kDefault},
      {"Record", dashed, true, 211, FcPlotStyleKind::kByHandle, 0x2F},
      {"Thinnest", dashed, false, 0, FcPlotStyleKind::kByHandle, 0x1234},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEntity& entity = Make(walls);
    entity.SetColor(130);
    entity.SetLinetype(c.linetype);
    entity.SetLinetypeScale(0.25);
    entity.SetInvisible(1);
    entity.SetLineweight(c.lineweight);
    entity.SetPlotStyle(c.plotStyle, c.plotStyleHandle);
    entity.point = {7.5, 0.0};
    const FcHandle h = entity.GetHandle();
    // Neighbours at exactly one below and one above take the short form of the record, which
    // leaves their handles out; 0x3 and 0x77 stand for links that have to be written. Reading must
    // return the same numbers from either form.
    const FcHandle previous = c.adjacentLinks ? h - 1 : 0x3;
    const FcHandle next = c.adjacentLinks ? h + 1 : 0x77;
    Write(entity, previous, next);

    TestEntity copy;
    copy.SetHandle(h);
    FcHandle readPrevious = 0;
    FcHandle readNext = 0;
    ASSERT_EQ(Read(copy, readPrevious, readNext), kFcStatusOk);
    EXPECT_EQ(readPrevious, previous);
    EXPECT_EQ(readNext, next);
    EXPECT_EQ(copy.GetColor(), 130);
    EXPECT_EQ(copy.GetLinetypeScale(), 0.25);
    EXPECT_EQ(copy.GetInvisible(), 1);
    EXPECT_EQ(copy.GetLinetype(), c.linetype);
    EXPECT_EQ(copy.GetLineweight(), c.lineweight);
    EXPECT_EQ(copy.GetPlotStyleKind(), c.plotStyle);
    EXPECT_EQ(copy.GetPlotStyleHandle(), c.plotStyleHandle);
    EXPECT_EQ(copy.GetLayer(), walls);
    // The point is the derived class's own data, so it comes back right only if the reader stopped
    // exactly at the end of the common part.
    EXPECT_EQ(copy.point.x, 7.5);

    FcHandle linkPrevious = 0;
    FcHandle linkNext = 0;
    // Gets the neighbours from the handle alone, without an entity to fill, and must agree with
    // the full read.
    ASSERT_EQ(FcEntity::ReadDwgLinks(filer, h, linkPrevious, linkNext), kFcStatusOk);
    EXPECT_EQ(linkPrevious, previous);
    EXPECT_EQ(linkNext, next);
    // The copy joined the layer when it was read and is destroyed at the end of this pass, so the
    // layer has to let go of it.
    walls->RemoveEntityHandle(&copy);
  }
}

TEST_F(EntityDwgTest, NoLinksWritesNoLinkHandles) {
  TestEntity& entity = Make(walls);
  const FcHandle h = entity.GetHandle();
  Write(entity, h - 1, h + 1);
  const std::int64_t linked = filer.GetFile()->GetLength();
  // One neighbour out of sequence is enough to have the links written: with h + 2 as the next
  // entity the file grows.
  Write(entity, h - 1, h + 2);
  EXPECT_LT(linked, filer.GetFile()->GetLength());
}

TEST_F(EntityDwgTest, BadRecordsFail) {
  TestEntity& entity = Make(walls);
  Write(entity, 0, 0);
  FcHandle previous = 0;
  FcHandle next = 0;

  TestEntity wrongHandle;
  wrongHandle.SetHandle(entity.GetHandle());
  const std::int64_t offset = filer.FindObjectOffset(entity.GetHandle());
  // A second map entry leads to the same record under another handle. The record is found, but the
  // handle stored in it isn't the one asked for, and the read is refused.
  filer.GetObjectMap().Insert(entity.GetHandle() + 100, offset);
  wrongHandle.SetHandle(entity.GetHandle() + 100);
  EXPECT_EQ(Read(wrongHandle, previous, next), kFcStatusReadError);

  // A flipped byte in the record's data breaks its CRC.
  char* bytes = const_cast<char*>(filer.GetFile()->Data());
  // The file ends with the record's two-byte CRC, so the third byte from the end is the last one
  // the CRC covers.
  bytes[filer.GetFile()->GetLength() - 3] ^= 0x01;
  TestEntity corrupt;
  corrupt.SetHandle(entity.GetHandle());
  EXPECT_EQ(Read(corrupt, previous, next), kFcStatusReadError);
  // The layer may have been set before the CRC was found wrong, so a failed read can still leave
  // this stack object listed on a layer.
  if (corrupt.GetLayer() != nullptr) corrupt.GetLayer()->RemoveEntityHandle(&corrupt);
}

// An entity whose layer the drawing lacks is kept on layer 0, and the
// repair counted; without layer 0 it cannot be read.
TEST_F(EntityDwgTest, MissingLayerFallsToLayerZero) {
  TestEntity& entity = Make(walls);
  Write(entity, 0, 0);
  // The record in memory goes on naming the layer's handle, while the entity leaves the layer and
  // the layer leaves the drawing: the state of a file whose layer is missing.
  walls->RemoveEntityHandle(&entity);
  ASSERT_TRUE(graph.GetLayerList().RemoveByName("Walls"));
  TestEntity copy;
  copy.SetHandle(entity.GetHandle());
  FcHandle previous = 0;
  FcHandle next = 0;
  ASSERT_EQ(Read(copy, previous, next), kFcStatusOk);
  EXPECT_EQ(copy.GetLayer(), graph.GetLayerList().FindByName("0"));
  EXPECT_EQ(filer.GetRepairedByKind(), (FcSkippedRecords{{copy.GetRecordName(), 1}}));
  // The fallback put the copy on layer 0, so it is taken off before that layer is removed along
  // with the rest.
  copy.GetLayer()->RemoveEntityHandle(&copy);

  graph.GetLayerList().RemoveAll();
  TestEntity orphan;
  orphan.SetHandle(entity.GetHandle());
  EXPECT_EQ(Read(orphan, previous, next), kFcStatusReadError);
}

}  // namespace
