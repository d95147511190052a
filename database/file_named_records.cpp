/*
 * Resolves the names by which a drawing file refers to linetypes, text styles, dimension styles
 * and blocks. A linetype or style missing from its table is made from a default record, and Named
 * then gives it the file's name and counts a repair. A missing block is not made: the caller gets
 * null, as it does for an empty name or a filer without a graph.
 */
#include "database/file_named_records.h"

#include "database/block.h"
#include "database/dim_style.h"
#include "database/graph.h"
#include "database/linetype.h"
#include "database/text_style.h"
#include "filers/filer.h"

namespace {

// Names the record made for a name its table lacked and counts the repair.
template <typename Record>
Record* Named(FcFiler& filer, Record* made, std::string_view name, const char* table) {
  if (made == nullptr) return nullptr;
  // Set after the caller has copied the default record, so that a name brought along by the copy
  // does not stay.
  made->SetName(name);
  // Numbered once the whole file is read: a handle taken now may be one
  // that a later record of the file has.
  made->SetHandle(0);
  filer.CountRepair(table);
  return made;
}

}  // namespace

FcLineType* LinetypeNamedInFile(FcFiler& filer, std::string_view name) {
  name = filer.NameFieldOf(name);
  FcGraph* graph = filer.GetGraph();
  if (graph == nullptr || name.empty()) return nullptr;
  FcLinetypeList& linetypes = graph->GetLinetypeList();
  // The search uses the name the table gave the record that the file spelt so, while a record made
  // below takes the file's own spelling.
  if (FcLineType* found = linetypes.FindByName(filer.NameOfRecordAsSpelt("LTYPE", name))) return found;
  // Without a Continuous linetype, the new record keeps the values AddNew gave it.
  const FcLineType* continuous = linetypes.FindByName("Continuous");
  FcLineType* made = linetypes.AddNew();
  if (made != nullptr && continuous != nullptr) made->CopyFrom(*continuous);
  return Named(filer, made, name, "LTYPE");
}

FcTextStyle* TextStyleNamedInFile(FcFiler& filer, std::string_view name) {
  name = filer.NameFieldOf(name);
  FcGraph* graph = filer.GetGraph();
  if (graph == nullptr || name.empty()) return nullptr;
  FcTextStyleList& styles = graph->GetTextStyleList();
  if (FcTextStyle* found = styles.Find(filer.NameOfRecordAsSpelt("STYLE", name))) return found;
  const FcTextStyle* standard = styles.Find("standard");
  // The current style stands in as the pattern when the table has no standard one; with neither,
  // nothing is copied.
  if (standard == nullptr) standard = graph->GetCurrentTextStyle();
  FcTextStyle* made = styles.CreateStyle();
  if (made != nullptr && standard != nullptr) made->CopyFrom(*standard);
  return Named(filer, made, name, "STYLE");
}

FcDimStyle* DimStyleNamedInFile(FcFiler& filer, std::string_view name) {
  name = filer.NameFieldOf(name);
  FcGraph* graph = filer.GetGraph();
  if (graph == nullptr || name.empty()) return nullptr;
  FcDimStyleList& styles = graph->GetDimStyleList();
  if (FcDimStyle* found = styles.Find(filer.NameOfRecordAsSpelt("DIMSTYLE", name))) return found;
  const FcDimStyle* standard = styles.Find("Standard");
  if (standard == nullptr) standard = graph->GetCurrentDimStyle();
  FcDimStyle* made = styles.AddNew();
  if (made != nullptr && standard != nullptr) made->CopyVariables(*standard);
  return Named(filer, made, name, "DIMSTYLE");
}

FcBlock* BlockNamedInFile(FcFiler& filer, std::string_view name) {
  const FcGraph* graph = filer.GetGraph();
  if (graph == nullptr || name.empty()) return nullptr;
  const FcBlockList& blocks = graph->GetBlockList();
  FcBlock* found = blocks.FindByName(name);
  // The lookup may return a name differing in case. With both "DOOR" and "Door" in the table, a
  // request for "Door" may find "DOOR" first, and the loop then picks the exact one.
  if (found == nullptr || found->GetName() == name) return found;
  // Names that differ only in case are rare: the table is searched.
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    if (blocks.GetAt(i)->GetName() == name) return blocks.GetAt(i);
  }
  // No exact spelling exists, so the match that differs in case is used.
  return found;
}
