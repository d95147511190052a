/*
 * Runs the UCS command: one keyword prompt picks an option, and a helper carries it out. Options
 * that replace the current UCS record an undo step first, stating what happens to the previous-UCS
 * list, while Save and Delete only mark the drawing as changed. New is handled by UcsNew, and Move
 * and World go through the shared Apply functions.
 */
#include <optional>
#include <string>

#include "commands/command_support.h"
#include "commands/view/ucs_alignment.h"
#include "commands/view/ucs_changes.h"
#include "commands/view/ucs_new.h"
#include "commands/view/view_commands.h"
#include "core/resbuf.h"
#include "database/graph.h"
#include "database/shown_text.h"
#include "database/drawing_changed.h"
#include "platform/frame_link.h"
#include "shell/input_request.h"

namespace {

using StackChange = FcUCSUndoItem::StackChange;

constexpr const char* kNamePrompt = "Input UCS name or ?";

void ListNamedUcs(FcGraph& graph) {
  const FcUCSList& list = graph.GetUcsList();
  if (list.GetCount() == 0) {
    PrintMessage("There aren't any UCS!");
    return;
  }
  // Entries with an empty name are skipped, so a list holding only such entries prints nothing.
  for (int i = 0; i < list.GetCount(); ++i) {
    const std::string& name = list.GetAt(i)->GetName();
    if (!name.empty()) PrintMessage(ShownText(graph, name));
  }
}

// The name typed for Restore, Save or Delete; none for "?" (after the
// list), Enter or anything but a name.
std::optional<std::string> AskUcsName(FcGraph& graph) {
  std::string name;
  if (GetString(kNamePrompt, name) != FC_INPUT_OK || name.empty()) return std::nullopt;
  if (name == "?") {
    ListNamedUcs(graph);
    return std::nullopt;
  }
  return name;
}

void UcsWorld(FcGraph& graph) {
  // Already in the world UCS: returning here avoids an undo step and a previous-UCS entry for a
  // change that changes nothing.
  if (graph.GetSysVars().UcsIsWorld != 0) return;
  ApplyUcsFrame(graph, UcsFrame{{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}});
  // CmdUCS returns right after this option, before its own Redraw, so the redraw has to happen
  // here.
  graph.Redraw();
}

void UcsMove(FcGraph& graph) {
  FcPoint2d point;
  std::string text;
  // The answer is read in the current UCS. With the origin at world 10,5 and unturned axes, typing
  // 2,3 moves it to world 12,8. Enter changes nothing, which matches the default 0,0, the current
  // origin itself.
  if (GetPoint(nullptr, "New origin<0,0>", point, text) == FC_INPUT_OK)
    ApplyUcsOrigin(graph, UcsToWorldPoint(graph, point));
}

// Recorded also on an empty list, where it changes nothing.
void UcsPrevious(FcGraph& graph) {
  // Read before the pop, because the undo item must say whether an entry left the list.
  const bool any = graph.GetPreviousUcsList().GetCount() > 0;
  if (!RecordUcsUndo(graph, any ? StackChange::kPopped : StackChange::kNone)) return;
  graph.PopPreviousUcs();
}

void UcsRestore(FcGraph& graph) {
  const std::optional<std::string> name = AskUcsName(graph);
  if (!name) return;
  // Looked up before restoring, since the undo step has to state beforehand whether the list
  // grows. A name that isn't found is recorded with no list change.
  const bool known = graph.GetUcsList().FindByName(*name) != nullptr;
  if (!RecordUcsUndo(graph, known ? StackChange::kPushed : StackChange::kNone)) return;
  graph.RestoreNamedUcs(*name);
}

// Save and Delete leave no undo step, but the named UCSs go to the file:
// the drawing counts as changed, so that closing it asks to save them.
void UcsSave(FcGraph& graph) {
  const std::optional<std::string> name = AskUcsName(graph);
  if (name && graph.SaveNamedUcs(*name) != nullptr) MarkDrawingChanged(graph);
}

void UcsDelete(FcGraph& graph) {
  const std::optional<std::string> name = AskUcsName(graph);
  if (name && graph.GetUcsList().RemoveNamed(*name)) MarkDrawingChanged(graph);
}

}  // namespace

int CmdUCS() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  std::string keyword;
  std::string text;
  SetKeywords("New Move Previous Restore Save Delete World", 0);
  const int status =
      GetKeyword("Input Option[New/Move/Previous/Restore/Save/Delete/World]<World>", keyword, text);
  // Enter takes the default, World.
  if (status == FC_INPUT_NONE || (status == FC_INPUT_OK && keyword == "World")) {
    UcsWorld(*graph);
    return kStatusDone;
  }
  if (status != FC_INPUT_OK) return kStatusDone;
  if (keyword == "New") {
    UcsNew(*graph);
  } else if (keyword == "Move") {
    UcsMove(*graph);
  } else if (keyword == "Previous") {
    UcsPrevious(*graph);
  } else if (keyword == "Restore") {
    UcsRestore(*graph);
  } else if (keyword == "Save") {
    UcsSave(*graph);
  } else {
    UcsDelete(*graph);
  }
  // Reached by the other options even when their own prompts were cancelled.
  graph->Redraw();
  return kStatusDone;
}
