#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/resbuf.h"
#include "database/app_id.h"
#include "files/graph_insert.h"
#include "database/block_markers.h"
#include "files/drawing_file.h"
#include "database/dim_style.h"
#include "entities/dimensions/dimension.h"
#include "entities/blocks/insert.h"
#include "entities/blocks/raster_image.h"
#include "database/dictionary.h"
#include "tests/support/annotation_entities.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/layer_listing.h"
#include "tests/support/temp_dir.h"
#include "tests/support/point_expect.h"

namespace {

// The drawing to be inserted: lines on a layer whose linetype the target
// has and on one whose linetype it lacks, a layer the target has with
// other settings, extended data, a block and a named UCS.
void FillPart(FcGraph& part) {
  FillTestDrawing(part);
  FcLineType* hidden = part.GetOrCreateLinetype("Hidden");
  hidden->SetPattern("A,.25,-.125");
  FcLayer* doors = part.FindOrCreateLayer("Doors");
  doors->SetLinetypeHandle(hidden->GetHandle());
  FcAppID* app = part.GetAppIdList().GetAt(part.GetAppIdList().GetCount() - 1);
  doors->GetXdata().GetForApp(app)->SetChain(BuildResBufList(1000, "door layer", 0));
  part.FindOrCreateLayer("Frames")->SetLinetypeHandle(part.GetLinetypeList().FindByName("Dashed")->GetHandle());
  part.SetCurrentLayer("Doors");
  AddTestLine(part, {0, 0}, {1, 1});
  part.GetSysVars().insbase = {4, 5};
}

// The drawing that receives it: "Dashed" and "Walls" of its own.
void FillTarget(FcGraph& target) {
  target.GetOrCreateLinetype("Dashed")->SetPattern("A,1,-1");
  target.FindOrCreateLayer("Walls")->SetColor(5);
  AddTestLine(target, {0, 0}, {0, 9});
}

void CollectHandle(const FcObject* object, std::multiset<FcHandle>& handles) {
  if (object != nullptr) handles.insert(object->GetHandle());
}

template <typename Table>
void CollectTable(const Table& table, std::multiset<FcHandle>& handles) {
  for (int i = 0; i < table.GetCount(); ++i) CollectHandle(table.GetAt(i), handles);
}

std::multiset<FcHandle> HandlesOf(FcGraph& graph) {
  std::multiset<FcHandle> handles;
  CollectTable(graph.GetLayerList(), handles);
  CollectTable(graph.GetLinetypeList(), handles);
  CollectTable(graph.GetTextStyleList(), handles);
  CollectTable(graph.GetDimStyleList(), handles);
  CollectTable(graph.GetUcsList(), handles);
  CollectTable(graph.GetAppIdList(), handles);
  const FcBlockList& blocks = graph.GetBlockList();
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    const FcBlock* block = blocks.GetAt(i);
    CollectHandle(block, handles);
    CollectHandle(block->GetBegin(), handles);
    CollectHandle(block->GetEnd(), handles);
    for (const FcEntity* entity : block->GetEntities()) CollectHandle(entity, handles);
  }
  return handles;
}

// The entities of a block of the part.
int PartEntityCount(const char* blockName) {
  FcGraph part;
  FillPart(part);
  return part.GetBlockList().FindByName(blockName)->GetEntities().GetCount();
}

