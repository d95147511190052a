/*
 * Runs the UCS command with scripted answers and checks what it leaves behind: the UCS in the
 * drawing's system variables, the undo names, the printed lines, the prompts, and the lists of
 * previous and named UCS. Commands run on the fixture's script_ build on one another, so their
 * order matters within a test. The table-driven tests open a new ScriptedView for each case
 * instead, so that each starts from the world UCS.
 */
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/pickable_script.h"
#include "tests/support/tolerances.h"

namespace {

// The current UCS as the drawing keeps it.
struct Ucs {
  // The origin is in world coordinates and the axes are unit directions, unlike the three points
  // of a UcsFrame.
  FcPoint2d origin;
  FcPoint2d xDir;
  FcPoint2d yDir;
  bool leftHanded = false;
  bool world = true;
};

// Each component of a unit vector at 45 degrees.
const double kHalfRoot = std::sqrt(0.5);

class UcsCommandTest : public PickableScriptTest {
 protected:
  Ucs Current() {
    // Reads the variables on the window thread and hands back a copy, so the comparisons work on a
    // snapshot.
    return script_.OnWindowThread([this] {
      const FcSystemVar& vars = script_.Drawing().GetSysVars();
      return Ucs{vars.ucsorg, vars.GetUcsXDir(), vars.GetUcsYDir(), vars.UcsLeftHanded != 0, vars.UcsIsWorld != 0};
    });
  }

  void ExpectUcs(const Ucs& expected, const std::string& where = {}) {
    const Ucs actual = Current();
    ExpectPointNear(actual.origin, expected.origin, kNear, where + " origin");
    ExpectPointNear(actual.xDir, expected.xDir, kNear, where + " x axis");
    ExpectPointNear(actual.yDir, expected.yDir, kNear, where + " y axis");
    EXPECT_EQ(actual.leftHanded, expected.leftHanded) << where;
    EXPECT_EQ(actual.world, expected.world) << where;
  }

  int PreviousCount() {
    return script_.OnWindowThread([this] { return script_.Drawing().GetPreviousUcsList().GetCount(); });
  }

  std::vector<std::string> NamedUcs() {
    return script_.OnWindowThread([this] {
      std::vector<std::string> names;
      const FcUCSList& list = script_.Drawing().GetUcsList();
      for (int i = 0; i < list.GetCount(); ++i) names.push_back(list.GetAt(i)->GetName());
      return names;
    });
  }
};

// The world flag is false whatever the arguments, so a move that ends at the origin has to be
// compared with kWorld.
Ucs Moved(double x, double y) { return {{x, y}, {1, 0}, {0, 1}, false, false}; }
const Ucs kWorld{{0, 0}, {1, 0}, {0, 1}, false, true};

TEST_F(UcsCommandTest, EnterReturnsToTheWorldOnlyFromAnotherUcsAndUndoBringsItBack) {
  // Enter while already in the world UCS changes nothing and records no undo step.
  ASSERT_TRUE(script_.Run({"ucs", ""}));
  ExpectUcs(kWorld, "already world");
  EXPECT_TRUE(UndoNames().empty());

  // The move and the return to the world each record a step, both named UCS; the undo below takes
  // back only the return.
  ASSERT_TRUE(script_.Run({"ucs", "m", "10,0"}));
  ASSERT_TRUE(script_.Run({"ucs", ""}));
  ExpectUcs(kWorld, "back to world");
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"UCS", "UCS"}));

  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(LastPrinted(), "Undo : UCS");
  ExpectUcs(Moved(10, 0), "undone");
  ASSERT_TRUE(script_.Run({"redo"}));
  ExpectUcs(kWorld, "redone");
}

