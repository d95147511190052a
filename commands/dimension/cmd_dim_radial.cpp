/*
 * Creates radius, diameter and ordinate dimensions. The first two share RunRadial, which picks an
 * arc or circle, previews a provisional dimension during AskLocation, and then turns its points
 * towards the chosen location. The ordinate command runs its own prompt loop, because its answers
 * also decide whether x or y is labelled. Prompts give UCS points while dimensions store world
 * points, so each location is converted before it is stored. Once a dimension is made, it ends in
 * either FinishDimension or DiscardDimension.
 */
#include <cmath>
#include <string>

#include "commands/dimension/curve_pick.h"
#include "commands/dimension/dimension_commands.h"
#include "commands/dimension/dimension_prompts.h"
#include "commands/undo_section.h"
#include "core/intersections.h"
#include "core/point_ops.h"
#include "core/resbuf.h"
#include "core/value_format.h"
#include "database/dim_style.h"
#include "database/graph.h"
#include "entities/dimensions/dim_ordinate.h"
#include "entities/dimensions/dim_radial.h"
#include "shell/command_registry.h"
#include "shell/drag_dimension.h"
#include "shell/input_request.h"

namespace {

// The picked arc or circle and the two points where the line from its
// centre through the pick meets its full circle.
bool PickArcOrCircle(GeomSegment& arc, FcPoint2d& first, FcPoint2d& second) {
  FcPoint2d pickPoint;
  if (!PickArcOrCircleSegment(arc, pickPoint)) return false;
  // A pick on the centre gives no direction, so angle 0 is used.
  const double along = IsSamePoint(arc.centre, pickPoint) ? 0.0 : AngleFromTo(arc.centre, pickPoint);
  // With centre (2,3), radius 5 and a pick straight above the centre, the points are (2,8) and
  // (2,-2). On an arc either may lie outside the drawn part.
  first = PointAtPolar(arc.centre, arc.radius, along);
  second = PointAtPolar(arc.centre, arc.radius, along + kPi);
  return true;
}

// Without a current style the unit is 2 and the precision 4, the same defaults Measured uses for
// aligned dimensions.
std::string StyleDistance(const FcGraph& graph, double value) {
  const FcDimStyle* style = graph.GetCurrentDimStyle();
  return FormatDistance(value, style != nullptr ? style->dimlunit : 2, style != nullptr ? style->dimdec : 4);
}

// The feature's coordinate the ordinate labels, in decimals whatever unit
// format the style gives its linear dimensions.
std::string OrdinateText(const FcGraph& graph, const FcDimOrdinate& dimension, const FcPoint2d& feature) {
  // feature must be in UCS terms, because the label counts from the UCS origin.
  const FcDimStyle* style = graph.GetCurrentDimStyle();
  return FormatDecimal(style != nullptr ? style->GetDimDec() : 4, dimension.MeasuresX() ? feature.x : feature.y);
}

// The location prompt with its text and angle options: false when the
// dimension is not to be made.
bool AskLocation(FcDimDrag& band, DimTextChoice& choice, const std::string& measured, FcPoint2d& location) {
  // Text and Angle answers collect in choice and the prompt comes back; the drag object and
  // keywords are set again for each pass. On false the caller still has to discard the dimension.
  for (;;) {
    SetDragObject(&band);
    SetKeywords("Text Angle", 0);
    std::string text;
    const int status = GetPoint(nullptr, "Dimension line location (Text/Angle)", location, text);
    if (status == FC_INPUT_OK) return true;
    if (status != FC_INPUT_KEYWORD || !AnswerTextOrAngle(text, choice, measured)) return false;
  }
}

int RunRadial(bool diameter) {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  FcUndoSection section(*graph, diameter ? "DimDiameter" : "DimRadius", FcUndoSection::Steps::kWholeRun);
  GeomSegment arc;
  FcPoint2d first;
  FcPoint2d second;
  if (!PickArcOrCircle(arc, first, second)) return kStatusDone;
  // The two points are opposite each other, so their midpoint is the arc's centre and half their
  // distance its radius.
  const FcPoint2d centre = MidPoint(first, second);
  const double radius = DistanceBetween(centre, first);
  // Worked out once, since the location changes the direction of the line but not the size.
  const std::string measured = StyleDistance(*graph, diameter ? 2.0 * radius : radius);
  FcDimRadial* dimension = nullptr;
  if (diameter) {
    dimension = new FcDimDiameter;
    // A diameter keeps two opposite points of the circle; a radius keeps the centre and one point
    // on the curve. These first values follow the pick and serve the preview until a location is
    // known.
    dimension->SetDefPoint10(first);
    dimension->SetDefPoint15(second);
  } else {
    dimension = new FcDimRadius;
    dimension->SetDefPoint10(centre);
    dimension->SetDefPoint15(first);
    PrintMessage("Dimension text = " + measured);
  }
  PrepareDimension(*graph, *dimension);
  FcDimDrag band(dimension);
  band.centre = centre;
  band.radius = radius;
  band.startAngle = arc.startAngle;
  band.endAngle = arc.endAngle;
  DimTextChoice choice;
  FcPoint2d location;
  if (!AskLocation(band, choice, measured, location)) {
    DiscardDimension(*graph, dimension);
    return kStatusDone;
  }
  // The arc's centre is a world point; the location comes in UCS terms.
  location = UcsToWorldPoint(*graph, location);
  // As with the pick, a location on the centre falls back to angle 0.
  const double a = IsSamePoint(location, centre) ? 0.0 : AngleFromTo(centre, location);
  if (diameter) {
    // With centre (0,0), radius 5 and location (0,9), a diameter gets (0,5) and (0,-5). A radius
    // gets (0,5) as its curve point and its text at (0,9).
    dimension->SetDefPoint10(PointAtPolar(centre, radius, a));
    dimension->SetDefPoint15(PointAtPolar(centre, radius, a + kPi));
  } else {
    dimension->SetDefPoint15(PointAtPolar(centre, radius, a));
    dimension->SetTextMidpoint(location);
  }
  FinishDimension(section, dimension, choice, measured, false);
  return kStatusDone;
}

}  // namespace

