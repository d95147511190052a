/*
 * Scripts the trim command and checks the pieces it leaves. A run first picks the cutting edges,
 * then the objects to trim, and each pick removes the part around it up to the nearest crossings.
 * An object keeps its entity where one piece of the same kind is left; further pieces, and those
 * of another kind, are new entities found by type in drawing order. One test calls TrimLine
 * directly with an edge list of its own. The edge mode outlives a run, so the test that turns it
 * on also turns it off.
 */
#include <cmath>
#include <string>
#include <vector>

#include "commands/modify/boundary_edges.h"
#include "commands/modify/trim_operations.h"
#include "core/extend_edge_list.h"
#include "core/point_ops.h"
#include "database/undo_items.h"
#include "entities/curves/ellipse.h"
#include "tests/commands/modify/edge_command_fixture.h"
#include "tests/support/tolerances.h"

namespace {

const std::string kTrimPrompt = "<Select object to trim>/Edge";

using TrimCommandTest = EdgeCommandTest;

TEST_F(TrimCommandTest, ALineCrossedOnceLosesThePieceOnThePickedSideAndUndoTakesTheRunBackInOneStep) {
  AddLine({150, 50}, {150, 250});
  const FcLine* left = AddLine({100, 100}, {200, 100});
  const FcLine* right = AddLine({100, 200}, {200, 200});
  // The edge stands at x 150. The pick at x 120 takes away the start of the lower line, and the
  // one at x 180 takes away the end of the upper line.
  ASSERT_TRUE(Run("trim", {"150,60", "", "120,100", "180,200", ""}));
  ExpectPointNear(left->GetStartPoint(), {150, 100}, kCrossingNear, "picked before the crossing");
  ExpectPointNear(left->GetEndPoint(), {200, 100}, kCrossingNear);
  ExpectPointNear(right->GetStartPoint(), {100, 200}, kCrossingNear, "picked after the crossing");
  ExpectPointNear(right->GetEndPoint(), {150, 200}, kCrossingNear);
  EXPECT_TRUE(Contains(Prompts(), "Select objects"));
  EXPECT_TRUE(Contains(Prompts(), kTrimPrompt));
  // Three steps come from drawing the lines and one from the run, although it trimmed two objects.
  EXPECT_EQ(UndoNames().size(), 4u);
  EXPECT_EQ(UndoNames().back(), "Trim");

  ASSERT_TRUE(Run("undo", {}));
  EXPECT_EQ(LastPrinted(), "Undo : Trim");
  const std::vector<const FcLine*> lines = EntitiesOf<FcLine>();
  ASSERT_EQ(lines.size(), 3u);
  ExpectPointNear(lines[1]->GetStartPoint(), {100, 100}, kCrossingNear);
  ExpectPointNear(lines[1]->GetEndPoint(), {200, 100}, kCrossingNear);
  ExpectPointNear(lines[2]->GetEndPoint(), {200, 200}, kCrossingNear);
}

// What a pick makes (a line's far piece, the arc of a circle, the rays of a
// construction line) a later pick of the run may trim again: Undo still
// takes it out whole, and Redo brings it back as the run left it.
TEST_F(TrimCommandTest, PiecesTheRunTrimsAgainGoWithItsUndoAndComeBackAsLeft) {
  for (const double x : {150.0, 250.0, 350.0}) AddLine({x, 20}, {x, 280});
  AddLine({100, 50}, {380, 50});
  AddCircle({200, 200}, 60);
  AddXLine({20, 270}, {120, 270});
  // The first three answers pick the edges. The pick at 200,50 splits the line into 100 to 150 and
  // 250 to 380, and the one at 300,50 cuts the new piece down to 350 to 380. The circle first
  // becomes one arc open on the right, then two arcs. The construction line becomes rays from 250
  // and 350, and the last pick moves the base of the first one to 150.
  ASSERT_TRUE(Run(
      "trim", {"150,30", "250,30", "350,30", "", "200,50", "300,50", "260,200", "140,200", "300,270", "200,270", ""}));
  // Run once after the trim and once after the redo, so both have to leave the same geometry in
  // the same order.
  const auto expectAsLeft = [&](const std::string& when) {
    SCOPED_TRACE(when);
    const std::vector<std::pair<FcPoint2d, FcPoint2d>> lines = Lines();
    // The three edges come first, then the shortened original line and the piece split from it.
    ASSERT_EQ(lines.size(), 5u);
    ExpectPointNear(lines[3].second, {150, 50}, kCrossingNear);
    ExpectPointNear(lines[4].first, {350, 50}, kCrossingNear);
    ExpectPointNear(lines[4].second, {380, 50}, kCrossingNear);
    // The edges at x 150 and 250 are 50 from the centre of a circle of radius 60, so they cross it
    // where the cosine is 50/60 in size.
    const double side = std::acos(5.0 / 6.0);
    const std::vector<const FcArc*> arcs = EntitiesOf<FcArc>();
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_NEAR(arcs[0]->GetStartAngle(), side, kCrossingNear);
    EXPECT_NEAR(arcs[0]->GetEndAngle(), kPi - side, kCrossingNear);
    EXPECT_NEAR(arcs[1]->GetStartAngle(), kPi + side, kCrossingNear);
    EXPECT_NEAR(arcs[1]->GetEndAngle(), kTwoPi - side, kCrossingNear);
    const std::vector<const FcRay*> rays = EntitiesOf<FcRay>();
    ASSERT_EQ(rays.size(), 2u);
    ExpectPointNear(rays[0]->GetBasePoint(), {150, 270}, kCrossingNear);
    ExpectPointNear(rays[1]->GetBasePoint(), {350, 270}, kCrossingNear);
  };
  expectAsLeft("trimmed");

  ASSERT_TRUE(Run("undo", {}));
  const std::vector<std::pair<FcPoint2d, FcPoint2d>> lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  ExpectPointNear(lines[3].first, {100, 50}, kCrossingNear);
  ExpectPointNear(lines[3].second, {380, 50}, kCrossingNear);
  EXPECT_TRUE(EntitiesOf<FcArc>().empty());
  // The type query for circles also finds arcs, so this count means the circle itself only because
  // no arc is left.
  EXPECT_EQ(EntitiesOf<FcCircle>().size(), 1u);
  EXPECT_TRUE(EntitiesOf<FcRay>().empty());
  EXPECT_EQ(EntitiesOf<FcXLine>().size(), 1u);

  ASSERT_TRUE(Run("redo", {}));
  expectAsLeft("redone");
}

// A line a millionth long, 100 out, cut by an edge a twentieth of it from
// an end: by the fixed tolerance, a tenth of the line, the crossing lay at
// the end and nothing was cut.
TEST_F(TrimCommandTest, ALineAMillionthLongIsCutATwentiethOfItFromAnEnd) {
  const double s = 1e-6;
  // Positions are fractions of the line's length. With the edge at 0.05 and the pick at 0.5, the
  // part beyond the edge goes and 0 to 0.05 stays; with the edge at 0.95 the same pick leaves 0.95
  // to 1.
  const struct {
    const char* what;
    double edge, pick;
    double from, to;
  } cases[] = {
      {"a twentieth from the start", 0.05, 0.5, 0, 0.05},
      {"a twentieth from the end", 0.95, 0.5, 0.95, 1},
  };
  // Each case gets its own height, 10 apart, while the edges reach only 1 up and down, so the
  // cases do not touch each other.
  double y = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    y += 10;
    FcLine* edge = AddLine({100 + c.edge * s, y - 1}, {100 + c.edge * s, y + 1});
    FcLine* line = AddLine({100, y}, {100 + s, y});
    ASSERT_NE(line, edge);
    Change([&](FcGraph& graph) {
      FcExtendEdgeList edges;
      BuildExtendEdgeList(*edge, edges);
      FcEntSetsUndoItem undo;
      TrimLine(*line, EdgePick{graph, edges, false, undo, {100 + c.pick * s, y}});
    });
    // The tolerance must be far below the line's length of 1e-6, or an uncut line would pass.
    // Doubles near 100 are about 1.4e-14 apart, which leaves room for 1e-12.
    EXPECT_NEAR(line->GetStartPoint().x, 100 + c.from * s, 1e-12);
    EXPECT_NEAR(line->GetEndPoint().x, 100 + c.to * s, 1e-12);
  }
}