class InsertDrawingTest : public ::testing::Test {
 protected:
  // Saves the part as path (ASCII DXF) and inserts it into the target.
  FcBlock* InsertPartFile(const std::string& name) {
    FcGraph part;
    FillPart(part);
    EXPECT_EQ(SaveDrawing(part, dir_.path() + name, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
    FcBlock* block = nullptr;
    EXPECT_EQ(InsertDrawingFile(target_, dir_.path() + name, block, nullptr), FcOpenResult::kDone);
    return block;
  }

  TempDir dir_;
  FcGraph target_;
};

TEST_F(InsertDrawingTest, FileBecomesABlockWithItsTablesMergedByName) {
  FillTarget(target_);
  const FcHandle ownDashed = target_.GetLinetypeList().FindByName("Dashed")->GetHandle();
  const int blocksBefore = target_.GetBlockList().GetBlockCount();

  const FcBlock* block = InsertPartFile("part.dxf");
  ASSERT_NE(block, nullptr);

  // The model space of the part, under its file title, at its INSBASE.
  EXPECT_EQ(block->GetName(), "part");
  EXPECT_EQ(block->GetFlags() & kBlockAnonymous, 0);
  ExpectPointEq(block->GetBasePoint(), {4, 5});
  ASSERT_EQ(block->GetEntities().GetCount(), PartEntityCount("*Model_Space"));
  for (const FcEntity* entity : block->GetEntities()) {
    EXPECT_EQ(target_.GetLayerList().FindByHandle(entity->GetLayer()->GetHandle()), entity->GetLayer());
    EXPECT_EQ(entity->GetBlock(), block);
  }
  EXPECT_EQ(block->GetEntities().GetAt(0)->GetLayer()->GetName(), "Walls");
  // "part" and the part's "Door"; the spaces are not merged.
  EXPECT_EQ(target_.GetBlockList().GetBlockCount(), blocksBefore + 2);
  const FcBlock* door = target_.GetBlockList().FindByName("Door");
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->GetEntities().GetCount(), PartEntityCount("Door"));
  ExpectPointEq(door->GetBasePoint(), {1, 2});

  // The target's own records win; missing ones arrive and bind by name.
  const FcLayerList& layers = target_.GetLayerList();
  EXPECT_EQ(layers.FindByName("Walls")->GetColor(), 5);
  EXPECT_EQ(target_.GetLinetypeList().FindByName("Dashed")->GetHandle(), ownDashed);
  EXPECT_EQ(layers.FindByName("Frames")->GetLinetypeHandle(), ownDashed);
  const FcLineType* hidden = target_.GetLinetypeList().FindByName("Hidden");
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(layers.FindByName("Doors")->GetLinetype(), hidden);
  EXPECT_NE(target_.GetTextStyleList().Find("Notes"), nullptr);
  EXPECT_NE(target_.GetDimStyleList().Find("Plans"), nullptr);
  EXPECT_NE(target_.GetUcsList().FindByName("Turned"), nullptr);
  EXPECT_EQ(target_.GetPreviousUcsList().GetCount(), 0);

  // The copied extended data names this drawing's application record.
  const FcExtendDataList& xdata = layers.FindByName("Doors")->GetXdata();
  ASSERT_EQ(xdata.GetCount(), 1);
  EXPECT_EQ(xdata.GetAt(0)->application, target_.GetAppIdList().FindByName("KOVRA_TEST"));

  const std::multiset<FcHandle> handles = HandlesOf(target_);
  EXPECT_EQ(std::set<FcHandle>(handles.begin(), handles.end()).size(), handles.size());
  EXPECT_LT(*handles.rbegin(), target_.GetHandleSeed());

  // The merged drawing saves and opens again with the block intact.
  ASSERT_EQ(SaveDrawing(target_, dir_.path() + "merged.dwg", FcFileKind::kDwg, false, false), FcSaveResult::kDone);
  FcGraph reopened;
  ASSERT_EQ(OpenDrawing(reopened, dir_.path() + "merged.dwg", false, nullptr), FcOpenResult::kDone);
  const FcBlock* read = reopened.GetBlockList().FindByName("part");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetEntities().GetCount(), PartEntityCount("*Model_Space"));
}

// The markers and entities of the blocks the insertion made are listed on
// their layers under the handles they took here, and nothing else is: a
// drawing read from a file lists what is on its layers the same way.
TEST_F(InsertDrawingTest, TheLayersListWhatTheInsertedBlocksPutOnThem) {
  FillTarget(target_);
  ASSERT_NE(InsertPartFile("part.dxf"), nullptr);
  FcGraph fromDxf;
  FcGraph fromDwg;
  for (const auto& [graph, kind, name] : {std::tuple{&fromDxf, FcFileKind::kAsciiDxf, "merged.dxf"},
                                          std::tuple{&fromDwg, FcFileKind::kDwg, "merged.dwg"}}) {
    ASSERT_EQ(SaveDrawing(target_, dir_.path() + name, kind, false, false), FcSaveResult::kDone);
    ASSERT_EQ(OpenDrawing(*graph, dir_.path() + name, false, nullptr), FcOpenResult::kDone);
  }
  for (const FcGraph* graph : {&target_, &fromDxf, &fromDwg}) {
    SCOPED_TRACE(graph == &target_ ? "inserted" : graph == &fromDxf ? "from DXF" : "from DWG");
    const FcLayerList& layers = graph->GetLayerList();
    for (int i = 0; i < layers.GetCount(); ++i) {
      SCOPED_TRACE(layers.GetAt(i)->GetName());
      const auto [listed, on] = LayerListedAndOn(*graph, *layers.GetAt(i));
      EXPECT_EQ(listed, on);
    }
  }
}

