/*
 * Applies one Lengthen mode to a line, an arc or a polyline. The modes come down to a new end
 * point for a line, a change of the included angle for an arc and a growth in distance for a
 * polyline's end segment. Each function works out and checks its result first, then records the
 * object in the caller's undo item, and only then changes and redraws it. In the dynamic mode
 * lines and arcs get the new end from AskDynamicPoint; polylines refuse that mode.
 */
#include "commands/modify/lengthen_objects.h"

#include <cmath>
#include <string>

#include "commands/command_support.h"
#include "core/geometry_basics.h"
#include "core/intersection_kinds.h"
#include "core/intersections.h"
#include "core/matrix2d.h"
#include "database/graph.h"
#include "database/undo_items.h"
#include "display/drag_lengthen.h"
#include "entities/curves/arc.h"
#include "entities/entity_listing.h"
#include "entities/shapes/line.h"
#include "entities/polylines/polyline.h"
#include "platform/frame_link.h"
#include "shell/input_request.h"

namespace {

constexpr const char* kCannotLengthen = "Cannot LENGTHEN this object.";

FcPoint2d ToUcs(const FcGraph& graph, FcPoint2d world) {
  TransformPoint(graph.GetSysVars().WorldToUcs, world);
  return world;
}

// A point the user gives for the moving end, in world coordinates, while
// the rubber band shows the piece it makes: the prompt's status.
int AskDynamicPoint(const FcGraph& graph, const FcPoint2d& movingEnd, const char* prompt, FcDragLengthen& band,
                    FcPoint2d& world) {
  // GetPoint works in user coordinates, so the base is converted going in and the answer coming
  // out. The world point is written only on FC_INPUT_OK, so callers must look at the status before
  // they use it.
  const FcPoint2d base = ToUcs(graph, movingEnd);
  SetDragObject(&band);
  FcPoint2d point;
  std::string text;
  const int status = GetPoint(&base, prompt, point, text);
  if (status == FC_INPUT_OK) world = UcsToWorldPoint(graph, point);
  return status;
}

void ShowLengthened(FcGraph& graph, FcEntity& entity) {
  graph.RedrawEntity(&entity);
  graph.Redraw();
}

FcPoint2d Along(const FcPoint2d& from, const FcPoint2d& unit, double distance) {
  return {from.x + unit.x * distance, from.y + unit.y * distance};
}

// The included angle of the arc, in (0, 2*pi].
double IncludedAngle(const FcArc& arc) {
  // An arc across angle 0 has an end below its start: from 6.0 to 0.5 the difference is -5.5, and
  // one turn added gives about 0.78. Equal angles count as a whole turn.
  double angle = arc.GetEndAngle() - arc.GetStartAngle();
  while (angle <= 0.0) angle += kTwoPi;
  return angle;
}

}  // namespace

bool LengthenLine(FcGraph& graph, FcLine& line, bool startMoves, const LengthenSettings& settings,
                  FcEntSetsUndoItem& item) {
  const FcPoint2d start = line.GetStartPoint();
  const FcPoint2d end = line.GetEndPoint();
  const double length = std::hypot(end.x - start.x, end.y - start.y);
  if (settings.mode == LengthenMode::kNone) {
    PrintMessage("Current length: " + FormatDrawingDistance(length, &graph));
    return true;
  }
  // A line without length has no direction to lengthen it in.
  if (!(length > 0.0)) {
    PrintMessage(kCannotLengthen);
    return true;
  }
  // The unit vector points from the fixed end to the moving one, so a positive distance lengthens
  // the line whichever end moves.
  const FcPoint2d fixed = startMoves ? end : start;
  const FcPoint2d moving = startMoves ? start : end;
  const FcPoint2d unit{(moving.x - fixed.x) / length, (moving.y - fixed.y) / length};
  FcPoint2d moved;
  switch (settings.mode) {
    case LengthenMode::kDelta:
      // Measured from the moving end, while percent and total are measured from the fixed end.
      moved = Along(moving, unit, settings.delta);
      break;
    case LengthenMode::kPercent:
      // The percentage is of the whole length: 150 on a line of 10 puts the end 15 from the fixed
      // end.
      moved = Along(fixed, unit, length * settings.percent * 0.01);
      break;
    case LengthenMode::kTotal:
      moved = Along(fixed, unit, settings.total);
      break;
    default: {
      FcDragLengthen band;
      band.SetLine(start, end, startMoves);
      FcPoint2d given;
      const char* prompt = startMoves ? "New start point for line" : "New end point for line";
      const int status = AskDynamicPoint(graph, moving, prompt, band, given);
      // Only a cancel answers false and ends the command; another status without a point leaves
      // the line as it is and lets the command go on.
      if (status != FC_INPUT_OK) return status != FC_INPUT_CANCEL;
      // The given point need not lie on the line; its foot is taken, so the line keeps its
      // direction.
      FootOfPerpendicular(start, end, given, moved);
      break;
    }
  }
  // Moved onto its other end the line would be left without length.
  if (!IsDifferentPoint(moved, fixed)) {
    PrintMessage(kCannotLengthen);
    return true;
  }
  item.Record(kUndoChanged, &line);
  if (startMoves) {
    line.SetStartPoint(moved);
  } else {
    line.SetEndPoint(moved);
  }
  ShowLengthened(graph, line);
  return true;
}

