/*
 * Handles linetypes by typed answers in a loop of options. "?" prints the program's linetype file,
 * Create asks for a name, description and pattern and adds a record, Load only refers to the
 * dialog command, and Set changes the current linetype. Create and Set each leave an undo step of
 * their own, so one run of the command can leave several. Both check the answers before they
 * change the drawing.
 */
#include <memory>
#include <new>
#include <string>

#include "commands/command_support.h"
#include "commands/settings/linetype_file.h"
#include "commands/settings/settings_commands.h"
#include "core/resbuf.h"
#include "database/graph.h"
#include "database/linetype.h"
#include "database/object.h"
#include "database/shown_text.h"
#include "database/undo_table_items.h"
#include "platform/frame_link.h"
#include "shell/input_request.h"

namespace {

// Names and descriptions are shown as the drawing keeps them in its code
// page; those of the linetype file (no drawing) as the file has them.
void PrintLinetypes(const FcLinetypeList& linetypes, const FcGraph* graph) {
  PrintMessage(" linetype\t\tDescriptive");
  PrintMessage("--------------------------------------------------------------------");
  for (int i = 0; i < linetypes.GetCount(); ++i) {
    const FcLineType* linetype = linetypes.GetAt(i);
    PrintMessage(" " + ShownText(graph, linetype->GetName()) + "\t\t" +
                 ShownContents(graph, linetype->GetDescription()));
  }
}

void ListFileLinetypes() {
  std::string path;
  if (!FindProgramLinetypeFile(path)) {
    PrintMessage(std::string("Can't find linetype file: ") + kLinetypeFile);
    return;
  }
  FcLinetypeList linetypes;
  // The load runs once, filling the list and returning the lines it passed over, so these are
  // reported ahead of the list itself.
  for (const FcLinetypeFileLine& line : linetypes.LoadFromFile(path)) PrintMessage(PassedOverLinetypeLine(line));
  PrintLinetypes(linetypes, nullptr);
}

// A name the drawing has no linetype of; false when the user gave none
// (Enter answers an empty one, which no record may carry).
bool AskNewName(const FcGraph& graph, std::string& name) {
  // A name already in use is asked for again, until the name is free or the user gives up.
  for (;;) {
    if (GetString("Input linetype name", name) != FC_INPUT_OK || name.empty()) return false;
    if (graph.GetLinetypeList().FindByName(name) == nullptr) return true;
    PrintMessage("There is the same name linetype! Please input again.");
  }
}

void CreateLinetype(FcGraph& graph) {
  std::string name;
  std::string description;
  std::string pattern;
  if (!AskNewName(graph, name) || GetString("Input Descriptive text", description) != FC_INPUT_OK) return;
  PrintMessage("Input linetype pattern text(at next line)");
  if (GetString(" A,", pattern) != FC_INPUT_OK) return;
  // The linetype frees itself on an early return, but the undo item is a raw pointer and needs a
  // delete on each failing path.
  auto linetype = std::unique_ptr<FcLineType>(new (std::nothrow) FcLineType);
  auto* undo = new (std::nothrow) FcAddLinetypeUndoItem;
  if (linetype == nullptr || undo == nullptr) {
    delete undo;
    PrintMessage(kNoMemoryMessage);
    return;
  }
  linetype->SetName(name);
  linetype->SetDescription(description);
  if (!linetype->SetPattern(pattern)) {
    delete undo;
    PrintMessage("Error pattern text!");
    return;
  }
  // The drawing is first touched here, after the pattern was accepted, so a refused pattern leaves
  // nothing to take back.
  graph.TakeHandle(*linetype);
  // Capture reads the linetype through the pointer, so it must come before the move that empties
  // it.
  undo->Capture(*linetype);
  graph.GetLinetypeList().Add(std::move(linetype));
  AddUndoItem(graph, undo);
  PrintMessage("Linetype : " + ShownText(graph, name) + " Create successfully!");
}

// The marker names in full for their short forms; empty for a name the
// drawing has no linetype of. The markers need no record of their own.
std::string CurrentLinetypeName(const FcGraph& graph, const std::string& typed) {
  if (EqualsNoCase(typed, "byl") || EqualsNoCase(typed, "ByLayer")) return "ByLayer";
  if (EqualsNoCase(typed, "byb") || EqualsNoCase(typed, "ByBlock")) return "ByBlock";
  const FcLineType* linetype = graph.GetLinetypeList().FindByName(typed);
  // Gives the record's own spelling of the name, not the typed one.
  return linetype != nullptr ? linetype->GetName() : std::string();
}

void SetLinetype(FcGraph& graph) {
  std::string typed;
  const std::string prompt =
      "Input current linetype name[?/BYLayer/BYBlock]<" + ShownText(graph, graph.GetSysVars().celtype.str()) + ">";
  if (GetString(prompt, typed) != FC_INPUT_OK || typed.empty()) return;
  if (typed == "?") {
    PrintLinetypes(graph.GetLinetypeList(), &graph);
    return;
  }
  const std::string name = CurrentLinetypeName(graph, typed);
  if (name.empty()) {
    PrintMessage("There isn't the linetype named : " + ShownText(graph, typed));
    return;
  }
  auto* undo = new (std::nothrow) FcCurLinetypeUndoItem;
  if (undo == nullptr) {
    PrintMessage(kNoMemoryMessage);
    return;
  }
  // The undo item needs the old name, so it is read before SetCurrentLinetype replaces it.
  undo->SetLinetypeName(graph.GetSysVars().celtype.str());
  graph.SetCurrentLinetype(name);
  AddUndoItem(graph, undo);
}

}  // namespace

int CmdLinetypePrompt() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  // Leaves only when GetKeyword returns something other than FC_INPUT_OK, such as a cancel; a
  // finished or refused option asks again.
  for (;;) {
    SetKeywords("? Create Load Set", 0);
    std::string option;
    std::string text;
    if (GetKeyword("Input options[?/Create/Load/Set]", option, text) != FC_INPUT_OK) return kStatusDone;
    if (option == "?") {
      ListFileLinetypes();
    } else if (EqualsNoCase(option, "Create")) {
      CreateLinetype(*graph);
    } else if (EqualsNoCase(option, "Load")) {
      PrintMessage("Please use command \"linetype\" to load.");
    } else {
      // Set has no test of its own: whatever is not one of the options above comes here.
      SetLinetype(*graph);
    }
  }
}
