#include <string>

#include "commands/settings/settings_commands.h"
#include "core/resbuf.h"
#include "database/graph.h"
#include "database/drawing_changed.h"
#include "database/shown_text.h"
#include "shell/input_request.h"

int CmdCeLType() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  std::string name;
  if (GetString("New value for CELTYPE <\"" + ShownText(*graph, graph->GetSysVars().celtype.str()) + "\">", name) !=
      FC_INPUT_OK)
    return kStatusDone;
  // ByLayer and ByBlock in any case, or a linetype of the drawing; any other
  // name leaves the current linetype.
  const std::string before = graph->GetSysVars().celtype.str();
  graph->SetCurrentLinetype(name);
  if (graph->GetSysVars().celtype.str() != before) MarkDrawingChanged(*graph);
  return kStatusDone;
}
