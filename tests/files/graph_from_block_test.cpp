/*
 * Checks the drawing that CreateFromBlock makes from one block of a source drawing: which records
 * come along, with which settings, and that references lead to the new drawing's own records. Each
 * test fills source_, builds a block with MakeBlock and AddTo, and makes the new drawing from it.
 * The second and third tests go through CreateSavedAndReopened and run the same checks on the
 * drawing as built and as read back from DWG, so a loss in the save shows apart from a loss in the
 * copy.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/app_id.h"
#include "database/block.h"
#include "database/dim_style.h"
#include "database/dictionary.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/text_style.h"
#include "entities/dimensions/dimension.h"
#include "entities/blocks/insert.h"
#include "entities/dimensions/leader.h"
#include "entities/shapes/line.h"
#include "entities/blocks/raster_image.h"
#include "entities/text/text.h"
#include "files/drawing_file.h"
#include "files/graph_insert.h"
#include "tests/support/annotation_entities.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/point_expect.h"
#include "tests/support/temp_dir.h"

namespace {

// GoogleTest makes a new fixture for each test, so source_ starts as a fresh drawing and nothing
// one test adds to it reaches another.
class GraphFromBlockTest : public ::testing::Test {
 protected:
  // The block comes from source_'s own block list, so it is already part of the source when it is
  // named, and the caller has nothing to add or delete.
  FcBlock* MakeBlock(const char* name) {
    FcBlock* block = source_.GetBlockList().AddNew();
    block->SetName(name);
    return block;
  }

  // Gives the entity a handle of source_ and the layer that is current at the time of the call,
  // then adds it to the block. The pointer comes back with its own type, so a caller can go on to
  // set a style, a linetype or a block name in the same statement.
  template <typename Entity>
  Entity* AddTo(FcBlock* block, Entity* entity) {
    source_.TakeHandle(*entity);
    entity->SetLayer(source_.GetCurrentLayer());
    EXPECT_TRUE(block->AddEntity(entity));
    return entity;
  }

  // The drawing made from the block, also saved as DWG and opened again
  // into reopened.
  std::unique_ptr<FcGraph> CreateSavedAndReopened(FcBlock& block, FcGraph& reopened) {
    // When no drawing is made, nothing is saved and reopened stays as the caller passed it;
    // callers assert the result before they look at either drawing.
    std::unique_ptr<FcGraph> drawing = CreateFromBlock(source_, block);
    if (drawing == nullptr) return nullptr;
    TempDir folder;
    const std::string path = folder.path() + "written.dwg";
    // These are EXPECT and not ASSERT because an ASSERT returns without a value, which does not
    // compile in a function that returns a pointer. The file is read back before folder goes out
    // of scope.
    EXPECT_EQ(SaveDrawing(*drawing, path, FcFileKind::kDwg, false, false), FcSaveResult::kDone);
    EXPECT_EQ(OpenDrawing(reopened, path, false, nullptr), FcOpenResult::kDone);
    return drawing;
  }

  FcGraph source_;
};

// The new drawing takes what the block uses and leaves the rest of the
// source's tables behind.
TEST_F(GraphFromBlockTest, TheNewDrawingHoldsOnlyWhatTheBlockUses) {
  FcTextStyle* used = source_.GetTextStyleList().CreateStyle();
  used->SetName("Used");
  source_.GetTextStyleList().CreateStyle()->SetName("Unused");
  FcLineType* dashed = source_.GetOrCreateLinetype("Dashed");
  source_.GetOrCreateLinetype("Dotted");
  // No entity names Hidden: it can reach the new drawing only through the layer Doors, which
  // refers to it by handle.
  FcLineType* hidden = source_.GetOrCreateLinetype("Hidden");
  // A layer is kept while it holds entities, and its linetype with it.
  FcLayer* doors = source_.FindOrCreateLayer("Doors");
  doors->SetLinetypeHandle(hidden->GetHandle());
  source_.FindOrCreateLayer("Empty");
  // The line goes to the source's current entities, not into PART, so that Doors holds an entity
  // though the block uses nothing on it. Layer "0" is made current again before AddTo runs, as
  // AddTo puts its entities on the current layer.
  source_.SetCurrentLayer("Doors");
  AddTestLine(source_, {0, 0}, {1, 0});
  source_.SetCurrentLayer("0");
  FcRasterImageDef* swatch = AddTestImageDef(source_);
  // A second image definition that no entity shows. AddTestImageDef has to come first: the image
  // dictionary is used below without a check that it exists.
  auto* spare = new FcRasterImageDef;
  source_.TakeHandle(*spare);
  dynamic_cast<FcDictionary*>(source_.GetNamedObjects().GetAt(kImageDictionaryName))->SetAt("spare", spare);

  // INNER is named by an insert in PART and has to come along; OTHER is named by nothing and has
  // to stay behind.
  FcBlock* inner = MakeBlock("INNER");
  AddTo(inner, new FcLine);
  MakeBlock("OTHER");
  FcBlock* part = MakeBlock("PART");
  // The base point comes back as the new drawing's insertion base, INSBASE, checked at the end of
  // the test.
  part->SetBasePoint({3, 4});
  AddTo(part, new FcText)->SetStyle(used);
  AddTo(part, new FcLine)->SetLinetype(dashed);
  AddTo(part, new FcInsert)->SetBlockName("INNER");
  AddTo(part, new FcRasterImage)->SetImageDef(swatch);

  const std::unique_ptr<FcGraph> drawing = CreateFromBlock(source_, *part);
  ASSERT_NE(drawing, nullptr);
  // One row for each record looked up by name: kept is what should be, present what the new
  // drawing holds. The loop below uses EXPECT, so one run names each record that went wrong.
  struct Expected {
    const char* name;
    bool kept;
    bool present;
  };
  const Expected records[] = {
      {"style Used", true, drawing->GetTextStyleList().Find("Used") != nullptr},
      {"style Unused", false, drawing->GetTextStyleList().Find("Unused") != nullptr},
      {"linetype Dashed", true, drawing->GetLinetypeList().FindByName("Dashed") != nullptr},
      {"linetype Dotted", false, drawing->GetLinetypeList().FindByName("Dotted") != nullptr},
      {"linetype Hidden", true, drawing->GetLinetypeList().FindByName("Hidden") != nullptr},
      {"layer Doors", true, drawing->GetLayerList().FindByName("Doors") != nullptr},
      {"layer Empty", false, drawing->GetLayerList().FindByName("Empty") != nullptr},
      {"block INNER", true, drawing->GetBlockList().FindByName("INNER") != nullptr},
      {"block OTHER", false, drawing->GetBlockList().FindByName("OTHER") != nullptr},
      {"block PART", false, drawing->GetBlockList().FindByName("PART") != nullptr},
  };
  for (const Expected& record : records) EXPECT_EQ(record.present, record.kept) << record.name;
  const FcLayer* copiedDoors = drawing->GetLayerList().FindByName("Doors");
  const FcLineType* copiedHidden = drawing->GetLinetypeList().FindByName("Hidden");
  ASSERT_NE(copiedDoors, nullptr);
  ASSERT_NE(copiedHidden, nullptr);
  // The layer holds its linetype as a handle, so a copy has to be pointed at the new drawing's
  // Hidden; finding both records by name would not show that.
  EXPECT_EQ(copiedDoors->GetLinetypeHandle(), copiedHidden->GetHandle());

  const auto* images = dynamic_cast<const FcDictionary*>(drawing->GetNamedObjects().GetAt(kImageDictionaryName));
  ASSERT_NE(images, nullptr);
  EXPECT_NE(images->GetAt("swatch"), nullptr);
  EXPECT_EQ(images->GetAt("spare"), nullptr);

  std::vector<std::string> kinds;
  const FcBlock* modelSpace = drawing->GetBlockList().FindByName("*Model_Space");
  ASSERT_NE(modelSpace, nullptr);
  for (const FcEntity* entity : modelSpace->GetEntities()) kinds.push_back(entity->GetRecordName());
  // PART's entities become the model space itself, in the order they were added, which is why no
  // block PART is expected. INNER's line stays within its block: the one LINE here is PART's own.
  EXPECT_EQ(kinds, (std::vector<std::string>{"TEXT", "LINE", "INSERT", "IMAGE"}));
  ExpectPointNear(drawing->GetSysVars().insbase, {3, 4}, 1e-12);
}

// The records a new drawing has of its own (text style "Standard",
// dimension style "ISO-25", layer "0") take the source's settings, which
// the block's entities were drawn with; the source's classes and
// registered applications come along. A drawing written from it and read
// back still has them.
TEST_F(GraphFromBlockTest, TheSourcesStandardRecordsClassesAndApplicationsReachTheNewDrawing) {
  source_.GetTextStyleList().Find("Standard")->SetFixedHeight(7.5);
  source_.GetLayerList().FindByName("0")->SetColor(1);
  source_.GetDimStyleList().Find("ISO-25")->dimasz = 4.25;
  source_.GetClassList().Add("ACME_WIDGET", "AcmeWidget", "AcmeApp", 0, 0, 0);
  // A record from AddNew has its name and handle set here by hand, before the application can be
  // found by name and copied.
  FcAppID* application = source_.GetAppIdList().AddNew();
  application->SetName("ACME");
  source_.TakeHandle(*application);
  FcBlock* part = MakeBlock("PART");
  AddTo(part, new FcText)->SetStyle(source_.GetTextStyleList().Find("Standard"));
  auto* leader = AddTo(part, new FcLeader);
  leader->AppendVertex({0, 0});
  leader->AppendVertex({4, 3});
  leader->SetDimStyle(source_.GetDimStyleList().Find("ISO-25"));

  FcGraph reopened;
  const std::unique_ptr<FcGraph> drawing = CreateSavedAndReopened(*part, reopened);
  ASSERT_NE(drawing, nullptr);
  // The checks compare values and handles within one graph at a time, so they do not depend on the
  // handles the records had in source_.
  for (const FcGraph* graph : {drawing.get(), &reopened}) {
    SCOPED_TRACE(graph == &reopened ? "read back" : "built");
    const FcTextStyle* standard = graph->GetTextStyleList().Find("Standard");
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->GetFixedHeight(), 7.5);
    ASSERT_NE(graph->GetLayerList().FindByName("0"), nullptr);
    EXPECT_EQ(graph->GetLayerList().FindByName("0")->GetColor(), 1);
    ASSERT_NE(graph->GetDimStyleList().Find("ISO-25"), nullptr);
    EXPECT_EQ(graph->GetDimStyleList().Find("ISO-25")->dimasz, 4.25);
    EXPECT_GE(graph->GetClassList().IndexOf("ACME_WIDGET"), 0);
    EXPECT_NE(graph->GetAppIdList().FindByName("ACME"), nullptr);
    // The text was added to PART before the leader, so it is the first entity of the new drawing.
    const auto* text = dynamic_cast<const FcText*>(graph->GetCurrentEntitySet()->GetAt(0));
    ASSERT_NE(text, nullptr);
    // The text has to refer to the Standard of its own drawing, the one whose height was just
    // checked, and not to a second record.
    EXPECT_EQ(text->GetStyleHandle(), standard->GetHandle());
  }
}

// A dimension in a block that the written block refers to measures in the
// new drawing as in the source: it builds its block there too, and the
// file keeps it.
TEST_F(GraphFromBlockTest, DimensionsOfNestedBlocksBuildTheirBlocks) {
  // The dimension builds its block in the source first, so the copy starts from a dimension that
  // already has one there.
  DefineTestBlock(source_, "MEASURED", [](FcGraph& graph) {
    AddAlignedDimension(graph, {0, 0}, {10, 0}, {5, 5})->RebuildBlock();
  });
  // PLAN holds nothing but the insert, so MEASURED and its dimension reach the new drawing only by
  // following the block name.
  FcBlock* plan = MakeBlock("PLAN");
  AddTo(plan, new FcInsert)->SetBlockName("MEASURED");

  FcGraph reopened;
  const std::unique_ptr<FcGraph> drawing = CreateSavedAndReopened(*plan, reopened);
  ASSERT_NE(drawing, nullptr);
  for (const FcGraph* graph : {drawing.get(), &reopened}) {
    SCOPED_TRACE(graph == &reopened ? "read back" : "built");
    // The dimension is looked for inside the copied block, since the model space holds only the
    // insert.
    const FcBlock* copy = graph->GetBlockList().FindByName("MEASURED");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(SoleBuiltDimension(*copy), nullptr);
  }
}

}  // namespace
