#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/block.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "files/drawing_file.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/open_text.h"

namespace {

std::string Group(int code, const std::string& value) { return std::to_string(code) + "\r\n" + value + "\r\n"; }

std::string LineWithHandle(const std::string& handle) {
  return Group(0, "LINE") + Group(5, handle) + Group(100, "AcDbEntity") + Group(8, "0") + Group(100, "AcDbLine") +
         Group(10, "1") + Group(20, "2") + Group(11, "3") + Group(21, "4");
}

// Scripts that copy a record keep its handle in the copy: the first keeps
// it, the copy takes one of its own, counted as a repair. Handles close
// together and handles far apart (up to the largest there is) are checked
// in different ways, so both kinds are read.
TEST(DxfUniqueHandlesTest, AnEntityWithATakenHandleTakesANewOne) {
  struct Case {
    const char* first;
    const char* second;
    bool shared;
  };
  const Case cases[] = {{"2A", "2B", false},
                        {"2A", "2A", true},
                        {"2A", "FFFFFFFFFFFF", false},
                        {"FFFFFFFFFFFF", "FFFFFFFFFFFF", true},
                        {"FFFFFFFEFFFFFFFF", "FFFFFFFEFFFFFFFE", false},
                        {"FFFFFFFEFFFFFFFF", "FFFFFFFEFFFFFFFF", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " " + c.second);
    const std::string text = Group(0, "SECTION") + Group(2, "HEADER") + Group(9, "$ACADVER") + Group(1, "AC1014") +
                             Group(0, "ENDSEC") + Group(0, "SECTION") + Group(2, "ENTITIES") +
                             LineWithHandle(c.first) + LineWithHandle(c.second) + Group(0, "ENDSEC") + Group(0, "EOF");
    FcGraph graph;
    ASSERT_EQ(OpenText(graph, text), FcOpenResult::kDone);
    const FcEntitySets& lines = graph.GetBlockList().FindByName("*Model_Space")->GetEntities();
    ASSERT_EQ(lines.GetCount(), 2);
    EXPECT_EQ(lines.GetAt(0)->GetHandle(), std::stoull(c.first, nullptr, 16));
    EXPECT_EQ(lines.GetAt(1)->GetHandle() == std::stoull(c.second, nullptr, 16), !c.shared);
    EXPECT_NE(lines.GetAt(1)->GetHandle(), lines.GetAt(0)->GetHandle());
    const FcSkippedRecords repaired = c.shared ? FcSkippedRecords({{"LINE", 1}}) : FcSkippedRecords();
    EXPECT_EQ(graph.GetRepairedValues(), repaired);
  }
}

// New objects take handles from the seed past the file's largest handle. A
// record whose handle leaves the seed no room before the end of the handle
// range takes a new one, counted as repaired, and a header seed there is
// let go: the records' handles raise the seed as far as they need. Kept,
// they would hand out handles already in use and, past the end, handle 0.
TEST(DxfUniqueHandlesTest, HandlesThatLeaveTheSeedNoRoomAreReplaced) {
  struct Case {
    const char* handle;
    const char* seed;
    FcHandle kept;  // 0: a new one
    const char* repaired;
  };
  const Case cases[] = {{"2A", "2B", 0x2A, ""},
                        {"FFFFFFFEFFFFFFFF", "2B", 0xFFFFFFFEFFFFFFFFULL, ""},
                        {"FFFFFFFFFFFFFFFE", "2B", 0, "LINE"},
                        {"FFFFFFFFFFFFFFFF", "2B", 0, "LINE"},
                        {"2A", "FFFFFFFFFFFFFFFF", 0x2A, "HEADER"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.handle) + " seed " + c.seed);
    const std::string text = Group(0, "SECTION") + Group(2, "HEADER") + Group(9, "$ACADVER") + Group(1, "AC1014") +
                             Group(9, "$HANDSEED") + Group(5, c.seed) + Group(0, "ENDSEC") + Group(0, "SECTION") +
                             Group(2, "ENTITIES") + LineWithHandle(c.handle) + Group(0, "ENDSEC") + Group(0, "EOF");
    FcGraph graph;
    ASSERT_EQ(OpenText(graph, text), FcOpenResult::kDone);
    const FcEntity* read = graph.GetBlockList().FindByName("*Model_Space")->GetEntities().GetAt(0);
    if (c.kept != 0) {
      EXPECT_EQ(read->GetHandle(), c.kept);
    } else {
      EXPECT_NE(read->GetHandle(), 0u);
      EXPECT_LT(read->GetHandle(), kFcLargestFileHandleSeed);
    }
    const FcSkippedRecords repaired = *c.repaired == 0 ? FcSkippedRecords() : FcSkippedRecords({{c.repaired, 1}});
    EXPECT_EQ(graph.GetRepairedValues(), repaired);
    // Every handle handed out afterwards is new.
    FcLine* line = AddTestLine(graph, {0, 0}, {1, 1});
    EXPECT_GT(line->GetHandle(), read->GetHandle());
  }
}

