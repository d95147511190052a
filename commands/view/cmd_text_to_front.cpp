/*
 * Brings the texts, the dimensions or both to the front of the current space's draw order as a
 * single undo step. The step object captures the old order when built, notes each move, and Finish
 * puts it on the undo list and shows the result.
 */
#include <string>

#include "commands/command_support.h"
#include "commands/view/draw_order_table.h"
#include "commands/view/view_commands.h"
#include "core/resbuf.h"
#include "database/graph.h"
#include "database/sort_ents_table.h"
#include "entities/dimensions/dimension.h"
#include "entities/text/mtext.h"
#include "entities/text/text.h"
#include "shell/input_request.h"

int CmdTextToFront() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  SetKeywords("Text Dimensions Both", 0);
  std::string keyword;
  std::string text;
  const int status = GetKeyword("Bring to front [Text/Dimensions/Both] <Both>", keyword, text);
  if (status == FC_INPUT_NONE) {
    keyword = "Both";
  } else if (status != FC_INPUT_OK) {
    return kStatusDone;
  }
  // "Both" differs from either word, so it sets both flags; "Text" leaves only texts set.
  const bool texts = keyword != "Dimensions";
  const bool dimensions = keyword != "Text";
  FcDrawOrderStep step(*graph);
  int textCount = 0;
  int dimensionCount = 0;
  // Without a table the space has no entities to order, so both counts stay 0.
  if (step.Table() != nullptr) {
    for (FcEntity* entity : *graph->GetCurrentEntitySet()) {
      const bool isText = dynamic_cast<FcText*>(entity) != nullptr || dynamic_cast<FcMText*>(entity) != nullptr;
      // The report counts what now draws in front.
      if (texts && isText) {
        // Target 0 with after set means last in the order. Each move goes behind the previous one,
        // so the moved entities end up in the order of this loop.
        textCount += step.Move(entity->GetHandle(), 0, true) ? 1 : 0;
      } else if (dimensions && dynamic_cast<FcDimension*>(entity) != nullptr) {
        dimensionCount += step.Move(entity->GetHandle(), 0, true) ? 1 : 0;
      }
    }
  }
  if (textCount == 0 && dimensionCount == 0) {
    PrintMessage("No objects found.");
  } else {
    PrintMessage(std::to_string(textCount) + " text object(s) and " + std::to_string(dimensionCount) +
                 " dimension object(s) brought to front.");
  }
  step.Finish();
  return kStatusDone;
}
