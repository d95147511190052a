#include <memory>
#include <string>
#include <vector>

#include "commands/block/block_commands.h"
#include "commands/block/same_file.h"
#include "commands/command_support.h"
#include "commands/dialogs/save_dwg_dlg.h"
#include "commands/dialogs/select_blk_dlg.h"
#include "commands/dialogs/table_lists.h"
#include "core/resbuf.h"
#include "database/block.h"
#include "database/graph.h"
#include "files/drawing_file.h"
#include "files/dwg_cut_message.h"
#include "files/graph_insert.h"
#include "platform/frame_link.h"
#include "shell/command_registry.h"
#include "shell/modal_dialog.h"

// The block chosen in its dialog goes to the drawing file chosen in the
// save dialog, DXF binary only when this drawing came from binary DXF.
int CmdWBlock() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  CSelectBlkDlg select;
  select.m_pGraph = graph;
  if (RunModalDialog(select) != CModalDialog::kOk) return kStatusDone;
  FcBlock* block = BlockOfShownName(*graph, select.m_strName);
  if (block == nullptr) return kStatusDone;
  CSaveDWGDlg save;
  save.m_strTitle = "Write block";
  save.m_strDefExt = "dxf";
  save.m_strFolder = DrawingFolder(*graph);
  save.m_bBinaryDxf = CSaveDWGDlg::StartsBinary(graph->GetFileKind());
  save.m_fnRefused = [graph](const std::string& path) { return !OpenDrawingsFile(*graph, path).empty(); };
  if (RunModalDialog(save) != CModalDialog::kOk || save.m_strPathName.empty()) return kStatusDone;
  if (const std::string refusal = OpenDrawingRefusal(*graph, save.m_strPathName, "Can't write the block");
      !refusal.empty()) {
    PrintMessage(refusal);
    return kStatusDone;
  }
  std::unique_ptr<FcGraph> drawing = CreateFromBlock(*graph, *block);
  // A save that fails must not pass unnoticed: the user believes the block
  // is on disk.
  std::string failure;
  std::vector<FcDwgCut> cuts;
  if (drawing == nullptr || SaveDrawing(*drawing, save.m_strPathName, save.ChosenKind(), false, false, &failure,
                                        &cuts) != FcSaveResult::kDone) {
    if (!failure.empty()) PrintMessage(failure);
    PrintMessage("Can't write the block to the file \"" + save.m_strPathName + "\"!");
    return kStatusDone;
  }
  if (!cuts.empty()) ShowMessageBox("KOVRA", DwgCutMessage(cuts));
  return kStatusDone;
}
