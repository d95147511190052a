/*
 * Drives the ellipse and spline commands with typed answers and checks the geometry, prompts,
 * messages and undo names that result. Most simple cases run a whole command at once and inspect
 * the finished entity. The preview tests instead stop at a pending prompt, move the cursor and
 * read the drag object of the view's input request, so they need each answer to be processed
 * before they look. Tangents follow one rule throughout: the start tangent runs from the cursor or
 * answer to the first point, the end tangent from the last point to the cursor or answer.
 */
#include <cmath>
#include <tuple>
#include <string>
#include <vector>

#include "display/drag_ellipse.h"
#include "display/display_surface.h"
#include "shell/drag_spline.h"
#include "tests/support/command_script.h"
#include "tests/support/pickable_script.h"
#include "tests/support/pending_band.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/spline.h"

namespace {

using EllipseCommandTest = CommandScriptTest;

// The first two points fix one half axis and the typed length is the other half. With ends (0,0)
// and (10,0) the first half is 5: a length of 2 keeps it as major with ratio 2 / 5, while 8 makes
// (0,8) the major axis with ratio 5 / 8. A tie at 5 also goes to the second axis, so the major
// axis turns although the ratio is 1.
TEST_F(EllipseCommandTest, TheOtherAxisDecidesWhichIsMajor) {
  struct Case {
    const char* name;
    std::vector<std::string> answers;
    FcPoint2d centre;
    FcPoint2d major;
    double ratio;
  } cases[] = {
      {"by axis ends, shorter other axis", {"0,0", "10,0", "2"}, {5, 0}, {5, 0}, 0.4},
      {"by axis ends, longer other axis", {"0,0", "10,0", "8"}, {5, 0}, {0, 8}, 5.0 / 8},
      {"equal axes turn the major axis", {"0,0", "10,0", "5"}, {5, 0}, {0, 5}, 1},
      {"by centre", {"c", "1,1", "1,4", "1.5"}, {1, 1}, {0, 3}, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own script and drawing, so the one ellipse found is the one it drew.
    ScriptedView script;
    std::vector<std::string> answers = c.answers;
    ASSERT_TRUE(RunScript(script, "ellipse", answers));
    const std::vector<const FcEllipse*> ellipses = EntitiesIn<FcEllipse>(script);
    ASSERT_EQ(ellipses.size(), 1u);
    ExpectPointNear(ellipses[0]->GetCenter(), c.centre, 1e-9);
    ExpectPointNear(ellipses[0]->GetMajorAxis(), c.major, 1e-9);
    EXPECT_NEAR(ellipses[0]->GetRadiusRatio(), c.ratio, 1e-12);
    EXPECT_TRUE(ellipses[0]->IsFull());
  }
}

TEST_F(EllipseCommandTest, ArcAnglesAreUcsAnglesFromTheMajorAxis) {
  ASSERT_TRUE(script_.Run({"ellipse", "a", "0,0", "4,0", "1", "0", "90"}));
  // Here 90 answers the included angle, not the end angle, so the arc runs from 45 to 45 + 90 =
  // 135 degrees.
  ASSERT_TRUE(script_.Run({"ellipse", "a", "c", "0,0", "4,0", "1", "45", "i", "90"}));
  const std::vector<std::string> prompts = script_.Frame().Prompts();
  ASSERT_GE(prompts.size(), 8u);
  // The second run shows eight prompts, one for each answer after the command name, so the last
  // eight are its own.
  EXPECT_EQ(std::vector<std::string>(prompts.end() - 8, prompts.end()),
            (std::vector<std::string>{"Firest end of ellipse axis or [Arc/Center]", "First end of ellipse axis or [Cener]",
                                      "Center of ellipse", "End of axis", "Other axis length", "Start angle",
                                      "End angle or [Includeangle]", "Include angle"}));
  const std::vector<const FcEllipse*> arcs = EntitiesOf<FcEllipse>();
  ASSERT_EQ(arcs.size(), 2u);
  // With axis ends (0,0) and (4,0) the centre is (2,0) and the half axes are 2 and 1. Angle 0 is
  // therefore the point (4,0) and angle 90 the point (2,1).
  ExpectPointNear(arcs[0]->GetPointAtAngle(arcs[0]->GetStartAngle()), {4, 0}, 1e-9);
  ExpectPointNear(arcs[0]->GetPointAtAngle(arcs[0]->GetEndAngle()), {2, 1}, 1e-9);
  EXPECT_NEAR(arcs[1]->GetStartAngle(), kPi / 4, 1e-12);
  EXPECT_NEAR(arcs[1]->GetEndAngle(), 3 * kPi / 4, 1e-12);
  // One undo item each.
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Ellipse", "Ellipse"}));
}

TEST_F(EllipseCommandTest, ATurnedUcsTurnsTheArcAngles) {
  // The origin stays put and the x axis passes through (1,1), which turns the UCS by 45 degrees.
  script_.OnWindowThread([this] { return script_.Drawing().GetSysVars().SetUcs({0, 0}, {1, 1}, {-1, 1}); });
  ASSERT_TRUE(script_.Run({"ellipse", "a", "c", "0,0", "4,0", "1", "0", "90"}));
  const std::vector<const FcEllipse*> arcs = EntitiesOf<FcEllipse>();
  ASSERT_EQ(arcs.size(), 1u);
  // The major axis runs along the UCS x axis, at 45 degrees in the world;
  // the arc's angles are measured from it.
  EXPECT_NEAR(arcs[0]->GetRotation(), kPi / 4, 1e-12);
  // The typed 0 and 90 arrive unchanged, as the turn of the UCS is already held in the ellipse's
  // rotation. Adding it to the arc angles as well would turn the arc twice.
  EXPECT_NEAR(arcs[0]->GetStartAngle(), 0, 1e-12);
  EXPECT_NEAR(arcs[0]->GetEndAngle(), kHalfPi, 1e-12);
}

TEST_F(EllipseCommandTest, PickedArcAnglesPointWhereTheyWerePickedWhateverAngbase) {
  script_.OnWindowThread([this] { return script_.Drawing().GetSysVars().angbase = kHalfPi; });
  // Both angles are answered with points, taken as directions from the centre (0,0): up, then
  // left. With angbase at 90 degrees, an angle that counted it once too often would move both ends
  // by a quarter turn.
  ASSERT_TRUE(script_.Run({"ellipse", "a", "c", "0,0", "4,0", "1", "0,1", "-1,0"}));
  const std::vector<const FcEllipse*> arcs = EntitiesOf<FcEllipse>();
  ASSERT_EQ(arcs.size(), 1u);
  ExpectPointNear(arcs[0]->GetPointAtAngle(arcs[0]->GetStartAngle()), {0, 1}, 1e-9);
  ExpectPointNear(arcs[0]->GetPointAtAngle(arcs[0]->GetEndAngle()), {-4, 0}, 1e-9);
}

TEST_F(EllipseCommandTest, CoincidentAxisPointsAndEmptyAnswersMakeNothing) {
  // The centre form and the axis-end form each refuse a second point equal to the first, since it
  // gives the axis no direction. The command ends there, without a further prompt.
  ASSERT_TRUE(script_.Run({"ellipse", "c", "1,1", "1,1"}));
  EXPECT_EQ(LastPrinted(), "Invalid axis point!");
  ASSERT_TRUE(script_.Run({"ellipse", "2,2", "2,2"}));
  EXPECT_EQ(LastPrinted(), "Invalid axis point!");
  // An empty answer at the start angle drops the whole ellipse, although its axes are already
  // known.
  ASSERT_TRUE(script_.Run({"ellipse", "a", "0,0", "4,0", "1", ""}));
  EXPECT_TRUE(EntitiesOf<FcEllipse>().empty());
  EXPECT_TRUE(UndoNames().empty());
  // A zero or negative length is asked again.
  ASSERT_TRUE(script_.Run({"ellipse", "0,0", "4,0", "0", "-1", "1"}));
  EXPECT_TRUE(RefusedWith("Can't input zero!", "Other axis length"));
  EXPECT_TRUE(RefusedWith("Can't input negative number!", "Other axis length"));
  EXPECT_EQ(EntitiesOf<FcEllipse>().size(), 1u);
}

// An ellipse whose ratio a drawing file cannot keep would make the whole
// file unreadable once saved: such a length is asked again.
TEST_F(EllipseCommandTest, AxesTooUnequalForAFileAreAskedAgain) {
  for (const char* length : {"1e15", "1e-14"}) {
    SCOPED_TRACE(length);
    ScriptedView script;
    // The first half axis is 0.25, so 1e15 would give a ratio of 2.5e-16 and 1e-14 one of 4e-14.
    // The final 1 becomes the major half axis, and the ratio is 0.25 / 1.
    ASSERT_TRUE(RunScript(script, "ellipse", {"0,0", "0,0.5", length, "1"}));
    EXPECT_EQ(script.Printed().HistoryLines(), std::vector<std::string>{"The axes are too unequal for an ellipse!"});
    // The length typed after the refusal made the ellipse.
    const std::vector<const FcEllipse*> ellipses = EntitiesIn<FcEllipse>(script);
    ASSERT_EQ(ellipses.size(), 1u);
    EXPECT_NEAR(ellipses[0]->GetRadiusRatio(), 0.25, 1e-12);
  }
}

using SplineCommandTest = CommandScriptTest;

TEST_F(SplineCommandTest, FitPointsAndTangents) {
  ASSERT_TRUE(script_.Run({"spline", "0,0", "2,3", "5,1", "", "0,-1", "6,1"}));
  EXPECT_EQ(script_.Frame().Prompts(),
            (std::vector<std::string>{"Enter first point or [Object]", "Enter point", "Enter point or [Close/Undo]",
                                      "Enter point or [Close/Undo]", "Start tangent", "End tangent"}));
  const std::vector<const FcSPline*> splines = EntitiesOf<FcSPline>();
  ASSERT_EQ(splines.size(), 1u);
  ASSERT_EQ(splines[0]->GetFitPoints().size(), 3u);
  ExpectPointNear(splines[0]->GetFitPoints()[1], {2, 3}, 1e-12);
  // From the answer to the first point, from the last point to the answer.
  ExpectPointNear(splines[0]->GetStartTangent(), {0, 1}, 1e-12);
  ExpectPointNear(splines[0]->GetEndTangent(), {1, 0}, 1e-12);
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"SPLine"});
}