TEST_F(UcsCommandTest, NewUcsByOriginRotationAndThreePoints) {
  struct Case {
    const char* name;
    std::vector<std::string> answers;
    Ucs expected;
    int angdir = 0;
  };
  // Handedness follows the side of the x axis on which the third point lies. From (1,1), x towards
  // (1,5) is (0,1) and y towards (-3,1) is (-1,0), a left turn and so right-handed; (10,0)
  // followed by (0,-10) turns right and is left-handed. Esc after the first point drops the 5,5
  // already typed.
  const Case cases[] = {
      {"move right of the origin", {"m", "10,0"}, Moved(10, 0)},
      {"move, Enter", {"m", ""}, kWorld},
      {"new origin", {"n", "3,4"}, Moved(3, 4)},
      {"new origin at the origin", {"n", "0,0"}, kWorld},
      {"rotate 90", {"n", "r", "90"}, {{0, 0}, {0, 1}, {-1, 0}, false, false}},
      {"rotate 90 clockwise angles", {"n", "r", "90"}, {{0, 0}, {0, -1}, {1, 0}, false, false}, 1},
      {"rotate Enter", {"n", "r", ""}, kWorld},
      {"three points, right-handed", {"n", "3p", "1,1", "1,5", "-3,1"}, {{1, 1}, {0, 1}, {-1, 0}, false, false}},
      {"three points, left-handed", {"n", "3p", "0,0", "10,0", "0,-10"}, {{0, 0}, {1, 0}, {0, -1}, true, false}},
      {"three points, every default", {"n", "3p", "", "", ""}, kWorld},
      {"three points, Esc", {"n", "3p", "5,5", kEsc}, kWorld},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedView script;
    // With angdir 1 the typed angle counts clockwise, so the same answer of 90 turns x to (0,-1).
    // It must be set before the command runs.
    script.OnWindowThread([&] { return script.Drawing().GetSysVars().angdir = static_cast<std::uint8_t>(c.angdir); });
    ASSERT_TRUE(RunScript(script, "ucs", c.answers));
    const FcSystemVar& vars = script.Drawing().GetSysVars();
    ExpectPointNear(vars.ucsorg, c.expected.origin, kNear, "origin");
    ExpectPointNear(vars.GetUcsXDir(), c.expected.xDir, kNear, "x axis");
    ExpectPointNear(vars.GetUcsYDir(), c.expected.yDir, kNear, "y axis");
    EXPECT_EQ(vars.UcsLeftHanded != 0, c.expected.leftHanded);
    EXPECT_EQ(vars.UcsIsWorld != 0, c.expected.world);
  }
}

TEST_F(UcsCommandTest, PointsAreTypedInTheCurrentUcs) {
  // After the turn, the typed 10,0 means ten units along an x axis that points to world (0,1), so
  // the origin lands at world (0,10).
  ASSERT_TRUE(script_.Run({"ucs", "n", "r", "90"}));
  ASSERT_TRUE(script_.Run({"ucs", "m", "10,0"}));
  ExpectUcs({{0, 10}, {0, 1}, {-1, 0}, false, false}, "moved along the turned x axis");

  // Enter at every prompt keeps the turned and moved UCS; the defaults are
  // shown as the user would type them.
  ASSERT_TRUE(script_.Run({"ucs", "n", "3p", "", "", ""}));
  ExpectUcs({{0, 10}, {0, 1}, {-1, 0}, false, false}, "three defaults");
  // The prompts of the earlier commands are in the list too, so only the last three are compared.
  // They show UCS coordinates: the origin reads 0,0 although it lies at world (0,10).
  const std::vector<std::string> prompts = script_.Frame().Prompts();
  const std::vector<std::string> tail(prompts.end() - 3, prompts.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Input new origin<0.0000,0.0000>",
                                            "Input positive X axis direction<1.0000,0.0000>",
                                            "Input positive Y axis direction<0.0000,1.0000>"}));
}

TEST_F(UcsCommandTest, ThreePointsAskAgainForAnAxisWithoutDirection) {
  // The second 0,0 equals the origin and is refused, then 10,0 is taken as x. The point 20,0 lies
  // on that same line and is refused, then 0,5 gives y. Each refusal repeats only its own prompt,
  // so earlier answers stand.
  ASSERT_TRUE(script_.Run({"ucs", "n", "3p", "0,0", "0,0", "10,0", "20,0", "0,5"}));
  EXPECT_EQ(Printed(), (std::vector<std::string>{"Same as origin!", "Three points are on the same line!"}));
  const std::vector<std::string> prompts = script_.Frame().Prompts();
  const std::string xPrompt = "Input positive X axis direction<1.0000,0.0000>";
  const std::string yPrompt = "Input positive Y axis direction<0.0000,1.0000>";
  EXPECT_EQ(std::vector<std::string>(prompts.end() - 4, prompts.end()),
            (std::vector<std::string>{xPrompt, xPrompt, yPrompt, yPrompt}));
  ExpectUcs(kWorld, "same axes again");
  // Unlike Enter in the world UCS, a completed three-point entry records a step even when the axes
  // come out unchanged.
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"UCS"}));
}

