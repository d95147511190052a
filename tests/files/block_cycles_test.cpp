#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/block_cycles.h"
#include "database/graph.h"
#include "database/layer.h"
#include "files/drawing_file.h"
#include "tests/support/linked_blocks.h"
#include "tests/support/temp_dir.h"

namespace {

// The blocks each block still references, in entity order.
std::vector<std::vector<std::string>> ReferencedNames(const FcGraph& graph, int count) {
  std::vector<std::vector<std::string>> names(static_cast<std::size_t>(count));
  for (int b = 0; b < count; ++b) {
    for (const FcEntity* entity : graph.GetBlockList().FindByName(LinkedBlockName(b))->GetEntities()) {
      if (const FcBlock* referenced = entity->GetReferencedBlock()) names[b].push_back(referenced->GetName());
    }
  }
  return names;
}

// The search over the whole table cuts exactly what cutting each block's
// references back to itself, block by block in table order, cuts: the
// first block of a cycle loses its references into it, and a smaller cycle
// left among the others is cut the same way.
TEST(BlockCyclesTest, CutsWhatCuttingEachBlockInTurnCuts) {
  struct Case {
    const char* what;
    int count;
    BlockLinks links;
  };
  BlockLinks bothWays;
  for (int b = 0; b + 1 < 6; ++b) {
    bothWays.emplace_back(b, b + 1);
    bothWays.emplace_back(b + 1, b);
  }
  std::vector<Case> cases = {
      {"a chain", 4, {{0, 1}, {1, 2}, {2, 3}}},
      {"a block in itself", 2, {{0, 0}, {0, 1}, {1, 1}}},
      {"a loop of three", 3, {{0, 1}, {1, 2}, {2, 0}}},
      {"a loop entered later", 4, {{0, 1}, {1, 2}, {2, 3}, {3, 1}}},
      {"a loop inside a loop", 3, {{0, 1}, {1, 2}, {2, 1}, {2, 0}}},
      {"two loops through one block", 3, {{0, 1}, {1, 0}, {2, 0}, {0, 2}}},
      {"repeated references", 2, {{0, 1}, {0, 1}, {1, 0}, {1, 0}}},
      {"a loop named from its last block first", 3, {{2, 0}, {0, 1}, {1, 2}}},
      {"a chain linked both ways", 6, bothWays},
  };
  std::mt19937 random(7);
  // Small graphs of every shape, and larger ones dense enough that cycles
  // run through cycles several levels deep.
  for (int g = 0; g < 300; ++g) {
    const int count = g < 200 ? 2 + static_cast<int>(random() % 7) : 10 + static_cast<int>(random() % 40);
    BlockLinks links;
    const int linkCount = static_cast<int>(random() % (g < 200 ? 2 * count + 1 : 4 * count));
    for (int l = 0; l < linkCount; ++l) {
      links.emplace_back(static_cast<int>(random() % count), static_cast<int>(random() % count));
    }
    cases.push_back({"random", count, links});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FcGraph whole;
    FcGraph byBlock;
    ASSERT_TRUE(AddLinkedBlocks(whole, c.count, c.links));
    ASSERT_TRUE(AddLinkedBlocks(byBlock, c.count, c.links));
    whole.GetBlockList().RemoveSelfReferences();
    FcBlockList& blocks = byBlock.GetBlockList();
    for (int b = 0; b < blocks.GetBlockCount(); ++b) RemoveReferencesToItself(*blocks.GetAt(b));
    EXPECT_EQ(ReferencedNames(whole, c.count), ReferencedNames(byBlock, c.count));
    for (int b = 0; b < c.count; ++b) {
      const FcBlock* block = whole.GetBlockList().FindByName(LinkedBlockName(b));
      EXPECT_FALSE(block->ReachesBlock(block)) << LinkedBlockName(b);
    }
  }
}

// A chain of blocks each referencing the next, the last holding a line,
// model space referencing the first: the search for cycles in the opened
// drawing visits each block and each reference once, however deep the
// chain and whichever end the file defines first (walking every block's
// reach from each block took time in the square of the depth).
TEST(BlockCyclesTest, OpeningADeepChainVisitsEachBlockAndReferenceOnce) {
  constexpr int kDepth = 3000;
  struct Form {
    FcFileKind kind;
    const char* file;
  };
  TempDir folder;
  for (const bool deepestFirst : {false, true}) {
    FcGraph graph;
    ASSERT_TRUE(AddLinkedBlocks(graph, kDepth, ChainLinks(kDepth, deepestFirst)));
    ReferenceFromModelSpace(graph, ChainTop(kDepth, deepestFirst));
    for (const Form form : {Form{FcFileKind::kAsciiDxf, "chain.dxf"}, Form{FcFileKind::kDwg, "chain.dwg"}}) {
      SCOPED_TRACE(std::string(form.file) + (deepestFirst ? " deepest first" : " top first"));
      const std::string path = folder.path() + form.file;
      ASSERT_EQ(SaveDrawing(graph, path, form.kind, false, false), FcSaveResult::kDone);
      FcGraph opened;
      ASSERT_EQ(OpenDrawing(opened, path, false, nullptr), FcOpenResult::kDone);
      const FcBlockList& blocks = opened.GetBlockList();
      // Each block and reference once: the chain's, and those of the
      // blocks the drawing holds besides.
      const std::size_t references = kDepth;
      EXPECT_GE(blocks.GetCycleSearchWork(), kDepth + references);
      EXPECT_LE(blocks.GetCycleSearchWork(), static_cast<std::size_t>(blocks.GetBlockCount()) + references);
      int kept = 0;
      for (int b = 0; b < kDepth; ++b) kept += blocks.FindByName(LinkedBlockName(b))->GetEntities().GetCount();
      EXPECT_EQ(kept, 2 * kDepth - 1);
    }
  }
}

// Blocks that each reference the next and the one before, and random
// graphs of ten references per block: the search visits each block and
// reference a few times, where cutting a group at its first block and
// searching the rest again visited the square of the blocks.
TEST(BlockCyclesTest, CuttingDenseCyclesVisitsEachBlockAndReferenceAFewTimes) {
  constexpr int kCount = 2000;
  BlockLinks bothWays;
  for (int b = 0; b + 1 < kCount; ++b) {
    bothWays.emplace_back(b, b + 1);
    bothWays.emplace_back(b + 1, b);
  }
  BlockLinks random10;
  std::mt19937 random(11);
  for (int b = 0; b < kCount; ++b) {
    for (int r = 0; r < 10; ++r) random10.emplace_back(b, static_cast<int>(random() % kCount));
  }
  struct Case {
    const char* what;
    const BlockLinks& links;
  };
  for (const Case& c : {Case{"both ways", bothWays}, Case{"ten at random", random10}}) {
    SCOPED_TRACE(c.what);
    FcGraph graph;
    ASSERT_TRUE(AddLinkedBlocks(graph, kCount, c.links));
    FcBlockList& blocks = graph.GetBlockList();
    blocks.RemoveSelfReferences();
    const std::size_t size = static_cast<std::size_t>(blocks.GetBlockCount()) + c.links.size();
    EXPECT_LE(blocks.GetCycleSearchWork(), 8 * size);
    // No cycle is left for a second search to cut.
    const int kept = blocks.GetCount();
    blocks.RemoveSelfReferences();
    EXPECT_EQ(blocks.GetCount(), kept);
  }
}

// The benchmark's graph, each block referencing ten blocks at random and
// model space the first, at two sizes eight times apart: the search's work
// for each block and reference grows no faster than the logarithm of the
// blocks (searching the groups between a new block's references again as
// each block joined grew with the square root of the blocks), and the
// references cut leave their layer's list of handles in one walk of it
// (taking each off in turn walked the whole list once per reference cut).
TEST(BlockCyclesTest, CuttingARandomGraphGrowsWithItsBlocksAndReferences) {
  std::map<int, double> workPerSize;
  for (const int count : {1000, 8000}) {
    SCOPED_TRACE(count);
    BlockLinks links;
    std::mt19937 random(5);
    for (int b = 0; b < count; ++b) {
      for (int r = 0; r < 10; ++r) links.emplace_back(b, static_cast<int>(random() % static_cast<unsigned>(count)));
    }
    FcGraph graph;
    ASSERT_TRUE(AddLinkedBlocks(graph, count, links));
    ReferenceFromModelSpace(graph, 0);
    FcBlockList& blocks = graph.GetBlockList();
    const std::size_t size = static_cast<std::size_t>(blocks.GetBlockCount()) + links.size() + 1;
    const int entitiesBefore = blocks.GetCount();
    const std::size_t removalsBefore = LayerHandleRemovalWork();
    blocks.RemoveSelfReferences();
    // The one layer's list holds every line and reference.
    EXPECT_LE(LayerHandleRemovalWork() - removalsBefore, 2 * size);
    EXPECT_LT(blocks.GetCount(), entitiesBefore) << "the graph has cycles to cut";
    workPerSize[count] = static_cast<double>(blocks.GetCycleSearchWork()) / static_cast<double>(size);
  }
  EXPECT_LE(workPerSize[8000], 1.5 * workPerSize[1000]);
}

}  // namespace
