#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "core/resbuf.h"
#include "database/block.h"
#include "database/graph.h"
#include "database/object_factory.h"
#include "database/block_markers.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"
#include "tests/support/object_test_support.h"
#include "tests/support/test_entity.h"

namespace {

std::vector<std::string> Names(const FcBlockList& table) {
  std::vector<std::string> names;
  for (int i = 0; i < table.GetBlockCount(); ++i) names.push_back(table.GetAt(i)->GetName());
  return names;
}

// One entry of the BLOCK_RECORD table.
std::string BlockRecordGroups(const char* handle, const char* name) {
  return Groups({{0, "BLOCK_RECORD"},
                 {5, handle},
                 {330, "1"},
                 {100, "AcDbSymbolTableRecord"},
                 {100, "AcDbBlockTableRecord"},
                 {2, name},
                 {340, "0"}});
}

class BlockTest : public testing::Test {
 protected:
  void SetUp() override { RegisterObjectFactory(TestEntity::kRecordName, &TestEntity::Create); }

  FcBlockList& Blocks() { return graph.GetBlockList(); }

  FcBlock* AddBlock(FcGraph& drawing, const char* name) {
    FcBlock* block = drawing.GetBlockList().AddNew();
    block->SetName(name);
    return block;
  }

  TestEntity* AddEntity(FcGraph& drawing, FcBlock* block, double x) {
    auto* entity = new TestEntity();
    entity->point = {x, 0.0};
    drawing.TakeHandle(*entity);
    entity->SetLayer(drawing.GetCurrentLayer());
    block->AddEntity(entity);
    return entity;
  }

  FcGraph graph;
};

TEST_F(BlockTest, NewBlocksTakeThreeHandles) {
  const FcHandle seed = graph.GetHandleSeed();
  FcBlock* block = Blocks().AddNew();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->GetHandle(), seed);
  EXPECT_EQ(block->GetBegin()->GetHandle(), seed + 1);
  EXPECT_EQ(block->GetEnd()->GetHandle(), seed + 2);
  EXPECT_EQ(block->GetBegin()->GetBlock(), block);
  EXPECT_EQ(block->GetEntities().GetCount(), 0);
}

TEST_F(BlockTest, AnonymousBlocksFillGaps) {
  EXPECT_EQ(Blocks().AddAnonymousBlock()->GetName(), "*D1");
  AddBlock(graph, "*d3");
  EXPECT_EQ(Blocks().AddAnonymousBlock()->GetName(), "*D2");
  FcBlock* next = Blocks().AddAnonymousBlock();
  EXPECT_EQ(next->GetName(), "*D4");
  EXPECT_EQ(next->GetFlags(), kBlockAnonymous);
}

TEST_F(BlockTest, RemovalMovesLastIntoTheGap) {
  AddBlock(graph, "A");
  AddBlock(graph, "B");
  ASSERT_TRUE(Blocks().RemoveByName("a"));
  EXPECT_EQ(Names(Blocks()), (std::vector<std::string>{"*Model_Space", "*Paper_Space", "B"}));
  EXPECT_FALSE(Blocks().RemoveByName("A"));
}

// An undo record takes a block out whole and puts the same block back under
// its handle; a block that took its name meanwhile keeps it, and the one
// coming back takes a free anonymous name.
TEST_F(BlockTest, ADetachedBlockComesBackWithItsHandleAndEntities) {
  FcBlock* made = Blocks().AddAnonymousBlock();
  AddEntity(graph, made, 1.0);
  const FcHandle handle = made->GetHandle();
  std::unique_ptr<FcBlock> detached = Blocks().Detach(handle);
  ASSERT_EQ(detached.get(), made);
  EXPECT_EQ(Blocks().FindByHandle(handle), nullptr);
  EXPECT_EQ(Blocks().FindByName("*D1"), nullptr);
  EXPECT_EQ(detached->GetTable(), nullptr);
  EXPECT_EQ(Blocks().Detach(handle), nullptr);

  FcBlock* other = Blocks().AddAnonymousBlock();
  ASSERT_EQ(other->GetName(), "*D1");
  Blocks().Reattach(std::move(detached));
  EXPECT_EQ(Blocks().FindByHandle(handle), made);
  EXPECT_EQ(Blocks().FindByName("*D1"), other);
  EXPECT_EQ(Blocks().FindByName("*D2"), made);
  EXPECT_EQ(made->GetTable(), &Blocks());
  EXPECT_EQ(made->GetEntities().GetCount(), 1);
}

