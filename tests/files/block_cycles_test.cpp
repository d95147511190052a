#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/block_cycles.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/undo_items.h"
#include "files/drawing_file.h"
#include "files/object_registrations.h"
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
// reach from each block took time in the square of the depth), and walks
// none of them again for the order of links until a check needs it.
TEST(BlockCyclesTest, OpeningADeepChainVisitsEachBlockAndReferenceOnce) {
  constexpr int kDepth = 300;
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
      FcBlockList& blocks = opened.GetBlockList();
      // Each block and reference once: the chain's, and those of the
      // blocks the drawing holds besides.
      const std::size_t references = kDepth;
      EXPECT_GE(blocks.GetCycleSearchWork(), kDepth + references);
      EXPECT_LE(blocks.GetCycleSearchWork(), static_cast<std::size_t>(blocks.GetBlockCount()) + references);
      int kept = 0;
      for (int b = 0; b < kDepth; ++b) kept += blocks.FindByName(LinkedBlockName(b))->GetEntities().GetCount();
      EXPECT_EQ(kept, 2 * kDepth - 1);
      // The order of links waits for the first check that needs it: the
      // open walks no block for it, and that check still refuses the link
      // that would close the chain into a loop.
      EXPECT_EQ(blocks.GetLinkCheckWork(), 0u);
      FcBlock* top = blocks.FindByName(LinkedBlockName(ChainTop(kDepth, deepestFirst)));
      FcBlock* bottom = blocks.FindByName(LinkedBlockName(ChainTop(kDepth, !deepestFirst)));
      std::unique_ptr<FcEntity> back(NewLinkTo(LinkedBy::kReference, *top));
      const bool taken = bottom->AddEntity(back.get());
      if (taken) static_cast<void>(back.release());
      EXPECT_FALSE(taken);
    }
  }
}

// A reference or dimension made outside the drawing (a copy for the
// clipboard, one an undo step keeps) names its block by handle only: a
// block that it would make contain itself refuses it all the same, and
// one it would not takes it.
TEST(BlockCyclesTest, ALinkNotYetBoundIsRefusedWhereItWouldCloseACycle) {
  for (const LinkedBy by : {LinkedBy::kReference, LinkedBy::kDimension}) {
    SCOPED_TRACE(LinkName(by));
    FcGraph graph;
    ASSERT_TRUE(AddLinkedBlocks(graph, 3, {{0, 1}}, by));
    FcBlockList& blocks = graph.GetBlockList();
    FcBlock* top = blocks.FindByName(LinkedBlockName(0));
    for (const auto& [holder, refused] : {std::pair{1, true}, std::pair{0, true}, std::pair{2, false}}) {
      SCOPED_TRACE(LinkedBlockName(holder));
      std::unique_ptr<FcEntity> link(NewLinkTo(by, *top));
      // An undo step's copy keeps only the handle.
      if (auto* dimension = dynamic_cast<FcDimension*>(link.get())) dimension->BindBlockHandle(top->GetHandle());
      FcBlock* block = blocks.FindByName(LinkedBlockName(holder));
      const int before = block->GetEntities().GetCount();
      const bool added = block->AddEntity(link.get());
      EXPECT_EQ(added, !refused);
      if (added) static_cast<void>(link.release());
      EXPECT_EQ(block->GetEntities().GetCount(), before + (added ? 1 : 0));
    }
  }
}

