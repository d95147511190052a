#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "core/resbuf.h"
#include "database/app_id.h"
#include "database/block.h"
#include "database/dictionary.h"
#include "database/dim_style.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/text_style.h"
#include "database/ucs.h"
#include "database/view.h"
#include "database/viewport.h"
#include "files/drawing_file.h"
#include "files/object_registrations.h"
#include "tests/support/corpus_manifest.h"
#include "tests/support/temp_dir.h"
#include "tests/support/whole_file.h"

// Every object of the objects section, whatever its kind, every table's
// head and records and the active viewport's record keep the extended data
// an application gave them through every save: DWG and DXF alike, and the
// autosave's copy.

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

// Every object that holds data no entity shows: those of the dictionaries,
// each table's head and records and the active viewport's record, by
// handle.
std::map<FcHandle, FcObject*> HoldingObjects(FcGraph& graph) {
  std::map<FcHandle, FcObject*> objects = DictionaryObjects(graph);
  FcSymbolList* const lists[] = {&graph.GetLinetypeList(), &graph.GetLayerList(), &graph.GetTextStyleList(),
                                 &graph.GetViewList(),     &graph.GetUcsList(),   &graph.GetDimStyleList()};
  for (FcSymbolList* list : lists) {
    objects.emplace(list->GetHandle(), list);
    for (int i = 0; i < list->GetCount(); ++i) objects.emplace(list->GetRecordAt(i)->GetHandle(), list->GetRecordAt(i));
  }
  FcAppIDList& applications = graph.GetAppIdList();
  objects.emplace(applications.GetHandle(), &applications);
  for (int i = 0; i < applications.GetCount(); ++i) objects.emplace(applications.GetAt(i)->GetHandle(), applications.GetAt(i));
  for (FcObject* other : {static_cast<FcObject*>(&graph.GetViewportList()),
                          static_cast<FcObject*>(&graph.GetViewportList().GetActive()),
                          static_cast<FcObject*>(&graph.GetBlockList())}) {
    objects.emplace(other->GetHandle(), other);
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

// Saves the drawing in the form and opens what it wrote.
bool SaveAndOpen(FcGraph& graph, const XdataSaveForm& form, const std::string& path, FcGraph& reopened) {
  return form.save(graph, path) && OpenDrawing(reopened, path, false, nullptr) == FcOpenResult::kDone;
}

void ExpectKept(FcGraph& graph, const std::map<FcHandle, std::string>& given) {
  const std::map<FcHandle, FcObject*> objects = HoldingObjects(graph);
  for (const auto& [handle, text] : given) {
    const auto found = objects.find(handle);
    ASSERT_NE(found, objects.end()) << text;
    EXPECT_EQ(KeptText(*found->second), text);
  }
}

bool SaveAs(FcGraph& graph, const std::string& path, FcFileKind kind) {
  return SaveDrawing(graph, path, kind, false, false) == FcSaveResult::kDone;
}

const XdataSaveForm kAsciiDxf{"ASCII DXF", ".dxf", [](FcGraph& g, const std::string& path) {
                                return SaveAs(g, path, FcFileKind::kAsciiDxf);
                              }};
const XdataSaveForm kBinaryDxf{"binary DXF", ".dxf", [](FcGraph& g, const std::string& path) {
                                 return SaveAs(g, path, FcFileKind::kBinaryDxf);
                               }};
const XdataSaveForm kAutosave{"autosave copy", ".dxf", [](FcGraph& g, const std::string& path) {
                                return WriteDxf(g, path, false) == FcSaveResult::kDone;
                              }};
const XdataSaveForm kDwg{"DWG", ".dwg",
                         [](FcGraph& g, const std::string& path) { return SaveAs(g, path, FcFileKind::kDwg); }};

class ObjectXdataFilesTest : public testing::Test {
 protected:
  // Images, their definitions and a draw order: besides the layouts and
  // styles every drawing has, the kinds that lost their data. Each holder
  // is given a text of its own under one application.
  void SetUp() override {
    RegisterObjectFactories();
    const std::string source = CorpusDirectory() + "/dxf/ezdxf__examples_dxf_image_images.dxf";
    if (OpenDrawing(graph_, source, false, nullptr) != FcOpenResult::kDone) GTEST_SKIP() << "no corpus here";
    FcAppID* keeper = graph_.AddAppId(kKeeper);
    for (const auto& [handle, object] : HoldingObjects(graph_)) {
      ASSERT_NE(handle, 0) << object->GetRecordName();
      const std::string kind = object->GetRecordName().empty() ? "TABLE" : object->GetRecordName();
      const std::string text = kind + " " + std::to_string(handle);
      object->GetXdata().GetForApp(keeper)->SetChain(BuildResBufList(1000, text.c_str(), 0));
      given_[handle] = text;
      kinds_.insert(kind);
    }
  }

  std::string PathFor(const XdataSaveForm& form) {
    return folder_.path() + "saved" + std::to_string(++saves_) + form.suffix;
  }

  FcGraph graph_;
  std::map<FcHandle, std::string> given_;
  std::set<std::string> kinds_;
  TempDir folder_;
  int saves_ = 0;
};

TEST_F(ObjectXdataFilesTest, EveryObjectKeepsItsExtendedDataInEverySave) {
  for (const char* kind : {"IMAGEDEF", "LAYOUT", "MLINESTYLE", "SORTENTSTABLE", "APPID", "LAYER"}) {
    ASSERT_TRUE(kinds_.contains(kind)) << kind;
  }
  for (const XdataSaveForm* form : {&kAsciiDxf, &kBinaryDxf, &kAutosave, &kDwg}) {
    SCOPED_TRACE(form->name);
    FcGraph reopened;
    ASSERT_TRUE(SaveAndOpen(graph_, *form, PathFor(*form), reopened));
    ExpectKept(reopened, given_);
  }
}

// A drawing opened from DWG goes through DXF and back to DWG with the data,
// and its DXF saved again writes the same bytes.
TEST_F(ObjectXdataFilesTest, DwgThroughDxfAndBackKeepsItAndTheSecondSaveIsTheFirst) {
  for (const XdataSaveForm* dxf : {&kAsciiDxf, &kBinaryDxf}) {
    SCOPED_TRACE(dxf->name);
    FcGraph fromDwg;
    ASSERT_TRUE(SaveAndOpen(graph_, kDwg, PathFor(kDwg), fromDwg));
    const std::string firstDxf = PathFor(*dxf);
    FcGraph fromDxf;
    ASSERT_TRUE(SaveAndOpen(fromDwg, *dxf, firstDxf, fromDxf));
    ExpectKept(fromDxf, given_);
    const std::string secondDxf = PathFor(*dxf);
    FcGraph again;
    ASSERT_TRUE(SaveAndOpen(fromDxf, *dxf, secondDxf, again));
    EXPECT_TRUE(ReadWholeFile(firstDxf) == ReadWholeFile(secondDxf));
    FcGraph backInDwg;
    ASSERT_TRUE(SaveAndOpen(again, kDwg, PathFor(kDwg), backInDwg));
    ExpectKept(backInDwg, given_);
  }
}

}  // namespace
