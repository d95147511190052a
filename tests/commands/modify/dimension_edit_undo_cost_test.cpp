#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "commands/modify/selection_edit.h"
#include "core/matrix2d.h"
#include "database/block.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/undo_list.h"
#include "database/undo_made_records.h"
#include "entities/dimensions/dim_linear.h"
#include "files/object_registrations.h"

// Copy, Move and Rotate of many dimensions make or rebuild a block for
// each, and their Undo and Redo take those blocks out and put them back:
// the work grows with the dimensions, not with their square. Counted are
// the entities Undo visits to learn what still draws a block it takes
// out, the slots of the layers' lists that taking entities off them looks
// at, and the blocks visited to build the block table's name index, which
// finds where each block leaving stands.

namespace {

constexpr int kDimensions = 300;

void AddDimensions(FcGraph& graph) {
  for (int i = 0; i < kDimensions; ++i) {
    const double x = i % 30 * 20.0;
    const double y = i / 30 * 20.0;
    auto* dimension = new FcDimRotate;
    dimension->SetDefPoint13({x, y});
    dimension->SetDefPoint14({x + 10.0, y});
    dimension->SetDefPoint10({x, y + 5.0});
    graph.AddEntity(dimension, false);
    dimension->RebuildBlock();
  }
}

// The entities of every block and the blocks' markers: what one walk over
// the drawing visits.
std::size_t EntitiesOfEveryBlock(const FcGraph& graph) {
  std::size_t count = 0;
  const FcBlockList& blocks = graph.GetBlockList();
  for (int b = 0; b < blocks.GetBlockCount(); ++b) count += 2 + blocks.GetAt(b)->GetEntities().GetCount();
  return count;
}

enum class Edit { kCopy, kMove, kRotate };

struct EditCase {
  const char* name;
  Edit edit;
};

TEST(DimensionEditUndoCostTest, EditsOfManyDimensionsUndoAndRedoInProportionToThem) {
  RegisterObjectFactories();
  for (const EditCase& c : {EditCase{"copy", Edit::kCopy}, EditCase{"move", Edit::kMove},
                            EditCase{"rotate", Edit::kRotate}}) {
    SCOPED_TRACE(c.name);
    FcGraph graph;
    AddDimensions(graph);
    FcEntitySets selection(kEditSetGrowth);
    for (FcEntity* entity : *graph.GetCurrentEntitySet()) selection.Add(entity);
    const int blocksBefore = graph.GetBlockList().GetBlockCount();
    FcMatrix2d matrix;
    if (c.edit == Edit::kRotate) {
      RotationMatrix(0.0, 0.0, 0.5, matrix);
    } else {
      TranslationMatrix(1000.0, 0.0, matrix);
    }
    {
      // The blocks the copies build are the command's own.
      const FcUndoCommandScope command(graph.GetUndoList());
      if (c.edit == Edit::kCopy) {
        FcEntitySets copies(kEditSetGrowth);
        AddTransformedCopies(graph, selection, matrix, "Copy", copies);
        // As their first draw does, each copy builds a block of its own.
        for (FcEntity* copy : copies) copy->RebuildBlock();
      } else {
        TransformSelection(graph, selection, matrix, "Move");
      }
    }
    if (c.edit == Edit::kCopy) ASSERT_EQ(graph.GetBlockList().GetBlockCount(), blocksBefore + kDimensions);
    const std::size_t walk = EntitiesOfEveryBlock(graph);
    const auto blocks = static_cast<std::size_t>(graph.GetBlockList().GetBlockCount());
    const std::size_t nameWorkBefore = graph.GetBlockList().GetNameIndexWork();
    const std::size_t visitsBefore = DrawnBlockVisitsOnThisThread();
    const std::size_t removalsBefore = LayerHandleRemovalWork();
    ASSERT_TRUE(graph.GetUndoList().UndoStep());
    ASSERT_TRUE(graph.GetUndoList().RedoStep());
    ASSERT_TRUE(graph.GetUndoList().UndoStep());
    EXPECT_EQ(graph.GetBlockList().GetBlockCount(), blocksBefore);
    EXPECT_EQ(graph.GetCurrentEntitySet()->GetCount(), kDimensions);
    // Looking through every block for each block taken out, or through a
    // layer's whole list for each entity of a rebuilt block, costs some
    // kDimensions times as much.
    EXPECT_LE(DrawnBlockVisitsOnThisThread() - visitsBefore, 4 * walk);
    EXPECT_LE(LayerHandleRemovalWork() - removalsBefore, 8 * walk);
    EXPECT_LE(graph.GetBlockList().GetNameIndexWork() - nameWorkBefore, 4 * blocks);
  }
}

}  // namespace
