/*
 * Creates linear, horizontal, vertical and aligned dimensions through one routine, RunLinear,
 * which the four commands call with a different kind. It gets two extension-line origins, typed or
 * taken from a picked object, and builds a provisional dimension that an FcDimDrag previews while
 * the location prompt repeats. Option answers alter the dimension, the drag data and a shared
 * angle between prompts. Once a location is given, the direction is settled, the definition points
 * are derived from it, and the dimension goes to FinishDimension; any other end discards it.
 */
#include <cmath>
#include <string>

#include "commands/dimension/curve_pick.h"
#include "commands/dimension/dimension_commands.h"
#include "commands/dimension/dimension_prompts.h"
#include "commands/undo_section.h"
#include "core/geometry_basics.h"
#include "core/matrix2d.h"
#include "core/point_ops.h"
#include "core/resbuf.h"
#include "core/value_format.h"
#include "database/dim_style.h"
#include "database/graph.h"
#include "entities/dimensions/dim_linear.h"
#include "entities/entity_listing.h"
#include "shell/command_registry.h"
#include "shell/drag_dimension.h"
#include "shell/input_request.h"

namespace {

// Only kLinear lets the location choose the direction. kAligned follows its origins and has no
// rotation of its own; the other three make an FcDimRotate.
enum class LinearKind { kLinear, kHorizontal, kVertical, kAligned };

// All points are in world coordinates. centre is filled only for a full circle, and circle is set
// only if its diameter was laid along the UCS x-axis, which FixAxis and AskRotation count on when
// they turn it.
struct Origins {
  FcPoint2d first;
  FcPoint2d second;
  bool circle = false;
  FcPoint2d centre;
};

// p is taken by value because RotatePointAbout works in place; the caller's point stays as it was.
FcPoint2d TurnedAbout(FcPoint2d p, const FcPoint2d& centre, double angle) {
  RotatePointAbout(angle, centre, p);
  return p;
}

// The two extension-line origins a picked line, arc or circle stands for.
bool PickDimensionObject(const FcGraph& graph, Origins& origins, bool circleAlongUcs) {
  GeomSegment segment;
  FcPoint2d pickPoint;
  if (!PickCurveSegment("Select object to dimension", true, "Object selected is not a line, arc, or circle.", segment,
                        pickPoint)) {
    return false;
  }
  if (segment.type == kGeomSegmentLine) {
    origins.first = segment.first;
    origins.second = segment.second;
    return true;
  }
  // Normalising handles arcs that cross angle 0: from 350 to 10 degrees the difference is -340,
  // which becomes 20, so the arc's end points are used. A sweep of 0 is taken as a full circle,
  // which has no ends and is given by a diameter instead.
  double sweep = segment.endAngle - segment.startAngle;
  NormalizeAngle(sweep);
  if (sweep != 0.0) {
    origins.first = PointAtPolar(segment.centre, segment.radius, segment.startAngle);
    origins.second = PointAtPolar(segment.centre, segment.radius, segment.endAngle);
    return true;
  }
  origins.centre = segment.centre;
  // A kLinear run needs a known starting direction for later turns; the other kinds take the
  // diameter through the pick point.
  const double along = circleAlongUcs ? UcsAngle(graph) : AngleFromTo(segment.centre, pickPoint);
  origins.first = PointAtPolar(segment.centre, segment.radius, along);
  origins.second = PointAtPolar(segment.centre, segment.radius, along + kPi);
  origins.circle = circleAlongUcs;
  return true;
}

bool AskOrigins(const FcGraph& graph, Origins& origins, bool circleAlongUcs) {
  FcPoint2d first;
  FcPoint2d second;
  std::string text;
  const int status = GetPoint(nullptr, "First extension line origin or RETURN to select", first, text);
  if (status == FC_INPUT_NONE) return PickDimensionObject(graph, origins, circleAlongUcs);
  if (status != FC_INPUT_OK) return false;
  if (GetPoint(&first, "Second extension line origin", second, text) != FC_INPUT_OK) return false;
  // Converted only after both prompts, since the second one takes first in UCS terms as its base
  // point. Points from PickDimensionObject are in world terms already.
  origins.first = UcsToWorldPoint(graph, first);
  origins.second = UcsToWorldPoint(graph, second);
  return true;
}

// The distance between the origins along the angle.
double Projected(const FcPoint2d& first, const FcPoint2d& second, double angle) {
  // Measures from first to the line through second that stands square to the angle; 1000.0 only
  // gives that line a direction. For (0,0) and (3,4), angle 0 gives 3 and 90 degrees gives 4.
  return PointLineDistance(first, second, PointAtPolar(second, 1000.0, angle + kHalfPi));
}

const char* UndoName(LinearKind kind) {
  switch (kind) {
    case LinearKind::kHorizontal: return "DimHor";
    case LinearKind::kVertical: return "DimVertical";
    case LinearKind::kAligned: return "DimAligned";
    default: return "DimLinear";
  }
}

// An aligned dimension shows the true distance in the style's unit and precision, or 2 and 4
// without a current style; the other kinds show the projected distance in the drawing's format.
std::string Measured(const FcGraph& graph, LinearKind kind, const FcPoint2d& first, const FcPoint2d& second,
                     double angle) {
  if (kind != LinearKind::kAligned) return FormatDrawingDistance(Projected(first, second, angle), &graph);
  const FcDimStyle* style = graph.GetCurrentDimStyle();
  const int unit = style != nullptr ? style->GetDimLunit() : 2;
  const int precision = style != nullptr ? style->GetDimDec() : 4;
  return FormatDistance(DistanceBetween(first, second), unit, precision);
}

// "Horizontal" and "Vertical" fix the dimension line for good: a picked
// circle is measured along that axis and the location no longer chooses.
void FixAxis(FcDimDrag& band, const Origins& picked, bool vertical, double ucs, double& angle) {
  // Set from the UCS and not added to the old angle, and the points below come from picked, so an
  // earlier "Rotated" answer leaves no trace.
  angle = vertical ? ucs + kHalfPi : ucs;
  NormalizeAngle(angle);
  // The picked diameter lies along the UCS x-axis, where its vertical extent is 0. With centre
  // (0,0) and radius 5, the quarter turn moves (5,0) and (-5,0) to (0,5) and (0,-5), which measure
  // 10.
  const bool turned = picked.circle && vertical;
  band.dimension->SetDefPoint13(turned ? TurnedAbout(picked.first, picked.centre, kHalfPi) : picked.first);
  band.dimension->SetDefPoint14(turned ? TurnedAbout(picked.second, picked.centre, kHalfPi) : picked.second);
  // Clearing this shortens the keyword list on the next pass and makes RunLinear skip the choice
  // by location.
  band.automatic = false;
  band.circle = false;
}

// "Rotated" turns the dimension line; the location still chooses between
// it and across it, and a picked circle's diameters turn along.
bool AskRotation(FcGraph& graph, FcDimDrag& band, const Origins& picked, double ucs, double& angle) {
  double rotated = 0.0;
  std::string typed;
  const int answer = GetAngle(nullptr, "Dimension line angle<" + FormatDrawingAngle(angle, &graph) + ">", rotated, typed);
  if (answer != FC_INPUT_OK && answer != FC_INPUT_NONE) return false;
  // On Enter the angle shown in the prompt stays.
  if (answer == FC_INPUT_OK) angle = rotated;
  NormalizeAngle(angle);
  // Without a circle the origins are fixed and only the angle changes. A circle's points are
  // always turned from the picked ones, so answering 30 and then 45 degrees ends at 45, not 75.
  if (!band.circle) return true;
  // The picked diameter lies along the UCS x-axis.
  band.first = TurnedAbout(picked.first, picked.centre, angle - ucs);
  band.second = TurnedAbout(picked.second, picked.centre, angle - ucs);
  band.turnedFirst = TurnedAbout(picked.first, picked.centre, angle - ucs + kHalfPi);
  band.turnedSecond = TurnedAbout(picked.second, picked.centre, angle - ucs + kHalfPi);
  band.dimension->SetDefPoint13(band.first);
  band.dimension->SetDefPoint14(band.second);
  return true;
}

int RunLinear(LinearKind kind) {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  FcUndoSection section(*graph, UndoName(kind), FcUndoSection::Steps::kWholeRun);
  Origins picked;
  if (!AskOrigins(*graph, picked, kind == LinearKind::kLinear)) return kStatusDone;
  const double ucs = UcsAngle(*graph);
  double angle = ucs;
  if (kind == LinearKind::kVertical) angle += kHalfPi;
  if (kind == LinearKind::kAligned) angle = AngleFromTo(picked.first, picked.second);
  NormalizeAngle(angle);
  // From here on each way out must give the dimension to DiscardDimension or FinishDimension.
  FcDimAligned* dimension = kind == LinearKind::kAligned ? new FcDimAligned : new FcDimRotate;
  PrepareDimension(*graph, *dimension);
  dimension->SetDefPoint13(picked.first);
  dimension->SetDefPoint14(picked.second);
  FcDimDrag band(dimension);
  band.automatic = kind == LinearKind::kLinear;
  band.first = picked.first;
  band.second = picked.second;
  band.circle = picked.circle;
  if (picked.circle) {
    band.turnedFirst = TurnedAbout(picked.first, picked.centre, kHalfPi);
    band.turnedSecond = TurnedAbout(picked.second, picked.centre, kHalfPi);
  }
  DimTextChoice choice;
  FcPoint2d location;
  for (;;) {
    // Set anew on each pass, because an answer may have changed angle since the last prompt.
    band.angle = angle;
    band.baseAngle = angle;
    if (kind != LinearKind::kAligned) dimension->SetRotation(angle);
    SetDragObject(&band);
    SetKeywords(band.automatic ? "Text Angle Horizontal Vertical Rotated" : "Text Angle", 0);
    std::string text;
    const int status = GetPoint(nullptr,
                                band.automatic ? "Dimension line location (Text/Angle/Horizontal/Vertical/Rotated)"
                                               : "Dimension line location (Text/Angle)",
                                location, text);
    if (status == FC_INPUT_OK) break;
    if (status != FC_INPUT_KEYWORD) {
      if (status == FC_INPUT_NONE && kind != LinearKind::kAligned) PrintMessage("Invalid!");
      DiscardDimension(*graph, dimension);
      return kStatusDone;
    }
    bool going = true;
    if (band.automatic && (EqualsNoCase(text, "Horizontal") || EqualsNoCase(text, "Vertical"))) {
      FixAxis(band, picked, EqualsNoCase(text, "Vertical"), ucs, angle);
    } else if (band.automatic && EqualsNoCase(text, "Rotated")) {
      going = AskRotation(*graph, band, picked, ucs, angle);
    } else {
      // Uses the dimension's present points and band.angle, so the text offered matches what is
      // being previewed.
      going = AnswerTextOrAngle(
          text, choice, Measured(*graph, kind, dimension->GetDefPoint13(), dimension->GetDefPoint14(), band.angle));
    }
    if (!going) {
      DiscardDimension(*graph, dimension);
      return kStatusDone;
    }
  }
  // Must come before the automatic choice, which compares the location with world points.
  location = UcsToWorldPoint(*graph, location);
  if (band.automatic) {
    // The choice the preview makes for a cursor at the location.
    angle = AutomaticDimAngle(band.first, band.second, location, band.baseAngle);
    NormalizeAngle(angle);
    // The exact comparison relies on both angles being normalised. Only a circle swaps to its
    // other diameter; fixed origins serve both directions.
    const bool across = band.circle && angle != band.baseAngle;
    dimension->SetDefPoint13(across ? band.turnedFirst : band.first);
    dimension->SetDefPoint14(across ? band.turnedSecond : band.second);
  }
  // Read back from the dimension, since an option or the automatic choice may have replaced the
  // picked points.
  const FcPoint2d first = dimension->GetDefPoint13();
  const FcPoint2d second = dimension->GetDefPoint14();
  if (kind == LinearKind::kAligned) angle = AngleFromTo(first, second);
  NormalizeAngle(angle);
  if (kind != LinearKind::kAligned) dimension->SetRotation(angle);
  // For origins (0,0) and (10,4), angle 0 and location (5,8), d1 is (0,8), d2 is (10,8) and the
  // text sits at (5,8). The definition point is the one belonging to the second origin.
  const FcPoint2d d2 = PointOnDimLine(location, angle, second);
  const FcPoint2d d1 = PointOnDimLine(location, angle, first);
  dimension->SetDefPoint10(d2);
  dimension->SetTextMidpoint(MidPoint(d1, d2));
  FinishDimension(section, dimension, choice, Measured(*graph, kind, first, second, angle), true);
  return kStatusDone;
}

}  // namespace

int CmdDimLinear() { return RunLinear(LinearKind::kLinear); }
int CmdDimHorizon() { return RunLinear(LinearKind::kHorizontal); }
int CmdDimVertical() { return RunLinear(LinearKind::kVertical); }
int CmdDimAligned() { return RunLinear(LinearKind::kAligned); }