TEST_F(TrimCommandTest, ALinePickedBetweenTwoCrossingsBecomesTwoLinesWithTheSameProperties) {
  AddLine({150, 50}, {150, 150});
  AddLine({250, 50}, {250, 150});
  FcLine* walls = AddLine({100, 100}, {300, 100});
  Change([&](FcGraph& graph) {
    walls->SetLayer(graph.FindOrCreateLayer("Walls"));
    walls->SetColor(3);
  });
  // Starts on the first edge and crosses nothing else: its end is no cut.
  const FcLine* touching = AddLine({150, 140}, {200, 140});

  // The pick at 200,100 lies between the crossings at x 150 and 250, so both ends of that line
  // survive. The pick at 175,140 finds no crossing except the line's own start.
  ASSERT_TRUE(Run("trim", {"150,60", "250,60", "", "200,100", "175,140", ""}));
  const std::vector<const FcLine*> lines = EntitiesOf<FcLine>();
  ASSERT_EQ(lines.size(), 5u);
  ExpectPointNear(walls->GetStartPoint(), {100, 100}, kCrossingNear);
  ExpectPointNear(walls->GetEndPoint(), {150, 100}, kCrossingNear);
  const FcLine* piece = lines.back();
  ExpectPointNear(piece->GetStartPoint(), {250, 100}, kCrossingNear);
  ExpectPointNear(piece->GetEndPoint(), {300, 100}, kCrossingNear);
  // The piece takes over layer and colour but must have a handle of its own, since two entities
  // with one handle could not be told apart.
  EXPECT_NE(piece->GetHandle(), walls->GetHandle());
  EXPECT_NE(piece->GetHandle(), 0u);
  ASSERT_NE(piece->GetLayer(), nullptr);
  EXPECT_EQ(piece->GetLayer()->GetName(), "Walls");
  EXPECT_EQ(piece->GetColor(), 3);
  ExpectPointNear(touching->GetStartPoint(), {150, 140}, kCrossingNear);
  ExpectPointNear(touching->GetEndPoint(), {200, 140}, kCrossingNear);

  ASSERT_TRUE(Run("undo", {}));
  EXPECT_EQ(EntitiesOf<FcLine>().size(), 4u);
  // Read through the pointer from before the run: the undo gives the old end back to the same
  // entity.
  ExpectPointNear(walls->GetEndPoint(), {300, 100}, kCrossingNear);
}

