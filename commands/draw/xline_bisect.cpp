/*
 * Draws construction lines that bisect either an angle, given by a vertex and two points, or a
 * picked object. The vertex prompt comes first, and its keyword hands over to the entity loop.
 * Each picked object is reduced to a base and a direction, which AddXLine turns into a line in the
 * undo section. Both loops run until an answer is not what they asked for, so one start angle can
 * serve several end angles.
 */
#include <cmath>
#include <optional>
#include <string>

#include "commands/command_support.h"
#include "commands/draw/xline_options.h"
#include "commands/draw/xline_support.h"
#include "commands/undo_section.h"
#include "core/arcs.h"
#include "core/point_ops.h"
#include "database/graph.h"
#include "entities/curves/arc.h"
#include "entities/shapes/line.h"
#include "entities/polylines/polyline.h"
#include "entities/curves/xline.h"
#include "platform/frame_link.h"
#include "shell/input_request.h"

namespace {

struct Bisector {
  FcPoint2d base;
  // Not always of unit length: a bulged segment gives a vector as long as its radius.
  FcPoint2d direction;
};

FcPoint2d UnitAt(double angle) { return {std::cos(angle), std::sin(angle)}; }

// The square bisector of a chord.
Bisector BisectorOfChord(const FcPoint2d& first, const FcPoint2d& second) {
  // From (0,0) to (4,0) the chord's angle is 0, so the line passes through (2,0) at 90 degrees.
  return {MidPoint(first, second), UnitAt(AngleFromTo(first, second) + kHalfPi)};
}

// The polyline segment from the picked vertex to the next (to the first
// from the last); none for a bulge that makes no arc.
std::optional<Bisector> BisectorOfSegment(const FcPolyline& polyline, int index) {
  const int count = polyline.GetVertexCount();
  if (index < 0 || index >= count) return std::nullopt;
  const PolylineVertex* from = polyline.GetVertex(index);
  const PolylineVertex* to = polyline.GetVertex(index + 1 < count ? index + 1 : 0);
  const FcPoint2d start{from->x, from->y};
  const FcPoint2d end{to->x, to->y};
  if (IsStraightSegment(*from, end)) return BisectorOfChord(start, end);
  FcPoint2d centre;
  FcPoint2d mid;
  if (ArcFromChordBulge(start, from->bulge, end, centre, &mid, nullptr) == 0) return std::nullopt;
  // The line from the centre through the arc's middle halves both the arc and its chord.
  return Bisector{centre, mid - centre};
}

// The bisector of the picked object; none, after saying why where there
// is something to say, when the object has none.
std::optional<Bisector> BisectorOf(const EntityPick& pick) {
  if (const auto* line = dynamic_cast<const FcLine*>(pick.entity))
    return BisectorOfChord(line->GetStartPoint(), line->GetEndPoint());
  // The plain mean may point away from the arc: 350 and 10 degrees give 180, not 0. An endless
  // line is the same either way.
  if (const auto* arc = dynamic_cast<const FcArc*>(pick.entity))
    return Bisector{arc->GetCenter(), UnitAt((arc->GetStartAngle() + arc->GetEndAngle()) / 2.0)};
  if (const auto* xline = dynamic_cast<const FcXLine*>(pick.entity)) {
    const FcPoint2d& d = xline->GetDirection();
    // A quarter turn: (1,0) becomes (0,1). An endless line has no middle, so its base point
    // serves.
    return Bisector{xline->GetBasePoint(), {-d.y, d.x}};
  }
  if (const auto* polyline = dynamic_cast<const FcPolyline*>(pick.entity))
    return BisectorOfSegment(*polyline, pick.subIndex);
  PrintMessage("Please select line, arc, xline or polyline segment to bisect.");
  return std::nullopt;
}

void XLineBisectEntity(FcUndoSection& section) {
  EntityPick pick;
  // An empty pick ends the loop here, while an object without a bisector only leads to the next
  // prompt.
  while (PickEntityWithPoint("Select line object", pick) == FC_INPUT_OK && pick.entity != nullptr) {
    if (const std::optional<Bisector> bisector = BisectorOf(pick))
      AddXLine(section, bisector->base, bisector->direction);
  }
}

}  // namespace

void XLineBisect(FcUndoSection& section) {
  FcGraph& graph = section.Graph();
  FcPoint2d vertexUcs;
  std::string text;
  SetKeywords("Entity", 0);
  const int status = GetPoint(nullptr, "Input vertex of angle or [Entity]", vertexUcs, text);
  if (status == FC_INPUT_KEYWORD) {
    XLineBisectEntity(section);
    return;
  }
  if (status != FC_INPUT_OK) return;
  // The UCS vertex is kept as well, since the later prompts take it as their base point.
  const FcPoint2d vertex = UcsToWorldPoint(graph, vertexUcs);
  FcPoint2d point;
  if (GetPoint(&vertexUcs, "Input point of start angle", point, text) != FC_INPUT_OK) return;
  const double startAngle = NormalAngleAbout(vertex, UcsToWorldPoint(graph, point));
  // Either of the two directions the mean may give draws the same line.
  while (GetPoint(&vertexUcs, "Input point of end angle", point, text) == FC_INPUT_OK) {
    const double endAngle = NormalAngleAbout(vertex, UcsToWorldPoint(graph, point));
    // Start 30 and end 90 degrees give a line at 60.
    AddXLine(section, vertex, UnitAt((startAngle + endAngle) / 2.0));
  }
}