// Points a fraction of a unit apart make a frame as points far apart do:
// neither refused as lying on one line nor turned the wrong way.
TEST_F(UcsCommandTest, ThreePointsCloseTogetherMakeAFrame) {
  ASSERT_TRUE(script_.Run({"ucs", "n", "3p", "0,0", "0.0001,0", "0,0.0001"}));
  ExpectUcs({{0, 0}, {1, 0}, {0, 1}, false, true}, "right-handed");
  // The x offset (0,0.0002) becomes (0,1) and the y offset (0.0001,0) becomes (1,0), a right turn,
  // hence left-handed.
  ASSERT_TRUE(script_.Run({"ucs", "n", "3p", "0.5,0.5", "0.5,0.5002", "0.5001,0.5"}));
  ExpectUcs({{0.5, 0.5}, {0, 1}, {1, 0}, true, false}, "left-handed");
  EXPECT_TRUE(Printed().empty());
}

TEST_F(UcsCommandTest, AlignsWithAPickedEntity) {
  struct Case {
    const char* name;
    std::vector<std::string> draw;
    std::string pick;
    Ucs expected;
  };
  // Lines take the nearer end as origin and point x at the other end: picked at 19,19, the line
  // starts at (20,20) and runs back. Circles and arcs take their centre as origin. The circle
  // points x at the pick, an arc at its nearer end: 86,114 is nearer (80,100), and 219,126 on the
  // polyline arc is nearer (200,140).
  const Case cases[] = {
      {"line picked near its end", {"line", "10,10", "20,20", ""}, "19,19",
       {{20, 20}, {-kHalfRoot, -kHalfRoot}, {kHalfRoot, -kHalfRoot}, false, false}},
      {"circle", {"circle", "100,100", "20"}, "100,120", {{100, 100}, {0, 1}, {-1, 0}, false, false}},
      {"arc towards its nearer end", {"arc", "120,100", "100,120", "80,100"}, "86,114",
       {{100, 100}, {-1, 0}, {0, -1}, false, false}},
      {"polyline arc segment", {"pline", "200,100", "Arc", "200,140", ""}, "219,126",
       {{200, 120}, {0, 1}, {-1, 0}, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedView script;
    ShowPickableWindow(script);
    ASSERT_TRUE(RunScript(script, c.draw.front(), {c.draw.begin() + 1, c.draw.end()}));
    // Drawing the entity may print lines of its own, so the count is taken after it; the alignment
    // itself must add none.
    const std::size_t printedBefore = script.Printed().HistoryLines().size();
    ASSERT_TRUE(RunScript(script, "ucs", {"n", "o", c.pick}));
    EXPECT_EQ(script.Printed().HistoryLines().size(), printedBefore);
    const FcSystemVar& vars = script.Drawing().GetSysVars();
    ExpectPointNear(vars.ucsorg, c.expected.origin, 1e-6, "origin");
    ExpectPointNear(vars.GetUcsXDir(), c.expected.xDir, 1e-6, "x axis");
    ExpectPointNear(vars.GetUcsYDir(), c.expected.yDir, 1e-6, "y axis");
  }
}

TEST_F(UcsCommandTest, PicksThatGiveNoAxesChangeNothing) {
  // The horizontal xline passes through 200,50, so that pick finds an entity without axes, while
  // 300,250 finds nothing. Esc at the pick prints the same message as a miss. None of the three
  // records an undo step.
  ASSERT_TRUE(script_.Run({"xline", "h", "0,50", ""}));
  ASSERT_TRUE(script_.Run({"ucs", "n", "o", "200,50"}));
  EXPECT_EQ(LastPrinted(), "This object does not define a coordinate system.");
  ASSERT_TRUE(script_.Run({"ucs", "n", "o", "300,250"}));
  EXPECT_EQ(LastPrinted(), "No object found.");
  ASSERT_TRUE(RunScript(script_, "ucs", {"n", "o", kEsc}));
  EXPECT_EQ(LastPrinted(), "No object found.");
  ExpectUcs(kWorld);
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"XLine"}));
}