// A table of many blocks grows by a share of its size: a fixed step makes
// filling it quadratic in copying.
TEST_F(BlockTest, ManyBlocksTakeFewGrowthSteps) {
  constexpr int kBlocks = 20000;
  int steps = 0;
  int capacity = Blocks().GetCapacity();
  for (int i = 0; i < kBlocks; ++i) {
    ASSERT_NE(Blocks().AddNew(), nullptr);
    if (Blocks().GetCapacity() != capacity) ++steps;
    capacity = Blocks().GetCapacity();
  }
  EXPECT_LE(steps, 30);
}

// A drawing of many dimensions makes a block of the next free "*D" name
// for each: finding it must not count from 1 every time, and a name a
// removed or renamed block gave up is the next one given again.
TEST_F(BlockTest, AnonymousNamesAreTheSmallestFreeWithoutCountingFromOneEachTime) {
  constexpr int kBlocks = 3000;
  for (int i = 1; i <= kBlocks; ++i) ASSERT_EQ(Blocks().AddAnonymousBlock()->GetName(), "*D" + std::to_string(i));
  // Counting from 1 for each would try about kBlocks^2 / 2 names.
  EXPECT_LE(Blocks().GetFreeNameWork(), 3u * kBlocks);

  Blocks().FindByName("*D7")->SetName("DOOR");
  EXPECT_EQ(Blocks().AddAnonymousBlock()->GetName(), "*D7");
  ASSERT_TRUE(Blocks().RemoveByName("*D3"));
  EXPECT_EQ(Blocks().AddAnonymousBlock()->GetName(), "*D3");
  EXPECT_EQ(Blocks().AddAnonymousBlock()->GetName(), "*D" + std::to_string(kBlocks + 1));
}

// Each new block is named and looked up through the index: neither a new
// name nor a look-up passes over the table.
TEST_F(BlockTest, ManyBlocksAreLookedUpWithoutPassesOverTheTable) {
  constexpr int kBlocks = 3000;
  for (int i = 0; i < kBlocks; ++i) {
    const std::string name = "B" + std::to_string(i);
    ASSERT_EQ(Blocks().FindByName(name), nullptr);
    FcBlock* block = AddBlock(graph, name.c_str());
    ASSERT_EQ(Blocks().FindByName("b" + std::to_string(i)), block);
    ASSERT_EQ(Blocks().FindByName("B" + std::to_string(i / 2))->GetName(), "B" + std::to_string(i / 2));
  }
  EXPECT_LE(Blocks().GetNameIndexWork(), 4u * kBlocks);

  // Renames and removals still answer as a scan would.
  Blocks().FindByName("B7")->SetName("Renamed");
  EXPECT_EQ(Blocks().FindByName("B7"), nullptr);
  EXPECT_EQ(Blocks().FindByName("RENAMED")->GetName(), "Renamed");
  ASSERT_TRUE(Blocks().RemoveByName("B8"));
  EXPECT_EQ(Blocks().FindByName("B8"), nullptr);
  EXPECT_EQ(Blocks().FindByName("B2999")->GetName(), "B2999");
}