int CmdDimRadius() { return RunRadial(false); }
int CmdDimDiameter() { return RunRadial(true); }

// Labels one coordinate of a feature point, with the leader's direction choosing x or y unless the
// user names one.
int CmdDimOrdinate() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  FcUndoSection section(*graph, "DimOrdinate", FcUndoSection::Steps::kWholeRun);
  FcPoint2d feature;
  std::string text;
  if (GetPoint(nullptr, "Select feature", feature, text) != FC_INPUT_OK) return kStatusDone;
  auto* dimension = new FcDimOrdinate;
  // The feature is kept in both forms: world for the definition point, UCS for the label and the
  // leader test. With parallel axes and a UCS origin at world (100,50), feature (3,4) is stored as
  // (103,54) but labelled 3 or 4.
  const FcPoint2d featureWorld = UcsToWorldPoint(*graph, feature);
  const FcPoint2d origin = UcsToWorldPoint(*graph, {0.0, 0.0});
  dimension->SetDefPoint13(featureWorld);
  dimension->SetDefPoint10(origin);
  PrepareDimension(*graph, *dimension);
  DimTextChoice choice;
  // Stays true until Xdatum or Ydatum is answered; Text and Angle leave it alone. While true, the
  // leader decides at the end: from (3,4) to (8,5) it goes 5 across and 1 up, so y is labelled,
  // and a tie also gives y.
  bool automatic = true;
  FcPoint2d leaderEnd;
  FcDimDrag band(dimension);
  for (;;) {
    band.automatic = automatic;
    SetDragObject(&band);
    SetKeywords("Xdatum Ydatum Text Angle", 0);
    const int status = GetPoint(nullptr, "Leader endpoint (Xdatum/Ydatum/Text/Angle)", leaderEnd, text);
    if (status == FC_INPUT_OK) break;
    // Made anew on each pass, because a datum answer changes which coordinate the text shows.
    const std::string measured = OrdinateText(*graph, *dimension, feature);
    if (status == FC_INPUT_KEYWORD && (EqualsNoCase(text, "Xdatum") || EqualsNoCase(text, "Ydatum"))) {
      automatic = false;
      dimension->SetMeasuresX(EqualsNoCase(text, "Xdatum"));
      continue;
    }
    if (status != FC_INPUT_KEYWORD || !AnswerTextOrAngle(text, choice, measured)) {
      DiscardDimension(*graph, dimension);
      return kStatusDone;
    }
  }
  // A leader drawn mainly sideways labels the y coordinate.
  if (automatic) dimension->SetMeasuresX(std::fabs(leaderEnd.y - feature.y) > std::fabs(leaderEnd.x - feature.x));
  dimension->SetDefPoint14(UcsToWorldPoint(*graph, leaderEnd));
  // Formatted again now that the choice of x or y is final; text from the loop could show the
  // other coordinate.
  const std::string measured = OrdinateText(*graph, *dimension, feature);
  FinishDimension(section, dimension, choice, measured, true);
  return kStatusDone;
}
