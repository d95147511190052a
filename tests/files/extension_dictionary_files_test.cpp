#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/resbuf.h"
#include "database/app_id.h"
#include "database/dictionary.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "files/drawing_file.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/whole_file.h"

namespace {

// An object of the drawing that may own an extension dictionary, found by
// what stays the same through a save and an open.
struct Owner {
  const char* name;
  std::function<FcObject*(FcGraph&)> find;
};

// Tables, their records and an entity. The application is named by the
// extended data of a layer, which a DXF file holds before the application
// table: the reader makes the record then, and the table's record of the
// same name comes into it.
std::vector<Owner> Owners(FcHandle line) {
  return {
      {"layer table", [](FcGraph& g) -> FcObject* { return &g.GetLayerList(); }},
      {"layer", [](FcGraph& g) -> FcObject* { return g.GetLayerList().FindByName("Walls"); }},
      {"linetype table", [](FcGraph& g) -> FcObject* { return &g.GetLinetypeList(); }},
      {"linetype", [](FcGraph& g) -> FcObject* { return g.GetLinetypeList().FindByName("Dashed"); }},
      {"text style table", [](FcGraph& g) -> FcObject* { return &g.GetTextStyleList(); }},
      {"text style", [](FcGraph& g) -> FcObject* { return g.GetTextStyleList().Find("Notes"); }},
      {"dimension style table", [](FcGraph& g) -> FcObject* { return &g.GetDimStyleList(); }},
      {"dimension style", [](FcGraph& g) -> FcObject* { return g.GetDimStyleList().Find("Plans"); }},
      {"UCS table", [](FcGraph& g) -> FcObject* { return &g.GetUcsList(); }},
      {"UCS", [](FcGraph& g) -> FcObject* { return g.GetUcsList().FindByName("Turned"); }},
      {"application table", [](FcGraph& g) -> FcObject* { return &g.GetAppIdList(); }},
      {"application", [](FcGraph& g) -> FcObject* { return g.GetAppIdList().FindByName("KOVRA_TEST"); }},
      {"block table", [](FcGraph& g) -> FcObject* { return &g.GetBlockList(); }},
      {"line", [line](FcGraph& g) -> FcObject* { return g.GetCurrentEntitySet()->FindByHandle(line); }},
  };
}

// Gives the object an extension dictionary that holds one empty dictionary.
void GiveExtensionDictionary(FcGraph& graph, FcObject& object) {
  auto* dictionary = new FcDictionary;
  graph.TakeHandle(*dictionary);
  auto* entry = new FcDictionary;
  graph.TakeHandle(*entry);
  dictionary->SetAt("KOVRA_NOTES", entry);
  object.SetExtDictionary(dictionary);
}

// Gives each owner its dictionary; the dictionaries in the owners' order,
// none when an owner is missing.
std::vector<FcDictionary*> GiveEachOwnerADictionary(FcGraph& graph, const std::vector<Owner>& owners) {
  std::vector<FcDictionary*> dictionaries;
  for (const Owner& owner : owners) {
    FcObject* object = owner.find(graph);
    if (object == nullptr) {
      ADD_FAILURE() << "no " << owner.name;
      return {};
    }
    GiveExtensionDictionary(graph, *object);
    dictionaries.push_back(object->GetExtDictionary());
  }
  return dictionaries;
}

// Every owner keeps its dictionary, under the handle it had, with its entry:
// DWG records name the dictionary that follows them and the reader reads
// it for each kind of owner, as the DXF reader does. Saved again, the file
// holds the same bytes.
TEST(ExtensionDictionaryFilesTest, EveryOwnerKeepsItsDictionaryThroughSaveAndOpen) {
  FcGraph graph;
  FillTestDrawing(graph);
  const FcHandle line = AddTestLine(graph, {0, 0}, {4, 3})->GetHandle();
  FcAppID* application = graph.GetAppIdList().FindByName("KOVRA_TEST");
  ASSERT_NE(application, nullptr);
  graph.GetLayerList().FindByName("Walls")->GetXdata().GetForApp(application)->SetChain(
      BuildResBufList(1000, "kept", 0));
  const std::vector<Owner> owners = Owners(line);
  const std::vector<FcDictionary*> given = GiveEachOwnerADictionary(graph, owners);
  ASSERT_EQ(given.size(), owners.size());
  std::vector<FcHandle> handles;
  for (const FcDictionary* dictionary : given) handles.push_back(dictionary->GetHandle());
  const TempDir dir;
  for (const auto& [kind, kindName] : {std::pair{FcFileKind::kDwg, "DWG"},
                                       std::pair{FcFileKind::kAsciiDxf, "ASCII DXF"},
                                       std::pair{FcFileKind::kBinaryDxf, "binary DXF"}}) {
    SCOPED_TRACE(kindName);
    const std::string first = dir.path() + "first";
    ASSERT_EQ(SaveDrawing(graph, first, kind, true, false), FcSaveResult::kDone);
    FcGraph reopened;
    ASSERT_EQ(OpenDrawing(reopened, first, false, nullptr), FcOpenResult::kDone);
    for (std::size_t i = 0; i < owners.size(); ++i) {
      SCOPED_TRACE(owners[i].name);
      const FcObject* object = owners[i].find(reopened);
      const FcDictionary* dictionary = object != nullptr ? object->GetExtDictionary() : nullptr;
      if (dictionary == nullptr) {
        ADD_FAILURE() << "no extension dictionary";
        continue;
      }
      EXPECT_EQ(dictionary->GetHandle(), handles[i]);
      EXPECT_NE(dynamic_cast<const FcDictionary*>(dictionary->GetAt("KOVRA_NOTES")), nullptr);
    }
    const std::string second = dir.path() + "second";
    ASSERT_EQ(SaveDrawing(reopened, second, kind, true, false), FcSaveResult::kDone);
    EXPECT_TRUE(ReadFileBytes(first) == ReadFileBytes(second));
  }
}

// An entry naming a record the read passes over, of a kind the program
// keeps no object of, names nothing, and no save writes it: the open leaves
// it out of every owner's dictionary, as a DWG open does, so that the
// drawing opened is the one its save opens as.
TEST(ExtensionDictionaryFilesTest, EntriesNamingRecordsPassedOverAreLeftOut) {
  FcGraph graph;
  FillTestDrawing(graph);
  const FcHandle line = AddTestLine(graph, {0, 0}, {4, 3})->GetHandle();
  const std::vector<Owner> owners = Owners(line);
  const std::vector<FcDictionary*> given = GiveEachOwnerADictionary(graph, owners);
  ASSERT_EQ(given.size(), owners.size());
  std::vector<FcHandle> entries;
  for (const FcDictionary* dictionary : given) entries.push_back(dictionary->GetAt("KOVRA_NOTES")->GetHandle());
  const TempDir dir;
  const std::string path = dir.path() + "passed_over.dxf";
  ASSERT_EQ(SaveDrawing(graph, path, FcFileKind::kAsciiDxf, true, false), FcSaveResult::kDone);
  // Each entry's dictionary becomes a record of a kind the reader passes
  // over, as files of other writers hold.
  std::string text = ReadWholeFile(path);
  for (const FcHandle entry : entries) {
    char hex[20];
    std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(entry));
    const std::string record = "DICTIONARY\r\n 5\r\n" + std::string(hex) + "\r\n";
    const std::size_t at = text.find(record);
    ASSERT_NE(at, std::string::npos) << hex;
    text.replace(at, std::string("DICTIONARY").size(), "XRECORD");
  }
  std::ofstream(path, std::ios::binary) << text;
  FcGraph opened;
  ASSERT_EQ(OpenDrawing(opened, path, false, nullptr), FcOpenResult::kDone);
  for (const Owner& owner : owners) {
    SCOPED_TRACE(owner.name);
    const FcObject* object = owner.find(opened);
    const FcDictionary* dictionary = object != nullptr ? object->GetExtDictionary() : nullptr;
    ASSERT_NE(dictionary, nullptr);
    EXPECT_EQ(dictionary->GetEntryCount(), 0);
  }
}

}  // namespace
