/*
 * Chamfers the corner between two picked edges, or a whole polyline, by two distances or by a
 * length and an angle held in the graph's system variables. CmdChamfer shows the current values
 * and lets PickCornerPair prompt, with RunOption as the callback for keywords and TakesEdge as the
 * test for edges. The options write straight into the system variables, so the command compares
 * them with a snapshot to learn whether the drawing changed. ChamferPair finally chooses the
 * routine by the classes of the two edges.
 */
#include <array>
#include <string>

#include "commands/modify/chamfer_pairs.h"
#include "commands/modify/chamfer_polyline.h"
#include "commands/modify/corner_prompts.h"
#include "commands/modify/modify_commands.h"
#include "core/resbuf.h"
#include "database/graph.h"
#include "database/drawing_changed.h"
#include "entities/entity_listing.h"
#include "entities/shapes/line.h"
#include "entities/polylines/polyline.h"
#include "entities/curves/ray.h"
#include "entities/curves/xline.h"
#include "platform/frame_link.h"
#include "shell/input_request.h"

namespace {

constexpr const char* kNotChamferable = "Chamfer requires 2 lines (not arc segments).";
constexpr const char* kWithItself = "Cannot chamfer an entity with itself.";

enum class EdgeClass { kStraight, kPolyline, kOther };

// Bounded and unbounded lines share kStraight, so code that needs a real FcLine must cast again,
// as ChamferPair does. A null entity fails each cast and comes out as kOther.
EdgeClass ClassOf(const FcEntity* entity) {
  if (dynamic_cast<const FcLine*>(entity) != nullptr || dynamic_cast<const FcUnboundedLine*>(entity) != nullptr) {
    return EdgeClass::kStraight;
  }
  if (dynamic_cast<const FcPolyline*>(entity) != nullptr) return EdgeClass::kPolyline;
  return EdgeClass::kOther;
}

std::string Distance(const FcGraph& graph, double value) { return FormatDrawingDistance(value, &graph); }

// A distance with its default: the status of the prompt, the answer in
// value on FC_INPUT_OK.
int AskChamferDistance(const std::string& prompt, double& value) {
  // Empty input is not refused here, so Enter can come back as FC_INPUT_NONE, which the callers
  // read as keeping the default.
  SetKeywords("", 0);
  std::string text;
  return GetDistance(nullptr, prompt, value, text);
}

// Option Distance: sets both distances and the two-distance method.
void AskDistances(FcGraph& graph) {
  FcSystemVar& vars = graph.GetSysVars();
  double answer = 0.0;
  int status = AskChamferDistance("Enter first chamfer distance <" + Distance(graph, vars.chamfera) + ">", answer);
  if (status == FC_INPUT_OK) vars.SetChamferA(answer);
  // Enter goes on with the stored distance; any other failure leaves before the second distance
  // and the method are touched.
  if (status != FC_INPUT_OK && status != FC_INPUT_NONE) return;
  // The default offered is the first distance, read again after it was set, and not the stored
  // second one. With chamfera at 2 and chamferb at 5, Enter makes chamferb 2.
  status = AskChamferDistance("Enter second chamfer distance<" + Distance(graph, vars.chamfera) + ">", answer);
  if (status == FC_INPUT_OK) vars.SetChamferB(answer);
  if (status == FC_INPUT_NONE) vars.SetChamferB(vars.chamfera);
  vars.chammode = 0;
}

// Option Angle: sets the length, the angle and the length-and-angle method.
void AskLengthAndAngle(FcGraph& graph) {
  FcSystemVar& vars = graph.GetSysVars();
  double answer = 0.0;
  const int status =
      AskChamferDistance("Enter chamfer length on the first line <" + Distance(graph, vars.chamferc) + ">", answer);
  if (status == FC_INPUT_OK) vars.SetChamferC(answer);
  // Enter keeps the stored length and goes on to the angle, while a cancel here leaves the method
  // as it was.
  if (status != FC_INPUT_OK && status != FC_INPUT_NONE) return;
  SetKeywords("", 0);
  std::string text;
  if (GetAngle(nullptr, "Enter chamfer angle from the first line <" + FormatDrawingAngle(vars.chamferd, &graph) + ">",
               answer, text) == FC_INPUT_OK) {
    vars.SetChamferD(answer);
  }
  vars.chammode = 1;
}

// Option Method: false when the user ended the command at its prompt.
bool AskMethod(FcGraph& graph) {
  // A reference, so the assignment below changes the system variable itself and the next chamfer
  // uses it.
  short& mode = graph.GetSysVars().chammode;
  SetKeywords("Distance Angle", 0);
  std::string keyword;
  std::string text;
  const int status = GetKeyword(mode == 0 ? "Distance/Angle <Distance>" : "Distance/Angle <Angle>", keyword, text);
  // Two keywords are on offer, so whatever is not Distance is taken as Angle. Enter assigns
  // nothing and still returns true, which brings the first prompt back.
  if (status == FC_INPUT_OK) mode = IsKeyword(keyword, "Distance") ? 0 : 1;
  return status == FC_INPUT_OK || status == FC_INPUT_NONE;
}

// ChamferPair has no branch for kOther and would treat such an entity as a straight edge, so it
// must be refused at the pick.
bool TakesEdge(const FcEntity& entity) { return ClassOf(&entity) != EdgeClass::kOther; }

// The distances and the angle the file keeps.
std::array<double, 4> Distances(const FcSystemVar& vars) {
  // The values are copied into the array, so a result taken earlier stays as it was while the
  // options change the variables, and two results compare element by element.
  return {vars.chamfera, vars.chamferb, vars.chamferc, vars.chamferd};
}

// The options of the first prompt: true to ask again. Options Polyline,
// Distance and Angle end the command.
bool RunOption(FcGraph& graph, const std::string& keyword) {
  if (IsKeyword(keyword, "Polyline")) {
    // A null polyline means there is nothing to chamfer; the command ends either way.
    if (FcPolyline* polyline = PickPolylineToEdit()) ChamferWholePolyline(graph, *polyline);
    return false;
  }
  if (IsKeyword(keyword, "Distance")) {
    AskDistances(graph);
    return false;
  }
  if (IsKeyword(keyword, "Angle")) {
    AskLengthAndAngle(graph);
    return false;
  }
  if (IsKeyword(keyword, "Trim")) return AskTrimMode(graph);
  if (IsKeyword(keyword, "Method")) return AskMethod(graph);
  return true;
}

void ChamferPair(FcGraph& graph, const CornerPick& first, const CornerPick& second) {
  FcEntity& a = *first.entity;
  FcEntity& b = *second.entity;
  const bool polylineA = ClassOf(&a) == EdgeClass::kPolyline;
  const bool polylineB = ClassOf(&b) == EdgeClass::kPolyline;
  // One entity may supply both edges only as two different segments of a polyline: segments 2 and
  // 3 go on, 2 and 2 are refused, and so is a line picked twice.
  if (&a == &b && (!polylineA || first.segment == second.segment)) {
    PrintMessage(kWithItself);
    return;
  }
  if (!polylineA && !polylineB) {
    ChamferStraightPair(graph, a, first.point, b, second.point);
    return;
  }
  if (polylineA && polylineB) {
    if (&a != &b) {
      PrintMessage("  Cannot chamfer polyline segments from different polylines.");
      return;
    }
    ChamferPolylineSegments(graph, dynamic_cast<FcPolyline&>(a), first.segment, second.segment);
    return;
  }
  // From here exactly one pick is a polyline. The roles are sorted out whatever the pick order,
  // and the last argument below keeps that order: it is true when the line was picked first.
  const CornerPick& polylinePick = polylineA ? first : second;
  const CornerPick& linePick = polylineA ? second : first;
  // An unbounded line is kStraight as well but fails this cast, so it cannot be paired with a
  // polyline.
  auto* line = dynamic_cast<FcLine*>(linePick.entity);
  if (line == nullptr) {
    PrintMessage("Cannot chamfer between these two entities.");
    return;
  }
  ChamferLineWithPolyline(graph, *line, linePick.point, dynamic_cast<FcPolyline&>(*polylinePick.entity),
                          polylinePick.segment, polylinePick.point, !polylineA);
}

}  // namespace