TEST_F(SplineCommandTest, UndoCloseAndTooFewPoints) {
  // Undo takes back the third point; Enter at both tangents leaves none.
  ASSERT_TRUE(script_.Run({"spline", "0,0", "4,0", "9,9", "u", "", "", ""}));
  // Close repeats the first point and asks one tangent.
  ASSERT_TRUE(script_.Run({"spline", "0,0", "4,0", "4,4", "c", ""}));
  // One point makes no spline, nor do points all on one spot.
  ASSERT_TRUE(script_.Run({"spline", "1,1", ""}));
  ASSERT_TRUE(script_.Run({"spline", "1,1", "1,1", ""}));
  // Closing does not help either: the repeated first point adds no second place for the curve to
  // pass through.
  ASSERT_TRUE(script_.Run({"spline", "1,1", "1,1", "c"}));
  const std::vector<const FcSPline*> splines = EntitiesOf<FcSPline>();
  ASSERT_EQ(splines.size(), 2u);
  ASSERT_EQ(splines[0]->GetFitPoints().size(), 2u);
  ExpectPointEq(splines[0]->GetStartTangent(), {0, 0});
  ExpectPointEq(splines[0]->GetEndTangent(), {0, 0});
  // Three points were typed; the fourth is the first one again, added by Close.
  ASSERT_EQ(splines[1]->GetFitPoints().size(), 4u);
  EXPECT_TRUE(splines[1]->IsClosed());
  ExpectPointEq(splines[1]->GetFitPoints().back(), {0, 0});
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"SPLine", "SPLine"}));
}

