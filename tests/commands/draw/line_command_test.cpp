/*
 * Feeds the line command typed points and options, then compares the lines it leaves with the
 * expected segments. Each segment becomes an entity and an undo item of its own, which is why the
 * tests count both. Points may be absolute, relative or polar, and are turned into world
 * coordinates before they are compared, so UCS and angle settings have to be in place before the
 * command runs.
 */
#include <string>
#include <vector>

#include "tests/support/command_script.h"
#include "entities/shapes/line.h"

namespace {

using LineCommandTest = CommandScriptTest;

struct Segment {
  FcPoint2d start;
  FcPoint2d end;
};

// Compares in drawing order and keeps start and end apart, so a reversed segment fails. The size
// check comes first because the loop indexes expected by the lines found.
void ExpectSegments(const std::vector<const FcLine*>& lines, const std::vector<Segment>& expected) {
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ExpectPointNear(lines[i]->GetStartPoint(), expected[i].start, 1e-9, "start " + std::to_string(i));
    ExpectPointNear(lines[i]->GetEndPoint(), expected[i].end, 1e-9, "end " + std::to_string(i));
  }
}

TEST_F(LineCommandTest, CloseDrawsBackToTheFirstPointAndUndoTakesOneSegment) {
  ASSERT_TRUE(script_.Run({"line", "0,0", "10,0", "10,10", "c"}));
  const std::vector<Segment> closed = {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 0}}};
  ExpectSegments(EntitiesOf<FcLine>(), closed);
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Line", "Line", "Line"}));
  // The Close option shows up only in the fourth prompt, after two segments exist.
  EXPECT_EQ(script_.Frame().Prompts(),
            (std::vector<std::string>{"First point of line", "Second point", "Second point", "Second point[Close]"}));

  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(LastPrinted(), "Undo : Line");
  // One undo removes just the closing segment, the last item added.
  ExpectSegments(EntitiesOf<FcLine>(), {closed[0], closed[1]});

  ASSERT_TRUE(script_.Run({"redo"}));
  EXPECT_EQ(LastPrinted(), "Redo : Line");
  ExpectSegments(EntitiesOf<FcLine>(), closed);
}

TEST_F(LineCommandTest, EveryOtherAnswerEndsTheChainAndKeepsTheSegments) {
  struct Case {
    std::vector<std::string> answers;
    std::size_t segments;
  };
  const Case cases[] = {
      {{""}, 0},
      {{"0,0", ""}, 0},
      {{"0,0", "1,0", "2,0", ""}, 2},
      {{"0,0", "1,0", "2,0", "3,1", "4,0", ""}, 4},
  };
  for (const Case& c : cases) {
    ScriptedView script;
    ASSERT_TRUE(RunScript(script, "line", c.answers));
    EXPECT_EQ(EntitiesIn<FcLine>(script).size(), c.segments) << c.answers.size();
    // A null current item means that the command recorded nothing, as expected when no segment was
    // drawn.
    const bool anyUndo = script.OnWindowThread([&] { return script.Drawing().GetUndoList().GetCurrent() != nullptr; });
    EXPECT_EQ(anyUndo, c.segments > 0) << c.answers.size();
  }
}

TEST_F(LineCommandTest, CloseIsRefusedBeforeTwoSegmentsExist) {
  // After the refused c the chain goes on from (1,0), so the next point still makes a segment.
  ASSERT_TRUE(script_.Run({"line", "0,0", "1,0", "c", "1,1", ""}));
  EXPECT_TRUE(RefusedWith("Expects a point!", "Second point"));
  ExpectSegments(EntitiesOf<FcLine>(), {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}});
}

TEST_F(LineCommandTest, PointsAreTakenInTheCurrentUcs) {
  // The UCS x axis runs from (5,5) towards (5,6), straight up in the world, so 2,0 lands on (5,7).
  script_.OnWindowThread([this] { return script_.Drawing().GetSysVars().SetUcs({5, 5}, {5, 6}, {4, 5}); });
  ASSERT_TRUE(script_.Run({"line", "0,0", "2,0", ""}));
  ExpectSegments(EntitiesOf<FcLine>(), {{{5, 5}, {5, 7}}});
}

// "*" gives world coordinates inside the UCS, and "@" alone starts where
// the last command ended.
TEST_F(LineCommandTest, WorldCoordinatesAndTheLastPointInAUcs) {
  script_.OnWindowThread([this] { return script_.Drawing().GetSysVars().SetUcs({5, 5}, {5, 6}, {4, 5}); });
  ASSERT_TRUE(script_.Run({"line", "*10,10", "@*1,0", ""}));
  // The chain before ended at (11,10). Without the star, @2,0 follows the UCS x axis, which points
  // up, and gives (11,12).
  ASSERT_TRUE(script_.Run({"line", "@", "@2,0", ""}));
  ExpectSegments(EntitiesOf<FcLine>(), {{{10, 10}, {11, 10}}, {{11, 10}, {11, 12}}});
}

// Polar angles count from ANGBASE in the direction ANGDIR gives.
TEST_F(LineCommandTest, PolarPointsTurnFromAngbase) {
  script_.OnWindowThread([this] {
    FcSystemVar& vars = script_.Drawing().GetSysVars();
    vars.angbase = kHalfPi;
    // With 1 the angles turn clockwise. Counted from straight up, 90 points right to (10,0), and
    // 180 points down to (10,-10).
    vars.angdir = 1;
    return true;
  });
  ASSERT_TRUE(script_.Run({"line", "0,0", "@10<90", "@10<180", ""}));
  ExpectSegments(EntitiesOf<FcLine>(), {{{0, 0}, {10, 0}}, {{10, 0}, {10, -10}}});
}

TEST_F(LineCommandTest, EscKeepsTheSegmentsAndTheNextCommandRuns) {
  ASSERT_TRUE(RunScript(script_, "line", {"0,0", "3,0", kEsc}));
  ExpectSegments(EntitiesOf<FcLine>(), {{{0, 0}, {3, 0}}});

  // Runs straight after Esc, which shows that the cancelled command has ended and that its segment
  // has an undo item.
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_TRUE(EntitiesOf<FcLine>().empty());
}

}  // namespace