TEST_F(InsertDrawingTest, SameDrawingAgainRedefinesItsBlock) {
  FillTarget(target_);
  const FcBlock* first = InsertPartFile("part.dxf");
  const int layerEntries = static_cast<int>(target_.GetLayerList().FindByName("Walls")->GetEntityHandles().count);
  const int blocks = target_.GetBlockList().GetBlockCount();
  const FcBlock* second = InsertPartFile("part.dxf");
  EXPECT_EQ(second, first);
  EXPECT_EQ(target_.GetBlockList().GetBlockCount(), blocks);
  EXPECT_EQ(second->GetEntities().GetCount(), PartEntityCount("*Model_Space"));
  // The deleted entities left their layer.
  EXPECT_EQ(static_cast<int>(target_.GetLayerList().FindByName("Walls")->GetEntityHandles().count), layerEntries);
}

TEST_F(InsertDrawingTest, UntitledDrawingBecomesAnAnonymousBlock) {
  FcGraph part;
  FillPart(part);
  ASSERT_EQ(part.GetSysVars().dwgtitled, 0);
  const FcBlock* block = InsertDrawing(target_, part);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->GetName(), "*D1");
  EXPECT_EQ(block->GetFlags(), kBlockAnonymous);
  EXPECT_EQ(block->GetEntities().GetCount(), PartEntityCount("*Model_Space"));
  EXPECT_EQ(InsertDrawing(target_, part)->GetName(), "*D2");
}

// A drawing titled DOOR whose model space refers to its own block DOOR, or
// to its own FRAME where the target's FRAME shows DOOR, inserted where DOOR
// exists: the block receiving the drawing would reach itself. The
// reference it received is left out; the target's FRAME keeps its own.
TEST_F(InsertDrawingTest, ABlockNamedLikeTheDrawingNeverReachesItself) {
  for (const char* referenced : {"DOOR", "FRAME"}) {
    SCOPED_TRACE(referenced);
    FcGraph target;
    FcBlock* frame = target.GetBlockList().AddNew();
    frame->SetName("FRAME");
    FcBlock* door = target.GetBlockList().AddNew();
    door->SetName("DOOR");
    target.SetCurrentBlock(frame);
    target.SetCurrentEntitySet(&frame->GetEntities());
    auto* shown = new FcInsert;
    target.AddEntity(shown, false);
    shown->SetBlockRecord(door);
    target.SetCurrentBlock(target.GetBlockList().GetAt(0));
    target.SetCurrentEntitySet(&target.GetBlockList().GetAt(0)->GetEntities());
    FcGraph part;
    FillPart(part);
    part.GetBlockList().AddNew()->SetName("DOOR");
    part.GetBlockList().AddNew()->SetName("FRAME");
    auto* reference = new FcInsert;
    part.AddEntity(reference, false);
    reference->SetBlockName(referenced);
    part.GetSysVars().dwgtitled = 1;
    part.GetSysVars().dwgname = "door.dxf";

    const FcBlock* block = InsertDrawing(target, part);
    ASSERT_EQ(block, door);
    EXPECT_FALSE(block->ReachesBlock(block));
    for (const FcEntity* entity : block->GetEntities()) EXPECT_NE(entity->GetReferencedBlock(), block);
    EXPECT_EQ(block->GetEntities().GetCount(), PartEntityCount("*Model_Space"));
    ASSERT_EQ(frame->GetEntities().GetCount(), 1);
    EXPECT_EQ(frame->GetEntities().GetAt(0)->GetReferencedBlock(), door);
  }
}