// A look-up by handle that finds its block costs one probe of the index,
// which is built once, and no pass over the table: twice the blocks cost
// twice the work. A miss passes over the table, since a block renumbered
// through its base type may hold the handle.
TEST_F(BlockTest, HandleLookUpsCostTheSameWhateverTheTableSize) {
  std::size_t work[2] = {};
  for (int round = 0; round < 2; ++round) {
    const int blocks = 2000 << round;
    FcGraph drawing;
    FcBlockList& table = drawing.GetBlockList();
    for (int i = 0; i < blocks; ++i) ASSERT_NE(table.AddNew(), nullptr);
    const std::size_t before = table.GetHandleIndexWork();
    const std::size_t scannedBefore = table.GetPositionScanWork();
    for (int i = 0; i < table.GetBlockCount(); ++i) {
      FcBlock* block = table.GetAt(i);
      ASSERT_EQ(table.FindByHandle(block->GetHandle()), block);
    }
    work[round] = table.GetHandleIndexWork() - before;
    EXPECT_LE(work[round], 2u * static_cast<std::size_t>(table.GetBlockCount()));
    EXPECT_EQ(table.GetPositionScanWork(), scannedBefore);
  }
  EXPECT_LE(work[1], 2 * work[0] + 8);
}

// The first block by position that holds the handle, as a pass over the
// table finds it.
FcBlock* ScanForHandle(const FcBlockList& table, FcHandle handle) {
  for (int i = 0; i < table.GetBlockCount(); ++i) {
    if (table.GetAt(i)->GetHandle() == handle) return table.GetAt(i);
  }
  return nullptr;
}

// Blocks added, removed, renumbered and sharing a handle are found by
// handle as a scan finds them, and a block outside the table never is.
TEST_F(BlockTest, HandleLookUpsFollowTheTable) {
  FcBlock* a = AddBlock(graph, "A");
  FcBlock* b = AddBlock(graph, "B");
  FcBlock* c = AddBlock(graph, "C");
  FcBlock* d = AddBlock(graph, "D");
  std::vector<FcHandle> handles;
  for (int i = 0; i < Blocks().GetBlockCount(); ++i) handles.push_back(Blocks().GetAt(i)->GetHandle());
  const FcHandle aHandle = a->GetHandle();
  FcHandle cHandle = 0;
  FcBlock* e = nullptr;
  FcBlock loose;
  loose.SetOwner(&Blocks());
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"renumbered", [&] { b->SetHandle(0x5000); }},
      {"given the next handle", [&] { graph.TakeHandle(*c); cHandle = c->GetHandle(); }},
      {"sharing a handle", [&] { d->SetHandle(aHandle); }},
      {"first of a shared handle removed", [&] { ASSERT_TRUE(Blocks().RemoveByName("A")); }},
      {"removed by handle", [&] { ASSERT_TRUE(Blocks().RemoveByHandle(0x5000)); }},
      {"outside the table", [&] { loose.SetHandle(c->GetHandle()); }},
      {"added", [&] { e = AddBlock(graph, "E"); }},
      {"renamed", [&] { c->SetName("F"); }},
      // Code that renumbers objects of every kind holds the block as its
      // base type, whose handle setter the block's does not override.
      {"renumbered through the base type", [&] { static_cast<FcObject&>(*c).SetHandle(0x6000); }},
      // A reader gives the blocks it makes the null handle and numbers them
      // once the whole file is read, in any order.
      {"three at the null handle", [&] { for (FcBlock* block : {c, d, e}) block->SetHandle(0); }},
      {"a later one of the null handle numbered", [&] { d->SetHandle(0x6100); }},
      {"the first of the null handle numbered", [&] { c->SetHandle(0x6200); }},
      {"one more at the null handle, before the others", [&] { Blocks().GetAt(1)->SetHandle(0); }},
  };
  for (const auto& [name, step] : steps) {
    SCOPED_TRACE(name);
    step();
    for (int i = 0; i < Blocks().GetBlockCount(); ++i) handles.push_back(Blocks().GetAt(i)->GetHandle());
    handles.push_back(0x5000);
    handles.push_back(0);
    for (const FcHandle handle : handles) EXPECT_EQ(Blocks().FindByHandle(handle), ScanForHandle(Blocks(), handle));
  }
  EXPECT_EQ(Blocks().FindByHandle(0x6100), d);
  EXPECT_EQ(Blocks().FindByHandle(0x6200), c);
  EXPECT_EQ(Blocks().FindByHandle(cHandle), nullptr);
  loose.SetOwner(nullptr);
}

