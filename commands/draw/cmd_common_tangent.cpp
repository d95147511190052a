/*
 * Draws a line touching two circles or arcs, or a circle of a given radius touching two lines,
 * circles or arcs. Both commands pick their objects through PickTwoShapes, which reduces each hit
 * to a TangentShape holding the geometry and the world point of the pick. The constructions work
 * on these shapes alone and answer with a result or with a message to print. Nothing is added to
 * the drawing until the construction has succeeded, so giving up at a prompt leaves no entity
 * behind.
 */
#include <optional>
#include <string>

#include "commands/command_support.h"
#include "commands/draw/curve_prompts.h"
#include "commands/draw/draw_commands.h"
#include "commands/draw/entity_pick.h"
#include "commands/draw/tangent_constructions.h"
#include "commands/undo_section.h"
#include "core/resbuf.h"
#include "database/graph.h"
#include "entities/curves/circle.h"
#include "platform/frame_link.h"
#include "shell/input_request.h"

namespace {

// The wording of one command's two picks, together with the filter that must agree with it:
// linesToo decides whether ShapeOf takes a straight segment or PickShape answers it with the
// rejected text.
struct PickPrompts {
  const char* first;
  const char* second;
  const char* rejected;
  bool linesToo;
};

constexpr PickPrompts kCirclePicks{"Select 1st circle or arc", "Select 2nd circle or arc", "No circle or arc object",
                                   false};
constexpr PickPrompts kCircleOrLinePicks{"Select 1st line, circle or arc", "Select 2nd line, circle or arc",
                                         "No line, circle or arc object", true};

// The shape of the picked part, if it is one the command takes.
std::optional<TangentShape> ShapeOf(const EntityPick& pick, bool linesToo) {
  GeomSegment segment;
  if (!FirstSnapSegment(pick, segment)) return std::nullopt;
  TangentShape shape;
  // The pick point travels with the shape, since two objects can have several common tangents and
  // the geometry alone does not tell which one is meant.
  shape.pick = pick.worldPoint;
  if (segment.type == kGeomSegmentArc) {
    shape.isCircle = true;
    shape.centre = segment.centre;
    shape.radius = segment.radius;
    return shape;
  }
  if (segment.type != kGeomSegmentLine || !linesToo) return std::nullopt;
  shape.first = segment.first;
  shape.second = segment.second;
  return shape;
}

// Picks until an accepted object is hit: a pick on nothing asks again, a
// pick of anything else says so and asks again. Null for any other answer.
std::optional<TangentShape> PickShape(const char* prompt, const PickPrompts& prompts) {
  for (;;) {
    EntityPick pick;
    if (PickEntityWithPoint(prompt, pick) != FC_INPUT_OK) return std::nullopt;
    // A miss also comes back as FC_INPUT_OK, so the null entity has to be caught before ShapeOf
    // looks at the pick.
    if (pick.entity == nullptr) continue;
    if (std::optional<TangentShape> shape = ShapeOf(pick, prompts.linesToo)) return shape;
    PrintMessage(prompts.rejected);
  }
}

// Both objects, the same one twice allowed.
bool PickTwoShapes(const PickPrompts& prompts, TangentShape& first, TangentShape& second) {
  std::optional<TangentShape> a = PickShape(prompts.first, prompts);
  if (!a) return false;
  std::optional<TangentShape> b = PickShape(prompts.second, prompts);
  if (!b) return false;
  // Written only once both picks have succeeded, so a false return leaves the caller's shapes
  // untouched.
  first = *a;
  second = *b;
  return true;
}

}  // namespace

int CmdCommonTangent() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  // These undo steps carry no name.
  FcUndoSection section(*graph, "", FcUndoSection::Steps::kEachEntity);
  TangentShape first;
  TangentShape second;
  if (!PickTwoShapes(kCirclePicks, first, second)) return kStatusDone;
  std::string message;
  const std::optional<TangentLine> tangent = CommonTangentLine(first, second, message);
  if (!tangent) {
    PrintMessage(message);
    return kStatusDone;
  }
  section.AddLine(tangent->first, tangent->second);
  return kStatusDone;
}

// Also reached by the Tangent keyword of CmdCircle, whose own undo section is still open while
// this one runs.
int CmdCommonTangentCircle() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  FcUndoSection section(*graph, "", FcUndoSection::Steps::kEachEntity);
  TangentShape first;
  TangentShape second;
  if (!PickTwoShapes(kCircleOrLinePicks, first, second)) return kStatusDone;
  const double remembered = graph->GetSysVars().circlerad;
  const std::int32_t positive = kInputRefuseZero | kInputRefuseNegative;
  // An empty answer is let through only when there is a remembered radius for it to stand for.
  SetKeywords("", remembered > 0.0 ? positive : positive | kInputRefuseEmpty);
  double radius = 0.0;
  std::string text;
  const int status =
      GetDistance(nullptr, WithRadiusDefault(*graph, "Enter common tangent circle radius"), radius, text);
  if (status == FC_INPUT_OK) {
    // CIRCLERAD takes the new radius before the construction is tried, so it keeps that value even
    // when no circle fits.
    graph->GetSysVars().SetCircleRad(radius);
  } else if (status == FC_INPUT_NONE && remembered > 0.0) {
    radius = remembered;
  } else {
    return kStatusDone;
  }
  std::string message;
  const std::optional<FcPoint2d> centre = TangentCircleCentre(first, second, radius, message);
  if (!centre) {
    // The construction can fail without a text, and then the command ends silently.
    if (!message.empty()) PrintMessage(message);
    return kStatusDone;
  }
  section.AddNew<FcCircle>([&](FcCircle& circle) {
    circle.SetCenter(*centre);
    circle.SetRadius(radius);
  });
  return kStatusDone;
}
