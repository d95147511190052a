#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "database/app_id.h"
#include "database/block.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/record_name_index.h"
#include "database/symbol_list.h"
#include "files/drawing_file.h"
#include "files/dxf_file_reader.h"
#include "filers/numbered_name.h"
#include "tests/support/dxf_groups.h"
#include "tests/support/temp_dir.h"

// What reading a table costs grows with its records, not with their
// square: twins a look-up takes for one name (spelt apart in case, or
// long names alike in all a name field keeps) are each numbered without
// trying every number given before, and a table given in many parts is
// named apart part by part, its name index kept. The work is counted:
// names tried for a twin, names looked up and records visited to build
// the tables' name indexes, the steps taken to pass each part of a table
// read ahead over where the file gives it, and the records looked at for
// those the reader made between parts.

namespace {

constexpr int kTwinRecords = 2048;

// The name spelt with the letters in upper case where the bits of the
// number are set: kTwinRecords spellings apart in case of one name.
std::string SpellingApartInCase(int number) {
  std::string name = "twinrecords";
  for (std::size_t bit = 0; bit < name.size(); ++bit) {
    if ((number >> bit) & 1) name[bit] = static_cast<char>(name[bit] - 'a' + 'A');
  }
  return name;
}

std::string LongNameOfTwin(int number) { return std::string(511, 'L') + "-" + std::to_string(number); }

std::string PartHead(const std::string& table, int count) {
  return LfGroups({{0, "TABLE"}, {2, table}, {100, "AcDbSymbolTable"}, {70, std::to_string(count)}});
}

const std::string kPartEnd = LfGroups({{0, "ENDTAB"}});

std::string HandleOfNumber(int number) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", 0x100 + number);
  return text;
}

std::string LayerRecordNamed(int number, const std::string& name) {
  return LfGroups({{0, "LAYER"}, {5, HandleOfNumber(number)}, {100, "AcDbSymbolTableRecord"},
                   {100, "AcDbLayerTableRecord"}, {2, name}, {70, "0"}, {62, "7"}, {6, "Continuous"}});
}

std::string BlockRecordNamed(int number, const std::string& name) {
  return LfGroups({{0, "BLOCK_RECORD"}, {5, HandleOfNumber(number)}, {100, "AcDbSymbolTableRecord"},
                   {100, "AcDbBlockTableRecord"}, {2, name}});
}

using RecordOfName = std::function<std::string(int, const std::string&)>;

// One table of a record for each name, or as many parts of one record.
std::string TableOfNames(const std::string& table, const RecordOfName& record,
                         const std::function<std::string(int)>& name, bool inParts) {
  std::string text = inParts ? "" : PartHead(table, kTwinRecords);
  for (int i = 0; i < kTwinRecords; ++i) {
    if (inParts) text += PartHead(table, 1);
    text += record(i, name(i));
    if (inParts) text += kPartEnd;
  }
  return inParts ? text : text + kPartEnd;
}

// The tables after a block record table of model and paper space, which
// the reader would otherwise make, renumbering the applications.
std::string DrawingOfTables(const std::string& tables) {
  const std::string spaces = PartHead("BLOCK_RECORD", 2) +
                             LfGroups({{0, "BLOCK_RECORD"}, {5, "10"}, {100, "AcDbSymbolTableRecord"},
                                       {100, "AcDbBlockTableRecord"}, {2, "*Model_Space"}}) +
                             LfGroups({{0, "BLOCK_RECORD"}, {5, "11"}, {100, "AcDbSymbolTableRecord"},
                                       {100, "AcDbBlockTableRecord"}, {2, "*Paper_Space"}}) +
                             kPartEnd;
  return LfSection("HEADER", LfGroups({{9, "$ACADVER"}, {1, "AC1015"}, {9, "$HANDSEED"}, {5, "FFFFF"}})) +
         LfSection("TABLES", spaces + tables) + LfSection("ENTITIES", "") + kLfEof;
}

std::string NameOfPart(int number) { return "P" + std::to_string(number); }

// Layer and application parts in turn, both tables read ahead: passing a
// part of one over leaves the parts of the other where they stand.
std::string LayerAndApplicationPartsInTurn() {
  std::string text;
  for (int i = 0; i < kTwinRecords; ++i) {
    const bool layer = i % 2 == 0;
    text += PartHead(layer ? "LAYER" : "APPID", 1) +
            (layer ? LayerRecordNamed(i, NameOfPart(i)) : AppRecord(HandleOfNumber(i), NameOfPart(i))) + kPartEnd;
  }
  return text;
}

