#include <gtest/gtest.h>

#include "database/block.h"
#include "database/dim_style.h"
#include "database/extended_data.h"
#include "database/graph.h"
#include "database/graph_references.h"
#include "tests/support/test_entity.h"

namespace {

TEST(GraphReferencesTest, PurgeRemovesOnlyUnreferencedAnonymousBlocks) {
  FcGraph graph;
  FcBlockList& blocks = graph.GetBlockList();
  FcBlock* named = blocks.AddNew();
  named->SetName("Door");
  FcBlock* anonymous = blocks.AddAnonymousBlock();
  ASSERT_NE(anonymous, nullptr);
  const std::string anonymousName = anonymous->GetName();
  ASSERT_EQ(blocks.GetBlockCount(), 4);

  MarkReferences(graph, nullptr);
  EXPECT_FALSE(blocks.GetAt(0)->IsUnreferenced());
  EXPECT_TRUE(named->IsUnreferenced());
  PurgeAnonymousBlocks(graph);

  EXPECT_EQ(blocks.GetBlockCount(), 3);
  EXPECT_EQ(blocks.FindByName(anonymousName), nullptr);
  EXPECT_NE(blocks.FindByName("Door"), nullptr);
  EXPECT_NE(blocks.FindByName("*Model_Space"), nullptr);
  EXPECT_NE(blocks.FindByName("*Paper_Space"), nullptr);

  // A block whose mark was cleared stays; so do the spaces whatever their
  // marks say.
  named->SetUnreferenced(false);
  PurgeBlock(graph, named);
  blocks.GetAt(1)->SetUnreferenced(true);
  PurgeBlock(graph, blocks.GetAt(1));
  EXPECT_EQ(blocks.GetBlockCount(), 3);
  named->SetUnreferenced(true);
  PurgeBlock(graph, named);
  EXPECT_EQ(blocks.FindByName("Door"), nullptr);
}

// A block's begin and end stand on the layer that was current when it was
// made; they leave it with the purged block, which can then be purged too.
TEST(GraphReferencesTest, APurgedBlocksMarkersLeaveTheirLayer) {
  FcGraph graph;
  FcLayer* walls = graph.FindOrCreateLayer("Walls");
  graph.SetCurrentLayer("Walls");
  FcBlock* block = graph.GetBlockList().AddNew();
  block->SetName("Door");
  ASSERT_EQ(walls->GetEntityHandles().count, 2);
  graph.SetCurrentLayer("0");

  MarkReferences(graph, nullptr);
  PurgeBlock(graph, block);

  EXPECT_EQ(graph.GetBlockList().FindByName("Door"), nullptr);
  EXPECT_EQ(walls->GetEntityHandles().count, 0);
}

// A block that two entities draw, of model space or of another block, or
// that one entity and a dimension style's arrow draw, is shared; one drawn
// once, or by nothing, is not.
TEST(GraphReferencesTest, BlocksDrawnMoreThanOnceAreShared) {
  FcGraph graph;
  FcBlockList& blocks = graph.GetBlockList();
  FcBlock* twice = blocks.AddAnonymousBlock();
  FcBlock* once = blocks.AddAnonymousBlock();
  FcBlock* arrow = blocks.AddAnonymousBlock();
  FcBlock* unused = blocks.AddAnonymousBlock();
  FcBlock* holder = blocks.AddNew();
  holder->SetName("Holder");
  const auto draws = [&graph](FcBlock& where, FcBlock* block) {
    auto* entity = new TestEntity();
    entity->referenced = block;
    graph.TakeHandle(*entity);
    where.AddEntity(entity);
  };
  draws(*graph.GetCurrentBlock(), twice);
  draws(*holder, twice);
  draws(*graph.GetCurrentBlock(), once);
  draws(*graph.GetCurrentBlock(), arrow);
  graph.GetCurrentDimStyle()->dimblk1Handle = arrow->GetHandle();

  FcSharedBlockMarks marks(graph);
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    for (const FcEntity* entity : blocks.GetAt(i)->GetEntities()) marks.Note(entity->GetReferencedBlock());
  }
  EXPECT_TRUE(twice->IsShared());
  EXPECT_TRUE(arrow->IsShared());
  EXPECT_FALSE(once->IsShared());
  EXPECT_FALSE(unused->IsShared());
  EXPECT_FALSE(holder->IsShared());
}

// Records passed over on reading may draw anonymous blocks that nothing
// read draws, so such a block is kept for them. Finding one marks what
// every entity of the drawing draws: in a large drawing that walk costs a
// miss of the processor's cache per entity, and a drawing with no
// anonymous block to keep is spared it.
class MarkCountingEntity : public TestEntity {
 public:
  explicit MarkCountingEntity(int& marks) : marks_(marks) {}
  void MarkReferences() override {
    ++marks_;
    if (referenced == nullptr) return;
    referenced->SetUnreferenced(false);
    referenced->MarkReferences();
  }

 private:
  int& marks_;
};

TEST(GraphReferencesTest, BlocksOfPassedOverRecordsAreKeptByAWalkOnlyWhereOneMayBe) {
  struct Case {
    const char* what;
    bool skipped;
    bool anonymous;
    bool drawn;
    bool kept;
    int marks;
  };
  constexpr int kEntities = 3;
  const Case cases[] = {
      {"nothing passed over", false, true, false, false, 0},
      {"no anonymous block", true, false, false, false, 0},
      {"an anonymous block nothing draws", true, true, false, true, kEntities},
      {"an anonymous block an entity draws", true, true, true, false, kEntities},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FcGraph graph;
    FcBlock* block = c.anonymous ? graph.GetBlockList().AddAnonymousBlock() : graph.GetBlockList().AddNew();
    ASSERT_NE(block, nullptr);
    if (!c.anonymous) block->SetName("Door");
    int marks = 0;
    for (int i = 0; i < kEntities; ++i) {
      auto* entity = new MarkCountingEntity(marks);
      if (c.drawn && i == 0) entity->referenced = block;
      graph.TakeHandle(*entity);
      graph.GetCurrentBlock()->AddEntity(entity);
    }
    if (c.skipped) graph.SetSkippedRecords({{"ACAD_PROXY_ENTITY", 1}});

    KeepBlocksOfSkippedRecords(graph);

    EXPECT_EQ(block->GetXdata().FindByAppName("KOVRA_KEEP") != nullptr, c.kept);
    EXPECT_EQ(marks, c.marks);
  }
}

}  // namespace
