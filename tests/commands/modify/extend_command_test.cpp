/*
 * Runs the extend command on lines, arcs, rays and polylines through scripted answers and checks
 * the resulting geometry and the undo steps. A test draws boundaries and objects first, then
 * passes one answer list: points on the boundaries, an empty answer that ends their selection,
 * points on the objects, and an empty answer that ends the command. An object's pick point also
 * chooses which end grows. Extension edits an entity in place, so pointers taken before the
 * command still serve afterwards, except where an arc closes into a circle.
 */
#include <string>
#include <vector>

#include "tests/commands/modify/edge_command_fixture.h"
#include "tests/support/tolerances.h"

namespace {

using ExtendCommandTest = EdgeCommandTest;

TEST_F(ExtendCommandTest, ALineGrowsAtTheEndNearerThePickAndAtItsEndWhenPickedHalfway) {
  AddLine({50, 50}, {50, 250});
  AddLine({350, 50}, {350, 250});
  const FcLine* halfway = AddLine({100, 100}, {200, 100});
  const FcLine* nearStart = AddLine({100, 200}, {200, 200});
  // The pick at x = 150 is 50 from both ends of its line, and the tie goes to the end point, which
  // moves to x = 350. The pick at x = 110 is 10 from the start and 90 from the end, so the start
  // moves to x = 50.
  ASSERT_TRUE(Run("extend", {"50,60", "350,60", "", "150,100", "110,200", ""}));
  EXPECT_TRUE(Contains(Prompts(), "<Select object to extend>/Edge"));
  ExpectPointNear(halfway->GetStartPoint(), {100, 100}, kCrossingNear);
  ExpectPointNear(halfway->GetEndPoint(), {350, 100}, kCrossingNear);
  ExpectPointNear(nearStart->GetStartPoint(), {50, 200}, kCrossingNear);
  ExpectPointNear(nearStart->GetEndPoint(), {200, 200}, kCrossingNear);
  EXPECT_EQ(UndoNames().back(), "Extend");

  // Both extensions belong to one step, so a single undo restores both lines.
  ASSERT_TRUE(Run("undo", {}));
  EXPECT_EQ(LastPrinted(), "Undo : Extend");
  ExpectPointNear(halfway->GetEndPoint(), {200, 100}, kCrossingNear);
  ExpectPointNear(nearStart->GetStartPoint(), {100, 200}, kCrossingNear);
}

TEST_F(ExtendCommandTest, ABoundaryMissedByTheExtensionStopsItOnlyInTheExtendMode) {
  AddLine({300, 200}, {300, 250});
  const FcLine* line = AddLine({100, 100}, {200, 100});
  // The line runs on along y = 100, but the boundary spans only y = 200 to 250, so nothing is met.
  // The last step stays "Line" because a run that changes nothing records none.
  ASSERT_TRUE(Run("extend", {"300,240", "", "190,100", ""}));
  ExpectPointNear(line->GetEndPoint(), {200, 100}, kCrossingNear);
  EXPECT_EQ(UndoNames().back(), "Line");
  // The edge option lengthens the boundary in thought down to y = 100, which gives the crossing
  // (300,100).
  ASSERT_TRUE(Run("extend", {"300,240", "", "edge", "extend", "190,100", ""}));
  ExpectPointNear(line->GetEndPoint(), {300, 100}, kCrossingNear);
}

// The concentric boundary circle meets the arc's circle nowhere.
TEST_F(ExtendCommandTest, AnArcGrowsClockwiseFromItsStartOrCounterClockwiseFromItsEnd) {
  AddLine({50, 150}, {350, 150});
  AddCircle({200, 150}, 100);
  const FcArc* arc = AddArc({200, 150}, 80, 30, 150);
  // The line y = 150 cuts the arc's circle at 0 and 180 degrees. The pick at 60 degrees is nearer
  // the start at 30, which goes back to 0; the one at 140 is nearer the end at 150, which goes on
  // to 180.
  ASSERT_TRUE(Run("extend", {"60,150", "200,50", "", PointText(PointAtPolar({200, 150}, 80, 60 * kDegToRad)),
                             PointText(PointAtPolar({200, 150}, 80, 140 * kDegToRad)), ""}));
  EXPECT_NEAR(arc->GetStartAngle(), 0.0, kCrossingNear);
  EXPECT_NEAR(arc->GetEndAngle(), kPi, kCrossingNear);
}

TEST_F(ExtendCommandTest, AnArcThatMeetsItsOwnOtherEndBecomesACircleWithTheCurrentProperties) {
  AddLine({200, 50}, {200, 150});
  FcArc* arc = AddArc({200, 150}, 50, 0, 270);
  // The layer and colour are set on the arc so that the circle's properties can be told from its
  // own.
  Change([&](FcGraph& graph) {
    arc->SetLayer(graph.FindOrCreateLayer("Walls"));
    arc->SetColor(3);
  });
  // The boundary meets the arc's circle only at (200,100), which is 270 degrees, the arc's own
  // end. The start, picked from 30 degrees, runs clockwise from 0 to that point and closes the
  // circle.
  ASSERT_TRUE(Run("extend", {"200,60", "", PointText(PointAtPolar({200, 150}, 50, 30 * kDegToRad)), ""}));
  EXPECT_TRUE(EntitiesOf<FcArc>().empty());
  const std::vector<const FcCircle*> circles = EntitiesOf<FcCircle>();
  ASSERT_EQ(circles.size(), 1u);
  ExpectPointNear(circles[0]->GetCenter(), {200, 150}, kCrossingNear);
  EXPECT_NEAR(circles[0]->GetRadius(), 50, kCrossingNear);
  ASSERT_NE(circles[0]->GetLayer(), nullptr);
  EXPECT_EQ(circles[0]->GetLayer()->GetName(), "0");
  EXPECT_EQ(circles[0]->GetColor(), script_.OnWindowThread([&] { return script_.Drawing().GetSysVars().cecolor; }));

  ASSERT_TRUE(Run("undo", {}));
  // The arc is looked up again, since the extension took it out of the drawing.
  const std::vector<const FcArc*> arcs = EntitiesOf<FcArc>();
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0]->GetLayer()->GetName(), "Walls");
  EXPECT_NEAR(arcs[0]->GetEndAngle(), 270 * kDegToRad, kCrossingNear);
}