// A table shares the handle space with every record: a DWG file written
// from a drawing whose two tables have one handle could not be read again,
// and an entity that took a table's handle would leave what names it
// meaning either.
TEST(DxfUniqueHandlesTest, TwoTablesWithOneHandleFailTheRead) {
  const auto table = [](const std::string& name, const std::string& handle) {
    return Group(0, "TABLE") + Group(2, name) + Group(5, handle) + Group(100, "AcDbSymbolTable") + Group(70, "0") +
           Group(0, "ENDTAB");
  };
  const struct {
    const char* vport;
    const char* ucs;
    const char* line;
    FcOpenResult result;
  } cases[] = {{"8", "9", "2A", FcOpenResult::kDone},
               {"8", "8", "2A", FcOpenResult::kReadError},
               {"8", "9", "9", FcOpenResult::kReadError}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.vport) + " " + c.ucs + " " + c.line);
    const std::string text = Group(0, "SECTION") + Group(2, "HEADER") + Group(9, "$ACADVER") + Group(1, "AC1015") +
                             Group(0, "ENDSEC") + Group(0, "SECTION") + Group(2, "TABLES") + table("VPORT", c.vport) +
                             table("UCS", c.ucs) + Group(0, "ENDSEC") + Group(0, "SECTION") + Group(2, "ENTITIES") +
                             LineWithHandle(c.line) + Group(0, "ENDSEC") + Group(0, "EOF");
    FcGraph graph;
    EXPECT_EQ(OpenText(graph, text), c.result);
  }
}

// The BLOCK and ENDBLK records of a block are DWG objects as well.
TEST(DxfUniqueHandlesTest, BlockMarkerSharingAHandleFailsTheRead) {
  const struct {
    const char* endHandle;
    FcOpenResult result;
  } cases[] = {{"2C", FcOpenResult::kDone}, {"2A", FcOpenResult::kReadError}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.endHandle);
    const std::string block = Group(0, "BLOCK") + Group(5, "2B") + Group(100, "AcDbEntity") + Group(8, "0") +
                              Group(100, "AcDbBlockBegin") + Group(2, "Door") + Group(70, "0") + Group(10, "0") +
                              Group(20, "0") + Group(30, "0") + Group(3, "Door") + Group(1, "") + Group(0, "ENDBLK") +
                              Group(5, c.endHandle) + Group(100, "AcDbEntity") + Group(8, "0") +
                              Group(100, "AcDbBlockEnd");
    const std::string record = Group(0, "TABLE") + Group(2, "BLOCK_RECORD") + Group(5, "1") +
                               Group(100, "AcDbSymbolTable") + Group(70, "1") + Group(0, "BLOCK_RECORD") +
                               Group(5, "2D") + Group(100, "AcDbSymbolTableRecord") +
                               Group(100, "AcDbBlockTableRecord") + Group(2, "Door") + Group(0, "ENDTAB");
    const std::string text = Group(0, "SECTION") + Group(2, "HEADER") + Group(9, "$ACADVER") + Group(1, "AC1015") +
                             Group(0, "ENDSEC") + Group(0, "SECTION") + Group(2, "TABLES") + record +
                             Group(0, "ENDSEC") + Group(0, "SECTION") + Group(2, "BLOCKS") + block +
                             Group(0, "ENDSEC") + Group(0, "SECTION") + Group(2, "ENTITIES") + LineWithHandle("2A") +
                             Group(0, "ENDSEC") + Group(0, "EOF");
    FcGraph graph;
    EXPECT_EQ(OpenText(graph, text), c.result);
  }
}

// Objects of the OBJECTS section are DWG objects too: one that shares a
// handle with an entity would make a DWG save write two objects under it,
// and the block or layout read back would be the other one.
TEST(DxfUniqueHandlesTest, ObjectSharingAHandleWithAnEntityFailsTheRead) {
  const auto dictionary = [](const std::string& handle, const std::string& owner, const std::string& entries) {
    return Group(0, "DICTIONARY") + Group(5, handle) + Group(330, owner) + Group(100, "AcDbDictionary") + entries;
  };
  const auto lineWithDictionary = [](const std::string& handle, const std::string& extension) {
    return Group(0, "LINE") + Group(5, handle) + Group(102, "{ACAD_XDICTIONARY") + Group(360, extension) +
           Group(102, "}") + Group(100, "AcDbEntity") + Group(8, "0") + Group(100, "AcDbLine") + Group(10, "1") +
           Group(20, "2") + Group(11, "3") + Group(21, "4");
  };
  const struct {
    const char* name;
    const char* groupsHandle;
    const char* extensionHandle;
    FcOpenResult result;
  } cases[] = {{"all apart", "D", "E", FcOpenResult::kDone},
               {"a named object as the line", "2A", "E", FcOpenResult::kReadError},
               {"an extension dictionary as the line", "D", "2A", FcOpenResult::kReadError},
               {"a named object as an extension dictionary", "D", "D", FcOpenResult::kReadError}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string objects = Group(0, "SECTION") + Group(2, "OBJECTS") +
                                dictionary("C", "0", Group(3, "ACAD_GROUP") + Group(350, c.groupsHandle)) +
                                dictionary(c.groupsHandle, "C", "") + dictionary(c.extensionHandle, "2B", "") +
                                Group(0, "ENDSEC");
    const std::string text = Group(0, "SECTION") + Group(2, "HEADER") + Group(9, "$ACADVER") + Group(1, "AC1015") +
                             Group(0, "ENDSEC") + Group(0, "SECTION") + Group(2, "ENTITIES") + LineWithHandle("2A") +
                             lineWithDictionary("2B", c.extensionHandle) + Group(0, "ENDSEC") + objects +
                             Group(0, "EOF");
    FcGraph graph;
    EXPECT_EQ(OpenText(graph, text), c.result);
  }
}

}  // namespace
