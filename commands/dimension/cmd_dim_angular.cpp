/*
 * Makes an angular dimension from two lines, an arc, a circle or three points. The picking
 * functions fill an AnglePoints in world coordinates, and MakeDimension turns it into a new
 * dimension that the drag band previews while the user chooses the location. Once the dimension
 * exists, each way out of the command must either hand it to FinishDimension or drop it with
 * DiscardDimension.
 */
#include <string>

#include "commands/dimension/dimension_commands.h"
#include "commands/dimension/dimension_prompts.h"
#include "commands/draw/entity_pick.h"
#include "commands/command_support.h"
#include "commands/undo_section.h"
#include "core/geometry_basics.h"
#include "core/intersection_kinds.h"
#include "core/intersections.h"
#include "core/point_ops.h"
#include "core/resbuf.h"
#include "database/graph.h"
#include "entities/dimensions/dim_angular.h"
#include "entities/dimensions/dimension_text.h"
#include "entities/entity_listing.h"
#include "shell/command_registry.h"
#include "shell/drag_dimension.h"
#include "shell/input_request.h"

namespace {

// What the first pick stood for.
enum class AngleSource { kTwoLines, kArc, kCircle, kThreePoints };

// The points the dimension is made from: the two lines (p1-p2, p3-p4), or
// the vertex v with the end points p1 and p3.
struct AnglePoints {
  FcPoint2d p1, p2, p3, p4, v;
  AngleSource source = AngleSource::kThreePoints;
};

// The picking's answers besides a taken geometry.
constexpr int kPickTaken = 0;
// Enter leads on to the vertex and end point prompts, while kPickNone ends the command.
constexpr int kPickEnter = 1;
constexpr int kPickNone = 2;

int PickSecondLine(AnglePoints& points) {
  for (;;) {
    EntityPick pick;
    if (PickEntityWithPoint("Second line", pick) != FC_INPUT_OK) return kStatusDone;
    GeomSegment segment;
    // The null test must come first, so that FirstSnapSegment is asked only about a pick that hit
    // an entity.
    if (pick.entity == nullptr || !FirstSnapSegment(pick, segment)) {
      PrintMessage("No object selected!");
      continue;
    }
    if (segment.type != kGeomSegmentLine) {
      PrintMessage("Object selected is not a line.");
      continue;
    }
    points.p3 = segment.first;
    points.p4 = segment.second;
    points.source = AngleSource::kTwoLines;
    return kPickTaken;
  }
}

int PickAngularObject(AnglePoints& points) {
  std::string prompt = "Select arc, circle, line, or RETURN";
  for (;;) {
    EntityPick pick;
    const int status = PickEntityWithPoint(prompt, pick);
    if (status == FC_INPUT_NONE) return kPickEnter;
    if (status != FC_INPUT_OK) return kPickNone;
    // The prompt gains a colon after a pick of nothing.
    prompt = pick.entity == nullptr ? "Select arc, circle, line, or RETURN:" : "Select arc, circle, line, or RETURN";
    GeomSegment segment;
    // A pick that yields no segment asks again without a message.
    if (!PickedSegment(pick, segment)) continue;
    if (segment.type == kGeomSegmentLine) {
      points.p1 = segment.first;
      points.p2 = segment.second;
      return PickSecondLine(points);
    }
    if (segment.type != kGeomSegmentArc) {
      PrintMessage("Object selected is not a line, arc, or circle.");
      continue;
    }
    points.v = segment.centre;
    // The difference can be negative when the arc crosses angle zero: from 330 to 30 degrees it is
    // -300, which normalizing turns into 60. A sweep of zero is taken as a full circle, which has
    // no end points to use.
    double sweep = segment.endAngle - segment.startAngle;
    NormalizeAngle(sweep);
    if (sweep != 0.0) {
      points.p1 = PointAtPolar(segment.centre, segment.radius, segment.startAngle);
      points.p3 = PointAtPolar(segment.centre, segment.radius, segment.endAngle);
      points.source = AngleSource::kArc;
      return kPickTaken;
    }
    FcPoint2d found[2];
    // On a circle the first end point is where the ray from the centre through the pick meets it,
    // since the pick itself may lie a little off the curve. Anything but exactly one intersection
    // gives up.
    if (IntersectLineArc(segment.centre, pick.worldPoint, segment.centre, kRayWithCircle, 0.0, kTwoPi, segment.radius,
                         found) != 1) {
      return kPickNone;
    }
    points.p1 = found[0];
    // p3 is still open at this point; CmdDimAngular sees kCircle and asks for it.
    points.source = AngleSource::kCircle;
    return kPickTaken;
  }
}

bool GetAngleVertexPoints(const FcGraph& graph, AnglePoints& points) {
  FcPoint2d vertex;
  FcPoint2d first;
  FcPoint2d second;
  std::string text;
  if (GetPoint(nullptr, "Angle vertex", vertex, text) != FC_INPUT_OK) return false;
  if (GetPoint(&vertex, "First angle endpoint", first, text) != FC_INPUT_OK) return false;
  if (GetPoint(&vertex, "Second angle endpoint", second, text) != FC_INPUT_OK) return false;
  // The vertex stays in user coordinates until here because the two prompts above take it as their
  // base point. Nothing is stored in points unless all three answers came in.
  points.v = UcsToWorldPoint(graph, vertex);
  points.p1 = UcsToWorldPoint(graph, first);
  points.p3 = UcsToWorldPoint(graph, second);
  points.source = AngleSource::kThreePoints;
  return true;
}

// The definition points change their roles with the type: two lines fill 13 and 14 with the first
// line and 15 and 10 with the second, while the other sources put the end points in 13 and 14 and
// the vertex in 15. The caller owns the result.
FcDimAngle* MakeDimension(const AnglePoints& points) {
  if (points.source == AngleSource::kTwoLines) {
    auto* dimension = new FcDim2LAng;
    dimension->SetDefPoint13(points.p1);
    dimension->SetDefPoint14(points.p2);
    dimension->SetDefPoint15(points.p3);
    dimension->SetDefPoint10(points.p4);
    return dimension;
  }
  auto* dimension = new FcDim3PAng;
  dimension->SetDefPoint13(points.p1);
  dimension->SetDefPoint14(points.p3);
  dimension->SetDefPoint15(points.v);
  return dimension;
}

// Gives an empty text when the drawing has no current dimension style.
std::string Measured(const FcGraph& graph, FcDimAngle& dimension) {
  const FcDimStyle* style = graph.GetCurrentDimStyle();
  return style != nullptr ? FormatDimAngle(*style, dimension.ComputeDimLine()) : std::string();
}

}  // namespace

