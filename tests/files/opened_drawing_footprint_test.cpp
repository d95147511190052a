#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <string>

#include "database/block.h"
#include "database/block_markers.h"
#include "database/entity_set_growths.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/layer.h"
#include "entities/text/attribute.h"
#include "entities/dimensions/dim_linear.h"
#include "entities/blocks/insert.h"
#include "entities/shapes/line.h"
#include "entities/text/mtext.h"
#include "entities/shapes/point_entity.h"
#include "entities/text/text.h"
#include "files/drawing_file.h"
#include "tests/support/temp_dir.h"

namespace {

struct SizeBound {
  const char* name;
  std::size_t size;
  std::size_t bound;
};

void ExpectWithinBounds(std::initializer_list<SizeBound> cases) {
  for (const SizeBound& c : cases) EXPECT_LE(c.size, c.bound) << c.name;
}

// A drafting office's drawing holds a block per dimension, each with a few
// lines, points and arrow references and its two markers: what every one of
// them pays stays small, and the rare parts (an array's rows and columns, a
// membership index) are made only for the few that have them.
TEST(OpenedDrawingFootprintTest, PartsEveryDimensionBringsStaySmall) {
  ExpectWithinBounds({
      {"FcInsert", sizeof(FcInsert), 152},
      {"FcDimRotate", sizeof(FcDimRotate), 296},
      {"FcEntitySets", sizeof(FcEntitySets), 56},
      {"FcBlock", sizeof(FcBlock), 168},
      {"FcBlockBegin", sizeof(FcBlockBegin), 128},
      {"FcBlockEnd", sizeof(FcBlockEnd), 72},
  });
}

// Every entity pays for the common part; a linetype, its scale, extended
// data and an extension dictionary come with the few entities that have
// them, in one part, and the block is the owner the base holds. With the
// allocator's 8-byte header each bound is a 16-byte heap step: one byte
// more in the common part costs every entity of a drawing 16. A text lays
// out its box when asked instead of holding it.
TEST(OpenedDrawingFootprintTest, CommonEntityKindsStayInTheirHeapSlots) {
  ExpectWithinBounds({
      {"FcEntity", sizeof(FcEntity), 72},
      {"FcLine", sizeof(FcLine), 104},
      {"FcPointEnt", sizeof(FcPointEnt), 96},
      {"FcText", sizeof(FcText), 200},
      {"FcAttribute", sizeof(FcAttribute), 240},
      {"FcMText", sizeof(FcMText), 200},
  });
}

// The rare parts an entity shares with every object keep each part apart:
// going back to ByLayer at scale 1 leaves the extension dictionary handle
// and the lineweight.
TEST(OpenedDrawingFootprintTest, RarePartsOfAnEntityStayApart) {
  FcLine line;
  line.SetExtDictionaryHandle(0x42);
  line.SetLinetypeScale(2.5);
  line.SetLineweight(30);
  EXPECT_EQ(line.GetExtDictionaryHandle(), 0x42u);
  EXPECT_EQ(line.GetLinetypeScale(), 2.5);
  line.SetLinetypeScale(1.0);
  EXPECT_EQ(line.GetExtDictionaryHandle(), 0x42u);
  EXPECT_EQ(line.GetLinetypeScale(), 1.0);
  EXPECT_EQ(line.GetLinetype(), nullptr);
  EXPECT_EQ(line.GetLineweight(), 30);
}

// Saves the drawing in each form a drawing opens from and hands the drawing
// opened from it to the check, with the times the open moved an entity set
// to a larger array.
template <typename Check>
void CheckOpenedForms(FcGraph& graph, Check check) {
  struct Form {
    FcFileKind kind;
    const char* file;
  };
  TempDir folder;
  for (const Form form : {Form{FcFileKind::kAsciiDxf, "parts.dxf"}, Form{FcFileKind::kDwg, "parts.dwg"}}) {
    SCOPED_TRACE(form.file);
    const std::string path = folder.path() + form.file;
    FcGraph opened;
    ASSERT_EQ(SaveDrawing(graph, path, form.kind, false, false), FcSaveResult::kDone);
    const std::size_t growthsBefore = EntitySetsGrowths();
    ASSERT_EQ(OpenDrawing(opened, path, false, nullptr), FcOpenResult::kDone);
    check(opened, EntitySetsGrowths() - growthsBefore);
  }
}

FcLine* AddLineTo(FcGraph& graph, FcBlock& block, double x) {
  auto* line = new FcLine;
  line->SetEndPoint({x, 2.0});
  graph.TakeHandle(*line);
  line->SetLayer(graph.GetCurrentLayer());
  block.AddEntity(line);
  return line;
}

// Blocks read from a file hold their entities and one spare slot, not a
// growth step of empty ones; model space keeps its own step.
TEST(OpenedDrawingFootprintTest, BlocksReadFromAFileKeepNoEmptySlots) {
  FcGraph graph;
  for (int b = 0; b < 3; ++b) {
    FcBlock* block = graph.GetBlockList().AddNew();
    block->SetName("PART" + std::to_string(b));
    for (int i = 0; i <= b * 2; ++i) AddLineTo(graph, *block, 1.0 + i);
    ASSERT_GT(block->GetEntities().GetCapacity(), block->GetEntities().GetCount() + 1);
  }
  CheckOpenedForms(graph, [](const FcGraph& opened, std::size_t) {
    for (int b = 0; b < 3; ++b) {
      const FcBlock* block = opened.GetBlockList().FindByName("PART" + std::to_string(b));
      ASSERT_NE(block, nullptr) << b;
      EXPECT_EQ(block->GetEntities().GetCount(), b * 2 + 1);
      EXPECT_LE(block->GetEntities().GetCapacity(), block->GetEntities().GetCount() + 1);
    }
  });
}

// A layer's list of its entities grows by half its length while a file is
// read; the opened drawing keeps the handles and gives the empty room
// back, in every layer.
TEST(OpenedDrawingFootprintTest, LayerListsOfAnOpenedDrawingKeepNoEmptyRoom) {
  FcGraph graph;
  FcBlock* block = graph.GetBlockList().AddNew();
  block->SetName("MANY");
  for (int i = 0; i < 3000; ++i) AddLineTo(graph, *block, 1.0 + i);
  CheckOpenedForms(graph, [](const FcGraph& opened, std::size_t) {
    const FcLayerList& layers = opened.GetLayerList();
    const FcLayer* zero = layers.FindByName("0");
    ASSERT_NE(zero, nullptr);
    const CDataArray<FcHandle>& handles = zero->GetEntityHandles();
    EXPECT_GE(handles.count, 3000);
    for (int i = 0; i < layers.GetCount(); ++i) {
      const CDataArray<FcHandle>& list = layers.GetAt(i)->GetEntityHandles();
      EXPECT_LE(list.capacity, list.count + 1) << layers.GetAt(i)->GetName();
    }
  });
}

// The open gives model space room for the entities the file may hold
// before it reads them: filled one by one, a large drawing's set moved to a
// larger array again and again. The opened set keeps no more empty room
// than growing by half leaves.
TEST(OpenedDrawingFootprintTest, ModelSpaceIsSizedFromTheFileBeforeItFills) {
  static constexpr int kLines = 30000;
  FcGraph graph;
  for (int i = 0; i < kLines; ++i) {
    auto* line = new FcLine;
    line->SetStartPoint({i * 1.0, 0.0});
    line->SetEndPoint({i * 1.0, 5.0});
    graph.AddEntity(line, false);
  }
  CheckOpenedForms(graph, [](const FcGraph& opened, std::size_t setGrowths) {
    const FcEntitySets* modelSpace = opened.GetCurrentEntitySet();
    ASSERT_NE(modelSpace, nullptr);
    EXPECT_EQ(modelSpace->GetCount(), kLines);
    EXPECT_LE(modelSpace->GetCapacity(), modelSpace->GetCount() / 2 * 3 + 1);
    EXPECT_LE(setGrowths, 1u);
  });
}

}  // namespace
