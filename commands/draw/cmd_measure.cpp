/*
 * Sets markers, or copies of a block, along a picked object at a spacing the user gives, working
 * the positions out while the spacing is being checked.
 */
#include <string>
#include <string_view>

#include "commands/draw/draw_commands.h"
#include "commands/draw/marker_placement.h"
#include "commands/undo_section.h"
#include "core/resbuf.h"
#include "database/graph.h"
#include "platform/frame_link.h"
#include "shell/command_registry.h"
#include "shell/input_request.h"

int CmdMeasure() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  FcUndoSection section(*graph, "Measure", FcUndoSection::Steps::kWholeRun);
  const FcEntity* object = PickMarkedObject("Select object to measure", "Cannot measure that object.");
  if (object == nullptr) return kStatusDone;
  // Needed before the prompt, because askSpacing captures it by value and uses it for each spacing
  // tried.
  const double angleZero = CircleAngleZero(section);
  Markers markers;
  MarkerBlock choice;
  // The markers themselves are counted: on an object of next to no length
  // the positions' tolerance, not the length, bounds how many a spacing
  // gives.
  const auto askSpacing = [&markers, object, angleZero](std::string_view prompt, std::string& text) {
    double spacing = 0.0;
    const int status = GetDistance(nullptr, prompt, spacing, text);
    if (status != FC_INPUT_OK) return status;
    // The list outlives the check: the one accepted here is what PlaceMarkers receives, while a
    // refused one is overwritten by the next answer. The limit in the message is plain text and
    // has to agree with kMostMarkers.
    markers = MeasureMarkers(*object, spacing, angleZero);
    if (markers.size() <= kMostMarkers) return status;
    PrintMessage("Requires a segment length that gives at most 32767 segments.");
    return kAskAgain;
  };
  if (!AskValueOrBlock("<Segment length>/Block", "Segment length", kInputRefuseZero | kInputRefuseNegative, askSpacing,
                       choice))
    return kStatusDone;
  PlaceMarkers(section, markers, choice);
  return kStatusDone;
}