// However its handle changes (its base type's setter, which readers, copies
// and undo reach it through, or the drawing's next handle), a block is
// found under the new one and not the old by a probe of the index each,
// with no pass over the table; so is a miss.
TEST_F(BlockTest, ARenumberedBlockIsFoundWithoutAPassOverTheTable) {
  FcBlockList& table = Blocks();
  for (int i = 0; i < 500; ++i) ASSERT_NE(table.AddNew(), nullptr);
  FcBlock* a = table.GetAt(100);
  FcBlock* b = table.GetAt(200);
  ASSERT_EQ(table.FindByHandle(a->GetHandle()), a);
  const std::size_t scanned = table.GetPositionScanWork();
  struct Step {
    const char* name;
    FcBlock* block;
    std::function<void()> renumber;
  };
  const Step steps[] = {
      {"through the base type", a, [&] { static_cast<FcObject&>(*a).SetHandle(0x7000); }},
      {"the next handle", b, [&] { graph.TakeHandle(*b); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const FcHandle old = step.block->GetHandle();
    step.renumber();
    const std::size_t work = table.GetHandleIndexWork();
    EXPECT_EQ(table.FindByHandle(step.block->GetHandle()), step.block);
    EXPECT_EQ(table.FindByHandle(old), nullptr);
    EXPECT_EQ(table.FindByHandle(0x7FFFFF), nullptr);
    EXPECT_LE(table.GetHandleIndexWork() - work, 3u);
  }
  EXPECT_EQ(table.GetPositionScanWork(), scanned);
}

// A reader gives each block it makes the null handle, many at once, and
// numbers them one by one at the end; looked up by handle after each step,
// as a reader and its links look them up. The index follows every step:
// rebuilt after each, it made a file of many blocks open in the square of
// their number.
TEST_F(BlockTest, BlocksNumberedOneByOneFromTheNullHandleKeepTheIndex) {
  constexpr int kBlocks = 2000;
  FcBlockList& table = Blocks();
  for (int i = 0; i < kBlocks; ++i) {
    FcBlock* block = table.AddNew();
    ASSERT_NE(block, nullptr);
    block->SetHandle(0);
    ASSERT_EQ(table.FindByHandle(0), ScanForHandle(table, 0));
  }
  for (int i = table.GetBlockCount() - 1; i >= 0; i -= 2) {
    FcBlock* block = table.GetAt(i);
    if (block->GetHandle() != 0) continue;
    graph.TakeHandle(*block);
    ASSERT_EQ(table.FindByHandle(block->GetHandle()), block);
    ASSERT_EQ(table.FindByHandle(0), ScanForHandle(table, 0));
  }
  for (int i = 0; i < table.GetBlockCount(); ++i) {
    FcBlock* block = table.GetAt(i);
    if (block->GetHandle() == 0) graph.TakeHandle(*block);
    ASSERT_EQ(table.FindByHandle(block->GetHandle()), block);
  }
  EXPECT_EQ(table.FindByHandle(0), nullptr);
  EXPECT_LE(table.GetHandleIndexWork(), 6u * kBlocks);
  EXPECT_EQ(table.GetPositionScanWork(), 0u);
}

// Every regen and export prepares the tables' indexes before its threads
// start: an index kept exact is not built again for each of them.
TEST_F(BlockTest, PreparingTheIndexesAgainBuildsNothingAnew) {
  FcBlockList& table = Blocks();
  for (int i = 0; i < 500; ++i) ASSERT_NE(table.AddNew(), nullptr);
  FcBlock* block = table.GetAt(300);
  table.BuildIndexes();
  const std::size_t work = table.GetHandleIndexWork();
  for (int pass = 0; pass < 10; ++pass) table.BuildIndexes();
  EXPECT_EQ(table.GetHandleIndexWork(), work);
  block->SetHandle(0x7100);
  table.BuildIndexes();
  EXPECT_EQ(table.FindByHandle(0x7100), block);
  EXPECT_LE(table.GetHandleIndexWork() - work, 1u);
}

// Empty and small blocks reserve one small step for entities; a large one
// grows by a share of its size.
TEST_F(BlockTest, BlockSetsReserveOnDemand) {
  FcBlock* empty = AddBlock(graph, "Empty");
  EXPECT_LE(empty->GetEntities().GetCapacity(), 16);
  FcBlock* one = AddBlock(graph, "One");
  AddEntity(graph, one, 0.0);
  EXPECT_LE(one->GetEntities().GetCapacity(), 16);

  FcBlock* large = AddBlock(graph, "Large");
  int steps = 0;
  int capacity = 0;
  for (int i = 0; i < 20000; ++i) {
    AddEntity(graph, large, i);
    if (large->GetEntities().GetCapacity() != capacity) ++steps;
    capacity = large->GetEntities().GetCapacity();
  }
  EXPECT_EQ(large->GetEntities().GetCount(), 20000);
  EXPECT_LE(steps, 30);
}

TEST_F(BlockTest, BlockThatWouldContainItselfIsRefused) {
  FcBlock* a = AddBlock(graph, "A");
  FcBlock* b = AddBlock(graph, "B");
  FcBlock* c = AddBlock(graph, "C");
  auto reference = [](FcBlock* target) {
    auto entity = std::make_unique<TestEntity>();
    entity->referenced = target;
    return entity;
  };
  auto aToB = reference(b);
  auto bToC = reference(c);
  auto cToA = reference(a);
  auto aToA = reference(a);
  ASSERT_TRUE(a->AddEntity(aToB.release()));
  ASSERT_TRUE(b->AddEntity(bToC.release()));
  EXPECT_FALSE(c->AddEntity(cToA.get()));
  EXPECT_FALSE(a->AddEntity(aToA.get()));
  EXPECT_EQ(c->GetEntities().GetCount(), 0);
}

// BLOCK_RECORD tables: the space blocks are put first, a single record is
// left alone.
TEST_F(BlockTest, BlockRecordTableOrder) {
  const std::string start = Groups({{5, "1"}, {330, "0"}, {100, "AcDbSymbolTable"}, {70, "3"}});
  const std::string end = Groups({{0, "ENDTAB"}});
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"SpacesSwapped", start + BlockRecordGroups("A0", "Door") + BlockRecordGroups("A1", "*Paper_Space") +
                            BlockRecordGroups("A2", "*model_space") + end,
       {"*model_space", "*Paper_Space", "Door"}},
      {"ModelSpaceMissing", start + BlockRecordGroups("A0", "*Paper_Space") + BlockRecordGroups("A1", "Door") + end,
       {"*Model_Space", "*Paper_Space", "Door"}},
      {"SingleRecord", start + BlockRecordGroups("A0", "Door") + end, {"Door"}},
      // A record its reader refuses is left out; the records after it stay.
      {"RefusedRecordPassedOver",
       start +
           Groups({{0, "BLOCK_RECORD"}, {5, "A1"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbOther"}, {2, "Bad"}}) +
           BlockRecordGroups("A0", "Door") + end,
       {"Door"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcFiler filer;
    StartReading(filer, c.text, FcFileKind::kAsciiDxf, &graph);
    ASSERT_EQ(Blocks().ReadDxfBlockRecords(filer), kFcStatusOk);
    ASSERT_TRUE(Blocks().PutSpacesFirst());
    EXPECT_EQ(Names(Blocks()), c.names);
    if (c.names.size() < 2) continue;
    EXPECT_EQ(Blocks().GetAt(0)->GetKind(), kBlockKindModelSpace);
    EXPECT_EQ(Blocks().GetAt(1)->GetKind(), kBlockKindPaperSpace);
  }
}

// A table given in parts keeps the records of every part under the handles
// the file gives them, the spaces first once all are read, whichever head
// carries a handle or marker.
TEST_F(BlockTest, BlockRecordTableInPartsKeepsEveryPart) {
  const std::string heads[] = {Groups({{5, "1"}, {100, "AcDbSymbolTable"}, {70, "2"}}), Groups({{70, "1"}})};
  for (const bool handleFirst : {true, false}) {
    SCOPED_TRACE(handleFirst ? "handle in the first head" : "handle in the second head");
    FcGraph drawing;
    const std::string nextPart = Groups({{0, "ENDTAB"}, {0, "TABLE"}, {2, "BLOCK_RECORD"}});
    const std::string text = heads[handleFirst ? 0 : 1] + BlockRecordGroups("17", "*Model_Space") +
                             BlockRecordGroups("30", "Door") + nextPart + heads[handleFirst ? 1 : 0] +
                             BlockRecordGroups("1B", "*Paper_Space") + Groups({{0, "ENDTAB"}});
    FcFiler filer;
    StartReading(filer, text, FcFileKind::kAsciiDxf, &drawing);
    FcBlockList& blocks = drawing.GetBlockList();
    ASSERT_EQ(blocks.ReadDxfBlockRecords(filer), kFcStatusOk);
    FcResBuf group;
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(filer.ReadGroup(group));
    ASSERT_EQ(blocks.ReadDxfBlockRecords(filer), kFcStatusOk);
    ASSERT_TRUE(blocks.PutSpacesFirst());
    EXPECT_EQ(Names(blocks), (std::vector<std::string>{"*Model_Space", "*Paper_Space", "Door"}));
    EXPECT_EQ(blocks.FindByName("*Model_Space")->GetHandle(), 0x17u);
    EXPECT_EQ(blocks.FindByName("Door")->GetHandle(), 0x30u);
    EXPECT_EQ(blocks.GetHandle(), 0x1u);
  }
}

class BlockFileTest : public BlockTest {
 protected:
  void SetUp() override {
    BlockTest::SetUp();
    door = AddBlock(graph, "Door");
    door->SetBasePoint({2.0, 3.0});
    AddEntity(graph, door, 1.0);
    AddEntity(graph, door, 2.0);
    AddEntity(graph, Blocks().GetAt(0), 5.0);
  }

  std::string WrittenDxf() {
    FcFiler filer;
    StartMemory(filer, FcFileKind::kAsciiDxf, &graph);
    Blocks().WriteDxfBlockRecords(filer);
    Blocks().WriteDxf(filer);
    return Contents(filer);
  }

  // Reads the BLOCK_RECORD table and then the BLOCKS section into the
  // drawing; the BLOCKS section's result.
  int ReadDxf(FcGraph& drawing, const std::string& text, FcSkippedRecords* repaired = nullptr) {
    FcFiler filer;
    StartReading(filer, text, FcFileKind::kAsciiDxf, &drawing);
    FcResBuf group;
    for (int i = 0; i < 2; ++i) filer.ReadGroup(group);
    if (drawing.GetBlockList().ReadDxfBlockRecords(filer) != kFcStatusOk) return -1;
    if (!drawing.GetBlockList().PutSpacesFirst()) return -1;
    for (int i = 0; i < 2; ++i) filer.ReadGroup(group);
    const int result = drawing.GetBlockList().ReadDxf(filer);
    if (repaired != nullptr) *repaired = filer.GetRepairedByKind();
    return result;
  }

  FcBlock* door = nullptr;
};

TEST_F(BlockFileTest, DxfRoundTrip) {
  FcGraph copy;
  ASSERT_EQ(ReadDxf(copy, WrittenDxf()), kFcStatusOk);
  EXPECT_EQ(Names(copy.GetBlockList()), Names(Blocks()));
  const FcBlock* read = copy.GetBlockList().FindByName("DOOR");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetHandle(), door->GetHandle());
  EXPECT_EQ(copy.GetBlockList().FindByHandle(door->GetHandle()), read);
  EXPECT_EQ(read->GetBasePoint().x, 2.0);
  EXPECT_EQ(read->GetBasePoint().y, 3.0);
  ASSERT_EQ(read->GetEntities().GetCount(), 2);
  EXPECT_EQ(read->GetEntities().GetAt(1)->GetBlock(), read);
  EXPECT_NE(read->GetEntities().GetAt(1)->GetLayer(), nullptr);
  // Model space entities belong to the ENTITIES section.
  EXPECT_EQ(copy.GetBlockList().GetAt(0)->GetEntities().GetCount(), 0);
}

// Reading the BLOCKS section finds each definition's record through the
// index, built once.
TEST_F(BlockFileTest, ManyBlocksAreReadWithoutPassesOverTheTable) {
  constexpr int kBlocks = 2000;
  for (int i = 0; i < kBlocks; ++i) AddBlock(graph, ("B" + std::to_string(i)).c_str());
  FcGraph copy;
  ASSERT_EQ(ReadDxf(copy, WrittenDxf()), kFcStatusOk);
  EXPECT_EQ(Names(copy.GetBlockList()), Names(Blocks()));
  EXPECT_LE(copy.GetBlockList().GetNameIndexWork(), 3u * kBlocks);
}

// A block defined twice, a record without its BLOCK and a BLOCK without
// its record: each is kept, counted as a repair of what had to be made,
// and the rest of the section is read.
TEST_F(BlockFileTest, DxfBlocksAndRecordsThatDoNotMatchAreMended) {
  const std::string text = WrittenDxf();
  const std::size_t blocks = text.find("BLOCKS\r\n") + 8;
  const std::size_t doorStart = text.find(" 0\r\nBLOCK\r\n", text.find("*Paper_Space", blocks));
  const std::size_t doorEnd = text.find(" 0\r\nENDSEC\r\n", doorStart);
  const std::string doorBlock = text.substr(doorStart, doorEnd - doorStart);
  const int count = static_cast<int>(Names(Blocks()).size());
  struct Case {
    const char* name;
    std::string text;
    int blocks;
    const char* emptyBlock;  // a block left without entities, or null
    FcSkippedRecords repaired;
  };
  const Case cases[] = {
      {"DefinedTwice", text.substr(0, doorEnd) + doorBlock + text.substr(doorEnd), count + 1, nullptr,
       {{"BLOCK_RECORD", 1}}},
      {"NotDefined", text.substr(0, doorStart) + text.substr(doorEnd), count, "Door", {{"BLOCK", 1}}},
      {"NoRecord",
       text.substr(0, doorEnd) + [&] {
         std::string other = doorBlock;
         for (std::size_t at = other.find("Door"); at != std::string::npos; at = other.find("Door")) {
           other.replace(at, 4, "Gate");
         }
         return other;
       }() + text.substr(doorEnd),
       count + 1, nullptr, {{"BLOCK_RECORD", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph copy;
    FcSkippedRecords repaired;
    ASSERT_EQ(ReadDxf(copy, c.text, &repaired), kFcStatusOk);
    EXPECT_EQ(copy.GetBlockList().GetBlockCount(), c.blocks);
    EXPECT_EQ(repaired, c.repaired);
    if (c.emptyBlock != nullptr) {
      EXPECT_EQ(copy.GetBlockList().FindByName(c.emptyBlock)->GetEntities().GetCount(), 0);
    }
    for (int i = 0; i < copy.GetBlockList().GetBlockCount(); ++i) {
      EXPECT_FALSE(copy.GetBlockList().GetAt(i)->GetName().empty());
    }
  }
}

TEST_F(BlockFileTest, MadeUpModelSpaceNeedsNoDefinition) {
  // The record table names model space "*U": the reader makes a model
  // space of its own, which the BLOCKS section then does not define.
  auto definition = [](const char* begin, const char* end, const char* owner, const char* name) {
    return Groups({{0, "BLOCK"}, {5, begin}, {330, owner}, {100, "AcDbEntity"}, {8, "0"},
                   {100, "AcDbBlockBegin"}, {2, name}, {70, "0"}, {10, "0.0"}, {20, "0.0"},
                   {30, "0.0"}, {3, name}, {1, ""}, {0, "ENDBLK"}, {5, end},
                   {330, owner}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockEnd"}});
  };
  const std::string text =
      Groups({{0, "TABLE"}, {2, "BLOCK_RECORD"}, {5, "1"}, {330, "0"}, {100, "AcDbSymbolTable"}, {70, "2"}}) +
      BlockRecordGroups("1F", "*U") + BlockRecordGroups("55", "*PAPER_SPACE") +
      Groups({{0, "ENDTAB"}, {0, "SECTION"}, {2, "BLOCKS"}}) + definition("20", "21", "1F", "*U") +
      definition("57", "58", "55", "*PAPER_SPACE") + Groups({{0, "ENDSEC"}});
  FcGraph copy;
  ASSERT_EQ(ReadDxf(copy, text), kFcStatusOk);
  EXPECT_EQ(Names(copy.GetBlockList()), (std::vector<std::string>{"*Model_Space", "*PAPER_SPACE", "*U"}));
  EXPECT_EQ(copy.GetBlockList().GetAt(0)->GetKind(), kBlockKindModelSpace);
}

TEST_F(BlockFileTest, DwgRoundTrip) {
  graph.GetClassList().Add(TestEntity::kRecordName, "TestEntity", "Tests", 0, 0, 1);
  FcBlock* layout = AddBlock(graph, "*Paper_Space7");
  AddEntity(graph, layout, 9.0);
  FcBlock* anonymous = Blocks().AddAnonymousBlock();
  AddEntity(graph, anonymous, 4.0);
  for (int i = 0; i < Blocks().GetBlockCount(); ++i) {
    for (FcEntity* entity : Blocks().GetAt(i)->GetEntities()) {
      entity->SetDwgType(graph.GetCustomClassType(TestEntity::kRecordName));
    }
  }

  FcFilerDwg filer;
  StartMemory(filer, FcFileKind::kDwg, &graph);
  filer.WriteRawByte(0);
  ASSERT_EQ(Blocks().WriteDwg(filer), kFcStatusOk);

  FcGraph copy;
  copy.GetClassList().Add(TestEntity::kRecordName, "TestEntity", "Tests", 0, 0, 1);
  copy.GetSysVars().HeaderHandles.blockControl = Blocks().GetHandle();
  filer.SetGraph(&copy);
  ASSERT_EQ(copy.GetBlockList().ReadDwg(filer), kFcStatusOk);

  const FcBlockList& read = copy.GetBlockList();
  // The layout block's record carries the short name; its BLOCK entity
  // brings the full one back.
  EXPECT_EQ(Names(read), (std::vector<std::string>{"*Model_Space", "*Paper_Space", "Door", "*Paper_Space7",
                                                   "*D1"}));
  EXPECT_EQ(read.GetAt(0)->GetEntities().GetCount(), 1);
  EXPECT_EQ(read.GetAt(3)->GetEntities().GetCount(), 0);
  EXPECT_EQ(read.GetAt(3)->GetKind(), kBlockKindPaperSpace);
  const FcBlock* readDoor = read.GetAt(2);
  EXPECT_EQ(readDoor->GetBasePoint().x, 2.0);
  ASSERT_EQ(readDoor->GetEntities().GetCount(), 2);
  EXPECT_EQ(static_cast<TestEntity*>(readDoor->GetEntities().GetAt(1))->point.x, 2.0);
  EXPECT_EQ(read.GetAt(4)->GetFlags() & kBlockAnonymous, kBlockAnonymous);
  EXPECT_EQ(read.GetAt(4)->GetEntities().GetCount(), 1);
}

}  // namespace
