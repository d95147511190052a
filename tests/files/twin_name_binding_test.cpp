#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/resbuf.h"
#include "database/app_id.h"
#include "database/block.h"
#include "database/extended_data.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/text_style.h"
#include "entities/text/text.h"
#include "files/drawing_file.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/twin_name_drawings.h"

// What a file names by a name finds the record the file gave that name,
// though a look-up takes two of its records for one (names alike but for
// case, long names alike in all a name field keeps) and the reader gives
// the later one a name of its own: whatever the table order, whatever
// the group that names it, and again after every save.

namespace {

using twin_names::ShownName;

// Each block of extended data as its application and first text.
std::string XdataText(const FcObject& object) {
  std::string text;
  const FcExtendDataList& xdata = object.GetXdata();
  for (int i = 0; i < xdata.GetCount(); ++i) {
    const FcExtendData* block = xdata.GetAt(i);
    const char* value = block->head != nullptr && block->head->text != nullptr ? block->head->text : "";
    text += " " + (block->application != nullptr ? ShownName(block->application->GetName()) : "?") + "=" + value;
  }
  return text;
}

// The extended data of the linetype, layer and text style, and of every
// entity of model space.
std::string ApplicationsHeld(const FcGraph& graph) {
  std::string text;
  const auto held = [&text](const char* name, const FcObject* record) {
    text += std::string(name) + ":" + (record != nullptr ? XdataText(*record) : " missing") + "\n";
  };
  held("DASHED", graph.GetLinetypeList().FindByName("DASHED"));
  held("Walls", graph.GetLayerList().FindByName("Walls"));
  held("Notes", graph.GetTextStyleList().Find("Notes"));
  for (const FcEntity* entity : graph.GetBlockList().FindByName("*Model_Space")->GetEntities()) {
    held(entity->GetRecordName().c_str(), entity);
  }
  return text;
}

// What each entity of model space is bound to, by the value that tells
// the twins apart: a line's layer colour and linetype description, a
// text's style height; and the current layer's colour.
std::string Bindings(FcGraph& graph) {
  std::string text = "current layer " + std::to_string(graph.GetCurrentLayer()->GetColor());
  for (FcEntity* entity : graph.GetBlockList().FindByName("*Model_Space")->GetEntities()) {
    if (auto* note = dynamic_cast<FcText*>(entity)) {
      text += ", text " + std::to_string(note->GetStyle()->GetFixedHeight()).substr(0, 3);
      continue;
    }
    const FcLineType* linetype = entity->GetLinetype();
    text += ", line " + std::to_string(entity->GetLayer()->GetColor()) + " " +
            (linetype != nullptr ? linetype->GetDescription() : "none");
  }
  return text;
}

// The same as the independent reader sees a file: each entity's layer
// colour, linetype description and style height, found by the names the
// entity gives; and the current layer's colour.
std::string LibraryBindings(const std::string& path) {
  return RunPython(
             "import sys, ezdxf\n"
             "doc = ezdxf.readfile(sys.argv[1])\n"
             "out = ['current layer %d' % doc.layers.get(doc.header['\\$CLAYER']).dxf.color]\n"
             "for e in doc.modelspace():\n"
             "    if e.dxftype() == 'TEXT':\n"
             "        out.append('text %.1f' % doc.styles.get(e.dxf.style).dxf.height)\n"
             "        continue\n"
             "    out.append('line %d %s' % (doc.layers.get(e.dxf.layer).dxf.color,\n"
             "                               doc.linetypes.get(e.dxf.linetype).dxf.description))\n"
             "print(', '.join(out))\n",
             path)
      .output;
}

// The extended data of the layer and the line as the independent reader
// sees a file, each application by its name's first five letters.
std::string LibraryApplicationsHeld(const std::string& path) {
  return RunPython(
             "import sys, ezdxf\n"
             "doc = ezdxf.readfile(sys.argv[1])\n"
             "def xd(e):\n"
             "    return ' '.join(a[:5] + '=' + t[1].value for a, t in e.xdata.data.items())\n"
             "print(xd(doc.layers.get('Walls')), '|', xd(next(iter(doc.modelspace()))))\n",
             path)
      .output;
}

// A drawing opened from the path, saved as each kind and opened again,
// gives back what the description prints.
template <typename Describe>
void ExpectEveryFormKeeps(const std::string& path, const std::string& expected, Describe describe,
                          const TempDir& dir) {
  FcGraph graph;
  ASSERT_EQ(OpenDrawing(graph, path, false, nullptr), FcOpenResult::kDone);
  EXPECT_EQ(describe(graph), expected);
  for (const auto& [kind, name] : {std::pair{FcFileKind::kAsciiDxf, "ASCII DXF"},
                                   std::pair{FcFileKind::kBinaryDxf, "binary DXF"},
                                   std::pair{FcFileKind::kDwg, "DWG"}}) {
    SCOPED_TRACE(name);
    const std::string saved = dir.path() + "saved";
    ASSERT_EQ(SaveDrawing(graph, saved, kind, false, false), FcSaveResult::kDone);
    FcGraph again;
    ASSERT_EQ(OpenDrawing(again, saved, false, nullptr), FcOpenResult::kDone);
    EXPECT_EQ(describe(again), expected);
  }
}

// Records of the linetype, layer and style tables, which come before the
// application table, held extended data of twin applications: one's was
// lost and the other's filed under the first, in every save; the line,
// read after the table, kept both.
TEST(TwinNameBindingTest, TwinApplicationsKeepTheirDataOnRecordsReadBeforeTheirTable) {
  using namespace twin_names;
  TempDir dir;
  const struct {
    const char* name;
    std::string first;
    std::string second;
    const char* held;
  } cases[] = {
      {"names alike but for case", "MyApp", "MYAPP",
       "DASHED: MyApp=held by MyApp MYAPP0=held by MYAPP\nWalls: MyApp=held by MyApp MYAPP0=held by MYAPP\n"
       "Notes: MyApp=held by MyApp MYAPP0=held by MYAPP\nLINE: MyApp=held by MyApp MYAPP0=held by MYAPP\n"},
      {"long names alike in all a name field keeps", kFirstLong, kSecondLong,
       "DASHED: <511 N>=held by NNNNN <500 N>0=held by NNNNN\nWalls: <511 N>=held by NNNNN <500 N>0=held by NNNNN\n"
       "Notes: <511 N>=held by NNNNN <500 N>0=held by NNNNN\nLINE: <511 N>=held by NNNNN <500 N>0=held by NNNNN\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Write("applications.dxf", RecordsNamingApplications(c.first, c.second));
    ExpectEveryFormKeeps(path, c.held, ApplicationsHeld, dir);
  }
  // The independent reader finds each application's text on the layer
  // read before the table, in the file and in a save of it.
  const std::string path = dir.Write("two_cases.dxf", RecordsNamingApplications("MyApp", "MYAPP"));
  const std::string seen = "MyApp=held by MyApp MYAPP=held by MYAPP | MyApp=held by MyApp MYAPP=held by MYAPP\n";
  ASSERT_EQ(LibraryApplicationsHeld(path), seen);
  FcGraph graph;
  ASSERT_EQ(OpenDrawing(graph, path, false, nullptr), FcOpenResult::kDone);
  const std::string saved = dir.path() + "two_cases_saved.dxf";
  ASSERT_EQ(SaveDrawing(graph, saved, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  EXPECT_EQ(LibraryApplicationsHeld(saved), seen);
}

// Two more shapes of twin applications, each losing one twin's data
// without a word: a file whose applications stand in two tables, the twin
// in the second; and a file whose one record stands for both spellings
// its extended data gives, as a writer whose table keeps one of twins
// writes such a drawing back, in either order. Each twin keeps its data,
// under the name the table would give it, and the reader tells the repair.
TEST(TwinNameBindingTest, TwinApplicationsOfTwoTablesOrOfOneRecordKeepTheirData) {
  using namespace twin_names;
  TempDir dir;
  const std::string oneTable = RecordsNamingApplications("MyApp", "MYAPP");
  const std::string secondRecord = AppRecord("14", "MYAPP");
  ASSERT_NE(oneTable.find(secondRecord), std::string::npos);
  const auto replaced = [&](const std::string& by) {
    std::string text = oneTable;
    return text.replace(text.find(secondRecord), secondRecord.size(), by);
  };
  const std::string secondTable =
      LfGroups({{0, "ENDTAB"}, {0, "TABLE"}, {2, "APPID"}, {5, "A"}, {100, "AcDbSymbolTable"}, {70, "1"}}) +
      secondRecord;
  // The other spelling first, the record's second.
  std::string otherSpellingFirst = RecordsNamingApplications("MYAPP", "MyApp");
  const std::string otherRecord = AppRecord("13", "MYAPP");
  ASSERT_NE(otherSpellingFirst.find(otherRecord), std::string::npos);
  otherSpellingFirst.erase(otherSpellingFirst.find(otherRecord), otherRecord.size());
  const char* const recordFirst =
      "DASHED: MyApp=held by MyApp MYAPP0=held by MYAPP\nWalls: MyApp=held by MyApp MYAPP0=held by MYAPP\n"
      "Notes: MyApp=held by MyApp MYAPP0=held by MYAPP\nLINE: MyApp=held by MyApp MYAPP0=held by MYAPP\n";
  const struct {
    const char* name;
    std::string drawing;
    const char* held;
  } cases[] = {
      {"the twin in a second table", replaced(secondTable), recordFirst},
      {"one record for both spellings", replaced(""), recordFirst},
      {"one record, the other spelling given first", otherSpellingFirst,
       "DASHED: MYAPP0=held by MYAPP MyApp=held by MyApp\nWalls: MYAPP0=held by MYAPP MyApp=held by MyApp\n"
       "Notes: MYAPP0=held by MYAPP MyApp=held by MyApp\nLINE: MYAPP0=held by MYAPP MyApp=held by MyApp\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Write("applications.dxf", c.drawing);
    ExpectEveryFormKeeps(path, c.held, ApplicationsHeld, dir);
    FcGraph graph;
    ASSERT_EQ(OpenDrawing(graph, path, false, nullptr), FcOpenResult::kDone);
    EXPECT_TRUE(graph.GetRepairedValues().contains("APPID"));
  }
}

// A line may name thousands of applications, one block each, none spelt
// otherwise than its record: each block is bound to its own record
// without a look through the blocks read before it, which cost an object
// the square of its blocks, while the one spelt apart still gets its twin.
TEST(TwinNameBindingTest, BlocksOfManyApplicationsAreReadWithoutSearchingEachOther) {
  constexpr int kApplications = 2000;
  std::string records = AppRecord("12", "ACAD");
  GroupList line = {{0, "LINE"}, {5, "2F"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbLine"},
                    {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {11, "10.0"}, {21, "0.0"}, {31, "0.0"}};
  for (int i = 0; i < kApplications; ++i) {
    records += AppRecord(std::to_string(0x100 + i), "APP" + std::to_string(i));
    line.push_back({1001, "APP" + std::to_string(i)});
    line.push_back({1000, "held by " + std::to_string(i)});
  }
  // The first application spelt otherwise once more, last.
  line.push_back({1001, "app0"});
  line.push_back({1000, "held by app0"});
  const std::string drawing =
      LfSection("TABLES", twin_names::TableOf("APPID", "9", records)) + LfSection("ENTITIES", LfGroups(line)) +
      kLfEof;
  FcGraph graph;
  const std::size_t before = XdataBlocksComparedOnThisThread();
  ASSERT_EQ(OpenDrawingFromMemory(graph, std::vector<char>(drawing.begin(), drawing.end()), nullptr),
            FcOpenResult::kDone);
  // Each block looking through those before it compares about
  // kApplications^2 / 2 blocks.
  EXPECT_LE(XdataBlocksComparedOnThisThread() - before, 4u * kApplications);
  const FcEntity* read = graph.GetLastEntity();
  ASSERT_NE(read, nullptr);
  const FcExtendDataList& xdata = read->GetXdata();
  ASSERT_EQ(xdata.GetCount(), kApplications + 1);
  for (int i = 0; i < kApplications; ++i) {
    ASSERT_EQ(xdata.GetAt(i)->application->GetName(), "APP" + std::to_string(i));
  }
  EXPECT_EQ(xdata.GetAt(kApplications)->application->GetName(), "app00");
  EXPECT_TRUE(graph.GetRepairedValues().contains("APPID"));
}

// Two layers, linetypes and text styles of long names alike in all a name
// field keeps: each was cut to the same name before the table named the
// second apart, so the second's line, text and the header's current
// layer found the first record.
TEST(TwinNameBindingTest, LongNamesBindEveryReferenceToTheRecordTheFileSpells) {
  using namespace twin_names;
  TempDir dir;
  const std::string path = dir.Write("long_records.dxf", RecordsOfNames(kFirstLong, kSecondLong));
  const std::string bound =
      "current layer 2, line 1 first linetype, line 2 second linetype, text 2.5, text 3.5";
  ASSERT_EQ(LibraryBindings(path), bound + "\n");
  ExpectEveryFormKeeps(path, bound, Bindings, dir);
  FcGraph graph;
  ASSERT_EQ(OpenDrawing(graph, path, false, nullptr), FcOpenResult::kDone);
  const std::string saved = dir.path() + "long_records_saved.dxf";
  ASSERT_EQ(SaveDrawing(graph, saved, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  EXPECT_EQ(LibraryBindings(saved), bound + "\n");
}

}  // namespace
