/*
 * Moves the selected entities in the drawing order, to the front or back or next to reference
 * objects. The command asks for the entities, the option and, for Above and Under, the references;
 * a cancel at any of these ends it before the order step is opened. ReferenceTarget then picks the
 * one reference that counts, and each selected entity is moved relative to it.
 */
#include <string>

#include "commands/command_support.h"
#include "commands/view/draw_order_table.h"
#include "commands/view/view_commands.h"
#include "core/resbuf.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/sort_ents_table.h"
#include "shell/input_request.h"
#include "shell/select_objects.h"

namespace {

// The selection, unhighlighted; false when it was cancelled or empty.
bool SelectNonEmpty(FcGraph& graph, const char* prompt, FcEntitySets& objects) {
  const int status =
      prompt == nullptr ? SelectObjects("", objects) : SelectObjectsByOption(prompt, {}, nullptr, objects);
  if (status != FC_INPUT_OK || objects.GetCount() == 0) return false;
  graph.HighlightEntities(false, &objects);
  graph.Redraw();
  return true;
}

// The reference drawn last (above) or first (under); on equal sort handles
// the first found.
FcHandle ReferenceTarget(const FcSortEntsTable& table, const FcEntitySets& references, bool above) {
  // Sorting works on a copy, so the drawing's own table keeps its entry order.
  FcSortEntsTable lookup;
  lookup.Copy(table);
  lookup.Sort(0, lookup.GetEntryCount() - 1);
  FcHandle target = 0;
  FcHandle best = 0;
  for (const FcEntity* reference : references) {
    const FcHandle key = lookup.LookupSortHandle(reference->GetHandle());
    // A target of 0 means none was taken yet, so the first reference always gets in. With sort
    // handles 5, 9 and 7, above picks 9 and under picks 5. The strict comparison keeps the first
    // of equals.
    if (target == 0 || (above ? key > best : key < best)) {
      target = reference->GetHandle();
      best = key;
    }
  }
  return target;
}

}  // namespace

int CmdDrawOrder() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  FcEntitySets selected(kFcPreviousSelectionGrowth);
  if (!SelectNonEmpty(*graph, nullptr, selected)) return kStatusDone;
  SetKeywords("Above Under Front Back", 0);
  std::string keyword;
  std::string text;
  const int status =
      GetKeyword("Enter object ordering option [Above objects/Under objects/Front/Back] <Back>", keyword, text);
  if (status == FC_INPUT_NONE) {
    keyword = "Back";
  } else if (status != FC_INPUT_OK) {
    return kStatusDone;
  }
  const bool byReference = keyword == "Above" || keyword == "Under";
  FcEntitySets references(kFcPreviousSelectionGrowth);
  // An empty set of references ends the command too, so ReferenceTarget has at least one to choose
  // from.
  if (byReference && !SelectNonEmpty(*graph, "Select reference objects", references)) return kStatusDone;
  FcDrawOrderStep step(*graph);
  if (const FcSortEntsTable* table = step.Table()) {
    // Front and Back have no reference and pass 0 as the target.
    const FcHandle target = byReference ? ReferenceTarget(*table, references, keyword == "Above") : 0;
    // Above and Front share one direction, Under and Back the other; the target tells the two of a
    // pair apart.
    const bool after = keyword == "Above" || keyword == "Front";
    for (const FcEntity* entity : selected) step.Move(entity->GetHandle(), target, after);
  }
  step.Finish();
  return kStatusDone;
}
