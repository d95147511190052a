/*
 * Scripts the splinedit command on splines drawn through the spline command, then checks the
 * entity, the prompts and the undo list a run leaves. An answer picks the spline, and later ones
 * go down from the main prompt into the fit or weight prompts and back up. The tests keep the
 * pointer they got when drawing and read it again after edits and undo, so they rely on the entity
 * being changed in place. One test types answer by answer instead and looks at the drag object in
 * between.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "entities/curves/spline.h"
#include "shell/drag_spline.h"
#include "tests/commands/modify/edge_command_fixture.h"

namespace {

// Points are given as typed answers, so a test can use the same text for a fit point and for the
// pick that finds the spline.
class SplinEditCommandTest : public EdgeCommandTest {
 protected:
  // A fit-point spline through the points, without tangents.
  FcSPline* AddSpline(const std::vector<std::string>& points) {
    std::vector<std::string> answers = points;
    answers.insert(answers.end(), {"", "", ""});
    return Draw<FcSPline>("spline", answers);
  }
};

TEST_F(SplinEditCommandTest, DeletingDownToTwoFitPointsGoesBackAndNoLongerOffersDelete) {
  const FcSPline* spline = AddSpline({"50,50", "100,100", "150,50"});
  ASSERT_NE(spline, nullptr);
  const std::vector<std::string> before = UndoNames();
  // The first Delete opens a prompt that walks the fit points, Next moves from 50,50 to 100,100,
  // and the second Delete removes that point. With two points left the command returns to the fit
  // prompt by itself, so one x leaves that prompt and the other the command.
  ASSERT_TRUE(Run("splinedit", {"50,50", "Fit", "Delete", "Next", "Delete", "x", "x"}));
  ASSERT_EQ(spline->GetFitPoints().size(), 2u);
  ExpectPointNear(spline->GetFitPoints()[1], {150, 50}, 1e-9);
  const std::vector<std::string> prompts = Prompts();
  EXPECT_TRUE(Contains(prompts, "Add/Close/Delete/StartTangent/EndTangent/Purge/eXit"));
  // The last prompt is the main one, so the one before it is the fit prompt as shown after the
  // deletion.
  EXPECT_EQ(prompts[prompts.size() - 2], "Add/Close/StartTangent/EndTangent/Purge/eXit");
  EXPECT_EQ(prompts.back(), "Fit Data/Close/Weights/eXit <X>");
  std::vector<std::string> after = before;
  after.push_back("SPLinedit");
  EXPECT_EQ(UndoNames(), after);
  ASSERT_TRUE(Run("undo", {}));
  EXPECT_EQ(spline->GetFitPoints().size(), 3u);
}

TEST_F(SplinEditCommandTest, AWeightDropsTheFitDataEvenWhenEnterKeepsTheShownWeight) {
  struct Case {
    const char* weight;
    bool rational;
    const char* first;
    const char* second;
  };
  // The first spline is still in the drawing during the second case, so that one starts at 50,150,
  // where the pick cannot find the older spline.
  for (const Case c : {Case{"2", true, "50,50", "100,100"}, Case{"", false, "50,150", "100,200"}}) {
    const FcSPline* spline = AddSpline({c.first, c.second, "150,50", "200,100"});
    ASSERT_TRUE(Run("splinedit", {c.first, "Weights", c.weight, "x", "x"})) << c.weight;

    EXPECT_TRUE(spline->GetFitPoints().empty()) << c.weight;
    // A weight of 2 among ones makes the spline rational. Keeping 1 leaves the weights equal and
    // the flag clear, though the fit points are gone in both cases.
    EXPECT_EQ((spline->GetFlags() & kSplineRational) != 0, c.rational) << c.weight;
    EXPECT_EQ(Prompts().back(), "Close/Weights/eXit <X>") << c.weight;
    EXPECT_TRUE(Contains(Prompts(), "Previous/Next/eXit <1.0000>"));
    EXPECT_EQ(NewestUndoName(script_), "SPLinedit") << c.weight;
  }
}

// Interior weights may be 0; four in a row leave a stretch of the cubic
// with no weight at all, which is drawn over rather than through points
// that are no numbers.
TEST_F(SplinEditCommandTest, InteriorWeightsOfZeroInARowLeaveACurveOfNumbers) {
  const FcSPline* spline = AddSpline({"50,50", "100,100", "150,50", "200,100"});
  // Entering a weight does not move on, so a Next comes before each 0. Starting at the first
  // control point, the four pairs set indices 1 to 4 and leave both ends at 1.
  ASSERT_TRUE(Run("splinedit", {"50,50", "Weights", "Next", "0", "Next", "0", "Next", "0", "Next", "0", "x", "x"}));
  ASSERT_EQ(spline->GetWeights(), (std::vector<double>{1, 0, 0, 0, 0, 1}));
  const std::vector<PolylineVertex>& curve = spline->GetCurvePoints();
  ASSERT_GT(curve.size(), 1u);
  // A point of a rational curve is divided by the sum of its weights, and where that sum is 0 the
  // quotient would be 0/0.
  for (const PolylineVertex& v : curve) ASSERT_TRUE(IsFinitePoint(VertexPoint(v)));
  ExpectPointNear(VertexPoint(curve.front()), {50, 50}, 1e-9);
  ExpectPointNear(VertexPoint(curve.back()), {200, 100}, 1e-9);
}

TEST_F(SplinEditCommandTest, AddStopsAtTheLastFitPointAndAppendsAfterIt) {
  const FcSPline* spline = AddSpline({"50,50", "100,100", "150,50"});
  // Next goes to the second and third points and then stays there, so 250,50 is appended at index
  // 3 and becomes the current point. Two steps back lead to index 1, and 75,100 goes in at index
  // 2, pushing 250,50 on to index 4.
  ASSERT_TRUE(Run("splinedit", {"50,50", "Fit", "Add", "Next", "Next", "Next", "250,50", "Previous", "Previous",
                                "75,100", "", "x", "x"}));
  const std::vector<FcPoint2d>& fit = spline->GetFitPoints();
  ASSERT_EQ(fit.size(), 5u);
  // Back at the second fit point, the new one comes after it.
  ExpectPointNear(fit[2], {75, 100}, 1e-9);
  ExpectPointNear(fit[4], {250, 50}, 1e-9);
}

TEST_F(SplinEditCommandTest, CloseRepeatsTheFirstFitPointAndOpenTakesTheRepeatBack) {
  const FcSPline* spline = AddSpline({"50,50", "100,100", "150,50", "200,100"});
  ASSERT_TRUE(Run("splinedit", {"50,50", "Fit", "Close", "x", "x"}));
  EXPECT_TRUE(spline->IsClosed());
  const std::vector<FcPoint2d>& fit = spline->GetFitPoints();
  ASSERT_EQ(fit.size(), 5u);
  ExpectPointNear(fit.back(), {50, 50}, 1e-9);
  // A copy, not a reference, because it is compared again after the run that opens the spline.
  const FcPoint2d tangent = spline->GetStartTangent();
  EXPECT_FALSE(tangent.x == 0.0 && tangent.y == 0.0);
  // Equal tangents at both ends let the closed curve pass its joint without a corner.
  ExpectPointNear(spline->GetEndTangent(), tangent, 1e-12);
  EXPECT_TRUE(Contains(Prompts(), "Add/Open/Delete/Tangent/Purge/eXit"));

  ASSERT_TRUE(Run("splinedit", {"100,100", "Fit", "Open", "x", "x"}));
  EXPECT_FALSE(spline->IsClosed());
  EXPECT_EQ(spline->GetFitPoints().size(), 4u);
  ExpectPointNear(spline->GetStartTangent(), tangent, 1e-12);
  ExpectPointNear(spline->GetEndTangent(), {0, 0}, 0);

  // Purge keeps the curve by its control points.
  ASSERT_TRUE(Run("splinedit", {"100,100", "Fit", "Purge", "x"}));
  // Purging also ends the fit prompt, so the run above needs one x where the earlier ones need
  // two.
  EXPECT_TRUE(spline->GetFitPoints().empty());
  EXPECT_FALSE(spline->IsEmpty());
  EXPECT_GE(spline->GetControlPoints().size(), 4u);
}

// What each prompt shows: the grips of the points it works on, the one
// selected marked; a tangent the cursor moved is put back by Enter.
TEST_F(SplinEditCommandTest, ThePromptsShowTheirGripsAndATangentPreviewLeavesNothingBehind) {
  ShowPickableWindow(script_);
  const FcSPline* spline = AddSpline({"50,50", "100,100", "150,50"});
  // The default kind is one that no check below expects, so a missing drag object fails the
  // comparison of kinds.
  struct Look {
    FcDragSPline::Kind kind = FcDragSPline::kLastFitPoint;
    std::vector<FcPoint2d> grips;
    std::vector<int> states;
    FcPoint2d startTangent;
  };
  // The cursor is moved and the drag object read in one go on the window thread. The values are
  // copied out, so the checks do not hold on to an object of the running command.
  const auto lookAt = [this](const FcPoint2d& cursor) {
    return script_.OnWindowThread([&] {
      script_.View().OnCursorMove(cursor);
      const auto* band = dynamic_cast<const FcDragSPline*>(script_.View().GetInputRequest().dragObject);
      Look look;
      if (band == nullptr) return look;
      look = {band->kind, band->grips.GetPoints(), band->grips.GetStates(), band->spline->GetStartTangent()};
      return look;
    });
  };
  const std::vector<FcPoint2d> fit = {{50, 50}, {100, 100}, {150, 50}};
  for (const char* typed : {"splinedit", "50,50", "Fit"}) {
    script_.Type(typed);
    ASSERT_TRUE(script_.WaitForPromptOrIdle());
  }
  Look look = lookAt({200, 200});
  EXPECT_EQ(look.kind, FcDragSPline::kFitGrips);
  EXPECT_EQ(look.grips, fit);
  EXPECT_EQ(look.states, (std::vector<int>{0, 0, 0}));
  script_.Type("Add");
  ASSERT_TRUE(script_.WaitForPromptOrIdle());
  look = lookAt({200, 200});
  EXPECT_EQ(look.kind, FcDragSPline::kFitGripAndNextMarked);
  // A point typed now would go between the two marked ones.
  EXPECT_EQ(look.states, (std::vector<int>{1, 1, 0}));
  for (const char* typed : {"", "StartTangent"}) {
    script_.Type(typed);
    ASSERT_TRUE(script_.WaitForPromptOrIdle());
  }
  look = lookAt({0, 50});
  EXPECT_EQ(look.kind, FcDragSPline::kStartTangent);
  EXPECT_FALSE(look.startTangent.x == 0.0 && look.startTangent.y == 0.0);
  ASSERT_TRUE(RunScript(script_, "", {"x", "x"}));
  ExpectPointNear(spline->GetStartTangent(), {0, 0}, 0);
}

TEST_F(SplinEditCommandTest, TangentsFollowAPointOnlyAndEscKeepsWhatWasDone) {
  const FcSPline* spline = AddSpline({"50,50", "100,100", "150,50"});
  ASSERT_TRUE(Run("splinedit", {"50,50", "Fit", "StartTangent", "", "EndTangent", "200,80", kEsc}));
  ExpectPointNear(spline->GetStartTangent(), {0, 0}, 0);
  // A tangent keeps only its direction.
  const FcPoint2d end = spline->GetEndTangent();
  // The direction runs from the last fit point 150,50 to 200,80, which is (50,30). The cross
  // product 50 * 30 - 30 * 50 is 0 for any parallel vector, and the sign of x rules out the
  // opposite one.
  EXPECT_NEAR(end.x * 30 - end.y * 50, 0, 1e-9);
  EXPECT_GT(end.x, 0);
  EXPECT_EQ(NewestUndoName(script_), "SPLinedit");
  ASSERT_TRUE(Run("undo", {}));
  ExpectPointNear(spline->GetEndTangent(), {0, 0}, 0);
}

// Only splines are taken: a pick on another entity alone finds nothing and
// is asked again.
TEST_F(SplinEditCommandTest, AWrongPickIsAskedAgainAndNoChangeLeavesNoUndoStep) {
  AddLine({50, 250}, {150, 250});
  AddSpline({"50,50", "100,100", "150,50"});
  const std::vector<std::string> before = UndoNames();
  // The first pick lies on the line and the second on the spline. Both the fit and the weight
  // prompts are then visited without changing anything.
  ASSERT_TRUE(Run("splinedit", {"100,250", "50,50", "Fit", "x", "Weights", "Next", "x", ""}));
  const std::vector<std::string> prompts = Prompts();
  EXPECT_EQ(std::count(prompts.begin(), prompts.end(), "Select spline"), 2);
  EXPECT_FALSE(Contains(Printed(), "Object selected is not a spline."));
  EXPECT_EQ(UndoNames(), before);
}

// A line drawn before the spline and through one of its points lies first
// under the pick; the spline is the one taken.
TEST_F(SplinEditCommandTest, TheSplineUnderALineIsTheOneTaken) {
  AddLine({0, 100}, {200, 100});
  const FcSPline* spline = AddSpline({"50,50", "100,100", "150,50"});
  ASSERT_TRUE(Run("splinedit", {"100,100", "Close", "x"}));
  EXPECT_FALSE(Contains(Printed(), "Object selected is not a spline."));
  EXPECT_TRUE(spline->IsClosed());
}

}  // namespace
