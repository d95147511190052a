#include <string_view>

#include "database/block.h"
#include "database/entity_sets.h"
#include "database/entity.h"
#include "database/graph.h"
#include "database/layout.h"
#include "database/mline_style.h"
#include "files/dwg_file.h"

namespace {

constexpr std::string_view kPaperSpacePrefix = "*Paper_Space";

FcDictionary* NamedDictionary(FcGraph& graph, std::string_view name) {
  return dynamic_cast<FcDictionary*>(graph.GetNamedObjects().GetAt(name));
}

// The entry holds a dictionary afterwards, unless one cannot be stored.
FcDictionary* EnsureNamedDictionary(FcGraph& graph, std::string_view name, std::uint8_t ownerRefCode) {
  if (FcDictionary* found = NamedDictionary(graph, name)) return found;
  auto* created = new FcDictionary;
  created->SetOwnerRefCode(ownerRefCode);
  if (graph.AddNamedObject(name, created)) return created;
  delete created;
  return nullptr;
}

void GiveHandleAndType(FcGraph& graph, FcObject& object) {
  if (object.GetHandle() == 0) graph.TakeHandle(object);
  if (object.GetDwgType() <= 0) object.SetDwgType(graph.GetCustomClassType(object.GetRecordName()));
}

void EnsureMlineStyle(FcGraph& graph, FcDictionary& styles) {
  if (styles.GetEntryCount() > 0) return;
  auto* standard = new FcMLineStyle;
  standard->SetStandard();
  graph.TakeHandle(*standard);
  const std::string name = standard->name.str();
  styles.SetAt(name, standard);
  if (styles.GetAt(name) != standard) delete standard;
}

// The placeholder's handle, 0 when none could be made.
FcHandle EnsurePlotStyles(FcGraph& graph) {
  auto* plotStyles = dynamic_cast<FcDictionaryWidthDefault*>(graph.GetNamedObjects().GetAt("ACAD_PLOTSTYLENAME"));
  if (plotStyles == nullptr) {
    FcObject* created = graph.CreateObject("ACDBDICTIONARYWDFLT");
    plotStyles = dynamic_cast<FcDictionaryWidthDefault*>(created);
    if (plotStyles == nullptr) {
      delete created;
      return 0;
    }
    if (!graph.AddNamedObject("ACAD_PLOTSTYLENAME", plotStyles)) {
      delete plotStyles;
      return 0;
    }
  }
  if (plotStyles->GetEntryCount() > 0) {
    if (const auto* first = dynamic_cast<const FcPlaceHolder*>(plotStyles->GetEntry(0).object)) {
      return first->GetHandle();
    }
  }
  FcObject* normal = graph.CreateObject("ACDBPLACEHOLDER");
  if (normal == nullptr) return 0;
  GiveHandleAndType(graph, *normal);
  plotStyles->SetAt("Normal", normal);
  if (plotStyles->GetAt("Normal") != normal) {
    delete normal;
    return 0;
  }
  return normal->GetHandle();
}

// An object whose class the file did not list has no DWG type; written so,
// its record could not be read back, and with it the dictionary or the
// block holding it would be lost.
void GiveMissingType(FcGraph& graph, FcObject& object) {
  if (object.GetDwgType() > 0) return;
  graph.GetClassList().AddKeptClass(object.GetRecordName());
  object.SetDwgType(graph.GetCustomClassType(object.GetRecordName()));
}

void GiveMissingTypes(FcGraph& graph, const FcDictionary& dictionary) {
  for (int i = 0; i < dictionary.GetEntryCount(); ++i) {
    FcObject* object = dictionary.GetEntry(i).object;
    if (object == nullptr) continue;
    GiveMissingType(graph, *object);
    if (const auto* nested = dynamic_cast<const FcDictionary*>(object)) GiveMissingTypes(graph, *nested);
  }
}

// An image in a file whose class section leaves images out: a DWG save
// wrote it with no type, and the whole block could not be read back.
void GiveEntitiesMissingTypes(FcGraph& graph) {
  FcBlockList& blocks = graph.GetBlockList();
  CountEntityVisits(blocks.GetCount());
  for (int b = 0; b < blocks.GetBlockCount(); ++b) {
    for (FcEntity* entity : blocks.GetAt(b)->GetEntities()) {
      if (entity != nullptr) GiveMissingType(graph, *entity);
    }
  }
}

bool HasLayout(const FcDictionary* layouts, FcHandle handle) {
  return handle != 0 && layouts != nullptr && dynamic_cast<FcLayout*>(layouts->FindByHandle(handle)) != nullptr;
}

// Ties the space block to a layout of that name, making the layout when
// the block has none that "ACAD_LAYOUT" holds.
void EnsureLayout(FcGraph& graph, FcDictionary* layouts, FcBlock* space, std::string_view name, std::uint8_t kind) {
  if (space == nullptr) return;
  space->SetKind(kind);
  if (layouts == nullptr || HasLayout(layouts, space->GetLayoutHandle())) return;
  FcObject* created = graph.CreateObject("LAYOUT");
  auto* layout = dynamic_cast<FcLayout*>(created);
  if (layout == nullptr) {
    delete created;
    return;
  }
  GiveHandleAndType(graph, *layout);
  layout->layoutName = name;
  layout->blockRecord = space->GetHandle();
  layouts->SetAt(name, layout);
  if (layouts->GetAt(name) != layout) {
    delete layout;
    return;
  }
  space->SetLayoutHandle(layout->GetHandle());
}

bool IsPaperSpaceName(std::string_view name) {
  return name.size() >= kPaperSpacePrefix.size() && EqualsNoCase(name.substr(0, kPaperSpacePrefix.size()), kPaperSpacePrefix);
}

// Ties each space and its layout both ways where the file gave one side
// only: files of releases before 2000 keep the tie in the layout alone,
// their block records having no field for it.
void TieSpacesAndLayouts(FcBlockList& blocks, const FcDictionary& layouts) {
  for (int i = 0; i < layouts.GetEntryCount(); ++i) {
    const auto* layout = dynamic_cast<const FcLayout*>(layouts.GetEntry(i).object);
    if (layout == nullptr || layout->blockRecord == 0) continue;
    FcBlock* space = blocks.FindByHandle(layout->blockRecord);
    if (space == nullptr || HasLayout(&layouts, space->GetLayoutHandle())) continue;
    space->SetLayoutHandle(layout->GetHandle());
  }
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    const FcBlock* space = blocks.GetAt(i);
    auto* layout = dynamic_cast<FcLayout*>(layouts.FindByHandle(space->GetLayoutHandle()));
    if (layout != nullptr && blocks.FindByHandle(layout->blockRecord) == nullptr) {
      layout->blockRecord = space->GetHandle();
    }
  }
}