// The circle is one of the cutting edges too: trimming it deletes it while
// the edges are still lit.
TEST_F(TrimCommandTest, ACircleCutTwiceBecomesTheArcAwayFromThePickAndOnceCutStaysWhole) {
  AddLine({100, 150}, {300, 150});
  AddLine({300, 80}, {360, 80});
  AddCircle({200, 150}, 50);
  const FcCircle* touched = AddCircle({330, 60}, 20);
  // The long edge passes through the centre of the first circle and cuts it at angles 0 and pi, so
  // picking its top at 200,200 leaves the lower half. The short edge only touches the second
  // circle at its top, 330,80, and one crossing bounds no piece to remove.
  ASSERT_TRUE(Run("trim", {"120,150", "350,80", "200,200", "", "330,40", "200,200", ""}));
  const std::vector<const FcArc*> arcs = EntitiesOf<FcArc>();
  ASSERT_EQ(arcs.size(), 1u);
  ExpectPointNear(arcs[0]->GetCenter(), {200, 150}, kCrossingNear);
  EXPECT_NEAR(arcs[0]->GetStartAngle(), kPi, kCrossingNear);
  EXPECT_NEAR(arcs[0]->GetEndAngle(), kTwoPi, kCrossingNear);
  const std::vector<const FcCircle*> circles = EntitiesOf<FcCircle>();
  ASSERT_EQ(circles.size(), 2u);  // the arc is a circle too
  EXPECT_EQ(circles[0], touched);

  ASSERT_TRUE(Run("undo", {}));
  EXPECT_TRUE(EntitiesOf<FcArc>().empty());
  EXPECT_EQ(EntitiesOf<FcCircle>().size(), 2u);
}

