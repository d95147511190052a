/*
 * Runs the circle command with typed answers and checks the circle, the remembered radius
 * circlerad, the prompts and the undo steps. Tables of complete answers use a new drawing for each
 * case, so one circle or none is the whole result. Tests on the fixture's script_ depend on the
 * order of their runs where a radius is carried over. The last test leaves the command waiting at
 * a size prompt and checks the kind of preview shown.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "display/drag_circle.h"
#include "entities/curves/circle.h"
#include "shell/typed_input_parsers.h"
#include "tests/support/command_script.h"
#include "tests/support/pending_band.h"

namespace {

using CircleCommandTest = CommandScriptTest;

TEST_F(CircleCommandTest, EveryWayOfGivingTheCircleAndWhatCircleradKeeps) {
  struct Case {
    std::vector<std::string> answers;
    FcPoint2d centre;
    double radius;
    double circlerad;  // afterwards, from 1 before
  };
  // A radius that is typed, or picked as the distance from the centre, is remembered: (3,4) to
  // (8,4) gives 5. A diameter and the two-point and three-point forms leave circlerad at 1,
  // although they make circles of radius 5, 2 and 1.
  const Case cases[] = {
      {{"3,4", "5"}, {3, 4}, 5, 5},
      {{"3,4", ""}, {3, 4}, 1, 1},
      {{"3,4", "d", "10"}, {3, 4}, 5, 1},
      {{"3,4", "8,4"}, {3, 4}, 5, 5},
      {{"2p", "0,0", "4,0"}, {2, 0}, 2, 1},
      {{"3p", "0,0", "4,0", "2,2"}, {2, 0}, 2, 1},
      {{"3Points", "1,0", "-1,0", "0,1"}, {0, 0}, 1, 1},
  };
  for (const Case& c : cases) {
    ScriptedView script;
    // A known value gives Enter something to take in the second case and shows in the others
    // whether the command changed it.
    script.OnWindowThread([&] { return script.Drawing().GetSysVars().circlerad = 1.0; });
    ASSERT_TRUE(RunScript(script, "circle", c.answers)) << Joined(c.answers);
    const std::vector<const FcCircle*> circles = EntitiesIn<FcCircle>(script);
    ASSERT_EQ(circles.size(), 1u) << Joined(c.answers);
    ExpectPointNear(circles[0]->GetCenter(), c.centre, 1e-9, Joined(c.answers));
    EXPECT_NEAR(circles[0]->GetRadius(), c.radius, 1e-9) << Joined(c.answers);
    EXPECT_EQ(script.Drawing().GetSysVars().circlerad, c.circlerad) << Joined(c.answers);
  }
}

TEST_F(CircleCommandTest, TheLastRadiusBecomesTheDefault) {
  // One run meets three refusals at the same prompt: Enter with nothing remembered yet, zero, and
  // a negative number. The 5 then completes the circle. The arc command differs, since its radius
  // may be negative.
  ASSERT_TRUE(script_.Run({"circle", "0,0", "", "0", "-2", "5"}));
  EXPECT_TRUE(RefusedWith(kNeedRealOrTwoPoints, "Enter radius[Diameter]"));
  EXPECT_TRUE(RefusedWith(kNoZero, "Enter radius[Diameter]"));
  EXPECT_TRUE(RefusedWith(kNoNegative, "Enter radius[Diameter]"));
  // Works only after the first run, whose radius 5 is now offered and taken by Enter.
  ASSERT_TRUE(script_.Run({"circle", "10,0", ""}));
  EXPECT_EQ(script_.Frame().Prompts().back(), "Enter radius[Diameter]<5.0000>");
  const std::vector<const FcCircle*> circles = EntitiesOf<FcCircle>();
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_EQ(circles[1]->GetRadius(), 5.0);
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Circle", "Circle"}));

  // Each circle is a step of its own, so one undo removes the second and leaves the first.
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(LastPrinted(), "Undo : Circle");
  EXPECT_EQ(EntitiesOf<FcCircle>().size(), 1u);
}

TEST_F(CircleCommandTest, PointsThatMakeNoCircleLeaveNothing) {
  // Three points on one line, or two equal ones, fix no circle. The three-point cases end with Esc
  // because the refused point is asked for again.
  const std::vector<std::string> cases[] = {
      {"3p", "0,0", "1,0", "2,0", kEsc},
      {"3p", "0,0", "0,0", kEsc},
      {"2p", "1,1", "1,1"},
      {"2p", "1,1", ""},
      {"3,4", kEsc},
      {""},
  };
  for (const std::vector<std::string>& answers : cases) {
    ScriptedView script;
    ASSERT_TRUE(RunScript(script, "circle", answers)) << Joined(answers);
    EXPECT_TRUE(EntitiesIn<FcCircle>(script).empty()) << Joined(answers);
    // Allows the refusal any number of times, or not at all, but no other message.
    for (const std::string& line : script.Printed().HistoryLines()) EXPECT_EQ(line, "Invalid point!") << Joined(answers);
    const bool anyUndo = script.OnWindowThread([&] { return script.Drawing().GetUndoList().GetCurrent() != nullptr; });
    EXPECT_FALSE(anyUndo) << Joined(answers);
  }
}

// A point that can make no circle with those before it is refused where it
// is given, and the next one completes the circle.
TEST_F(CircleCommandTest, ThreePointsRefuseAPointThatMakesNoCircleAndAskAgain) {
  struct Case {
    std::vector<std::string> answers;
    // The prompts from the first point on; a refused point shows as the same prompt once more.
    std::vector<std::string> pointPrompts;
  };
  // In the first case 2,0 and 8,0 lie on the line through the first two points and are both
  // refused; 2,2 then gives the circle about (2,0). In the second the repeated 0,0 is refused at
  // once, before a third point is asked for.
  const Case cases[] = {
      {{"3p", "0,0", "4,0", "2,0", "8,0", "2,2"},
       {"Input 1st point", "Input 2nd point", "Input 3rd point", "Input 3rd point", "Input 3rd point"}},
      {{"3p", "0,0", "0,0", "4,0", "2,2"},
       {"Input 1st point", "Input 2nd point", "Input 2nd point", "Input 3rd point"}},
  };
  for (const Case& c : cases) {
    ScriptedView script;
    ASSERT_TRUE(RunScript(script, "circle", c.answers)) << Joined(c.answers);
    std::vector<std::string> prompts = script.Frame().Prompts();
    // Drops what was asked before the first point. If that prompt never came, the whole list is
    // erased and the comparison below fails.
    prompts.erase(prompts.begin(), std::find(prompts.begin(), prompts.end(), "Input 1st point"));
    EXPECT_EQ(prompts, c.pointPrompts) << Joined(c.answers);
    // Three prompts belong to accepted points and the rest to refusals: 5 - 3 = 2 and 4 - 3 = 1. A
    // case must list at least three prompts, or this unsigned subtraction wraps round.
    const std::size_t refusals = c.pointPrompts.size() - 3;
    EXPECT_EQ(script.Printed().HistoryLines(), std::vector<std::string>(refusals, "Invalid point!")) << Joined(c.answers);
    const std::vector<const FcCircle*> circles = EntitiesIn<FcCircle>(script);
    ASSERT_EQ(circles.size(), 1u) << Joined(c.answers);
    ExpectPointNear(circles[0]->GetCenter(), {2, 0}, 1e-9, Joined(c.answers));
    EXPECT_NEAR(circles[0]->GetRadius(), 2.0, 1e-9) << Joined(c.answers);
  }
}

TEST_F(CircleCommandTest, KeywordsHandOverToTheirCommands) {
  // The unknown x is refused and the circle prompt stays open, so the a after it is still read as
  // a keyword. Esc then leaves the command that took over, whose prompt is the last one recorded.
  ASSERT_TRUE(RunScript(script_, "circle", {"x", "a", kEsc}));
  EXPECT_TRUE(RefusedWith(kExpectsPoint, "Input center or [3Points/2Points/Arc/Tangent,tan,radius]"));
  EXPECT_EQ(script_.Frame().Prompts().back(), "Select one arc to convert to circle");

  ASSERT_TRUE(RunScript(script_, "circle", {"t", kEsc}));
  EXPECT_EQ(script_.Frame().Prompts().back(), "Select 1st line, circle or arc");
}

TEST_F(CircleCommandTest, CentreIsTakenInTheCurrentUcs) {
  // The x axis of this UCS points up from (5,5), so the two typed points are (5,5) and (5,7) in
  // the world and their midpoint is (5,6).
  script_.OnWindowThread([this] { return script_.Drawing().GetSysVars().SetUcs({5, 5}, {5, 6}, {4, 5}); });
  ASSERT_TRUE(script_.Run({"circle", "2p", "0,0", "2,0"}));
  const std::vector<const FcCircle*> circles = EntitiesOf<FcCircle>();
  ASSERT_EQ(circles.size(), 1u);
  ExpectPointNear(circles[0]->GetCenter(), {5, 6}, 1e-9);
  EXPECT_NEAR(circles[0]->GetRadius(), 1.0, 1e-9);
}

// At each prompt that fixes the circle's size the preview is the circle
// the answer would make.
TEST_F(CircleCommandTest, EachSizePromptPreviewsItsCircle) {
  struct Case {
    std::vector<std::string> typed;
    std::int32_t kind;
  };
  // Each list stops one answer short of a finished circle, so the band of the open prompt can be
  // inspected. The keywords are typed in capitals here and in small letters in the tests above.
  const Case cases[] = {
      {{"circle", "10,10"}, FcDragCircle::kCentreRadius},
      {{"circle", "10,10", "D"}, FcDragCircle::kCentreDiameter},
      {{"circle", "2P", "0,0"}, FcDragCircle::kTwoPoints},
      {{"circle", "3P", "0,0", "10,0"}, FcDragCircle::kThreePoints},
  };
  for (const Case& c : cases) {
    LookAtPendingBand<FcDragCircle>(script_, c.typed, [&](const FcDragCircle* band) {
      // Guards the read of the band below; a failure ends this callback and the loop goes on with
      // the next case.
      ASSERT_NE(band, nullptr) << c.typed.back();
      EXPECT_EQ(band->kind, c.kind) << c.typed.back();
    });
  }
}

}  // namespace
