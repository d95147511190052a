#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/block.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "files/drawing_file.h"
#include "files/drawing_handles.h"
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

std::string TableGroups(const std::string& name, const std::string& handle, const std::string& records = "") {
  return Group(0, "TABLE") + Group(2, name) + Group(5, handle) + Group(100, "AcDbSymbolTable") + Group(70, "0") +
         records + Group(0, "ENDTAB");
}

std::string RecordGroups(const std::string& kind, const std::string& subclass, const std::string& handle,
                         const std::string& owner, const std::string& groups) {
  return Group(0, kind) + Group(5, handle) + Group(330, owner) + Group(100, "AcDbSymbolTableRecord") +
         Group(100, subclass) + groups;
}

std::string LayerGroups(const std::string& name, const std::string& handle,
                        const std::string& linetype = "Continuous") {
  return RecordGroups("LAYER", "AcDbLayerTableRecord", handle, "2",
                      Group(2, name) + Group(70, "0") + Group(62, "7") + Group(6, linetype));
}

std::string LinetypeGroups(const std::string& name, const std::string& handle) {
  return RecordGroups(
      "LTYPE", "AcDbLinetypeTableRecord", handle, "5",
      Group(2, name) + Group(70, "0") + Group(3, "") + Group(72, "65") + Group(73, "0") + Group(40, "0"));
}

// The linetypes every drawing holds beside Continuous, which a table
// without them gains, counted as repairs.
std::string LinetypesByBlockAndByLayer() { return LinetypeGroups("ByBlock", "16") + LinetypeGroups("ByLayer", "17"); }

std::string TextStyleGroups(const std::string& name, const std::string& handle) {
  return RecordGroups("STYLE", "AcDbTextStyleTableRecord", handle, "3",
                      Group(2, name) + Group(70, "0") + Group(40, "0") + Group(41, "1") + Group(3, "txt"));
}

std::string DimStyleNamingTextStyle(const std::string& styleHandle) {
  return Group(0, "DIMSTYLE") + Group(105, "40") + Group(330, "A") + Group(100, "AcDbSymbolTableRecord") +
         Group(100, "AcDbDimStyleTableRecord") + Group(2, "Standard") + Group(70, "0") + Group(340, styleHandle);
}

std::string LineOnLayer(const std::string& handle, const std::string& layer, const std::string& xdata = "") {
  return Group(0, "LINE") + Group(5, handle) + Group(100, "AcDbEntity") + Group(8, layer) + Group(100, "AcDbLine") +
         Group(10, "1") + Group(20, "2") + Group(11, "3") + Group(21, "4") + xdata;
}

// A table shares the handle space with every record, and a DWG file
// written from a drawing whose two records have one handle could not be
// read again. Some writers number each table's records on their own: a
// table or record that takes the handle of one before it gets a new one,
// counted as a repair, as long as nothing in the file names the handle by
// a handle group (an owner's apart, which the file's layout already
// tells). Where the file names it, it could mean either, and the file is
// refused; so is an entity that took a table's handle.
TEST(DxfUniqueHandlesTest, ATableOrRecordWithATakenHandleTakesANewOneUnlessTheHandleIsNamed) {
  const std::string apart = TableGroups("VPORT", "8") + TableGroups("UCS", "9");
  const std::string ltypes = TableGroups(
      "LTYPE", "5", LinetypesByBlockAndByLayer() + LinetypeGroups("Continuous", "14") + LinetypeGroups("Dashed", "15"));
  const struct {
    const char* name;
    std::string tables;
    std::string entities;
    const char* repaired;  // "" for none; null when the file is refused
    const char* wallsLinetype = "";
  } cases[] = {
      {"all apart", apart, LineOnLayer("2A", "0"), ""},
      {"two tables", TableGroups("VPORT", "8") + TableGroups("UCS", "8"), LineOnLayer("2A", "0"), "TABLE"},
      {"a table and an entity", apart, LineOnLayer("9", "0"), nullptr},
      {"two layers", ltypes + TableGroups("LAYER", "2", LayerGroups("0", "10") + LayerGroups("Walls", "10", "Dashed")),
       LineOnLayer("2A", "Walls"), "LAYER", "Dashed"},
      {"a layer and a text style",
       ltypes + TableGroups("LAYER", "2", LayerGroups("0", "10") + LayerGroups("Walls", "11")) +
           TableGroups("STYLE", "3", TextStyleGroups("Standard", "11")),
       LineOnLayer("2A", "Walls"), "STYLE", "Continuous"},
      {"two tables whose records name them as owner",
       TableGroups("LTYPE", "2", LinetypesByBlockAndByLayer() + LinetypeGroups("Continuous", "14")) +
           TableGroups("LAYER", "2", LayerGroups("0", "10")),
       LineOnLayer("2A", "0"), "TABLE"},
      {"two linetypes, the second a layer's",
       TableGroups("LTYPE", "5",
                   LinetypesByBlockAndByLayer() + LinetypeGroups("Continuous", "14") + LinetypeGroups("Dashed", "14")) +
           TableGroups("LAYER", "2", LayerGroups("0", "10") + LayerGroups("Walls", "11", "Dashed")),
       LineOnLayer("2A", "Walls"), "LTYPE", "Dashed"},
      {"two text styles a dimension style names",
       TableGroups("STYLE", "3", TextStyleGroups("Standard", "11") + TextStyleGroups("Notes", "11")) +
           TableGroups("DIMSTYLE", "A", DimStyleNamingTextStyle("11")),
       LineOnLayer("2A", "0"), nullptr},
      {"two layers an entity's extended data names",
       ltypes + TableGroups("LAYER", "2", LayerGroups("0", "10") + LayerGroups("Walls", "10")) +
           TableGroups("APPID", "9",
                       RecordGroups("APPID", "AcDbRegAppTableRecord", "12", "9", Group(2, "ACAD") + Group(70, "0"))),
       LineOnLayer("2A", "0", Group(1001, "ACAD") + Group(1005, "10")), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = Group(0, "SECTION") + Group(2, "HEADER") + Group(9, "$ACADVER") + Group(1, "AC1015") +
                             Group(0, "ENDSEC") + Group(0, "SECTION") + Group(2, "TABLES") + c.tables +
                             Group(0, "ENDSEC") + Group(0, "SECTION") + Group(2, "ENTITIES") + c.entities +
                             Group(0, "ENDSEC") + Group(0, "EOF");
    FcGraph graph;
    if (c.repaired == nullptr) {
      EXPECT_EQ(OpenText(graph, text), FcOpenResult::kReadError);
      continue;
    }
    ASSERT_EQ(OpenText(graph, text), FcOpenResult::kDone);
    const FcSkippedRecords repaired = *c.repaired == 0 ? FcSkippedRecords() : FcSkippedRecords({{c.repaired, 1}});
    EXPECT_EQ(graph.GetRepairedValues(), repaired);
    EXPECT_TRUE(HandlesAreUnique(graph));
    // The records keep what the file gave them: the line its layer, the
    // layer its linetype.
    const FcEntity* line = graph.GetBlockList().FindByName("*Model_Space")->GetEntities().GetAt(0);
    const FcLayer* walls = graph.GetLayerList().FindByName("Walls");
    if (walls == nullptr) continue;
    EXPECT_EQ(line->GetLayer(), walls);
    EXPECT_EQ(graph.GetLayerList().FindByHandle(walls->GetHandle()), walls);
    // A layer holds Continuous as no linetype record.
    const FcLineType* held = walls->GetLinetype();
    EXPECT_EQ(held != nullptr ? held->GetName() : std::string("Continuous"), c.wallsLinetype);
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