// An anonymous block is a part of its own drawing, whatever its name: the
// target's block of the same name (a dimension's, an earlier paste's) must
// not stand in for the inserted drawing's, at the top or nested in one of
// its blocks, nor be changed by it.
TEST_F(InsertDrawingTest, AnonymousBlocksKeepTheirOwnContentsWhateverTheTargetCallsItsOwn) {
  const auto addReference = [](FcGraph& graph, FcBlock* block) {
    auto* reference = new FcInsert;
    graph.AddEntity(reference, false);
    reference->SetBlockRecord(block);
  };
  const auto anonymous = [](FcGraph& graph, const std::function<void(FcGraph&)>& fill) {
    FcBlock* block = DefineTestBlock(graph, "*D1", fill);
    block->SetFlags(kBlockAnonymous);
    return block;
  };
  FcGraph part;
  FcBlock* grid = anonymous(part, [](FcGraph& graph) {
    AddTestLine(graph, {0, 0}, {5, 0});
    AddTestLine(graph, {0, 1}, {5, 1});
  });
  DefineTestBlock(part, "Frame", [&](FcGraph& graph) { addReference(graph, grid); });
  addReference(part, grid);
  const FcBlock* own = anonymous(target_, [](FcGraph& graph) { AddTestLine(graph, {0, 0}, {0, 9}); });

  const FcBlock* block = InsertDrawing(target_, part);
  ASSERT_NE(block, nullptr);
  const FcBlock* frame = target_.GetBlockList().FindByName("Frame");
  ASSERT_NE(frame, nullptr);
  for (const FcBlock* holder : {block, frame}) {
    SCOPED_TRACE(holder->GetName());
    ASSERT_EQ(holder->GetEntities().GetCount(), 1);
    const FcBlock* referenced = holder->GetEntities().GetAt(0)->GetReferencedBlock();
    ASSERT_NE(referenced, nullptr);
    EXPECT_NE(referenced, own);
    EXPECT_EQ(referenced->GetEntities().GetCount(), 2);
    EXPECT_NE(referenced->GetFlags() & kBlockAnonymous, 0);
  }
  EXPECT_EQ(own->GetEntities().GetCount(), 1);

  // The references name their blocks in the file too.
  ASSERT_EQ(SaveDrawing(target_, dir_.path() + "merged.dwg", FcFileKind::kDwg, false, false), FcSaveResult::kDone);
  FcGraph reopened;
  ASSERT_EQ(OpenDrawing(reopened, dir_.path() + "merged.dwg", false, nullptr), FcOpenResult::kDone);
  const FcBlock* read = reopened.GetBlockList().FindByName("Frame");
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->GetEntities().GetCount(), 1);
  const FcBlock* readGrid = read->GetEntities().GetAt(0)->GetReferencedBlock();
  ASSERT_NE(readGrid, nullptr);
  EXPECT_EQ(readGrid->GetEntities().GetCount(), 2);
}