bool LengthenArc(FcGraph& graph, FcArc& arc, bool startMoves, const LengthenSettings& settings,
                 FcEntSetsUndoItem& item) {
  const double radius = arc.GetRadius();
  const double included = IncludedAngle(arc);
  if (settings.mode == LengthenMode::kNone) {
    PrintMessage("Current length: " + FormatDrawingDistance(radius * included, &graph) +
                 ", included angle: " + FormatDrawingAngle(included, &graph));
    return true;
  }
  if (settings.mode == LengthenMode::kDynamic) {
    FcDragLengthen band;
    band.SetArc(arc.GetCenter(), radius, arc.GetStartAngle(), arc.GetEndAngle(), startMoves);
    FcPoint2d given;
    const FcPoint2d movingEnd = startMoves ? arc.GetStartPoint() : arc.GetEndPoint();
    const char* prompt = startMoves ? "New start point for arc" : "New end point for arc";
    const int status = AskDynamicPoint(graph, movingEnd, prompt, band, given);
    if (status != FC_INPUT_OK) return status != FC_INPUT_CANCEL;
    FcPoint2d met[2];
    // The ray from the centre through the given point finds the new end on the circle, so the
    // point's distance from the centre does not matter. Without exactly one meeting point the arc
    // stays unchanged.
    if (IntersectLineArc(arc.GetCenter(), given, arc.GetCenter(), kRayWithCircle, 0.0, 0.0, radius, met) != 1) {
      return true;
    }
    const double angle = std::atan2(met[0].y - arc.GetCenter().y, met[0].x - arc.GetCenter().x);
    // A moving end set onto the other end would make the arc a whole turn;
    // a gap that close to none or to a whole turn normalises to 0.
    double gap = angle - (startMoves ? arc.GetEndAngle() : arc.GetStartAngle());
    NormalizeAngle(gap);
    if (gap == 0.0) {
      PrintMessage("Invalid length.");
      return true;
    }
    item.Record(kUndoChanged, &arc);
    if (startMoves) {
      arc.SetStartAngle(angle);
    } else {
      arc.SetEndAngle(angle);
    }
    ShowLengthened(graph, arc);
    return true;
  }
  double change = 0.0;
  // Chooses the wording of the refusal below; a percentage is reported as a length even when
  // byAngle is set.
  const bool fromAngle = settings.byAngle && settings.mode != LengthenMode::kPercent;
  switch (settings.mode) {
    case LengthenMode::kDelta:
      // A length along the arc divided by the radius is an angle: a delta of 5 on radius 10 adds
      // 0.5.
      change = settings.byAngle ? settings.deltaAngle : settings.delta / radius;
      break;
    case LengthenMode::kPercent:
      // The change, not the new size, is wanted: 150 percent of an included angle of 1.0 adds 0.5.
      change = included * (settings.percent - 100.0) / 100.0;
      break;
    default:
      // With radius 10 and included angle 1.5 the arc is 15 long, so a total of 20 adds 5 / 10 =
      // 0.5.
      change = settings.byAngle ? settings.totalAngle - included : (settings.total - radius * included) / radius;
      break;
  }
  const double result = included + change;
  // Neither an empty arc nor a whole turn is accepted. Written as a negation, the test also
  // refuses a result that is not a number.
  if (!(result > 0.0 && result < kTwoPi)) {
    PrintMessage(fromAngle ? "Invalid angle." : "Invalid length.");
    return true;
  }
  item.Record(kUndoChanged, &arc);
  if (startMoves) {
    // Arcs run counterclockwise, so a start that moves outwards goes down in angle while an end
    // goes up.
    arc.SetStartAngle(arc.GetStartAngle() - change);
  } else {
    arc.SetEndAngle(arc.GetEndAngle() + change);
  }
  ShowLengthened(graph, arc);
  return true;
}

