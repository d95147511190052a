#include <algorithm>
#include <cctype>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/block/block_commands.h"
#include "commands/dimension/dim_style_step.h"
#include "commands/dimension/dimension_commands.h"
#include "core/resbuf.h"
#include "database/dim_style.h"
#include "database/graph.h"
#include "database/shown_text.h"
#include "database/system_var.h"
#include "database/text_style.h"
#include "database/undo_list.h"
#include "database/undo_table_items.h"
#include "entities/dimensions/dimension_arrow_choice.h"
#include "platform/frame_link.h"
#include "shell/command_registry.h"
#include "shell/input_request.h"
#include "shell/system_variable_edit.h"

namespace {

constexpr const char* kDuplicateStyle = "There already is the same dimension style in the database!";

std::string UpperAscii(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

std::string CurrentName(const FcGraph& graph) {
  const FcDimStyle* current = graph.GetCurrentDimStyle();
  return current != nullptr ? current->GetName() : std::string();
}

void ListStyles(const FcGraph& graph) {
  std::vector<std::string> names;
  const FcDimStyleList& styles = graph.GetDimStyleList();
  for (int i = 0; i < styles.GetCount(); ++i) names.push_back(styles.GetAt(i)->GetName());
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) PrintMessage("  " + ShownText(graph, name));
}

// A style keeps only the first characters of a longer name: a name given
// as the style would keep it finds that style and is never made twice.
std::string AsStyleName(std::string_view name) { return std::string(FcFixedText::Fit(name)); }

// A trimmed name typed at the prompt, the default on Enter; empty when
// the prompt was cancelled or nothing was given. The default is shown in
// UTF-8 but given back as the drawing keeps it.
std::string AskName(const FcGraph& graph, const std::string& prompt, const std::string& fallback) {
  std::string text;
  const int status = GetString(prompt + " <" + ShownText(graph, fallback) + ">", text);
  if (status == FC_INPUT_NONE) return AsStyleName(fallback);
  if (status != FC_INPUT_OK) return {};
  const std::string name = TrimBlanks(text);
  return AsStyleName(name.empty() ? fallback : name);
}

// The style the user names, or null after saying that there is none.
FcDimStyle* AskExistingStyle(const FcGraph& graph, const std::string& prompt, const std::string& fallback) {
  const std::string name = AskName(graph, prompt, fallback);
  if (name.empty()) return nullptr;
  FcDimStyle* style = graph.GetDimStyleList().Find(name);
  if (style == nullptr) PrintMessage("Dimension style " + ShownText(graph, name) + " not found.");
  return style;
}

// "Copy BASE", or "Copy (n) BASE" with the first n that no style has.
std::string ProposedName(const FcGraph& graph, const std::string& base) {
  std::string proposal = "Copy " + base;
  for (int n = 1; graph.GetDimStyleList().Find(AsStyleName(proposal)) != nullptr; ++n) {
    proposal = "Copy (" + std::to_string(n) + ") " + base;
  }
  return proposal;
}

bool IsArrowVariable(const std::string& upperName) {
  return upperName == "DIMBLK" || upperName == "DIMBLK1" || upperName == "DIMBLK2" || upperName == "DIMLDRBLK";
}

// A text style answer names a style of the drawing: the style would
// otherwise fall back to the standard text style when it is bound.
bool PrepareTextStyleAnswer(const FcGraph& graph, FcResBuf& answer) {
  const std::string given = TrimBlanks(answer.text != nullptr ? answer.text : "");
  const FcTextStyle* style = graph.GetTextStyleList().Find(given);
  if (style == nullptr) {
    PrintMessage("Text style " + ShownText(graph, given) + " not found; DIMTXSTY is unchanged.");
    return false;
  }
  return answer.SetString(style->GetName().c_str());
}

// An arrow answer names a block the style binds by name: its block is made
// ready first, and a name the drawing cannot give is refused.
bool PrepareAnswer(FcGraph& graph, const std::string& upperName, FcResBuf& answer) {
  if (upperName == "DIMTXSTY") return PrepareTextStyleAnswer(graph, answer);
  if (!IsArrowVariable(upperName)) return true;
  const std::string given = TrimBlanks(answer.text != nullptr ? answer.text : "");
  const std::optional<std::string> stored = PrepareDimArrow(graph, given);
  if (!stored) {
    PrintMessage("Block " + ShownText(graph, given) + " not found; " + upperName + " is unchanged.");
    return false;
  }
  return answer.SetString(stored->c_str());
}

// Variables asked one by one, each shown with its value in the style.
// The values go through the drawing's variable rules on a scratch copy,
// so a value out of range leaves the style's as it was. The scratch copy
// holds the current variable where the style's value breaks a rule, as an
// arrow size of 0 from another program's file does: only the variables
// answered, and those their rules change with them, go back to the style.
void ModifyStyle(FcGraph& graph, FcDimStyle& style) {
  FcSystemVar scratch;
  scratch.CopyFrom(graph.GetSysVars());
  SetDimVarsFromStyle(scratch, style);
  FcSystemVar loaded;
  loaded.CopyFrom(scratch);
  std::vector<std::string> answered;
  for (;;) {
    std::string text;
    if (GetString("Dimension variable to change (RETURN to finish)", text) != FC_INPUT_OK) break;
    const std::string name = UpperAscii(TrimBlanks(text));
    if (name.empty()) break;
    FcResBuf value;
    std::optional<std::string> shown;
    if (name.rfind("DIM", 0) == 0 && name != "DIMSTYLE" && scratch.GetVar(name, value) == FcSysVarResult::kDone) {
      shown = ShownSysVarValue(graph, name, value);
    }
    if (!shown) {
      PrintMessage(name + " is not a dimension variable.");
      continue;
    }
    FcResBuf answer;
    if (AskSysVarValue(graph, name, "New value for " + name + "<" + *shown + ">", value.type, answer) &&
        PrepareAnswer(graph, name, answer)) {
      scratch.SetVar(name, answer);
      answered.push_back(name);
    }
  }
  if (answered.empty()) return;
  style.CopyFromSysVars(scratch, loaded, answered);
  style.ResolveBlocks();
}

// A copy of the base under a new name and handle of its own, then
// changed as Modify does.
void NewStyleAtPrompt(FcGraph& graph) {
  FcDimStyle* base = AskExistingStyle(graph, "Base dimension style", CurrentName(graph));
  if (base == nullptr) return;
  const std::string name = AskName(graph, "New dimension style name", ProposedName(graph, base->GetName()));
  if (name.empty()) return;
  if (graph.GetDimStyleList().Find(name) != nullptr) {
    PrintMessage(kDuplicateStyle);
    return;
  }
  if (FcDimStyle* style = NewDimStyleFrom(graph, *base, name)) ModifyStyle(graph, *style);
}

// What the style manager offers, asked on the command line.
void ManageStylesAtPrompt(FcGraph& graph) {
  for (;;) {
    PrintMessage("Current Dimension Style : " + ShownText(graph, CurrentName(graph)));
    SetKeywords("? Current New Modify", 0);
    std::string keyword;
    std::string text;
    const int status = GetKeyword("Dimension style (?/Current/New/Modify) <Close>", keyword, text);
    if (status == FC_INPUT_TEXT && TrimBlanks(text) == "?") keyword = "?";
    else if (status != FC_INPUT_OK) return;
    if (keyword == "?") {
      ListStyles(graph);
    } else if (EqualsNoCase(keyword, "Current")) {
      if (FcDimStyle* style = AskExistingStyle(graph, "Dimension style to make current", CurrentName(graph))) {
        graph.SetCurrentDimStyle(style->GetName());
      }
    } else if (EqualsNoCase(keyword, "New")) {
      NewStyleAtPrompt(graph);
    } else if (FcDimStyle* style = AskExistingStyle(graph, "Dimension style to modify", CurrentName(graph))) {
      ModifyStyle(graph, *style);
    }
  }
}

}  // namespace