// Two cutting edges that meet on the circle cross it at one point: there
// is no arc to keep, and the circle must not turn into an arc of a whole
// turn.
TEST_F(TrimCommandTest, CrossingsThatAllFallOnOnePointLeaveTheCircleAlone) {
  // Both lines start at 250,150, the rightmost point of the circle, and run outwards, so neither
  // meets it a second time.
  AddLine({250, 150}, {300, 100});
  AddLine({250, 150}, {300, 200});
  const FcCircle* circle = AddCircle({200, 150}, 50);
  ASSERT_TRUE(Run("trim", {"290,110", "290,190", "", "150,150", ""}));
  EXPECT_TRUE(EntitiesOf<FcArc>().empty());
  const std::vector<const FcCircle*> circles = EntitiesOf<FcCircle>();
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0], circle);
  // The newest step is still the drawing of the circle: a run that changes nothing adds none.
  EXPECT_EQ(UndoNames().back(), "Circle");
}

TEST_F(TrimCommandTest, AConstructionLineBecomesRaysPointingAwayFromThePick) {
  AddLine({100, 40}, {100, 200});
  AddLine({300, 100}, {300, 200});
  AddXLine({200, 150}, {250, 150});
  AddXLine({200, 50}, {250, 50});
  // The line at y 150 meets both edges and falls into two rays. The one at y 50 passes below the
  // second edge, which starts at y 100, so it is cut only at x 100 and keeps the side away from
  // the pick.
  ASSERT_TRUE(Run("trim", {"100,180", "300,180", "", "200,150", "200,50", ""}));
  EXPECT_TRUE(EntitiesOf<FcXLine>().empty());
  const std::vector<const FcRay*> rays = EntitiesOf<FcRay>();
  ASSERT_EQ(rays.size(), 3u);
  struct Expected {
    FcPoint2d base, direction;
  };
  const Expected expected[] = {{{100, 150}, {-1, 0}}, {{300, 150}, {1, 0}}, {{100, 50}, {-1, 0}}};
  for (int i = 0; i < 3; ++i) {
    ExpectPointNear(rays[i]->GetBasePoint(), expected[i].base, kCrossingNear, "ray " + std::to_string(i));
    ExpectPointNear(rays[i]->GetDirection(), expected[i].direction, kCrossingNear, "ray " + std::to_string(i));
  }
}

TEST_F(TrimCommandTest, ARayLosesItsBaseSideOrBecomesALineFromItsBase) {
  AddLine({150, 100}, {150, 280});
  const FcRay* near = AddRay({50, 150}, {60, 150});
  AddRay({50, 250}, {60, 250});
  // Both rays cross the edge at x 150. The pick at x 100 is between base and crossing, so the base
  // moves up to the edge. The pick at x 250 is beyond it, so the endless side goes and a line of
  // finite length takes the ray's place.
  ASSERT_TRUE(Run("trim", {"150,120", "", "100,150", "250,250", ""}));
  const std::vector<const FcRay*> rays = EntitiesOf<FcRay>();
  ASSERT_EQ(rays.size(), 1u);
  EXPECT_EQ(rays[0], near);
  ExpectPointNear(near->GetBasePoint(), {150, 150}, kCrossingNear);
  const std::vector<const FcLine*> lines = EntitiesOf<FcLine>();
  ASSERT_EQ(lines.size(), 2u);
  ExpectPointNear(lines[1]->GetStartPoint(), {50, 250}, kCrossingNear);
  ExpectPointNear(lines[1]->GetEndPoint(), {150, 250}, kCrossingNear);
}

TEST_F(TrimCommandTest, AnArcPickedBetweenTwoCrossingsBecomesTwoArcs) {
  AddLine({160, 150}, {160, 260});
  AddLine({240, 150}, {240, 260});
  const FcArc* arc = AddArc({200, 150}, 80, 0, 180);
  // The edges are 40 to either side of the centre and the radius is 80, so they cross the arc at
  // 60 and 120 degrees. The pick at its top, 90 degrees, falls between them.
  ASSERT_TRUE(Run("trim", {"160,160", "240,160", "", "200,230", ""}));
  const std::vector<const FcArc*> arcs = EntitiesOf<FcArc>();
  ASSERT_EQ(arcs.size(), 2u);
  EXPECT_EQ(arcs[0], arc);
  EXPECT_NEAR(arc->GetStartAngle(), 0.0, kCrossingNear);
  EXPECT_NEAR(arc->GetEndAngle(), kPi / 3, kCrossingNear);
  EXPECT_NEAR(arcs[1]->GetStartAngle(), 2 * kPi / 3, kCrossingNear);
  EXPECT_NEAR(arcs[1]->GetEndAngle(), kPi, kCrossingNear);
}

