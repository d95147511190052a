/*
 * Rounds the corner between two picked edges, or a whole polyline, with the radius held in the
 * graph's system variables. CmdFillet shows the radius and lets PickCornerPair prompt, calling
 * RunOption for keywords and using TakesEdge to test edges. Radius and Trim can lead back to the
 * first prompt, so a new radius applies to the pair picked next. FilletPair then selects the
 * routine from the classes of both edges.
 */
#include <cmath>
#include <string>

#include "commands/modify/corner_prompts.h"
#include "commands/modify/fillet_pairs.h"
#include "commands/modify/fillet_polyline.h"
#include "commands/modify/modify_commands.h"
#include "core/resbuf.h"
#include "database/graph.h"
#include "database/drawing_changed.h"
#include "entities/curves/arc.h"
#include "entities/entity_listing.h"
#include "entities/shapes/line.h"
#include "entities/polylines/polyline.h"
#include "entities/curves/ray.h"
#include "entities/curves/xline.h"
#include "platform/frame_link.h"
#include "shell/input_request.h"

namespace {

constexpr const char* kNotFilletable = "Fillet requires 2 lines, arcs, or circles.";
constexpr const char* kWithItself = "Cannot fillet an entity with itself.";
constexpr const char* kBetweenThese = "Cannot fillet between these two entities.";

enum class EdgeClass { kStraight, kRound, kPolyline, kOther };

// Round edges are recognised by a cast to FcCircle, so a class derived from it counts as round
// too. Null fails each cast and gives kOther.
EdgeClass ClassOf(const FcEntity* entity) {
  if (dynamic_cast<const FcLine*>(entity) != nullptr || dynamic_cast<const FcUnboundedLine*>(entity) != nullptr) {
    return EdgeClass::kStraight;
  }
  if (dynamic_cast<const FcCircle*>(entity) != nullptr) return EdgeClass::kRound;
  if (dynamic_cast<const FcPolyline*>(entity) != nullptr) return EdgeClass::kPolyline;
  return EdgeClass::kOther;
}

bool TakesEdge(const FcEntity& entity) { return ClassOf(&entity) != EdgeClass::kOther; }

// The options of the first prompt: true to ask again. Option Polyline
// makes the command's one change and ends it.
bool RunOption(FcGraph& graph, const std::string& keyword) {
  if (IsKeyword(keyword, "Polyline")) {
    if (FcPolyline* polyline = PickPolylineToEdit()) FilletWholePolyline(graph, *polyline);
    return false;
  }
  if (IsKeyword(keyword, "Radius")) {
    // A reference to the system variable: the prompt shows its current value, and the assignment
    // below stores the new one for later fillets as well.
    double& radius = graph.GetSysVars().filletrad;
    SetKeywords("", kInputRefuseNegative);
    double answer = 0.0;
    std::string text;
    const int status = GetDistance(nullptr, "Enter fillet radius <" + FormatDrawingDistance(radius, &graph) + ">",
                                   answer, text);
    if (status == FC_INPUT_OK) radius = std::fabs(answer);
    // Enter keeps the radius and returns to the first prompt just as a new value does; any other
    // status ends the command.
    return status == FC_INPUT_OK || status == FC_INPUT_NONE;
  }
  if (IsKeyword(keyword, "Trim")) return AskTrimMode(graph);
  return true;
}

// One radius serves both edges, so the order of the picks is not passed on and the branches may
// swap the edges to suit the routine they call.
void FilletPair(FcGraph& graph, const CornerPick& first, const CornerPick& second) {
  FcEntity& a = *first.entity;
  FcEntity& b = *second.entity;
  const EdgeClass classA = ClassOf(&a);
  const EdgeClass classB = ClassOf(&b);
  // The same construction line twice is let through: its own parallel
  // edges refuse it.
  if (&a == &b && classA != EdgeClass::kPolyline && dynamic_cast<const FcXLine*>(&a) == nullptr) {
    PrintMessage(kWithItself);
    return;
  }
  if (classA == EdgeClass::kStraight && classB == EdgeClass::kStraight) {
    FilletStraightPair(graph, a, first.point, b, second.point);
  } else if (classA == EdgeClass::kStraight && classB == EdgeClass::kRound) {
    FilletStraightWithRound(graph, a, first.point, b, second.point);
  } else if (classA == EdgeClass::kRound && classB == EdgeClass::kStraight) {
    // The straight edge goes first whichever was picked first, and each edge must keep its own
    // pick point when the two are swapped.
    FilletStraightWithRound(graph, b, second.point, a, first.point);
  } else if (classA == EdgeClass::kRound && classB == EdgeClass::kRound) {
    FilletRoundPair(graph, a, first.point, b, second.point);
  } else if (classA == EdgeClass::kPolyline && classB == EdgeClass::kPolyline) {
    // The check for an entity with itself lets polylines pass, so equal segments are caught here.
    // Segments 1 and 2 of one polyline go on; 1 and 1, or segments of two polylines, are refused.
    if (&a != &b || first.segment == second.segment) {
      PrintMessage(kBetweenThese);
      return;
    }
    FilletPolylineSegments(graph, dynamic_cast<FcPolyline&>(a), first.segment, second.segment);
  } else if (auto* line = dynamic_cast<FcLine*>(classA == EdgeClass::kPolyline ? &b : &a);
             line != nullptr && (classA == EdgeClass::kPolyline || classB == EdgeClass::kPolyline)) {
    // Two polylines were dealt with above, so exactly one pick is a polyline here and the other is
    // the FcLine found by the cast.
    const CornerPick& polylinePick = classA == EdgeClass::kPolyline ? first : second;
    const CornerPick& linePick = classA == EdgeClass::kPolyline ? second : first;
    FilletLineWithPolyline(graph, *line, linePick.point, dynamic_cast<FcPolyline&>(*polylinePick.entity),
                           polylinePick.segment, polylinePick.point);
  } else {
    // A polyline paired with a round edge or an unbounded line ends up here, because neither is an
    // FcLine.
    PrintMessage(kBetweenThese);
  }
}

}  // namespace

int CmdFillet() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  PrintMessage(TrimModeLabel(*graph) + " Current fillet radius = " +
               FormatDrawingDistance(graph->GetSysVars().filletrad, graph));
  const CornerPickPrompts prompts{"Polyline Radius Trim", "Polyline/Radius/Trim/<Select first object>",
                                  "Select second object", kNotFilletable, TakesEdge};
  CornerPick first;
  CornerPick second;
  // Copied by value before the prompts, as RunOption overwrites the variable itself.
  const double radius = graph->GetSysVars().filletrad;
  const bool picked = PickCornerPair(
      prompts, [graph](const std::string& keyword) { return RunOption(*graph, keyword); }, first, second);
  // Tested before picked, so a radius changed from 0 to 5 marks the drawing even if the user then
  // cancels the pick. Entering the same radius again marks nothing.
  if (graph->GetSysVars().filletrad != radius) MarkDrawingChanged(*graph);
  if (!picked) return kStatusDone;
  FilletPair(*graph, first, second);
  return kStatusDone;
}