struct CostCase {
  const char* name;
  std::string tables;
  // The name the record of the number came to hold.
  std::function<std::string(const FcGraph&, int)> read;
  std::function<std::string(int)> expected;
};

std::string LayerNumbered(const FcGraph& graph, int number) {
  const FcLayer* layer = static_cast<const FcLayer*>(graph.GetLayerList().FindByHandle(0x100 + number));
  return layer != nullptr ? layer->GetName() : "(none)";
}

std::string ApplicationNumbered(const FcGraph& graph, int number) {
  const FcAppID* application = graph.GetAppIdList().FindRecordByHandle(0x100 + number);
  return application != nullptr ? application->GetName() : "(none)";
}

std::string BlockNumbered(const FcGraph& graph, int number) {
  const FcBlock* block = graph.GetBlockList().FindByHandle(0x100 + number);
  return block != nullptr ? block->GetName() : "(none)";
}

std::string LayerOrApplicationNumbered(const FcGraph& graph, int number) {
  return number % 2 == 0 ? LayerNumbered(graph, number) : ApplicationNumbered(graph, number);
}

// The first spelling keeps the name; each later one takes its own spelling
// followed by the smallest number no record holds, as counted from 0.
std::string TwinName(int number) {
  return number == 0 ? SpellingApartInCase(0) : SpellingApartInCase(number) + std::to_string(number - 1);
}

std::string LongTwinName(int number) {
  return number == 0 ? std::string(511, 'L') : std::string(500, 'L') + std::to_string(number - 1);
}

TEST(TableReadCostTest, TwinsAndTablesInPartsCostInProportionToTheirRecords) {
  const RecordOfName layer = LayerRecordNamed;
  const RecordOfName application = [](int number, const std::string& name) {
    return AppRecord(HandleOfNumber(number), name);
  };
  const RecordOfName block = BlockRecordNamed;
  const CostCase cases[] = {
      {"layers spelt apart in case", TableOfNames("LAYER", layer, SpellingApartInCase, false), LayerNumbered,
       TwinName},
      {"applications spelt apart in case", TableOfNames("APPID", application, SpellingApartInCase, false),
       ApplicationNumbered, TwinName},
      {"block records spelt apart in case", TableOfNames("BLOCK_RECORD", block, SpellingApartInCase, false),
       BlockNumbered, TwinName},
      {"long layer names alike in a name field", TableOfNames("LAYER", layer, LongNameOfTwin, false), LayerNumbered,
       LongTwinName},
      {"a layer table in parts", TableOfNames("LAYER", layer, NameOfPart, true), LayerNumbered, NameOfPart},
      {"an application table in parts", TableOfNames("APPID", application, NameOfPart, true), ApplicationNumbered,
       NameOfPart},
      {"layer and application parts in turn", LayerAndApplicationPartsInTurn(), LayerOrApplicationNumbered,
       NameOfPart},
  };
  const TempDir folder;
  for (const CostCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.path() + "table.dxf";
    std::ofstream(path, std::ios::binary) << DrawingOfTables(c.tables);
    const std::size_t triesBefore = NumberedNameTriesOnThisThread();
    const std::size_t lookupsBefore = NameLookupsOnThisThread();
    const std::size_t readAheadBefore = ReadAheadStepsOnThisThread();
    const std::size_t madeChecksBefore = MadeRecordChecksOnThisThread();
    FcGraph graph;
    ASSERT_EQ(OpenDrawing(graph, path, false, nullptr), FcOpenResult::kDone);
    for (const int number : {0, 1, 2, 3, kTwinRecords / 2, kTwinRecords - 1}) {
      EXPECT_EQ(c.read(graph, number), c.expected(number)) << number;
    }
    const std::size_t indexWork = graph.GetLayerList().GetNameIndexWork() +
                                  graph.GetAppIdList().GetNameIndexWork() + graph.GetBlockList().GetNameIndexWork();
    // Trying every number given before, looking up every record of the
    // table for each part, building the index again after each twin or
    // looking through every part read ahead to pass one over, or through
    // every record read for those made between parts, costs about
    // kTwinRecords * kTwinRecords / 2.
    EXPECT_LE(NumberedNameTriesOnThisThread() - triesBefore, 4u * kTwinRecords);
    EXPECT_LE(NameLookupsOnThisThread() - lookupsBefore, 40u * kTwinRecords);
    EXPECT_LE(indexWork, 8u * kTwinRecords);
    EXPECT_LE(ReadAheadStepsOnThisThread() - readAheadBefore, 4u * kTwinRecords);
    EXPECT_LE(MadeRecordChecksOnThisThread() - madeChecksBefore, 4u * kTwinRecords);
  }
}

}  // namespace
