#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "core/resbuf.h"
#include "database/block.h"
#include "database/dictionary.h"
#include "database/graph.h"
#include "files/drawing_file.h"
#include "files/object_registrations.h"
#include "tests/support/corpus_manifest.h"
#include "tests/support/temp_dir.h"

// Every object of the objects section, whatever its kind, keeps the
// extended data an application gave it through every save: DWG and DXF
// alike, and the autosave's copy.

namespace {

constexpr const char* kKeeper = "KEEPER";

// Every object under the named-objects dictionary and under the blocks'
// extension dictionaries (a draw order's table lies there), dictionaries
// included, by handle.
std::map<FcHandle, FcObject*> DictionaryObjects(FcGraph& graph) {
  std::map<FcHandle, FcObject*> objects;
  const std::function<void(FcDictionary&)> walk = [&](FcDictionary& dictionary) {
    for (int i = 0; i < dictionary.GetEntryCount(); ++i) {
      FcObject* object = dictionary.GetEntry(i).object;
      if (object == nullptr || !objects.emplace(object->GetHandle(), object).second) continue;
      if (auto* inner = dynamic_cast<FcDictionary*>(object)) walk(*inner);
    }
  };
  walk(graph.GetNamedObjects());
  const FcBlockList& blocks = graph.GetBlockList();
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    if (FcDictionary* dictionary = blocks.GetAt(i)->GetExtDictionary()) walk(*dictionary);
  }
  return objects;
}

// What the keeper's block holds: the text it was given, or why none.
std::string KeptText(const FcObject& object) {
  const FcExtendData* block = object.GetXdata().FindByAppName(kKeeper);
  if (block == nullptr || block->head == nullptr || block->head->text == nullptr) return "(no data)";
  return block->head->text;
}

struct XdataSaveForm {
  const char* name;
  const char* suffix;
  std::function<bool(FcGraph&, const std::string&)> save;
};

TEST(ObjectXdataFilesTest, EveryObjectKeepsItsExtendedDataInEverySave) {
  RegisterObjectFactories();
  FcGraph graph;
  // Images, their definitions and a draw order: besides the layouts and
  // styles every drawing has, the kinds that lost their data.
  const std::string source = CorpusDirectory() + "/dxf/ezdxf__examples_dxf_image_images.dxf";
  if (OpenDrawing(graph, source, false, nullptr) != FcOpenResult::kDone) GTEST_SKIP() << "no corpus here";
  FcAppID* keeper = graph.AddAppId(kKeeper);
  std::map<FcHandle, std::string> given;
  std::set<std::string> kinds;
  for (const auto& [handle, object] : DictionaryObjects(graph)) {
    const std::string text = object->GetRecordName() + " " + std::to_string(handle);
    object->GetXdata().GetForApp(keeper)->SetChain(BuildResBufList(1000, text.c_str(), 0));
    given[handle] = text;
    kinds.insert(object->GetRecordName());
  }
  for (const char* kind : {"IMAGEDEF", "LAYOUT", "MLINESTYLE", "SORTENTSTABLE"}) {
    ASSERT_TRUE(kinds.contains(kind)) << kind;
  }

  TempDir folder;
  const XdataSaveForm forms[] = {
      {"ASCII DXF", ".dxf",
       [](FcGraph& g, const std::string& path) {
         return SaveDrawing(g, path, FcFileKind::kAsciiDxf, false, false) == FcSaveResult::kDone;
       }},
      {"binary DXF", ".dxf",
       [](FcGraph& g, const std::string& path) {
         return SaveDrawing(g, path, FcFileKind::kBinaryDxf, false, false) == FcSaveResult::kDone;
       }},
      {"autosave copy", ".dxf",
       [](FcGraph& g, const std::string& path) { return WriteDxf(g, path, false) == FcSaveResult::kDone; }},
      {"DWG", ".dwg",
       [](FcGraph& g, const std::string& path) {
         return SaveDrawing(g, path, FcFileKind::kDwg, false, false) == FcSaveResult::kDone;
       }},
  };
  int number = 0;
  for (const XdataSaveForm& form : forms) {
    SCOPED_TRACE(form.name);
    const std::string path = folder.path() + "saved" + std::to_string(++number) + form.suffix;
    ASSERT_TRUE(form.save(graph, path));
    FcGraph reopened;
    ASSERT_EQ(OpenDrawing(reopened, path, false, nullptr), FcOpenResult::kDone);
    const std::map<FcHandle, FcObject*> objects = DictionaryObjects(reopened);
    for (const auto& [handle, text] : given) {
      const auto found = objects.find(handle);
      ASSERT_NE(found, objects.end()) << text;
      EXPECT_EQ(KeptText(*found->second), text);
    }
  }
}

}  // namespace
