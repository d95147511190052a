/*
 * Handles the ways to define a new UCS: by origin, three points, a rotation or a picked entity.
 * Prompts work in current UCS coordinates while frames are built from world points, so answers are
 * converted on the way in and base points and defaults on the way out. Nothing is changed until
 * all answers are in; the Apply functions then record the undo step and make the change.
 */
#include "commands/view/ucs_new.h"

#include <cmath>
#include <optional>
#include <string>

#include "commands/command_support.h"
#include "commands/draw/entity_pick.h"
#include "commands/view/ucs_alignment.h"
#include "commands/view/ucs_changes.h"
#include "core/geometry_basics.h"
#include "database/graph.h"
#include "entities/entity_listing.h"
#include "platform/frame_link.h"
#include "shell/input_request.h"

namespace {

// The prompt with the world point shown in the current UCS as its default.
std::string WithDefault(const std::string& prompt, const FcPoint2d& world, const FcGraph& graph) {
  const FormattedPoint shown = FormatPoint(world, &graph);
  return prompt + "<" + shown.x + "," + shown.y + ">";
}

// A point of the three-point UCS: Enter takes the default, a point is
// turned into a world point; none for any other answer.
std::optional<FcPoint2d> AskFramePoint(FcGraph& graph, const std::optional<FcPoint2d>& base,
                                       const std::string& prompt, const FcPoint2d& fallback) {
  // Kept outside the condition because GetPoint is handed a pointer to it; without a base that
  // pointer is null.
  std::optional<FcPoint2d> baseUcs;
  if (base) baseUcs = WorldToUcsPoint(*base, &graph);
  FcPoint2d point;
  std::string text;
  const int status = GetPoint(baseUcs ? &*baseUcs : nullptr, WithDefault(prompt, fallback, graph), point, text);
  // The default is already a world point, so it skips the conversion that a given point needs.
  if (status == FC_INPUT_NONE) return fallback;
  if (status != FC_INPUT_OK) return std::nullopt;
  return UcsToWorldPoint(graph, point);
}

// Judged by the sine of the angle at the origin rather than by the area
// the points span, which points a fraction of a unit apart never reach.
bool OnOneLine(const FcPoint2d& origin, const FcPoint2d& a, const FcPoint2d& b) {
  const FcPoint2d toA = a - origin;
  const FcPoint2d toB = b - origin;
  const double lengths = std::hypot(toA.x, toA.y) * std::hypot(toB.x, toB.y);
  // A point on the origin gives a zero product and counts as being on one line, which also keeps
  // the division below from dividing by zero; a NaN ends up here too.
  if (!(lengths > 0.0)) return true;
  // For offsets 0.001,0 and 0,0.001 the cross product is only 0.000001, but divided by the equal
  // product of lengths it gives a sine of 1, so the points are accepted.
  return IsEqual((toA.x * toB.y - toA.y * toB.x) / lengths, 0.0);
}

void UcsFrom3Points(FcGraph& graph) {
  const FcSystemVar& vars = graph.GetSysVars();
  // The defaults are taken once from the current UCS, in world coordinates, and do not follow the
  // origin entered below.
  const FcPoint2d origin0 = vars.ucsorg;
  const FcPoint2d xDefault = origin0 + vars.GetUcsXDir();
  const FcPoint2d yDefault = origin0 + vars.GetUcsYDir();
  const std::optional<FcPoint2d> origin = AskFramePoint(graph, std::nullopt, "Input new origin", origin0);
  if (!origin) return;
  std::optional<FcPoint2d> xPoint;
  while (true) {
    xPoint = AskFramePoint(graph, origin, "Input positive X axis direction", xDefault);
    if (!xPoint) return;
    // An x point on the origin gives no direction, so the question is repeated; any answer other
    // than a point or Enter leaves the UCS as it was.
    if (!IsSamePoint(*xPoint, *origin)) break;
    PrintMessage("Same as origin!");
  }
  std::optional<FcPoint2d> yPoint;
  while (true) {
    yPoint = AskFramePoint(graph, origin, "Input positive Y axis direction", yDefault);
    if (!yPoint) return;
    // The y point only has to lie off the x axis, on either side; its side decides whether the UCS
    // is right- or left-handed.
    if (!OnOneLine(*origin, *xPoint, *yPoint)) break;
    PrintMessage("Three points are on the same line!");
  }
  ApplyUcsFrame(graph, UcsFrame{*origin, *xPoint, *yPoint});
}

void UcsRotate(FcGraph& graph) {
  // The base of the angle prompt must be in UCS coordinates, while the stored origin is a world
  // point.
  const FcPoint2d base = WorldToUcsPoint(graph.GetSysVars().ucsorg, &graph);
  double angle = 0.0;
  std::string text;
  // Enter or a zero angle ends here, so no undo step is recorded for a turn that changes nothing.
  if (GetAngle(&base, "Input rotate angle<0>", angle, text) != FC_INPUT_OK || angle == 0.0) return;
  ApplyUcsRotation(graph, angle);
}

void UcsAlignWithObject(FcGraph& graph) {
  EntityPick pick;
  // A cancelled pick and a pick that hits nothing share one message.
  if (PickEntityWithPoint("Select object to align UCS", pick) != FC_INPUT_OK || pick.entity == nullptr) {
    PrintMessage("No object found.");
    return;
  }
  const UcsAlignment alignment = UcsAlignedWith(*pick.entity, pick.worldPoint, pick.subIndex, graph.GetSysVars());
  if (!alignment.defined) {
    PrintMessage("This object does not define a coordinate system.");
    return;
  }
  // An entity that defines a UCS but whose picked part gives no axes, such as a circle picked at
  // its centre, ends here without a message.
  if (alignment.frame) ApplyUcsFrame(graph, *alignment.frame);
}

}  // namespace

void UcsNew(FcGraph& graph) {
  FcPoint2d point;
  std::string text;
  // Both spellings of the first option are handled as "3Points", the only form compared below.
  SetKeywords("3Points,3P Object Rotate", 0);
  // Enter matches neither branch below and leaves the UCS unchanged, in keeping with the default
  // 0,0, which is the current origin.
  const int status = GetPoint(nullptr, "Input new origin or [3Points/Object/Rotate]<0,0>", point, text);
  if (status == FC_INPUT_OK) {
    ApplyUcsOrigin(graph, UcsToWorldPoint(graph, point));
  } else if (status == FC_INPUT_KEYWORD) {
    if (text == "3Points") {
      UcsFrom3Points(graph);
    } else if (text == "Object") {
      UcsAlignWithObject(graph);
    } else {
      UcsRotate(graph);
    }
  }
}