// The dimensions of a drawing inserted again, into the block the first
// insertion made, build their blocks as the first ones did; the blocks
// the drawing's own dimensions showed are not copied to lie unused.
TEST_F(InsertDrawingTest, DimensionsOfARedefinedBlockBuildTheirBlocks) {
  FcGraph part;
  AddAlignedDimension(part, {0, 0}, {10, 0}, {5, 5})->RebuildBlock();
  ASSERT_EQ(SaveDrawing(part, dir_.path() + "measured.dxf", FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  for (const char* round : {"first", "again"}) {
    SCOPED_TRACE(round);
    FcBlock* block = nullptr;
    ASSERT_EQ(InsertDrawingFile(target_, dir_.path() + "measured.dxf", block, nullptr), FcOpenResult::kDone);
    ASSERT_NE(block, nullptr);
    const FcDimension* copy = SoleBuiltDimension(*block);
    ASSERT_NE(copy, nullptr);
    std::vector<std::string> unused;
    const FcBlockList& blocks = target_.GetBlockList();
    for (int i = 2; i < blocks.GetBlockCount(); ++i) {
      const FcBlock* each = blocks.GetAt(i);
      if (each != block && each != copy->GetDimBlock()) unused.push_back(each->GetName());
    }
    // Again, the block of the dimension the redefinition deleted.
    EXPECT_EQ(unused.size(), std::string(round) == "first" ? 0u : 1u) << ::testing::PrintToString(unused);
  }
}

// An image definition may go by a name of its own rather than its file's
// title: the inserted image finds it under that name, and still has it
// after a save.
TEST_F(InsertDrawingTest, AnImageKeepsADefinitionNamedOtherThanItsFile) {
  FcGraph part;
  AddTestImageDef(part);
  auto* names = dynamic_cast<FcDictionary*>(part.GetNamedObjects().GetAt(kImageDictionaryName));
  ASSERT_NE(names, nullptr);
  ASSERT_TRUE(names->Remove("swatch"));
  auto* logo = new FcRasterImageDef;
  logo->SetFilePath(TestImagePath());
  logo->SetLoaded(true);
  logo->Load(&part);
  part.TakeHandle(*logo);
  names->SetAt("logo", logo);
  auto* image = new FcRasterImage;
  image->SetImageDef(logo);
  image->SetVectors({2, 0}, {0, 2});
  part.AddEntity(image, false);

  const FcBlock* block = InsertDrawing(target_, part);
  ASSERT_NE(block, nullptr);
  // The image of the block and whether it has the definition named "logo".
  const auto definitionOfImage = [](const FcGraph& graph, const FcBlock& holder) -> const FcRasterImageDef* {
    const auto* copy = holder.GetEntities().GetCount() == 1
                           ? dynamic_cast<const FcRasterImage*>(holder.GetEntities().GetAt(0))
                           : nullptr;
    const auto* own = dynamic_cast<const FcDictionary*>(graph.GetNamedObjects().GetAt(kImageDictionaryName));
    if (copy == nullptr || own == nullptr) return nullptr;
    const FcRasterImageDef* found = FindImageDef(graph, copy->GetImageDefHandle());
    return found != nullptr && found == own->GetAt("logo") ? found : nullptr;
  };
  EXPECT_NE(definitionOfImage(target_, *block), nullptr);

  ASSERT_EQ(SaveDrawing(target_, dir_.path() + "merged.dwg", FcFileKind::kDwg, false, false), FcSaveResult::kDone);
  FcGraph reopened;
  ASSERT_EQ(OpenDrawing(reopened, dir_.path() + "merged.dwg", false, nullptr), FcOpenResult::kDone);
  const FcBlock* read = reopened.GetBlockList().FindByName(block->GetName());
  ASSERT_NE(read, nullptr);
  EXPECT_NE(definitionOfImage(reopened, *read), nullptr);
}

// A file whose title names a space or an anonymous block of the drawing
// comes in as a new anonymous block: the drawing's own block of that name
// keeps what it holds.
TEST_F(InsertDrawingTest, ATitleNamingASpaceOrAnAnonymousBlockGivesAnAnonymousBlock) {
  FcDimension* dimension = AddAlignedDimension(target_, {0, 0}, {10, 0}, {5, 5});
  dimension->RebuildBlock();
  ASSERT_NE(dimension->GetDimBlock(), nullptr);
  ASSERT_EQ(dimension->GetDimBlock()->GetName(), "*D1");
  const FcBlockList& blocks = target_.GetBlockList();
  for (const char* title : {"*Model_Space", "*Paper_Space", "*D1"}) {
    SCOPED_TRACE(title);
    FcGraph part;
    AddTestLine(part, {0, 0}, {1, 1});
    part.GetSysVars().dwgtitled = 1;
    part.GetSysVars().dwgname = std::string(title) + ".dxf";
    const FcBlock* own = blocks.FindByName(title);
    ASSERT_NE(own, nullptr);
    const int held = own->GetEntities().GetCount();
    const FcBlock* block = InsertDrawing(target_, part);
    ASSERT_NE(block, nullptr);
    EXPECT_NE(block, own);
    EXPECT_NE(block->GetFlags() & kBlockAnonymous, 0);
    EXPECT_EQ(block->GetEntities().GetCount(), 1);
    EXPECT_EQ(own->GetEntities().GetCount(), held);
  }
  EXPECT_EQ(dimension->GetDimBlock(), blocks.FindByName("*D1"));
}

// A dimension style whose arrows are a block of its drawing keeps them in
// the drawing it is inserted into and in the drawing a block is written
// to, though the blocks are merged after the styles; the copied
// dimensions draw them.
TEST_F(InsertDrawingTest, ADimensionStyleKeepsTheBlockItsArrowsAre) {
  FcGraph part;
  DefineTestBlock(part, "Pin", [](FcGraph& graph) { AddTestLine(graph, {0, 0}, {-1, 0}); });
  FcDimStyle* pinned = part.NewDimStyle("Pinned");
  pinned->SetDimblk("Pin");
  ASSERT_EQ(pinned->dimblk.str(), "Pin");
  FcBlock* measured = DefineTestBlock(part, "Measured", [&](FcGraph& graph) {
    FcDimension* dimension = AddAlignedDimension(graph, {0, 0}, {10, 0}, {5, 5});
    dimension->SetDimStyle(pinned);
    dimension->RebuildBlock();
  });

  std::unique_ptr<FcGraph> written = CreateFromBlock(part, *measured);
  ASSERT_NE(written, nullptr);
  InsertDrawing(target_, part);
  for (const FcGraph* graph : {written.get(), &target_}) {
    SCOPED_TRACE(graph == &target_ ? "inserted" : "written");
    const FcDimStyle* style = graph->GetDimStyleList().Find("Pinned");
    ASSERT_NE(style, nullptr);
    const FcBlock* pin = graph->GetBlockList().FindByName("Pin");
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->GetEntities().GetCount(), 1);
    EXPECT_EQ(style->dimblk.str(), "Pin");
    EXPECT_EQ(style->dimblkHandle, pin->GetHandle());
    const FcBlock* holder = graph == &target_ ? graph->GetBlockList().FindByName("Measured")
                                              : graph->GetBlockList().FindByName("*Model_Space");
    ASSERT_NE(holder, nullptr);
    const FcDimension* copy = SoleBuiltDimension(*holder);
    ASSERT_NE(copy, nullptr);
    int pins = 0;
    for (const FcEntity* entity : copy->GetDimBlock()->GetEntities())
      pins += entity->GetReferencedBlock() == pin ? 1 : 0;
    EXPECT_EQ(pins, 2);
  }
}

// A handle in extended data names an object of the drawing it was written
// in; a copy kept the other drawing's handle, so a dimension's text style
// override named no style here, or another object.
TEST_F(InsertDrawingTest, HandlesInExtendedDataNameWhatStandsForTheirObjects) {
  constexpr FcHandle kNothing = 0xFFFFF;
  FcGraph part;
  FillTestDrawing(part);
  const FcBlock* pin = DefineTestBlock(part, "Pin", [](FcGraph& graph) { AddTestLine(graph, {0, 0}, {-1, 0}); });
  const FcTextStyle* notes = part.GetTextStyleList().Find("Notes");
  FcAppID* application = part.GetAppIdList().FindByName("KOVRA_TEST");
  FcAppID* acad = part.AddAppId("ACAD");
  FcBlock* marked = DefineTestBlock(part, "Marked", [&](FcGraph& graph) {
    const FcLine* target = AddTestLine(graph, {0, 0}, {1, 0});
    AddTestLine(graph, {0, 1}, {1, 1})
        ->GetXdata()
        .GetForApp(application)
        ->SetChain(BuildResBufList(1005, target->GetHandle(), 1005, notes->GetHandle(), 1005, pin->GetHandle(), 1005,
                                   kNothing, 0));
    AddAlignedDimension(graph, {0, 0}, {10, 0}, {5, 5})
        ->GetXdata()
        .GetForApp(acad)
        ->SetChain(BuildResBufList(1000, "DSTYLE", 1002, "{", 1070, 340, 1005, notes->GetHandle(), 1002, "}", 0));
  });
  // Handles of this drawing that the part's objects had there.
  FillTarget(target_);
  for (int i = 0; i < 40; ++i) AddTestLine(target_, {0, 0}, {1, static_cast<double>(i)});

  std::unique_ptr<FcGraph> written = CreateFromBlock(part, *marked);
  ASSERT_NE(written, nullptr);
  InsertDrawing(target_, part);
  const auto handles = [](const FcEntity& entity) {
    std::vector<FcHandle> found;
    for (const FcResBuf* item = entity.GetXdata().GetAt(0)->head; item != nullptr; item = item->next) {
      if (item->type == 1005) found.push_back(item->handle);
    }
    return found;
  };
  for (const FcGraph* graph : {written.get(), &target_}) {
    SCOPED_TRACE(graph == &target_ ? "inserted" : "written");
    const FcBlock* copy = graph->GetBlockList().FindByName(graph == &target_ ? "Marked" : "*Model_Space");
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetEntities().GetCount(), 3);
    const FcEntity* target = copy->GetEntities().GetAt(0);
    const FcHandle ownNotes = graph->GetTextStyleList().Find("Notes")->GetHandle();
    // The written drawing holds only the blocks the block refers to; a
    // handle of one it lacks stays as it was.
    const FcBlock* ownPin = graph->GetBlockList().FindByName("Pin");
    EXPECT_EQ(ownPin != nullptr, graph == &target_);
    ASSERT_NE(target->GetHandle(), marked->GetEntities().GetAt(0)->GetHandle());
    EXPECT_EQ(handles(*copy->GetEntities().GetAt(1)),
              (std::vector<FcHandle>{target->GetHandle(), ownNotes,
                                     ownPin != nullptr ? ownPin->GetHandle() : pin->GetHandle(), kNothing}));
    EXPECT_EQ(handles(*copy->GetEntities().GetAt(2)), std::vector<FcHandle>{ownNotes});
  }
}

