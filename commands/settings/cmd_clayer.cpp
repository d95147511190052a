/*
 * Sets the current layer by typed name, accepting only a layer the drawing already has. The prompt
 * shows the present layer.
 */
#include <string>

#include "commands/settings/settings_commands.h"
#include "core/resbuf.h"
#include "database/graph.h"
#include "database/drawing_changed.h"
#include "database/shown_text.h"
#include "platform/frame_link.h"
#include "shell/input_request.h"

int CmdCLayer() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  std::string name;
  // Enter (an empty name) keeps the layer the prompt offers.
  const std::string prompt = "New value for CLAYER <\"" + ShownText(*graph, graph->GetSysVars().clayer.str()) + "\">";
  if (GetString(prompt, name) != FC_INPUT_OK || name.empty()) return kStatusDone;
  if (graph->GetLayerList().FindByName(name) == nullptr) {
    PrintMessage("Can't set CLAYER to that value.");
    return kStatusDone;
  }
  const FcLayer* before = graph->GetCurrentLayer();
  // Comparing with the layer that was current keeps the drawing from being marked as changed when
  // the same layer is named again.
  if (graph->SetCurrentLayer(name) != before) MarkDrawingChanged(*graph);
  return kStatusDone;
}