TEST_F(ExtendCommandTest, ARayGrowsOnlyBackwardsFromItsBase) {
  AddLine({100, 50}, {100, 250});
  AddLine({300, 50}, {300, 250});
  const FcRay* ray = AddRay({200, 150}, {210, 150});
  // The ray already crosses x = 300, so only x = 100, behind its base, can move it; the direction
  // must stay as it was.
  ASSERT_TRUE(Run("extend", {"100,60", "300,60", "", "250,150", ""}));
  ExpectPointNear(ray->GetBasePoint(), {100, 150}, kCrossingNear);
  ExpectPointNear(ray->GetDirection(), {1, 0}, kCrossingNear);
}

}  // namespace

namespace {

using ExtendPolylineTest = EdgeCommandTest;

TEST_F(ExtendPolylineTest, APolylineGrowsOnlyAtThePickedEndSegmentAndATwoVertexOneAtTheNearerEnd) {
  AddLine({50, 20}, {50, 280});
  AddLine({350, 20}, {350, 280});
  const FcPolyline* longer = Draw<FcPolyline>("pline", {"100,100", "150,100", "200,100", "250,100", ""});
  const FcPolyline* halfway = Draw<FcPolyline>("pline", {"100,150", "200,150", ""});
  const FcPolyline* nearStart = Draw<FcPolyline>("pline", {"100,200", "200,200", ""});
  // The pick at x = 175 falls on the middle segment and moves nothing. The two-vertex polyline
  // picked at its exact middle grows at both ends, where a plain line grows only at its end point.
  ASSERT_TRUE(Run("extend", {"50,30", "350,30", "", "225,100", "175,100", "125,100", "150,150", "120,200", ""}));
  ExpectEditedVertices(*longer, {{50, 100}, {150, 100}, {200, 100}, {350, 100}}, "first and last segments picked");
  ExpectEditedVertices(*halfway, {{50, 150}, {350, 150}}, "picked halfway");
  ExpectEditedVertices(*nearStart, {{50, 200}, {200, 200}}, "picked near its start");
  EXPECT_EQ(UndoNames().back(), "Extend");
}

// The tapers go on at their rate; one that would pass zero stops at zero.
// The arc goes on round its circle.
TEST_F(ExtendPolylineTest, EndSegmentsKeepTheirTaperAndTheirArc) {
  AddLine({350, 20}, {350, 280});
  AddLine({50, 100}, {150, 100});
  const FcPolyline* narrowing = Draw<FcPolyline>("pline", {"150,250", "Width", "10", "0", "250,250", ""});
  const FcPolyline* widening = Draw<FcPolyline>("pline", {"150,200", "Width", "0", "10", "250,200", ""});
  const FcPoint2d centre{200, 100};
  const FcPolyline* arc = Draw<FcPolyline>("pline", {PointText(PointAtPolar(centre, 50, 30 * kDegToRad)), "Arc",
                                                     "SecondPt", "200,150",
                                                     PointText(PointAtPolar(centre, 50, 150 * kDegToRad)), ""});
  // Each taper changes by 10 over 100 units, and both segments double to 200: the widening one
  // reaches 20, while the narrowing one would reach -10 and is held at 0.
  ASSERT_TRUE(Run("extend", {"350,30", "60,100", "", "240,250", "240,200",
                             PointText(PointAtPolar(centre, 50, 140 * kDegToRad)), ""}));
  ExpectEditedVertices(*narrowing, {{150, 250}, {350, 250}}, "narrowing");
  EXPECT_NEAR(narrowing->GetVertices()[0].endWidth, 0, 1e-9);
  EXPECT_NEAR(narrowing->GetVertices()[0].startWidth, 10, 1e-9);
  ExpectEditedVertices(*widening, {{150, 200}, {350, 200}}, "widening");
  EXPECT_NEAR(widening->GetVertices()[0].endWidth, 20, 1e-9);
  const FcPoint2d start = PointAtPolar(centre, 50, 30 * kDegToRad);
  // The end moves from 150 to 180 degrees, at (150,100), so the arc sweeps 150 degrees from its
  // start at 30; the bulge is the tangent of a quarter of that.
  ExpectEditedVertices(*arc, {{start.x, start.y, std::tan(150 * kDegToRad / 4)}, {150, 100}}, "arc");
}

TEST_F(ExtendPolylineTest, AClosedOrFittedPolylineIsNeverExtended) {
  AddLine({50, 20}, {50, 280});
  const FcPolyline* closed = Draw<FcPolyline>("pline", {"100,100", "200,100", "200,50", "Close"});
  FcPolyline* fitted = Draw<FcPolyline>("pline", {"100,200", "200,250", "300,200", ""});
  Change([&](FcGraph& graph) {
    fitted->CurveFit();
    graph.RedrawEntity(fitted);
  });
  // Both picks are on the side facing the boundary at x = 50, where an open, unfitted polyline
  // would have grown.
  ASSERT_TRUE(Run("extend", {"50,30", "", "150,100", "100,200", ""}));
  ExpectEditedVertices(*closed, {{100, 100}, {200, 100}, {200, 50}}, "closed");
  ExpectEditedVertices(*fitted, {{100, 200}, {200, 250}, {300, 200}}, "fitted");
  EXPECT_NE(UndoNames().back(), "Extend");
}

}  // namespace