int CmdDimAngular() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  FcUndoSection section(*graph, "DimAngular", FcUndoSection::Steps::kWholeRun);
  AnglePoints points;
  const int picked = PickAngularObject(points);
  if (picked == kPickEnter) {
    if (!GetAngleVertexPoints(*graph, points)) return kStatusDone;
  } else if (picked != kPickTaken) {
    return kStatusDone;
  } else if (points.source == AngleSource::kCircle) {
    FcPoint2d second;
    std::string text;
    // GetPoint works in user coordinates and points.v is in world ones, so the base is converted
    // here and the answer is converted back below.
    const FcPoint2d base = WorldToUcsPoint(points.v, graph);
    if (GetPoint(&base, "Second angle endpoint", second, text) != FC_INPUT_OK) return kStatusDone;
    points.p3 = UcsToWorldPoint(*graph, second);
  }
  // Two lines skip this test because they leave v unset. It comes before MakeDimension, so
  // returning here leaves no dimension to discard.
  if (points.source != AngleSource::kTwoLines && !AngleEndsOffVertex(points.v, points.p1, points.p3)) {
    return kStatusDone;
  }
  FcDimAngle* dimension = MakeDimension(points);
  PrepareDimension(*graph, *dimension);
  DimTextChoice choice;
  FcPoint2d location;
  // The preview shows which of the angles the location picks.
  FcDimDrag band(dimension);
  for (;;) {
    // The band and the keywords are set again for each prompt, including the one that follows a
    // Text or Angle answer.
    SetDragObject(&band);
    SetKeywords("Text Angle", 0);
    std::string text;
    const int status = GetPoint(nullptr, "Dimension line location (Text/Angle)", location, text);
    if (status == FC_INPUT_OK) break;
    // An answered keyword goes round for the location again; any other status, or a keyword left
    // unanswered, drops the dimension.
    if (status != FC_INPUT_KEYWORD || !AnswerTextOrAngle(text, choice, Measured(*graph, *dimension))) {
      DiscardDimension(*graph, dimension);
      return kStatusDone;
    }
  }
  // The arc point must be set before Measured runs below, since the location decides which angle
  // is measured.
  SetAngularArcPoint(*dimension, UcsToWorldPoint(*graph, location));
  FinishDimension(section, dimension, choice, Measured(*graph, *dimension), true);
  return kStatusDone;
}
