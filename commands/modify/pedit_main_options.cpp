/*
 * Carries out the options of the polyline editor's main menu: one width for all segments, a taper,
 * the fits, joining, and the way into vertex editing. The options that ask for widths or entities
 * touch the polyline only once the answers are in. A change is answered with the name of its undo
 * step, and an empty name stands for nothing to undo.
 */
#include <string>

#include "commands/modify/pedit_run.h"
#include "commands/modify/polyline_edits.h"
#include "commands/modify/polyline_join.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/undo_items.h"
#include "entities/polylines/polyline.h"
#include "platform/frame_link.h"
#include "shell/input_request.h"
#include "shell/select_objects.h"

namespace {

// A width typed at a prompt that has none to offer: Enter gives 0.
bool AskTaperWidth(const char* prompt, double& width) {
  SetKeywords("", kInputRefuseNegative);
  std::string text;
  const int status = GetDistance(nullptr, prompt, width, text);
  // Only a plain Enter becomes 0; any other answer without a width is reported as false, which
  // ends the whole option.
  if (status == FC_INPUT_NONE) width = 0.0;
  return status == FC_INPUT_OK || status == FC_INPUT_NONE;
}

std::string SegmentsAdded(int count) {
  if (count == 1) return "1 segment added to polyline.";
  return std::to_string(count) + " segments added to polyline.";
}

}  // namespace

std::string PEditRun::AllWidths() {
  SetKeywords("", kInputRefuseEmpty | kInputRefuseNegative);
  double width = 0.0;
  std::string text;
  if (GetDistance(nullptr, "Enter new width for all segments", width, text) != FC_INPUT_OK) return {};
  polyline_.SetConstantWidth(width);
  return "Width";
}

std::string PEditRun::Taper() {
  double start = 0.0;
  double end = 0.0;
  // Both widths are asked before the polyline is touched, so a cancel at the second prompt leaves
  // no half-made taper.
  if (!AskTaperWidth("Enter new starting polyline width<0.0>", start)) return {};
  if (!AskTaperWidth("Enter new ending polyline width<0.0>", end)) return {};
  TaperPolyline(polyline_, start, end);
  // A fit takes its width from the first vertex.
  polyline_.Refit();
  return "Taper";
}

std::string PEditRun::Fit(bool spline, FcEntSetsUndoItem& step) {
  if (spline ? polyline_.SplineFit() : polyline_.CurveFit()) return spline ? "SPline" : "Fit";
  // A refused fit has already dropped the one before.
  step.Undo(graph_);
  PrintMessage("Can't fit the polyline: SPLINESEGS would give it too many points.");
  return {};
}

std::string PEditRun::Join(FcEntSetsUndoItem& step) {
  if (polyline_.IsClosed()) {
    PrintMessage("Unable to join to a closed polyline.");
    return {};
  }
  PrintMessage("Select entities to join");
  FcEntitySets selection(128);
  if (SelectObjects("", selection) != FC_INPUT_OK || selection.GetCount() == 0) return {};
  const std::vector<FcEntity*> pieces(selection.begin(), selection.end());
  std::vector<FcEntity*> joined;
  const int added = JoinPieces(polyline_, pieces, joined);
  // The joined entities are deleted here, so they have to leave the selection before the highlight
  // is taken off what remains of it.
  TakeOutJoined(joined, step);
  selection.Subtract(joined);
  graph_.HighlightEntities(false, &selection);
  if (added == 0) {
    PrintMessage("0 segment added to polyline.");
    return {};
  }
  polyline_.Refit();
  PrintMessage(SegmentsAdded(added));
  return "Join";
}

// Starts at the first vertex in view: with 0 and 1 out of view and 2 in view, current_ becomes 2.
// Without one, the mode stays as it was and no vertex is current.
std::string PEditRun::EditVertex() {
  current_ = -1;
  forward_ = true;
  for (int i = 0; i < polyline_.GetVertexCount(); ++i) {
    if (!IsVisible(i)) continue;
    current_ = i;
    markers_.currentVertex = VertexPoint(*polyline_.GetVertex(i));
    markers_.markedShown = 0;
    mode_ = Mode::kVertex;
    return {};
  }
  PrintMessage("There isn't visible vertex!");
  return {};
}
