#include <memory>
#include <string>

#include "commands/command_support.h"
#include "commands/dialogs/print_dlg.h"
#include "commands/file/area_dialog.h"
#include "commands/file/file_commands.h"
#include "core/resbuf.h"
#include "database/graph.h"
#include "display/print_pass.h"
#include "platform/frame_link.h"
#include "shell/printer.h"

namespace {

constexpr char kPrintNotStarted[] = "The print could not start: nothing was printed.";
constexpr char kNothingToPrint[] = "Nothing to print: the area has no width or no height.";
constexpr char kPrintFailed[] = "The print failed: nothing was printed.";

// The printer's own line on why, when it knows one (a print to a file
// names the file), then the line on what came of the print.
void TellFailure(FcPrinter& printer, const char* outcome) {
  const std::string why = printer.JobFailure();
  if (!why.empty()) PrintMessage(why);
  PrintMessage(outcome);
}

// One page of the dialog's window on the printer. A job or page that cannot
// start (a printer that is gone, a print-to-file name that cannot be
// written), or a job that does not reach its printer or file whole (a full
// disk), ends the print with a line that says so, not as if it printed.
void Print(FcGraph& graph, const CPrintDlg& dialog, FcPrinter& printer) {
  const FcPoint2d* window = dialog.m_pWindow;
  if (window == nullptr) return;
  // A typed scale takes any window; one without extent would feed a blank sheet.
  if (!HasExtent(window[0], window[1])) {
    PrintMessage(kNothingToPrint);
    return;
  }
  // The setup refuses such a file as it is typed; one the printer was
  // given otherwise is refused here.
  const std::string file = printer.OutputFile();
  if (const std::string refusal = file.empty() ? std::string() : dialog.FileRefusal(file); !refusal.empty()) {
    PrintMessage(refusal);
    return;
  }
  if (!printer.StartJob("KOVRA- " + graph.GetSysVars().dwgname.str())) {
    TellFailure(printer, kPrintNotStarted);
    return;
  }
  if (!printer.StartPage()) {
    printer.EndJob();
    PrintMessage(kPrintNotStarted);
    return;
  }
  graph.PrintWindow(printer.DeviceContext(), dialog.m_nPrintWidth, dialog.m_nPrintHeight, dialog.m_nOffsetX,
                    dialog.m_nOffsetY, dialog.m_nRotation, dialog.ColorMode(), window[0], window[1],
                    dialog.m_dScale, dialog.m_nPixelsPerInchX);
  printer.EndPage();
  if (!printer.EndJob()) TellFailure(printer, kPrintFailed);
}

}  // namespace

int CmdPlot() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  CPrintDlg dialog;
  dialog.m_pGraph = graph;
  FillCandidateWindows(*graph, dialog);
  if (!RunAreaDialog(*graph, dialog)) return kStatusDone;
  const std::shared_ptr<FcPrinter> printer = GetPrinter();
  if (printer != nullptr) Print(*graph, dialog, *printer);
  return kStatusDone;
}