// The spline under construction follows the cursor: its floating last fit
// point at the point prompts, then each tangent. What the preview set is
// never kept: Enter at the tangent prompts leaves no tangent.
TEST_F(SplineCommandTest, ThePreviewMovesTheFloatingPointAndTheTangentsAndLeavesNothingBehind) {
  ShowPickableWindow(script_);
  struct Look {
    FcDragSPline::Kind kind;
    std::vector<FcPoint2d> fit;
    FcPoint2d startTangent;
    FcPoint2d endTangent;
    bool drawn;
  };
  // Moves the cursor and copies the preview's state within one call on the window thread, so
  // nothing is read from the band after the call returns. If no spline band is pending, the result
  // is an empty Look, which the checks on fit points and tangents reject.
  const auto moveTo = [this](const FcPoint2d& cursor) {
    return script_.OnWindowThread([&] {
      script_.View().OnCursorMove(cursor);
      const auto* band = dynamic_cast<const FcDragSPline*>(script_.View().GetInputRequest().dragObject);
      Look look{};
      if (band == nullptr) return look;
      look = {band->kind, band->spline->GetFitPoints(), band->spline->GetStartTangent(),
              band->spline->GetEndTangent(),
              script_.Drawing().GetDisplaySurface()->GetPreviewGroup().GetCount() > 0};
      return look;
    });
  };
  // Types one answer at a time and waits, since the cursor may only move once the next point
  // prompt is up.
  for (const char* typed : {"spline", "10,10", "50,10"}) {
    script_.Type(typed);
    ASSERT_TRUE(script_.WaitForPromptOrIdle());
  }
  Look look = moveTo({90, 50});
  EXPECT_EQ(look.kind, FcDragSPline::kLastFitPoint);
  // Two points are given and the third is the cursor itself.
  EXPECT_EQ(look.fit, (std::vector<FcPoint2d>{{10, 10}, {50, 10}, {90, 50}}));
  EXPECT_TRUE(look.drawn);
  // The cursor on the last point given: two equal fit points draw nothing
  // and divide by nothing.
  look = moveTo({50, 10});
  EXPECT_EQ(look.fit.size(), 3u);

  script_.Type("");
  ASSERT_TRUE(script_.WaitForPromptOrIdle());
  look = moveTo({10, 0});
  EXPECT_EQ(look.kind, FcDragSPline::kStartTangent);
  // Enter ended the points, so the floating one is gone and only the typed points remain.
  EXPECT_EQ(look.fit, (std::vector<FcPoint2d>{{10, 10}, {50, 10}}));
  // From the cursor at (10,0) to the first point at (10,10).
  EXPECT_EQ(look.startTangent, (FcPoint2d{0, 10}));
  EXPECT_TRUE(look.drawn);

  script_.Type("");
  ASSERT_TRUE(script_.WaitForPromptOrIdle());
  look = moveTo({50, 60});
  EXPECT_EQ(look.kind, FcDragSPline::kEndTangent);
  // The cursor had set (0,10) here, but Enter at the start tangent puts it back to zero before the
  // end tangent is previewed.
  EXPECT_EQ(look.startTangent, (FcPoint2d{0, 0}));
  EXPECT_EQ(look.endTangent, (FcPoint2d{0, 50}));

  script_.Type("");
  ASSERT_TRUE(script_.WaitUntilIdle());
  const std::vector<const FcSPline*> splines = EntitiesOf<FcSPline>();
  ASSERT_EQ(splines.size(), 1u);
  EXPECT_EQ(splines[0]->GetFitPoints(), (std::vector<FcPoint2d>{{10, 10}, {50, 10}}));
  ExpectPointEq(splines[0]->GetStartTangent(), {0, 0});
  ExpectPointEq(splines[0]->GetEndTangent(), {0, 0});
}

