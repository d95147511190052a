#include <gtest/gtest.h>

#include <set>
#include <string>

#include "database/block.h"
#include "database/graph.h"
#include "tests/support/open_text.h"

namespace {

std::string Group(int code, const std::string& value) { return std::to_string(code) + "\n" + value + "\n"; }

std::string Insert(const std::string& block) {
  return Group(0, "INSERT") + Group(100, "AcDbEntity") + Group(8, "0") + Group(100, "AcDbBlockReference") +
         Group(2, block) + Group(10, "0") + Group(20, "0") + Group(30, "0");
}

std::string Block(const std::string& name, const std::string& entities) {
  return Group(0, "BLOCK") + Group(100, "AcDbEntity") + Group(8, "0") + Group(100, "AcDbBlockBegin") +
         Group(2, name) + Group(70, "0") + Group(10, "0") + Group(20, "0") + Group(30, "0") + Group(3, name) +
         entities + Group(0, "ENDBLK") + Group(100, "AcDbEntity") + Group(8, "0") + Group(100, "AcDbBlockEnd");
}

std::string Line() {
  return Group(0, "LINE") + Group(100, "AcDbEntity") + Group(8, "0") + Group(100, "AcDbLine") + Group(10, "0") +
         Group(20, "0") + Group(11, "1") + Group(21, "1");
}

// A file of blocks and no block record table, with no handles: each block
// the reader makes a record for waits on the null handle until the whole
// file is read. Side by side each block is referenced from model space; in
// a chain each references the next.
std::string BlocksWithoutRecords(int count, bool chain) {
  std::string blocks;
  std::string entities;
  for (int i = 0; i < count; ++i) {
    const std::string name = "B" + std::to_string(i);
    const bool last = i + 1 == count;
    blocks += Block(name, chain && !last ? Insert("B" + std::to_string(i + 1)) : Line());
    if (!chain || i == 0) entities += Insert(name);
  }
  return Group(0, "SECTION") + Group(2, "HEADER") + Group(9, "$ACADVER") + Group(1, "AC1015") + Group(0, "ENDSEC") +
         Group(0, "SECTION") + Group(2, "BLOCKS") + blocks + Group(0, "ENDSEC") + Group(0, "SECTION") +
         Group(2, "ENTITIES") + entities + Group(0, "ENDSEC") + Group(0, "EOF");
}

// Every block opens under a handle of its own, found by it, and the block
// handle index is built a few times at most, not once for each block
// (which made such a file open in the square of its blocks).
TEST(BlocksWithoutRecordsTest, ManyBlocksOpenWithoutRebuildingTheHandleIndexForEach) {
  constexpr int kBlocks = 2000;
  for (const bool chain : {false, true}) {
    SCOPED_TRACE(chain ? "a chain" : "side by side");
    FcGraph graph;
    ASSERT_EQ(OpenText(graph, BlocksWithoutRecords(kBlocks, chain)), FcOpenResult::kDone);
    const FcBlockList& blocks = graph.GetBlockList();
    ASSERT_EQ(blocks.GetBlockCount(), kBlocks + 2);
    std::set<FcHandle> handles;
    for (int i = 0; i < blocks.GetBlockCount(); ++i) {
      const FcBlock* block = blocks.GetAt(i);
      EXPECT_NE(block->GetHandle(), 0u) << block->GetName();
      EXPECT_TRUE(handles.insert(block->GetHandle()).second) << block->GetName();
      EXPECT_EQ(blocks.FindByHandle(block->GetHandle()), block) << block->GetName();
    }
    EXPECT_LE(blocks.GetHandleIndexWork(), 20u * kBlocks);
  }
}

}  // namespace