int CmdDim() {
  PrintMessage("Don't support \"Dim\" command! Please use DimXXX instead, such as dimlinear, dimangle.");
  return kStatusDone;
}

FcDimStyle* NewDimStyleFrom(FcGraph& graph, const FcDimStyle& base, const std::string& name) {
  FcDimStyle* style = graph.NewDimStyle(name);
  if (style == nullptr) {
    PrintMessage("No enough memory!");
    return nullptr;
  }
  const FcHandle handle = style->GetHandle();
  style->CopyVariables(base);
  style->SetName(name);
  style->SetHandle(handle);
  return style;
}

int RunDimStyleStep(void (*manage)(FcGraph& graph)) {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  // Captured before anything changes, so that one Undo puts back every
  // style and the current one, whatever the run did; a run that changed
  // nothing leaves no undo step and the drawing unmodified.
  auto item = std::unique_ptr<FcDimStyleUndoItem>(new (std::nothrow) FcDimStyleUndoItem);
  if (item == nullptr) {
    PrintMessage("No enough memory!");
    return kStatusDone;
  }
  item->Capture(*graph);
  item->SetName("DimStyle");
  manage(*graph);
  if (!item->MatchesDrawing(*graph)) AddUndoItem(*graph, item.release());
  // New dimensions follow the style that is current now.
  if (const FcDimStyle* current = graph->GetCurrentDimStyle()) SetDimVarsFromStyle(graph->GetSysVars(), *current);
  return kStatusDone;
}

int CmdDimStyleOnCommandLine() { return RunDimStyleStep(ManageStylesAtPrompt); }