// A layout whose space is not in the drawing can show nothing, and written
// out it names a record that no reader finds.
void RemoveLayoutsWithoutSpace(const FcBlockList& blocks, FcDictionary& layouts) {
  for (int i = layouts.GetEntryCount() - 1; i >= 0; --i) {
    const auto* layout = dynamic_cast<const FcLayout*>(layouts.GetEntry(i).object);
    if (layout == nullptr) continue;
    if (blocks.FindByHandle(layout->blockRecord) == nullptr) layouts.RemoveAt(i);
  }
}

void CompleteLayouts(FcGraph& graph, FcDictionary* layouts) {
  FcBlockList& blocks = graph.GetBlockList();
  if (layouts != nullptr) TieSpacesAndLayouts(blocks, *layouts);
  EnsureLayout(graph, layouts, blocks.GetBlockCount() > 0 ? blocks.GetAt(0) : nullptr, "Model", kBlockKindModelSpace);
  EnsureLayout(graph, layouts, blocks.GetBlockCount() > 1 ? blocks.GetAt(1) : nullptr, "Layout1",
               kBlockKindPaperSpace);
  for (int i = blocks.GetBlockCount() - 1; i >= 2; --i) {
    FcBlock* block = blocks.GetAt(i);
    if (!IsPaperSpaceName(block->GetName())) continue;
    block->SetKind(kBlockKindPaperSpace);
    // A handle shared with an earlier block would remove that one instead.
    if (!HasLayout(layouts, block->GetLayoutHandle()) && blocks.FindByHandle(block->GetHandle()) == block) {
      blocks.RemoveByHandle(block->GetHandle());
    }
  }
  // A further paper space stayed for its layout and keeps the link: without
  // it the saved file's reader would take the block for one without layout
  // and drop it.
  for (int i = 2; i < blocks.GetBlockCount(); ++i) {
    if (!IsPaperSpaceName(blocks.GetAt(i)->GetName())) blocks.GetAt(i)->SetLayoutHandle(0);
  }
  if (layouts != nullptr) RemoveLayoutsWithoutSpace(blocks, *layouts);
}

}  // namespace

void CompleteDefaultObjects(FcGraph& graph) {
  graph.GetClassList().AddMissingDefaults();
  GiveMissingTypes(graph, graph.GetNamedObjects());
  GiveEntitiesMissingTypes(graph);

  EnsureNamedDictionary(graph, "ACAD_GROUP", FcDictionary::kRelativeOwnerCode);
  FcDictionary* layouts = EnsureNamedDictionary(graph, "ACAD_LAYOUT", FcDictionary::kAbsoluteOwnerCode);
  FcDictionary* mlineStyles = EnsureNamedDictionary(graph, "ACAD_MLINESTYLE", FcDictionary::kRelativeOwnerCode);
  EnsureNamedDictionary(graph, "ACAD_PLOTSETTINGS", FcDictionary::kAbsoluteOwnerCode);
  if (mlineStyles != nullptr) EnsureMlineStyle(graph, *mlineStyles);

  const FcHandle placeholder = EnsurePlotStyles(graph);
  EnsureNamedDictionary(graph, "AcDbVariableDictionary", FcDictionary::kAbsoluteOwnerCode);

  CompleteLayouts(graph, layouts);
  if (placeholder != 0) graph.GetLayerList().SetPlotStyleWhereUnset(placeholder);
}
