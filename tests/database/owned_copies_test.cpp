#include "database/owned_copies.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/resbuf.h"
#include "database/dictionary.h"
#include "database/app_id.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/layout.h"
#include "database/mline_style.h"
#include "database/raster_variables.h"
#include "database/sort_ents_table.h"
#include "entities/blocks/raster_image.h"
#include "filers/filer.h"
#include "tests/support/object_test_support.h"

namespace {

// An object of one kind that may stand in an extension dictionary, made
// with values of its own.
struct EntryKind {
  const char* name;
  std::function<FcObject*()> make;
};

std::vector<EntryKind> EntryKinds() {
  return {
      {"dictionary", [] { return new FcDictionary; }},
      {"dictionary with default", [] { return new FcDictionaryWidthDefault; }},
      {"placeholder", [] { return new FcPlaceHolder; }},
      {"dictionary variable",
       [] {
         auto* variable = new FcDictionaryVar;
         variable->SetSchema(2);
         variable->SetValue("kept");
         return variable;
       }},
      {"draw order",
       [] {
         auto* table = new FcSortEntsTable;
         table->AddHandle(0x51);
         table->AddHandle(0x50);
         return table;
       }},
      {"raster variables",
       [] {
         auto* variables = new FcRasterVariables;
         variables->SetImageFrame(0);
         return variables;
       }},
      {"multiline style",
       [] {
         auto* style = new FcMLineStyle;
         style->name = "TWIN";
         style->SetDescription("two lines");
         style->AddElement(1, 0, 0.5);
         style->AddElement(2, 0, -0.5);
         return style;
       }},
      {"page set-up",
       [] {
         auto* settings = new FcPlotSettings;
         settings->pageSetupName = "A3";
         settings->leftMargin = 7.5;
         return settings;
       }},
      {"layout",
       [] {
         auto* layout = new FcLayout;
         layout->layoutName = "Sheet";
         layout->tabOrder = 2;
         return layout;
       }},
      {"image definition",
       [] {
         auto* definition = new FcRasterImageDef;
         definition->SetFilePath("plans/site.jpg");
         definition->SetPixelSize({640, 480});
         definition->SetResolutionUnits(2);
         definition->SetLoaded(true);
         return definition;
       }},
      {"image definition reactor",
       [] {
         auto* reactor = new FcRasterImageDefReactor;
         reactor->SetImageHandle(0x77);
         return reactor;
       }},
  };
}

// The DXF records of the extension dictionary, of its entry and of the
// entry's own dictionary.
std::string DxfOf(FcGraph& graph, FcDictionary& extension) {
  FcFiler filer;
  StartMemory(filer, FcFileKind::kAsciiDxf, &graph);
  extension.WriteDxf(filer);
  if (FcObject* entry = extension.GetAt("KOVRA_ENTRY")) entry->WriteDxfOwned(filer);
  return Contents(filer);
}

// A layer's extension dictionary holding the object of the kind, which
// owns a dictionary of its own and carries extended data.
FcLayer* OwnerOf(FcGraph& graph, FcObject* object) {
  FcLayer* layer = graph.FindOrCreateLayer("Walls");
  auto* extension = new FcDictionary;
  graph.TakeHandle(*extension);
  graph.TakeHandle(*object);
  auto* notes = new FcDictionary;
  graph.TakeHandle(*notes);
  auto* own = new FcDictionary;
  graph.TakeHandle(*own);
  own->SetAt("KOVRA_NOTES", notes);
  object->SetExtDictionary(own);
  object->GetXdata().GetForApp(graph.GetAppIdList().FindByName("ACAD"))->SetChain(BuildResBufList(1000, "x", 0));
  extension->SetAt("KOVRA_ENTRY", object);
  layer->SetExtDictionary(extension);
  return layer;
}

// Each kind of entry is copied whole: the copy writes the very records of
// the original, handles and owners included, owns every object under it
// and stays whole when the original is gone.
TEST(OwnedCopiesTest, TheCopyOfAnExtensionDictionaryIsWholeAndItsOwn) {
  for (const EntryKind& kind : EntryKinds()) {
    SCOPED_TRACE(kind.name);
    FcGraph graph;
    FcLayer* layer = OwnerOf(graph, kind.make());
    const std::string original = DxfOf(graph, *layer->GetExtDictionary());
    std::unique_ptr<FcDictionary> copy = CopyOfExtDictionary(*layer);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetOwner(), nullptr);

    FcLayer other;
    other.SetExtDictionary(copy.release());
    const FcObject* entry = other.GetExtDictionary()->GetAt("KOVRA_ENTRY");
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry, layer->GetExtDictionary()->GetAt("KOVRA_ENTRY"));
    EXPECT_EQ(entry->GetOwner(), other.GetExtDictionary());
    ASSERT_NE(entry->GetExtDictionary(), nullptr);
    EXPECT_EQ(entry->GetExtDictionary()->GetOwner(), entry);
    EXPECT_EQ(entry->GetExtDictionary()->GetAt("KOVRA_NOTES")->GetOwner(), entry->GetExtDictionary());
    EXPECT_EQ(entry->GetXdata().GetCount(), 1);
    other.SetHandle(layer->GetHandle());
    EXPECT_EQ(DxfOf(graph, *other.GetExtDictionary()), original);

