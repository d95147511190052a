#include <gtest/gtest.h>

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
  std::vector<FcHandle> handles;
  for (const Owner& owner : owners) {
    FcObject* object = owner.find(graph);
    ASSERT_NE(object, nullptr) << owner.name;
    GiveExtensionDictionary(graph, *object);
    handles.push_back(object->GetExtDictionary()->GetHandle());
  }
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

}  // namespace