// A reference copied in from another drawing before the block it names is
// there keeps only the name (a file may list its holder first), and a
// dimension an undo step keeps only the handle of its block. Whichever way
// a block then comes to answer to that name or handle, the holder draws it
// from then on: the block refuses a link back to the holder, and the kept
// order puts the holder before it.
TEST(BlockCyclesTest, ABlockThatComesToAnswerToWhatALinkNamesIsDrawnThroughIt) {
  constexpr FcHandle kNamedHandle = 0x7FFF0;
  struct Case {
    const char* what;
    LinkedBy by;
    std::function<FcBlock*(FcBlockList&)> bring;
  };
  const Case cases[] = {
      {"made under the name", LinkedBy::kReference,
       [](FcBlockList& blocks) {
         FcBlock* made = blocks.AddNew();
         made->SetName("PANE");
         return made;
       }},
      {"renamed to the name", LinkedBy::kReference,
       [](FcBlockList& blocks) {
         FcBlock* renamed = blocks.FindByName(LinkedBlockName(1));
         renamed->SetName("PANE");
         return renamed;
       }},
      {"given the handle", LinkedBy::kDimension,
       [](FcBlockList& blocks) {
         FcBlock* given = blocks.FindByName(LinkedBlockName(1));
         given->SetHandle(kNamedHandle);
         return given;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FcGraph graph;
    ASSERT_TRUE(AddLinkedBlocks(graph, 2, {}, c.by));
    FcBlockList& blocks = graph.GetBlockList();
    FcBlock* holder = blocks.FindByName(LinkedBlockName(0));
    // The first check builds the order, kept from then on.
    ASSERT_TRUE(blocks.AcceptLink(*blocks.GetAt(0), *holder, true));
    FcGraph other;
    FcBlock* theirs = other.GetBlockList().AddNew();
    theirs->SetName("PANE");
    std::unique_ptr<FcEntity> link;
    if (c.by == LinkedBy::kReference) {
      const std::unique_ptr<FcEntity> copied(NewLinkTo(c.by, *theirs));
      link.reset(copied->CloneFromOtherGraph(graph));
    } else {
      auto* dimension = new FcDimAligned;
      dimension->BindBlockHandle(kNamedHandle);
      link.reset(dimension);
    }
    graph.TakeHandle(*link);
    ASSERT_TRUE(holder->AddEntity(link.get()));
    static_cast<void>(link.release());

    FcBlock* brought = c.bring(blocks);
    const std::unique_ptr<FcEntity> back(NewLinkTo(c.by, *holder));
    EXPECT_FALSE(brought->AddEntity(back.get()));
    ASSERT_TRUE(blocks.KeepsLinkOrder());
    const std::vector<const FcBlock*> order = blocks.GetKeptLinkOrder();
    EXPECT_LT(std::find(order.begin(), order.end(), holder), std::find(order.begin(), order.end(), brought));
  }
}

// Links added one by one above and below a deep chain, through the check
// that refuses a cycle: once the first check has ordered the blocks, each
// later one looks only at the few blocks it newly reaches, where each
// walked the whole chain below its link.
TEST(BlockCyclesTest, EachCheckOfANewLinkLooksOnlyAtWhatItNewlyReaches) {
  constexpr int kDepth = 4000;
  constexpr int kLinks = 300;
  struct Case {
    const char* what;
    // Whether the chain's bottom holds each link to a new block, or each
    // new block a link to the chain's top.
    bool chainHolds;
  };
  for (const LinkedBy by : {LinkedBy::kReference, LinkedBy::kDimension}) {
    for (const Case c : {Case{"new blocks drawing the top", false}, Case{"the bottom drawing new blocks", true}}) {
      SCOPED_TRACE(std::string(LinkName(by)) + ", " + c.what);
      FcGraph graph;
      ASSERT_TRUE(AddLinkedBlocks(graph, kDepth, ChainLinks(kDepth, false), by));
      FcBlockList& blocks = graph.GetBlockList();
      FcBlock* top = blocks.FindByName(LinkedBlockName(0));
      FcBlock* bottom = blocks.FindByName(LinkedBlockName(kDepth - 1));
      const auto addLink = [&](int i) {
        FcBlock* added = blocks.AddNew();
        added->SetName("ADDED" + std::to_string(i));
        FcBlock* holder = c.chainHolds ? bottom : added;
        std::unique_ptr<FcEntity> link(NewLinkTo(by, c.chainHolds ? *added : *top));
        graph.TakeHandle(*link);
        if (!holder->AddEntity(link.get())) return false;
        static_cast<void>(link.release());
        return true;
      };
      ASSERT_TRUE(addLink(0));
      const std::size_t before = blocks.GetLinkCheckWork();
      for (int i = 1; i <= kLinks; ++i) ASSERT_TRUE(addLink(i));
      EXPECT_LE(blocks.GetLinkCheckWork() - before, 64u * kLinks);
      // The order still knows the chain: its top may not go under its
      // bottom.
      const std::unique_ptr<FcEntity> back(NewLinkTo(by, *top));
      EXPECT_FALSE(bottom->AddEntity(back.get()));
    }
  }
}

// Whole-drawing undo steps between links added through the check: each
// reads the drawing anew from its snapshot, retiring the blocks that the
// order of links had placed, while another drawing with blocks of the same
// names and handles (the clipboard's) is the current one and keeps an order
// of its own. A link read or added names its block by handle before it is
// bound, so it must be placed among the blocks of its own drawing's table
// and never move a place of a retired or another drawing's block: such a
// move left the order's list broken, and the next insertion into it never
// ended.
TEST(BlockCyclesTest, LinksAroundWholeDrawingUndoStepsAreCheckedAmongTheDrawingsOwnBlocks) {
  RegisterObjectFactories();
  constexpr int kDepth = 6;
  for (const LinkedBy by : {LinkedBy::kReference, LinkedBy::kDimension}) {
    SCOPED_TRACE(LinkName(by));
    FcGraph clipboard;
    ASSERT_TRUE(AddLinkedBlocks(clipboard, kDepth, ChainLinks(kDepth, true), by));
    FcGraph graph;
    ASSERT_TRUE(AddLinkedBlocks(graph, kDepth, ChainLinks(kDepth, false), by));
    ReferenceFromModelSpace(graph, 0, by);
    const FcCurrentGraphScope current(clipboard);
    int added = 0;
    // Each block of the chain refuses a link to its top, and a new block
    // above the top takes one: in both drawings, so that each keeps an
    // order of its own.
    const auto addLinks = [&](FcGraph& drawing) {
      FcBlockList& blocks = drawing.GetBlockList();
      FcBlock* top = blocks.FindByName(LinkedBlockName(ChainTop(kDepth, &drawing == &clipboard)));
      for (int b = 0; b < kDepth; ++b) {
        const std::unique_ptr<FcEntity> back(NewLinkTo(by, *top));
        EXPECT_FALSE(blocks.FindByName(LinkedBlockName(b))->AddEntity(back.get())) << LinkedBlockName(b);
      }
      FcBlock* above = blocks.AddNew();
      above->SetName("ABOVE" + std::to_string(++added));
      std::unique_ptr<FcEntity> link(NewLinkTo(by, *top));
      drawing.TakeHandle(*link);
      ASSERT_TRUE(above->AddEntity(link.get()));
      static_cast<void>(link.release());
    };
    addLinks(clipboard);
    addLinks(graph);
    FcCombGraphUndoItem step;
    ASSERT_TRUE(step.Backup(graph));
    addLinks(graph);
    // Undo, Redo, Undo, Redo: each exchanges the drawing with the file.
    for (int round = 0; round < 4; ++round) {
      SCOPED_TRACE(round);
      ASSERT_TRUE(step.Undo(graph));
      addLinks(clipboard);
      addLinks(graph);
      for (int b = 0; b + 1 < kDepth; ++b) {
        const FcBlock* block = graph.GetBlockList().FindByName(LinkedBlockName(b));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->GetEntities().GetCount(), 2);
        EXPECT_FALSE(block->ReachesBlock(block));
      }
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