// A copied record's extended data names the other drawing's objects just
// as an entity's does: its handles take those of the objects standing for
// them here.
TEST_F(InsertDrawingTest, HandlesInCopiedRecordsNameWhatStandsForTheirObjects) {
  constexpr FcHandle kNothing = 0xFFFFF;
  FcGraph part;
  FillTestDrawing(part);
  const FcBlock* pin = DefineTestBlock(part, "Pin", [](FcGraph& graph) { AddTestLine(graph, {0, 0}, {-1, 0}); });
  FcTextStyle* notes = part.GetTextStyleList().Find("Notes");
  const FcLineType* dashed = part.GetLinetypeList().FindByName("Dashed");
  FcLayer* doors = part.FindOrCreateLayer("Doors");
  doors->SetLinetypeHandle(dashed->GetHandle());
  doors->GetXdata()
      .GetForApp(part.GetAppIdList().FindByName("KOVRA_TEST"))
      ->SetChain(BuildResBufList(1005, notes->GetHandle(), 1005, dashed->GetHandle(), 1005, pin->GetHandle(), 1005,
                                 kNothing, 0));
  part.SetCurrentLayer("Doors");
  FcBlock* marked = DefineTestBlock(part, "Marked", [&](FcGraph& graph) {
    AddTestLine(graph, {0, 0}, {1, 0});
    AddParagraph(graph, "note", {0, 1}, notes);
  });
  part.SetCurrentLayer("0");
  FillTarget(target_);
  for (int i = 0; i < 40; ++i) AddTestLine(target_, {0, 0}, {1, static_cast<double>(i)});

  std::unique_ptr<FcGraph> written = CreateFromBlock(part, *marked);
  ASSERT_NE(written, nullptr);
  InsertDrawing(target_, part);
  for (const FcGraph* graph : {written.get(), &target_}) {
    SCOPED_TRACE(graph == &target_ ? "inserted" : "written");
    const FcLayer* copy = graph->GetLayerList().FindByName("Doors");
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetXdata().GetCount(), 1);
    std::vector<FcHandle> handles;
    for (const FcResBuf* item = copy->GetXdata().GetAt(0)->head; item != nullptr; item = item->next)
      handles.push_back(item->handle);
    const FcTextStyle* ownNotes = graph->GetTextStyleList().Find("Notes");
    const FcLineType* ownDashed = graph->GetLinetypeList().FindByName("Dashed");
    ASSERT_NE(ownNotes, nullptr);
    ASSERT_NE(ownDashed, nullptr);
    ASSERT_NE(ownNotes->GetHandle(), notes->GetHandle());
    // The written drawing holds only the blocks the block refers to; a
    // handle of one it lacks stays as it was.
    const FcBlock* ownPin = graph->GetBlockList().FindByName("Pin");
    EXPECT_EQ(handles, (std::vector<FcHandle>{ownNotes->GetHandle(), ownDashed->GetHandle(),
                                              ownPin != nullptr ? ownPin->GetHandle() : pin->GetHandle(), kNothing}));
  }
}

TEST_F(InsertDrawingTest, UnreadableFileLeavesTheDrawingAlone) {
  struct Case {
    const char* name;
    const char* contents;  // null: the file does not exist
    FcOpenResult result;
  };
  const Case cases[] = {
      {"missing.dxf", nullptr, FcOpenResult::kCannotOpen},
      // Cut inside its header, before anything of the drawing was written.
      {"cut.dxf", "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$INSBASE\n 10\n", FcOpenResult::kReadError},
      {"noise.dwg", "AC1015\x01\x02 not a drawing", FcOpenResult::kReadError},
  };
  FillTarget(target_);
  const std::string before = AsciiDxfOf(target_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.contents != nullptr) std::ofstream(dir_.path() + c.name, std::ios::binary) << c.contents;
    FcBlock* block = target_.GetBlockList().GetAt(0);
    EXPECT_EQ(InsertDrawingFile(target_, dir_.path() + c.name, block, nullptr), c.result);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(FirstDifference(AsciiDxfOf(target_), before), "");
  }
}

}  // namespace