int CmdChamfer() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  const FcSystemVar& vars = graph->GetSysVars();
  if (vars.chammode != 0) {
    PrintMessage(TrimModeLabel(*graph) + " Current chamfer Length = " + Distance(*graph, vars.chamferc) +
                 ", Angle = " + FormatDrawingAngle(vars.chamferd, graph));
  } else {
    PrintMessage(TrimModeLabel(*graph) + " Current chamfer Dist1 = " + Distance(*graph, vars.chamfera) +
                 ", Dist2 = " + Distance(*graph, vars.chamferb));
  }
  const CornerPickPrompts prompts{"Polyline Distance Angle Trim Method",
                                  "Polyline/Distance/Angle/Trim/Method/<Select first line>", "Select second line",
                                  kNotChamferable, TakesEdge};
  CornerPick first;
  CornerPick second;
  // Must be taken before the prompts, because vars refers to the live variables that RunOption
  // changes.
  const std::array<double, 4> distances = Distances(vars);
  const bool picked = PickCornerPair(
      prompts, [graph](const std::string& keyword) { return RunOption(*graph, keyword); }, first, second);
  // Comes before the test of picked, since Distance and Angle end the command without a pair and
  // their new values still have to mark the drawing.
  if (Distances(vars) != distances) MarkDrawingChanged(*graph);
  if (!picked) return kStatusDone;
  ChamferPair(*graph, first, second);
  return kStatusDone;
}
