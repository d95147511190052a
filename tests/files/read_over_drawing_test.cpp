#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "database/app_id.h"
#include "database/extended_data.h"
#include "database/graph.h"
#include "database/ucs.h"
#include "files/drawing_file.h"
#include "tests/support/corpus_manifest.h"
#include "tests/support/dxf_groups.h"
#include "tests/support/open_text.h"
#include "tests/support/temp_dir.h"
#include "tests/support/whole_file.h"

// A drawing outlives the files read into it: its tables, its active
// viewport and its named-object dictionary are the same objects before and
// after. Whatever a read leaves on them (extended data naming application
// records, an extension dictionary) must not outlast the contents it came
// with, whether the read was refused, read again as far as the file was
// written whole, or followed by another file's.

namespace {

// The objects that stay the drawing's through every read.
std::vector<const FcObject*> LastingObjects(const FcGraph& graph) {
  return {&graph,
          &graph.GetBlockList(),
          &graph.GetLayerList(),
          &graph.GetLinetypeList(),
          &graph.GetTextStyleList(),
          &graph.GetDimStyleList(),
          &graph.GetUcsList(),
          &graph.GetAppIdList(),
          &graph.GetViewList(),
          &graph.GetViewportList(),
          &graph.GetViewportList().GetActive(),
          &graph.GetNamedObjects()};
}

bool HoldsApplication(const FcGraph& graph, const FcAppID* application) {
  const FcAppIDList& table = graph.GetAppIdList();
  for (int i = 0; i < table.GetCount(); ++i) {
    if (table.GetAt(i) == application) return true;
  }
  return false;
}

// The applications whose extended data the lasting objects carry, in
// order, "?" for one the drawing's APPID table no longer holds (read
// through no further), and "+dictionary" after an object's list for an
// extension dictionary; then the named UCSes.
std::string LastingParts(const FcGraph& graph) {
  std::string text;
  for (const FcObject* object : LastingObjects(graph)) {
    const FcExtendDataList& xdata = object->GetXdata();
    for (int i = 0; i < xdata.GetCount(); ++i) {
      const FcAppID* application = xdata.GetAt(i)->application;
      text += HoldsApplication(graph, application) ? std::string(application->GetName()) + " " : std::string("? ");
    }
    if (object->GetExtDictionary() != nullptr) text += "+dictionary ";
  }
  const FcUCSList& ucs = graph.GetUcsList();
  for (int i = 0; i < ucs.GetCount(); ++i) text += "ucs:" + std::string(ucs.GetAt(i)->GetName()) + " ";
  return text;
}

// Saved as DWG, the drawing opens again with the same lasting parts.
void ExpectSavedAsDwgOpensAlike(FcGraph& graph) {
  TempDir dir;
  const std::string path = dir.path() + "saved.dwg";
  ASSERT_EQ(SaveDrawing(graph, path, FcFileKind::kDwg, false, false), FcSaveResult::kDone);
  FcGraph again;
  ASSERT_EQ(OpenDrawing(again, path, false, nullptr), FcOpenResult::kDone);
  EXPECT_EQ(LastingParts(again), LastingParts(graph));
}

// A file cut short inside its OBJECTS section is read twice: refused whole,
// then read as far as its records were written whole. The named-object
// dictionary carries the extended data of the application "ACAD" once, as
// the file gives it.
TEST(ReadOverDrawingTest, FileCutInsideItsObjectsKeepsNothingOfTheRefusedRead) {
  const struct {
    const char* file;
    std::size_t kept;
    std::size_t cutFromEnd;
    const char* parts;
  } cuts[] = {
      {"dxf/ezdxf__bin_dxf_r13.dxf", 10000, 0, "ACAD "},
      {"dxf/ezdxf__small_r13.dxf", 0, 200, "ACAD "},
      // The layer table of this file has an extension dictionary, and its
      // active viewport extended data.
      {"dxf/libredwg__example_r13.dxf", 0, 200, "+dictionary ACAD_NAV_VCDISPLAY ACAD "},
  };
  for (const auto& cut : cuts) {
    SCOPED_TRACE(cut.file);
    const std::string whole = ReadWholeFile(CorpusDirectory() + "/" + cut.file);
    if (whole.empty()) GTEST_SKIP() << "no corpus in " << CorpusDirectory();
    const std::size_t length = cut.kept != 0 ? cut.kept : whole.size() - cut.cutFromEnd;
    FcGraph graph;
    ASSERT_EQ(OpenText(graph, whole.substr(0, length)), FcOpenResult::kDone);
    ASSERT_TRUE(graph.WasReadCutShort());
    EXPECT_EQ(LastingParts(graph), cut.parts);
    ExpectSavedAsDwgOpensAlike(graph);
  }
}

// A drawing whose lasting objects carry parts of the file: extended data
// of the application on the named-object dictionary, a named UCS of the
// application's name, and, when asked, an extension dictionary of the
// layer table. Its line takes the handle given, which may be one a table
// already has.
std::string Drawing(const std::string& application, bool layerTableDictionary, const std::string& lineHandle = "20") {
  const std::string header = LfSection("HEADER", LfGroups({{9, "$ACADVER"}, {1, "AC1015"}}));
  const GroupList dictionaryBracket = {{102, "{ACAD_XDICTIONARY"}, {360, "30"}, {102, "}"}};
  GroupList layers = {{0, "TABLE"}, {2, "LAYER"}, {5, "2"}};
  if (layerTableDictionary) layers.insert(layers.end(), dictionaryBracket.begin(), dictionaryBracket.end());
  const GroupList layerRecords = {{100, "AcDbSymbolTable"},       {70, "1"},
                                  {0, "LAYER"},                   {5, "10"},
                                  {330, "2"},                     {100, "AcDbSymbolTableRecord"},
                                  {100, "AcDbLayerTableRecord"},  {2, "0"},
                                  {70, "0"},                      {62, "7"},
                                  {6, "Continuous"},              {0, "ENDTAB"}};
  layers.insert(layers.end(), layerRecords.begin(), layerRecords.end());
  const std::string ucs =
      LfGroups({{0, "TABLE"}, {2, "UCS"}, {5, "7"}, {100, "AcDbSymbolTable"}, {70, "1"}, {0, "UCS"}, {5, "11"},
                {330, "7"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbUCSTableRecord"}, {2, application},
                {70, "0"}, {10, "1"}, {20, "2"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "0"}, {12, "0"}, {22, "1"},
                {32, "0"}, {0, "ENDTAB"}});
  const std::string appIds =
      LfGroups({{0, "TABLE"}, {2, "APPID"}, {5, "9"}, {100, "AcDbSymbolTable"}, {70, "1"}, {0, "APPID"}, {5, "12"},
                {330, "9"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbRegAppTableRecord"}, {2, application},
                {70, "0"}, {0, "ENDTAB"}});
  const std::string entities = LfSection(
      "ENTITIES", LfGroups({{0, "LINE"}, {5, lineHandle}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbLine"},
                            {10, "0"}, {20, "0"}, {30, "0"}, {11, "4"}, {21, "3"}, {31, "0"}}));
  std::string objects = LfGroups({{0, "DICTIONARY"}, {5, "C"}, {330, "0"}, {100, "AcDbDictionary"},
                                  {3, "ACAD_GROUP"}, {350, "D"}, {1001, application}, {1000, "root"},
                                  {0, "DICTIONARY"}, {5, "D"}, {330, "C"}, {100, "AcDbDictionary"}});
  if (layerTableDictionary) {
    objects += LfGroups({{0, "DICTIONARY"}, {5, "30"}, {330, "2"}, {100, "AcDbDictionary"}});
  }
  return header + LfSection("TABLES", LfGroups(layers) + ucs + appIds) + entities + LfSection("OBJECTS", objects) +
         kLfEof;
}

// The file's bytes as the drawing saves them as DWG.
std::string SavedAsDwg(const std::string& text) {
  FcGraph graph;
  EXPECT_EQ(OpenText(graph, text), FcOpenResult::kDone);
  TempDir dir;
  EXPECT_EQ(SaveDrawing(graph, dir.path() + "saved.dwg", FcFileKind::kDwg, false, false), FcSaveResult::kDone);
  return ReadWholeFile(dir.path() + "saved.dwg");
}

// Each file is opened into a drawing that holds another file's parts, or
// into a new drawing; the drawing then holds the parts of the file it was
// read from (or, when the file was refused, of what it was before) and
// nothing more, and saves as a DWG file that opens.
TEST(ReadOverDrawingTest, DrawingReadIntoHoldsOnlyThePartsOfWhatItWasReadFrom) {
  const std::string first = Drawing("FIRST", true);
  const std::string second = Drawing("SECOND", false);
  // The line shares the APPID table's handle.
  const std::string refused = Drawing("SECOND", false, "9");
  // Cut inside the group dictionary, after the named-object dictionary.
  const std::string cut = second.substr(0, second.rfind("AcDbDictionary"));
  FcGraph newDrawing;
  FcGraph firstAlone;
  ASSERT_EQ(OpenText(firstAlone, first), FcOpenResult::kDone);
  const std::string firstParts = LastingParts(firstAlone);
  ASSERT_EQ(firstParts, "+dictionary FIRST ucs:FIRST ");
  const struct {
    const char* name;
    bool overFirst;
    std::string bytes;
    FcOpenResult opened;
  } cases[] = {
      {"a second file", true, second, FcOpenResult::kDone},
      {"a second file as DWG", true, SavedAsDwg(second), FcOpenResult::kDone},
      {"a file cut short", true, cut, FcOpenResult::kDone},
      {"a file cut short, into a new drawing", false, cut, FcOpenResult::kDone},
      {"a refused file", true, refused, FcOpenResult::kReadError},
      {"a refused file, into a new drawing", false, refused, FcOpenResult::kReadError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph graph;
    if (c.overFirst) {
      ASSERT_EQ(OpenText(graph, first), FcOpenResult::kDone);
    }
    ASSERT_EQ(OpenText(graph, c.bytes), c.opened);
    std::string expected = c.overFirst ? firstParts : LastingParts(newDrawing);
    if (c.opened == FcOpenResult::kDone) {
      FcGraph alone;
      ASSERT_EQ(OpenText(alone, c.bytes), FcOpenResult::kDone);
      expected = LastingParts(alone);
    }
    EXPECT_EQ(LastingParts(graph), expected);
    ExpectSavedAsDwgOpensAlike(graph);
  }
}

// A named-object dictionary whose reader refuses its record leaves the
// drawing an empty one, counted as repaired: the extended data read before
// the refusal goes with the rest of the record.
TEST(ReadOverDrawingTest, RefusedNamedObjectDictionaryKeepsNothingOfItsRecord) {
  const std::string objects =
      LfSection("OBJECTS", LfGroups({{0, "DICTIONARY"}, {5, "C"}, {330, "0"}, {1001, "ACAD"}, {1000, "root"},
                                     {100, "AcDbDictionary"}, {3, "ACAD_GROUP"}, {70, "1"}}));
  const std::string text = LfSection("HEADER", LfGroups({{9, "$ACADVER"}, {1, "AC1015"}})) + objects + kLfEof;
  FcGraph graph;
  ASSERT_EQ(OpenText(graph, text), FcOpenResult::kDone);
  // The refused record, and the group dictionary made in its place.
  EXPECT_EQ(graph.GetRepairedValues(), (FcSkippedRecords{{"DICTIONARY", 2}}));
  EXPECT_EQ(LastingParts(graph), "");
  ExpectSavedAsDwgOpensAlike(graph);
}

}  // namespace
