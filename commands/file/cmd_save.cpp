#include <string>
#include <vector>

#include "commands/file/file_commands.h"
#include "core/paths.h"
#include "core/resbuf.h"
#include "database/graph.h"
#include "database/object.h"
#include "files/drawing_file.h"
#include "files/dwg_cut_message.h"
#include "platform/frame_link.h"
#include "shell/application_link.h"

namespace {

// Writes and reports, saying first what went wrong; the writer itself
// names the drawing after the file, takes the kind and clears its modified
// state only when the file was written whole. True when it was written,
// though it may lack what a box then names.
bool Write(FcGraph& graph, const std::string& path, FcFileKind kind, bool fullStop) {
  std::string failure;
  std::vector<FcDwgCut> cuts;
  const auto result = SaveDrawing(graph, path, kind, true, true, &failure, &cuts);
  const std::string message = SaveFailureMessage(static_cast<int>(result), fullStop);
  if (message.empty()) {
    if (!cuts.empty()) ShowMessageBox("KOVRA", DwgCutMessage(cuts));
    return true;
  }
  if (!failure.empty()) PrintMessage(failure);
  PrintMessage(message);
  return false;
}

}  // namespace

std::string SaveProposal(const FcGraph& graph) {
  const FcSystemVar& vars = graph.GetSysVars();
  if (vars.dwgtitled == 0) return {};
  const std::string path = vars.dwgprefix.str() + vars.dwgname.str();
  const char* extension = graph.GetFileKind() == FcFileKind::kDwg ? ".dwg" : ".dxf";
  if (EqualsNoCase(PathExtension(path), extension)) return path;
  return PathWithoutExtension(path, extension);
}

std::string SaveFailureMessage(int result, bool fullStop) {
  if (result == static_cast<int>(FcSaveResult::kDone)) return {};
  if (result == static_cast<int>(FcSaveResult::kCannotCreate))
    return "Save Error! Perhaps the file is used by other application!";
  return "Save Error! Error Code: " + std::to_string(result) + (fullStop ? "." : "");
}

int CmdSave() {
  FcGraph* graph = CurrentGraph();
  ApplicationLink* link = GetApplicationLink();
  if (graph == nullptr || link == nullptr) return kStatusDone;
  const ApplicationLink::SaveTarget target = link->ChooseSaveTarget(SaveProposal(*graph), graph->GetFileKind());
  if (target.path.empty()) return kStatusDone;
  // A failed save leaves the kind as it was: a QSave after it must not
  // write the chosen kind into the drawing's own file.
  if (Write(*graph, target.path, target.kind, true)) link->PostRecentFile(target.path);
  return kStatusDone;
}

int CmdQSave() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  const FcSystemVar& vars = graph->GetSysVars();
  if (vars.dwgtitled == 0) return CmdSave();
  Write(*graph, vars.dwgprefix.str() + vars.dwgname.str(), graph->GetFileKind(), false);
  return kStatusDone;
}

int CmdClose() { return kCloseDrawing; }