void LengthenPolyline(FcGraph& graph, FcPolyline& polyline, bool startMoves, const LengthenSettings& settings,
                      FcEntSetsUndoItem& item) {
  const double whole = polyline.GetLength();
  if (settings.mode == LengthenMode::kNone) {
    PrintMessage("Current length: " + FormatDrawingDistance(whole, &graph));
    return;
  }
  if (settings.mode == LengthenMode::kDynamic) {
    PrintMessage("Cannot LENGTHEN this object by dynamic point.");
    return;
  }
  const int count = polyline.GetVertexCount();
  // The polyline must have at least two vertices, since the neighbour's index is taken without a
  // test.
  const int movingIndex = startMoves ? 0 : count - 1;
  const int neighbourIndex = startMoves ? 1 : count - 2;
  // Widths belong to the first vertex of the segment.
  const int segmentIndex = startMoves ? 0 : count - 2;
  const PolylineVertex& moving = *polyline.GetVertex(movingIndex);
  const PolylineVertex& neighbour = *polyline.GetVertex(neighbourIndex);
  const double length = std::hypot(moving.x - neighbour.x, moving.y - neighbour.y);
  double growth = settings.delta;
  // Percent and total refer to the whole polyline, but the end segment alone takes up the
  // difference: 150 percent of a whole length of 30 lengthens it by 15.
  if (settings.mode == LengthenMode::kPercent) growth = whole * (settings.percent - 100.0) * 0.01;
  if (settings.mode == LengthenMode::kTotal) growth = settings.total - whole;
  // Shortening to a percentage or total may not use up more than the end segment: with a whole of
  // 30 and a last segment of 10, a total of 15 needs a growth of -15 and is refused.
  const bool overshoots = settings.mode != LengthenMode::kDelta && growth < 0.0 && -growth > length;
  // An end segment without length has no direction to lengthen it in, and
  // none is made by shortening it by its whole length.
  if (overshoots || !(length > 0.0) || std::fabs(length + growth) <= kTolerance) {
    PrintMessage(kCannotLengthen);
    return;
  }
  item.Record(kUndoChanged, &polyline);
  PolylineVertex& moved = *polyline.GetVertex(movingIndex);
  // moved and moving are the same vertex. Each line reads only the coordinate it changes, and
  // length was taken earlier, so the first write does not disturb the second.
  moved.x += (moving.x - neighbour.x) / length * growth;
  moved.y += (moving.y - neighbour.y) / length * growth;
  PolylineVertex& segment = *polyline.GetVertex(segmentIndex);
  // The taper goes on at its old slope: widths 1 to 2 over a length of 10, grown by 5, give a
  // ratio of 1.5 and an end width of 2.5. A narrowing taper that would fall below 0 stops there.
  const double ratio = (length + growth) / length;
  if (startMoves) {
    segment.startWidth = std::fmax(0.0, segment.endWidth + (segment.startWidth - segment.endWidth) * ratio);
  } else {
    segment.endWidth = std::fmax(0.0, segment.startWidth + (segment.endWidth - segment.startWidth) * ratio);
  }
  // The fitted curve follows its frame.
  if ((polyline.GetFlags() & kPolylineCurveFit) != 0) polyline.CurveFit();
  if ((polyline.GetFlags() & kPolylineSplineFit) != 0) polyline.SplineFit();
  ShowLengthened(graph, polyline);
}