// Scales to length one so that tangents of different lengths can be compared. A zero vector is
// returned as it is, which avoids dividing by zero.
FcPoint2d Direction(const FcPoint2d& v) {
  const double length = std::hypot(v.x, v.y);
  return length > 0.0 ? FcPoint2d{v.x / length, v.y / length} : v;
}

// A closed spline previews one tangent for both ends. Only a tangent's
// direction counts.
TEST_F(SplineCommandTest, AClosedSplinePreviewsOneTangentForBothEnds) {
  ShowPickableWindow(script_);
  for (const char* typed : {"spline", "10,10", "50,10", "50,50", "c"}) {
    script_.Type(typed);
    ASSERT_TRUE(script_.WaitForPromptOrIdle());
  }
  // Values are copied out on the window thread. The kind is cast to int so that both branches
  // build the same tuple type, and -1 stands for no band.
  const auto [kind, start, end, fitCount] = script_.OnWindowThread([this] {
    script_.View().OnCursorMove({200, 100});
    const auto* band = dynamic_cast<const FcDragSPline*>(script_.View().GetInputRequest().dragObject);
    return band == nullptr ? std::make_tuple(-1, FcPoint2d{}, FcPoint2d{}, std::size_t{0})
                           : std::make_tuple(static_cast<int>(band->kind), band->spline->GetStartTangent(),
                                             band->spline->GetEndTangent(), band->spline->GetFitPoints().size());
  });
  EXPECT_EQ(kind, FcDragSPline::kBothTangents);
  // The first point (10,10) minus the cursor (200,100) is (-190,-90), and both ends must show that
  // direction.
  ExpectPointNear(Direction(start), Direction({-190, -90}), 1e-12);
  ExpectPointNear(Direction(end), Direction({-190, -90}), 1e-12);
  EXPECT_EQ(fitCount, 4u);
  // Answers the single tangent prompt: (10,10) minus (100,10) points along negative x at both
  // ends.
  script_.Type("100,10");
  ASSERT_TRUE(script_.WaitUntilIdle());
  const std::vector<const FcSPline*> splines = EntitiesOf<FcSPline>();
  ASSERT_EQ(splines.size(), 1u);
  EXPECT_TRUE(splines[0]->IsClosed());
  ExpectPointNear(Direction(splines[0]->GetStartTangent()), {-1, 0}, 1e-12);
  ExpectPointNear(Direction(splines[0]->GetEndTangent()), {-1, 0}, 1e-12);
}

// Once the first axis is known the other axis length is previewed as the
// ellipse it would make.
TEST_F(EllipseCommandTest, TheOtherAxisLengthIsPreviewed) {
  LookAtPendingBand<FcDragEllipse>(script_, {"ellipse", "0,0", "10,0"}, [](const FcDragEllipse* band) {
    // Stops the callback before the band is read if the prompt shows no ellipse band.
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->kind, FcDragEllipse::kOtherAxis);
    EXPECT_EQ(band->centre, (FcPoint2d{5, 0}));
  });
}

}  // namespace
