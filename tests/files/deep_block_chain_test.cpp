#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "database/block.h"
#include "database/graph.h"
#include "database/graph_references.h"
#include "files/drawing_extents.h"
#include "files/drawing_file.h"
#include "files/graph_insert.h"
#include "tests/support/linked_blocks.h"
#include "tests/support/temp_dir.h"

namespace {

// Marking what is in use walks a chain of blocks to its end, however much
// deeper than a reference draws: each block but the top one is in use by
// the one reference to it, and writing out the top block takes the whole
// chain along. A walk cut off at the drawing depth left every block past
// it unmarked, for a purge to take while in use.
TEST(DeepBlockChainTest, MarkingWalksTheWholeChain) {
  constexpr int kDepth = 200;
  for (const bool deepestFirst : {false, true}) {
    SCOPED_TRACE(deepestFirst ? "deepest first" : "top first");
    FcGraph graph;
    ASSERT_TRUE(AddLinkedBlocks(graph, kDepth, ChainLinks(kDepth, deepestFirst)));
    const int top = ChainTop(kDepth, deepestFirst);
    ReferenceFromModelSpace(graph, top);
    MarkReferences(graph, nullptr);
    for (int b = 0; b < kDepth; ++b) {
      const FcBlock* block = graph.GetBlockList().FindByName(LinkedBlockName(b));
      EXPECT_FALSE(block->IsUnreferenced()) << LinkedBlockName(b);
      EXPECT_EQ(block->GetReferences().count, 1) << LinkedBlockName(b);
    }
    const std::unique_ptr<FcGraph> written = CreateFromBlock(graph, *graph.GetBlockList().FindByName(LinkedBlockName(top)));
    ASSERT_NE(written, nullptr);
    for (int b = 0; b < kDepth; ++b) {
      if (b != top) {
        EXPECT_NE(written->GetBlockList().FindByName(LinkedBlockName(b)), nullptr) << LinkedBlockName(b);
      }
    }
  }
}

// A chain far deeper than the stack could walk through recursion opens,
// draws, measures its extents, saves with a purge and opens again whole,
// as DXF and as DWG, whether its blocks are linked by references or by
// dimensions that draw the next block as their own.
TEST(DeepBlockChainTest, AChainDeeperThanTheStackOpensDrawsAndSaves) {
  struct Case {
    LinkedBy by;
    int depth;
  };
  for (const Case c : {Case{LinkedBy::kReference, 20000}, Case{LinkedBy::kDimension, 100000}}) {
    FcGraph graph;
    ASSERT_TRUE(AddLinkedBlocks(graph, c.depth, ChainLinks(c.depth, false), c.by));
    ReferenceFromModelSpace(graph, 0, c.by);
    TempDir folder;
    for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kDwg}) {
      SCOPED_TRACE(std::string(LinkName(c.by)) + (kind == FcFileKind::kDwg ? " dwg" : " dxf"));
      const std::string path = folder.path() + (kind == FcFileKind::kDwg ? "deep.dwg" : "deep.dxf");
      ASSERT_EQ(SaveDrawing(graph, path, kind, false, false), FcSaveResult::kDone);
      FcGraph opened;
      ASSERT_EQ(OpenDrawing(opened, path, false, nullptr), FcOpenResult::kDone);
      opened.Regen();
      FcSystemVar header = opened.GetSysVars();
      SetSavedExtents(opened, header);
      EXPECT_TRUE(IsFinitePoint(header.extmin) && IsFinitePoint(header.extmax));
      const std::string again = folder.path() + (kind == FcFileKind::kDwg ? "again.dwg" : "again.dxf");
      ASSERT_EQ(SaveDrawing(opened, again, kind, true, false), FcSaveResult::kDone);
      FcGraph reopened;
      ASSERT_EQ(OpenDrawing(reopened, again, false, nullptr), FcOpenResult::kDone);
      int entities = 0;
      for (int b = 0; b < c.depth; ++b) {
        const FcBlock* block = reopened.GetBlockList().FindByName(LinkedBlockName(b));
        ASSERT_NE(block, nullptr) << LinkedBlockName(b);
        entities += block->GetEntities().GetCount();
      }
      EXPECT_EQ(entities, 2 * c.depth - 1);
    }
  }
}

}  // namespace