// Names are matched without regard to case, and saving under an existing name replaces its UCS but
// keeps the first spelling. The four undo steps at the end are the two moves, the return to the
// world and the restore.
TEST_F(UcsCommandTest, NamedUcsAreSavedListedRestoredAndDeleted) {
  ASSERT_TRUE(script_.Run({"ucs", "s", "?"}));
  EXPECT_EQ(LastPrinted(), "There aren't any UCS!");

  ASSERT_TRUE(script_.Run({"ucs", "m", "1,0"}));
  ASSERT_TRUE(script_.Run({"ucs", "s", "Plan"}));
  ASSERT_TRUE(script_.Run({"ucs", "m", "1,0"}));
  // The second move counts from the first, so this save stores the origin (2,0) over the (1,0)
  // saved as Plan.
  ASSERT_TRUE(script_.Run({"ucs", "s", "plan"}));
  ASSERT_TRUE(script_.Run({"ucs", "s", "Side"}));
  EXPECT_EQ(NamedUcs(), (std::vector<std::string>{"Plan", "Side"}));
  EXPECT_EQ(script_.Drawing().GetSysVars().Modified, 1);

  ASSERT_TRUE(script_.Run({"ucs", ""}));
  ASSERT_TRUE(script_.Run({"ucs", "r", "PLAN"}));
  ExpectUcs(Moved(2, 0), "the name saved again holds the later UCS");

  ASSERT_TRUE(script_.Run({"ucs", "d", "PLAN"}));
  // Deleting an unknown name leaves the list as it is.
  ASSERT_TRUE(script_.Run({"ucs", "d", "nothing"}));
  ASSERT_TRUE(script_.Run({"ucs", "r", "?"}));
  EXPECT_EQ(NamedUcs(), (std::vector<std::string>{"Side"}));
  EXPECT_EQ(LastPrinted(), "Side");
  // Save and Delete leave no undo step.
  EXPECT_EQ(UndoNames(), (std::vector<std::string>(4, "UCS")));
}

TEST_F(UcsCommandTest, PreviousStepsBackAndUndoPutsTheStepBack) {
  // With nothing to step back to, the UCS stays as it was, yet the command still records an undo
  // step.
  ASSERT_TRUE(script_.Run({"ucs", "p"}));
  ExpectUcs(kWorld, "empty list");
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"UCS"}));
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(LastPrinted(), "Undo : UCS");

  ASSERT_TRUE(script_.Run({"ucs", "m", "5,0"}));
  ASSERT_TRUE(script_.Run({"ucs", "m", "5,0"}));
  ASSERT_TRUE(script_.Run({"ucs", "p"}));
  ExpectUcs(Moved(5, 0), "one step back");
  ASSERT_TRUE(script_.Run({"undo"}));
  ExpectUcs(Moved(10, 0), "the step back undone");
  // The undo gave back the list entry as well as the UCS, so two steps back are possible again:
  // from 10 to 5, then to the world.
  ASSERT_TRUE(script_.Run({"ucs", "p"}));
  ASSERT_TRUE(script_.Run({"ucs", "p"}));
  ExpectUcs(kWorld, "two steps back");
  EXPECT_EQ(PreviousCount(), 0);
  ASSERT_TRUE(script_.Run({"undo"}));
  ExpectUcs(Moved(5, 0), "the last step back undone");
  ASSERT_TRUE(script_.Run({"redo"}));
  ExpectUcs(kWorld, "and redone");
  // Redo must take the entry off the list again, or a later Previous would return to a UCS already
  // left.
  EXPECT_EQ(PreviousCount(), 0);
}

TEST_F(UcsCommandTest, AnUnknownNameLeavesThePreviousListAsItWas) {
  ASSERT_TRUE(script_.Run({"ucs", "m", "5,0"}));
  ASSERT_TRUE(script_.Run({"ucs", "r", "missing"}));
  ExpectUcs(Moved(5, 0), "nothing restored");
  // This undo uses up the failed restore's own step, which is why the move to (5,0) survives it.
  ASSERT_TRUE(script_.Run({"undo"}));
  ExpectUcs(Moved(5, 0), "nothing to take back");
  // Had the failed restore added (5,0) to the previous list, this would stay at (5,0) instead of
  // reaching the world.
  ASSERT_TRUE(script_.Run({"ucs", "p"}));
  ExpectUcs(kWorld, "the earlier UCS is still there");
}

}  // namespace