    graph.GetLayerList().RemoveByHandle(layer->GetHandle());
    EXPECT_EQ(DxfOf(graph, *other.GetExtDictionary()), original);
  }
}

// The handles of the object and of everything under it, in a walk that
// goes first into each object's own dictionary.
void CollectHandles(const FcObject& object, std::vector<FcHandle>& handles) {
  handles.push_back(object.GetHandle());
  if (const FcDictionary* own = object.GetExtDictionary()) CollectHandles(*own, handles);
  const auto* dictionary = dynamic_cast<const FcDictionary*>(&object);
  if (dictionary == nullptr) return;
  for (int i = 0; i < dictionary->GetEntryCount(); ++i) {
    const FcDictionaryEntry& entry = dictionary->GetEntry(i);
    EXPECT_EQ(entry.handle, entry.object->GetHandle()) << entry.name;
    CollectHandles(*entry.object, handles);
  }
}

// A copy made for a new object of another drawing owns a whole copy of
// the original's dictionary under handles of that drawing's own, each
// entry naming its object by its new handle, and the extended data of its
// objects names that drawing's applications; the original keeps its own.
TEST(OwnedCopiesTest, ANewObjectsCopyTakesHandlesAndApplicationsOfItsDrawing) {
  FcGraph source;
  FcLayer* layer = OwnerOf(source, new FcDictionaryVar);
  FcAppID* noter = source.GetAppIdList().AddNew();
  noter->SetName("KOVRA_NOTER");
  FcObject* entry = layer->GetExtDictionary()->GetAt("KOVRA_ENTRY");
  entry->GetXdata().GetForApp(noter)->SetChain(BuildResBufList(1000, "y", 0));
  std::vector<FcHandle> originals;
  CollectHandles(*layer->GetExtDictionary(), originals);

  FcGraph target;
  target.GetHandleSeed() = 0x5000;
  FcLayer* copy = target.FindOrCreateLayer("Walls");
  GiveNewExtDictionary(*layer, *copy, target);
  ASSERT_NE(copy->GetExtDictionary(), nullptr);
  EXPECT_EQ(copy->GetExtDictionary()->GetOwner(), copy);
  EXPECT_EQ(copy->GetExtDictionaryHandle(), copy->GetExtDictionary()->GetHandle());
  std::vector<FcHandle> copied;
  CollectHandles(*copy->GetExtDictionary(), copied);
  ASSERT_EQ(copied.size(), originals.size());
  for (std::size_t i = 0; i < copied.size(); ++i) {
    EXPECT_GE(copied[i], 0x5000u);
    EXPECT_LT(copied[i], target.GetHandleSeed());
    for (std::size_t k = 0; k < i; ++k) EXPECT_NE(copied[i], copied[k]);
  }
  const FcObject* copiedEntry = copy->GetExtDictionary()->GetAt("KOVRA_ENTRY");
  ASSERT_NE(copiedEntry, nullptr);
  const FcExtendData* notes = copiedEntry->GetXdata().FindByAppName("KOVRA_NOTER");
  ASSERT_NE(notes, nullptr);
  EXPECT_NE(notes->application, nullptr);
  EXPECT_EQ(notes->application, target.GetAppIdList().FindByName("KOVRA_NOTER"));

  std::vector<FcHandle> after;
  CollectHandles(*layer->GetExtDictionary(), after);
  EXPECT_EQ(after, originals);
}

// An object without an extension dictionary gives none, and the copy it is
// given to stays without.
TEST(OwnedCopiesTest, NoDictionaryGivesNone) {
  FcLayer bare;
  FcLayer copy;
  EXPECT_EQ(CopyOfExtDictionary(bare), nullptr);
  GiveWholeExtDictionary(bare, copy);
  EXPECT_EQ(copy.GetExtDictionary(), nullptr);
  EXPECT_EQ(copy.GetExtDictionaryHandle(), 0u);
  FcGraph graph;
  GiveNewExtDictionary(bare, copy, graph);
  EXPECT_EQ(copy.GetExtDictionary(), nullptr);
  EXPECT_EQ(copy.GetExtDictionaryHandle(), 0u);
}

}  // namespace
