#include <set>
#include <string>

#include "commands/dialogs/dialog_text.h"
#include "commands/dialogs/dim_style_dlg.h"
#include "commands/dialogs/dim_style_mng_dlg.h"
#include "commands/dialogs/new_dim_style_dlg.h"
#include "commands/dialogs/table_lists.h"
#include "commands/dimension/dim_style_step.h"
#include "commands/dimension/dimension_commands.h"
#include "commands/settings/text_style_editing.h"
#include "database/block.h"
#include "database/dim_style.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/symbol_list.h"
#include "display/dim_style_preview.h"
#include "entities/dimensions/dimension_arrow_choice.h"
#include "shell/modal_dialog.h"

namespace {

// The sheet on the style: OK writes its values into the style, Cancel
// leaves the style as it was. The text styles the user edits from the
// text page are the drawing's own, with an undo step of their own, and
// stay whatever the sheet ends with.
void EditStyle(FcDimStyle& style) {
  CDimStyleDlg sheet(style);
  int code = RunModalDialog(sheet);
  for (; code == CDimStyleDlg::kTextStyles; code = RunModalDialog(sheet)) {
    if (sheet.m_pGraph != nullptr &&
        EditTextStyles(*sheet.m_pGraph, StoredTextStyleName(sheet.m_pGraph, sheet.m_text.m_strTextStyle), false)) {
      sheet.ReloadTextStyles();
    }
    sheet.m_nFirstPage = CDimStyleDlg::kTextPage;
  }
  if (code != CModalDialog::kOk) return;
  static_cast<FcDimVars&>(style) = sheet.m_vars;
  // The arrows the sheet named get their blocks, built when the drawing has
  // none yet, and are bound to them before the rest is bound by name.
  if (FcGraph* graph = style.GetGraph()) {
    const auto prepared = [graph](const FcFixedText& name) { return PrepareDimArrow(*graph, name.str()).value_or(""); };
    style.SetDimblk(prepared(style.dimblk));
    style.SetDimblk1(prepared(style.dimblk1));
    style.SetDimblk2(prepared(style.dimblk2));
    style.SetDimldrblk(prepared(style.dimldrblk));
  }
  style.ResolveBlocks();
}

// A new style copied from the base the user chooses, then opened in the
// sheet; a name the drawing already has changes nothing.
void NewStyleInManager(FcGraph& graph, const std::string& selected) {
  CNewDimStyleDlg dialog;
  dialog.m_names = DimStyleNames(graph);
  dialog.m_strBaseName = DialogText(graph, selected);
  dialog.OnInitDialog();
  if (RunModalDialog(dialog) != CModalDialog::kOk) return;
  const FcDimStyle* base = DimStyleOfShownName(graph, dialog.m_strBaseName);
  // The style keeps only the first characters of a longer name; the check
  // for a style of that name is on what it keeps.
  const std::string name = DrawingName(&graph, dialog.m_strNewName);
  if (base == nullptr || name.empty()) return;
  if (graph.GetDimStyleList().Find(name) != nullptr) return;
  if (FcDimStyle* style = NewDimStyleFrom(graph, *base, name)) EditStyle(*style);
}

// The sample's dimensions are rebuilt in the drawing, and a rebuild makes
// the layer of definition points when it is missing: a drawing that had
// none is not left with an empty one by a look at its styles.
void DropSampleLayer(FcGraph& graph, bool hadLayer) {
  if (hadLayer) return;
  const FcLayer* layer = graph.GetLayerList().FindByName(kDefPointsLayer);
  if (layer == nullptr || layer == graph.GetCurrentLayer() || layer->GetEntityCount() > 0) return;
  graph.GetLayerList().RemoveByName(kDefPointsLayer);
}

std::set<std::string> BlockNames(const FcGraph& graph) {
  std::set<std::string> names;
  const FcBlockList& blocks = graph.GetBlockList();
  for (int i = 0; i < blocks.GetBlockCount(); ++i) names.insert(blocks.GetAt(i)->GetName());
  return names;
}

bool AnyStyleNamesArrow(const FcGraph& graph, const std::string& block) {
  const FcDimStyleList& styles = graph.GetDimStyleList();
  for (int i = 0; i < styles.GetCount(); ++i) {
    const FcDimStyle& style = *styles.GetAt(i);
    for (const FcFixedText* arrow : {&style.dimblk, &style.dimblk1, &style.dimblk2, &style.dimldrblk})
      if (SameTableName(&graph, arrow->str(), block)) return true;
  }
  return false;
}

// The sample shows an arrow chosen in the sheet with its block, made in the
// drawing before the sheet is accepted: an arrow block made meanwhile that
// no style names once the manager closes goes again.
void DropSampleArrows(FcGraph& graph, const std::set<std::string>& before) {
  for (const std::string& name : BlockNames(graph)) {
    if (before.contains(name) || name.starts_with('*') || AnyStyleNamesArrow(graph, name)) continue;
    if (FcBlock* block = graph.GetBlockList().FindByName(name)) block->DeleteEntities();
    graph.GetBlockList().RemoveByName(name);
  }
}

void ManageStylesInManager(FcGraph& graph) {
  CDimStyleMngDlg manager;
  manager.m_pGraph = &graph;
  const bool hadSampleLayer = graph.GetLayerList().FindByName(kDefPointsLayer) != nullptr;
  const std::set<std::string> blocksBefore = BlockNames(graph);
  const FcDimStyle* current = graph.GetCurrentDimStyle();
  BuildDimStylePreview(current != nullptr ? current->GetDimScale() : 1.0, graph);
  for (;;) {
    manager.OnInitDialog();
    const int code = RunModalDialog(manager);
    if (code != CDimStyleMngDlg::kSetCurrent && code != CDimStyleMngDlg::kNew && code != CDimStyleMngDlg::kModify) break;
    FcDimStyle* style = DimStyleOfShownName(graph, manager.m_strSelected);
    if (style == nullptr) continue;
    if (code == CDimStyleMngDlg::kSetCurrent) graph.SetCurrentDimStyle(style->GetName());
    else if (code == CDimStyleMngDlg::kNew) NewStyleInManager(graph, style->GetName());
    else EditStyle(*style);
  }
  ClearDimStylePreview(graph);
  DropSampleLayer(graph, hadSampleLayer);
  DropSampleArrows(graph, blocksBefore);
}

}  // namespace

int CmdDimStyle() { return RunDimStyleStep(ManageStylesInManager); }
