/*
 * Exports a window of the drawing to a file chosen in a dialog. CmdExport fills in the candidate
 * windows and a proposed path, then repeats the dialog until the file name is accepted or the user
 * cancels. Only then does Export check the area, the device and the size, in that order, and
 * write.
 */
#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "commands/block/same_file.h"
#include "commands/command_support.h"
#include "commands/dialogs/export_dlg.h"
#include "commands/dialogs/question_dlg.h"
#include "commands/file/area_dialog.h"
#include "commands/file/file_commands.h"
#include "core/resbuf.h"
#include "database/graph.h"
#include "database/viewport.h"
#include "display/display_surface.h"
#include "export/export_device.h"
#include "platform/frame_link.h"
#include "shell/input_request.h"

namespace {

std::string DrawingPath(const FcGraph& graph) {
  const FcSystemVar& vars = graph.GetSysVars();
  // A drawing without a title has no path to propose, so the dialog starts with an empty name.
  if (vars.dwgtitled == 0) return {};
  return vars.dwgprefix.str() + vars.dwgname.str();
}

void Export(FcGraph& graph, const CExportDlg& dialog) {
  const FcPoint2d* window = dialog.m_pWindow;
  if (window == nullptr || window[0].x == window[1].x || window[0].y == window[1].y) {
    PrintMessage("Nothing to export: the area has no width or no height.");
    return;
  }
  std::unique_ptr<FcExportDevice> device = MakeExportDevice(dialog.m_nType);
  if (device == nullptr) return;
  // This check must come before the conversion to pixels, because both optional results are
  // dereferenced below without a test.
  const std::string refusal = CheckExportSize(dialog.m_dWidth, dialog.m_dHeight, device->scale);
  if (!refusal.empty()) {
    PrintMessage(refusal);
    return;
  }
  const std::optional<int> width = ExportPixels(dialog.m_dWidth, device->scale);
  const std::optional<int> height = ExportPixels(dialog.m_dHeight, device->scale);
  bool exported = false;
  std::string failure;
  try {
    // The device is moved into the call, so its scale has to be read before this point.
    exported =
        graph.ExportWindow(window[0], window[1], std::move(device), *width, *height, dialog.m_strFileName, &failure);
  } catch (const std::exception&) {
    // An exception counts as a failed export and ends in the same closing message.
    exported = false;
  }
  if (exported) return;
  // What went wrong first, as a failed save says it.
  if (!failure.empty()) PrintMessage("Cannot export to " + dialog.m_strFileName + ": " + failure + ".");
  PrintMessage("Export failure! Please try again!");
}

}  // namespace

int CmdExport() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  CExportDlg dialog;
  FillCandidateWindows(*graph, dialog);
  dialog.m_strFileName = DrawingPath(*graph);
  dialog.m_strFolder = DrawingFolder(*graph);
  // No to replacing a file brings the dialog back as it was accepted, for
  // another name.
  while (RunAreaDialog(*graph, dialog)) {
    // A refusal ends the command, unlike a declined replacement, which reopens the dialog.
    if (const std::string refusal = OpenDrawingRefusal(*graph, dialog.m_strFileName, "Can't export"); !refusal.empty()) {
      PrintMessage(refusal);
      return kStatusDone;
    }
    if (!AgreeToReplace(dialog.m_strFileName)) continue;
    Export(*graph, dialog);
    return kStatusDone;
  }
  return kStatusDone;
}
