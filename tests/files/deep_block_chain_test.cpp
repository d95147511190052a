#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>

#include "database/block.h"
#include "database/graph.h"
#include "database/graph_references.h"
#include "files/drawing_extents.h"
#include "files/drawing_file.h"
#include "files/graph_insert.h"
#include "tests/support/linked_blocks.h"
#include "tests/support/small_stack.h"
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

// Saves a chain of blocks linked as given, then opens, draws, measures,
// saves with a purge and opens it again, as DXF and as DWG.
void RoundTripChain(LinkedBy by, int depth) {
  FcGraph graph;
  ASSERT_TRUE(AddLinkedBlocks(graph, depth, ChainLinks(depth, false), by));
  ReferenceFromModelSpace(graph, 0, by);
  TempDir folder;
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kDwg}) {
    SCOPED_TRACE(std::string(LinkName(by)) + (kind == FcFileKind::kDwg ? " dwg" : " dxf"));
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
    for (int b = 0; b < depth; ++b) {
      const FcBlock* block = reopened.GetBlockList().FindByName(LinkedBlockName(b));
      ASSERT_NE(block, nullptr) << LinkedBlockName(b);
      entities += block->GetEntities().GetCount();
    }
    EXPECT_EQ(entities, 2 * depth - 1);
  }
}

// A chain far deeper than a stack could walk through recursion opens,
// draws, measures its extents, saves with a purge and opens again whole,
// whether its blocks are linked by references or by dimensions that draw
// the next block as their own. The case runs on a small stack, so that a
// short chain is already too deep for a walk that recursed once per block:
// under the sanitizers such a walk marking blocks in use overflowed half
// this stack at 2,000 to 3,000 blocks, the cycle search of an open at 1,000
// to 2,000, and drawing through the chain without its nesting limit at a
// few hundred, while measuring the extents of references nested as deep as
// that limit takes more than half of it in a clang build.
// The one entity of model space is drawn and measured on this thread; the
// threads a DWG open starts decode single records and walk nothing.
TEST(DeepBlockChainTest, AChainDeeperThanTheStackOpensDrawsAndSaves) {
  constexpr std::size_t kStack = 512 * 1024;
  constexpr int kDepth = 10000;
  for (const LinkedBy by : {LinkedBy::kReference, LinkedBy::kDimension}) {
    ASSERT_TRUE(RunOnSmallStack(kStack, [by] { RoundTripChain(by, kDepth); })) << "no thread could be started";
  }
}

}  // namespace
