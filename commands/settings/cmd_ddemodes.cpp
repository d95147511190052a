/*
 * Edits the color, layer, linetype and linetype scale for new objects in one dialog. The dialog is
 * filled from the system variables and the current layer, with names converted to dialog text.
 * After OK the old settings are captured for undo first, and only then are the new ones written.
 */
#include <memory>
#include <new>

#include "commands/command_support.h"
#include "commands/dialogs/dialog_text.h"
#include "commands/dialogs/ent_prop_dlg.h"
#include "commands/dialogs/table_lists.h"
#include "commands/settings/settings_commands.h"
#include "commands/settings/variable_answers.h"
#include "core/resbuf.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/undo_setting_items.h"
#include "platform/frame_link.h"

int CmdDDEModes() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  FcSystemVar& vars = graph->GetSysVars();
  CEntPropDlg dialog;
  dialog.m_pGraph = graph;
  dialog.m_nColor = vars.cecolor;
  // With no current layer to ask, the name held in clayer is shown.
  dialog.m_strLayer =
      DialogText(*graph, graph->GetCurrentLayer() != nullptr ? graph->GetCurrentLayer()->GetName() : vars.clayer.str());
  dialog.m_strLinetype = DialogText(*graph, vars.celtype.str());
  dialog.m_dLtScale = vars.celtscale;
  dialog.m_strCaption = "Object Creation Modes";
  if (RunModalDialog(dialog) != CModalDialog::kOk) return kStatusDone;
  std::unique_ptr<FcDrawPropUndoItm> item(new (std::nothrow) FcDrawPropUndoItm);
  if (!item) {
    // What Undo could not take back is not changed.
    PrintMessage(kNoMemoryMessage);
    return kStatusDone;
  }
  item->SetName("ddemodes");
  item->Capture(*graph);
  AddUndoItem(*graph, item.release());
  // A zero or negative scale is ignored and the present one stays.
  if (dialog.m_dLtScale > 0.0) vars.celtscale = dialog.m_dLtScale;
  SetCurrentColor(*graph, dialog.m_nColor);
  // Names the drawing lacks leave the current linetype and layer.
  const FcLineType* linetype = LinetypeOfShownName(*graph, dialog.m_strLinetype);
  graph->SetCurrentLinetype(linetype != nullptr ? linetype->GetName() : DrawingText(*graph, dialog.m_strLinetype));
  const FcLayer* layer = LayerOfShownName(*graph, dialog.m_strLayer);
  graph->SetCurrentLayer(layer != nullptr ? layer->GetName() : DrawingText(*graph, dialog.m_strLayer));
  return kStatusDone;
}
