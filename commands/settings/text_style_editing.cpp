#include "commands/settings/text_style_editing.h"

#include <memory>

#include "commands/command_support.h"
#include "commands/dialogs/text_style_dlg.h"
#include "database/graph.h"
#include "database/text_style.h"
#include "database/undo_table_items.h"

bool EditTextStyles(FcGraph& graph, const std::string& shown, bool makeShownCurrent) {
  std::unique_ptr<FcStyleUndoItm> undo(NewEntityOrReport<FcStyleUndoItm>());
  if (!undo) return false;
  undo->Capture(graph);
  const FcTextStyle* current = graph.GetCurrentTextStyle();
  const FcHandle currentHandle = current != nullptr ? current->GetHandle() : 0;
  CTextStyleDlg dialog;
  dialog.m_pGraph = &graph;
  dialog.Load();
  dialog.CollectFonts();
  dialog.ShowStyle(shown);
  // "Close" ends the dialog with OK. Esc drops only what was typed since:
  // what Apply, New and Rename did was shown done, and Esc once took it
  // back without a word. Only Close makes the style shown current.
  const bool closed = RunModalDialog(dialog) == CModalDialog::kOk;
  const FcTextStyle* last = dialog.ShownStyle();
  const bool newCurrent = closed && makeShownCurrent && (last == nullptr || last->GetHandle() != currentHandle);
  if (!dialog.Changed() && !newCurrent) return false;
  const std::string name = dialog.Commit();
  // The current style may have been renamed: the drawing names it anew.
  if (closed && makeShownCurrent) {
    graph.SetCurrentTextStyle(name);
  } else {
    graph.SetCurrentTextStyleByHandle(currentHandle);
  }
  if (dialog.m_bModified) graph.Regen();
  AddUndoItem(graph, undo.release());
  return true;
}