// An arc whose end lies on a cutting edge keeps its end there: the
// crossing computed at that end is no cut, even a hair off the end angle,
// so the piece picked runs from the other crossing to the end.
TEST_F(TrimCommandTest, AnArcEndingOnAnEdgeIsCutOnlyAtTheOtherCrossing) {
  const FcPoint2d centre{200, 100};
  const double end = 71.3 * kDegToRad;
  const FcPoint2d tip = PointAtPolar(centre, 80, end);
  AddLine({tip.x - 60, tip.y - 30}, {tip.x + 60, tip.y + 30});
  // This edge runs through the centre and meets the arc at angle 0, the one crossing that may cut.
  AddLine({150, 100}, {290, 100});
  const FcArc* arc = AddArc(centre, 80, -40, 71.3);
  ASSERT_TRUE(Run("trim", {PointText({tip.x - 50, tip.y - 25}), "160,100", "",
                           PointText(PointAtPolar(centre, 80, 35 * kDegToRad)), ""}));
  ASSERT_EQ(EntitiesOf<FcArc>().size(), 1u);
  // The arc drawn from -40 degrees reads back as starting at 320, and its new end at angle 0 reads
  // as a full turn, so the end stays greater than the start.
  EXPECT_NEAR(arc->GetStartAngle(), 320 * kDegToRad, kCrossingNear);
  EXPECT_NEAR(arc->GetEndAngle(), kTwoPi, kCrossingNear);
}

TEST_F(TrimCommandTest, TheEdgeModeLetsEdgesCountAsTheirWholeLinesAndLastsIntoTheNextRun) {
  AddLine({150, 200}, {150, 250});
  const FcLine* line = AddLine({100, 100}, {200, 100});
  // The edge ends at y 200 and the line lies at y 100, so the first pick at 120,100 finds no
  // crossing. After the switch to extend, the same pick cuts at x 150.
  ASSERT_TRUE(Run("trim", {"150,240", "", "120,100", "edge", "extend", "120,100", ""}));
  ExpectPointNear(line->GetStartPoint(), {150, 100}, kCrossingNear);
  EXPECT_TRUE(Contains(Prompts(), "Extend/No extend <No extend>"));
  EXPECT_EQ(ExtendEdgeMode(), 1);

  // The default in this run's mode prompt shows what the last run left. Setting it back also keeps
  // the mode from reaching later tests.
  ASSERT_TRUE(Run("trim", {"150,240", "", "edge", "no", "180,100", ""}));
  EXPECT_TRUE(Contains(Prompts(), "Extend/No extend <Extend>"));
  EXPECT_EQ(ExtendEdgeMode(), 0);
  ExpectPointNear(line->GetEndPoint(), {200, 100}, kCrossingNear);
}

TEST_F(TrimCommandTest, ObjectsThatCannotBeEdgesAreCountedAndNoEdgeEndsTheCommand) {
  Draw<FcEllipse>("ellipse", {"30,50", "70,50", "10"});
  Draw<FcEllipse>("ellipse", {"30,250", "70,250", "10"});
  AddLine({150, 50}, {150, 250});
  const FcLine* line = AddLine({100, 150}, {200, 150});
  // Three runs follow: only ellipses, nothing picked at all, and an ellipse together with a line.
  // The first two end for lack of an edge; the third drops the ellipse and trims with the line.
  ASSERT_TRUE(Run("trim", {"30,50", "30,250", ""}));
  ASSERT_TRUE(Run("trim", {""}));
  ASSERT_TRUE(Run("trim", {"30,50", "150,60", "", "120,150", ""}));
  EXPECT_EQ(WithoutSelectionLines(Printed()), (std::vector<std::string>{"2 were not a valid edge.", "There isn't any valid edge.",
                                                 "There isn't any valid edge.", "1 was not a valid edge."}));
  ExpectPointNear(line->GetStartPoint(), {150, 150}, kCrossingNear);
  // Only the third run changed the drawing, so only it adds a step.
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Ellipse", "Ellipse", "Line", "Line", "Trim"}));
}

}  // namespace
