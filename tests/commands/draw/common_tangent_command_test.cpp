/*
 * Draws lines, circles and arcs by typed commands, picks them by coordinates and checks what
 * commontangent and commontangentcircle make of the picks. The place of a pick matters as much as
 * the object it hits, since it decides which of several possible tangents or circles is wanted.
 * Expected results come from plain geometry on round coordinates. Table cases each open their own
 * pickable window; the remaining tests draw in the fixture's window and may build on an earlier
 * run.
 */
#include <cmath>
#include <string>
#include <vector>

#include "entities/curves/circle.h"
#include "entities/shapes/line.h"
#include "shell/typed_input_parsers.h"
#include "tests/support/pickable_script.h"

namespace {

using CommonTangentCommandTest = PickableScriptTest;

// Typed commands that draw the objects to pick, each a command with its
// answers.
using Drawn = std::vector<std::vector<std::string>>;

// The first string of an entry is the command name and the others are its answers, so an entry
// must not be empty. A failed ASSERT ends Draw itself, not the test that called it.
void Draw(ScriptedView& script, const Drawn& setup) {
  for (const std::vector<std::string>& command : setup) {
    ASSERT_TRUE(RunScript(script, command[0], {command.begin() + 1, command.end()})) << command[0];
  }
}

// The distance from p to the infinite line through a and b.
double DistanceToLine(const FcPoint2d& p, const FcPoint2d& a, const FcPoint2d& b) {
  // The cross product is the area of the parallelogram on the line's direction and p, and dividing
  // by the base leaves the height. For p (100,150) and the line from (100,170) to (250,170) it is
  // 150 * 20 / 150 = 20. The points a and b must differ, or the division is by zero.
  const FcPoint2d d = b - a;
  return std::fabs(d.x * (p.y - a.y) - d.y * (p.x - a.x)) / std::hypot(d.x, d.y);
}

// Both centres lie on y = 150, so the tops are at y = 170 and the bottoms at y = 130, where the
// cases pick them.
const Drawn kTwoEqualCircles = {{"circle", "100,150", "20"}, {"circle", "250,150", "20"}};

TEST_F(CommonTangentCommandTest, TheTangentTouchesBothCirclesOnThePickedSides) {
  struct Case {
    const char* name;
    Drawn setup;
    std::vector<std::string> picks;
    // Which side of the centre line, y = 150, each touching point lies.
    int firstSide;
    // 1 is above and -1 below; different signs mean a tangent that crosses between the circles.
    int secondSide;
  };
  // The arc case draws the right half of a circle, from (250,130) through (270,150) to (250,170).
  // It is picked at (270,150), level with the centre, and the tangent is still expected on the
  // upper side.
  const Case cases[] = {
      {"equal, both above", kTwoEqualCircles, {"100,170", "250,170"}, 1, 1},
      {"equal, both below", kTwoEqualCircles, {"100,130", "250,130"}, -1, -1},
      {"equal, crossing", kTwoEqualCircles, {"100,170", "250,130"}, 1, -1},
      {"equal, crossing the other way", kTwoEqualCircles, {"100,130", "250,170"}, -1, 1},
      {"small then large", {{"circle", "100,150", "10"}, {"circle", "250,150", "40"}}, {"100,160", "250,190"}, 1, 1},
      {"large then small", {{"circle", "100,150", "40"}, {"circle", "250,150", "10"}}, {"100,110", "250,140"}, -1, -1},
      {"an arc counts as its circle",
       {{"circle", "100,150", "20"}, {"arc", "c", "250,150", "250,130", "a", "180"}},
       {"100,170", "270,150"}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    
    ScriptedView script;
    ShowPickableWindow(script);
    Draw(script, c.setup);
    ASSERT_TRUE(RunScript(script, "commontangent", c.picks));
    const std::vector<const FcLine*> lines = EntitiesIn<FcLine>(script);
    ASSERT_EQ(lines.size(), 1u);
    const FcPoint2d t1 = lines[0]->GetStartPoint();
    const FcPoint2d t2 = lines[0]->GetEndPoint();
    // The arc case draws one circle and one arc yet expects two here, so this list takes in arcs
    // as well. The loop relies on drawing order, which is also the order of the picks.
    const std::vector<const FcCircle*> circles = EntitiesIn<FcCircle>(script);
    ASSERT_EQ(circles.size(), 2u);
    for (int i = 0; i < 2; ++i) {
      const FcCircle& circle = *circles[static_cast<std::size_t>(i)];
      // The line starts on the object picked first and ends on the second.
      const FcPoint2d& touch = i == 0 ? t1 : t2;
      // The line passes at exactly one radius from the centre, and the next check puts its end
      // point at that same distance. Together they show that the line touches the circle at that
      // end and does not just pass near it.
      EXPECT_NEAR(DistanceToLine(circle.GetCenter(), t1, t2), circle.GetRadius(), 1e-9) << i;
      EXPECT_NEAR(std::hypot(touch.x - circle.GetCenter().x, touch.y - circle.GetCenter().y), circle.GetRadius(), 1e-9)
          << i;
      EXPECT_EQ(touch.y > 150 ? 1 : -1, i == 0 ? c.firstSide : c.secondSide) << i;
    }
    EXPECT_EQ(NewestUndoName(script), "");
  }
}

TEST_F(CommonTangentCommandTest, CirclesWithoutSuchATangentSaySo) {
  struct Case {
    const char* name;
    Drawn setup;
    std::vector<std::string> picks;
    const char* message;
  };
  // In the first case the centres are 30 apart, less than the radii's sum of 40, so no tangent can
  // cross between the circles. The second has one circle wholly inside the other about the same
  // centre, and the third picks a single circle at its top and bottom.
  const Case cases[] = {
      {"overlapping, crossing asked",
       {{"circle", "100,150", "20"}, {"circle", "130,150", "20"}},
       {"100,170", "130,130"},
       "There is not inscribed common tangent!"},
      {"one inside the other",
       {{"circle", "150,150", "50"}, {"circle", "150,150", "10"}},
       {"150,200", "150,160"},
       "There is not any common tangent!"},
      {"the same circle twice", {{"circle", "150,150", "50"}}, {"150,200", "150,100"}, "There is not any common tangent!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    
    ScriptedView script;
    ShowPickableWindow(script);
    Draw(script, c.setup);
    ASSERT_TRUE(RunScript(script, "commontangent", c.picks));
    EXPECT_TRUE(EntitiesIn<FcLine>(script).empty());
    EXPECT_EQ(script.Printed().HistoryLines().back(), c.message);
  }
}

TEST_F(CommonTangentCommandTest, OtherPicksAskAgain) {
  Draw(script_, {{"line", "50,50", "350,50", ""}, kTwoEqualCircles[0], kTwoEqualCircles[1]});
  // The drawing commands have asked their own questions already; counting them lets the comparison
  // start at the first prompt of commontangent.
  const std::size_t before = script_.Frame().Prompts().size();
  // nothing, the line, then the circles; on the second prompt the line again
  ASSERT_TRUE(RunScript(script_, "commontangent", {"300,250", "200,50", "100,170", "200,51", "250,170"}));
  const std::vector<std::string> prompts = script_.Frame().Prompts();
  EXPECT_EQ(std::vector<std::string>(prompts.begin() + static_cast<std::ptrdiff_t>(before), prompts.end()),
            (std::vector<std::string>{"Select 1st circle or arc", "Select 1st circle or arc",
                                      "Select 1st circle or arc", "Select 2nd circle or arc",
                                      "Select 2nd circle or arc"}));
  // Three picks are turned away but two messages appear: a pick that hits nothing just repeats the
  // prompt.
  EXPECT_EQ(Printed(), (std::vector<std::string>{"No circle or arc object", "No circle or arc object"}));
  // One is the line drawn for picking, the other the tangent.
  EXPECT_EQ(EntitiesOf<FcLine>().size(), 2u);
}

// The lines cross at (200,150), which gives four corners where a circle can sit.
const Drawn kCrossingLines = {{"line", "50,150", "350,150", ""}, {"line", "200,20", "200,280", ""}};
const Drawn kCircleOnLine = {{"line", "50,150", "350,150", ""}, {"circle", "200,150", "20"}};

// For a line, the side on which it was picked counts, not the place along it. The pick 100,153 is
// above the level line and 203,250 right of the upright one, so a radius of 20 puts the centre at
// (220,170), although the first pick was left of the crossing.
TEST_F(CommonTangentCommandTest, TangentCircleSitsWhereBothObjectsWerePicked) {
  struct Case {
    const char* name;
    Drawn setup;
    std::vector<std::string> answers;  // two picks and the radius
    FcPoint2d centre;
    double radius;
  };
  // A centre lies one radius from a picked line and the sum of the radii from a circle touched
  // from outside. For the two circles that sum is 60 and half their gap is 50, so the height is
  // the root of 3600 - 2500 = 1100. For line and circle the sum is 40 and the height difference
  // 30, which leaves the root of 700 sideways.
  const Case cases[] = {
      {"crossing lines, above and right", kCrossingLines, {"100,153", "203,250", "20"}, {220, 170}, 20},
      {"crossing lines, below and left", kCrossingLines, {"100,147", "197,250", "20"}, {180, 130}, 20},
      {"two circles, outer contact above",
       {{"circle", "100,150", "20"}, {"circle", "200,150", "20"}},
       {"120,152", "180,152", "40"},
       {150, 150 + std::sqrt(1100.0)},
       40},
      {"line and circle, outer contact on the left",
       {{"line", "50,100", "350,100", ""}, {"circle", "200,150", "20"}},
       {"100,103", "180,150", "20"},
       {200 - std::sqrt(700.0), 120},
       20},
      {"circle and line, the other order",
       {{"line", "50,100", "350,100", ""}, {"circle", "200,150", "20"}},
       {"180,150", "100,103", "20"},
       {200 - std::sqrt(700.0), 120},
       20},
      {"circle centred on the line, both picked on the right",
       kCircleOnLine,
       {"300,153", "214,164", "10"},
       {200 + std::sqrt(800.0), 160},
       10},
      {"circle centred on the line, both picked on the left",
       kCircleOnLine,
       {"100,147", "186,136", "10"},
       {200 - std::sqrt(800.0), 140},
       10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    
    ScriptedView script;
    ShowPickableWindow(script);
    Draw(script, c.setup);
    // Some setups already contain circles, so the new one is found by the growth in number and
    // taken from the end of the list.
    const std::size_t before = EntitiesIn<FcCircle>(script).size();
    ASSERT_TRUE(RunScript(script, "commontangentcircle", c.answers));
    const std::vector<const FcCircle*> circles = EntitiesIn<FcCircle>(script);
    ASSERT_EQ(circles.size(), before + 1);
    ExpectPointNear(circles.back()->GetCenter(), c.centre, 1e-9);
    // The typed radius must be kept exactly, whereas the centre is calculated and gets a
    // tolerance.
    EXPECT_EQ(circles.back()->GetRadius(), c.radius);
    EXPECT_EQ(script.Drawing().GetSysVars().circlerad, c.radius);
    EXPECT_EQ(NewestUndoName(script), "");
  }
}

TEST_F(CommonTangentCommandTest, TangentCircleFailures) {
  struct Case {
    const char* name;
    Drawn setup;
    std::vector<std::string> answers;
    std::vector<std::string> printed;
  };
  // A circle of radius 50 would fit between the parallel lines, which are 100 apart, yet none is
  // made and nothing is printed. The two circles are 200 apart, while a circle of radius 10 can
  // touch both only up to 2 * (20 + 10) = 60.
  const Case cases[] = {
      {"parallel lines", {{"line", "50,100", "350,100", ""}, {"line", "50,200", "350,200", ""}},
       {"100,103", "100,197", "50"}, {}},
      {"circles too far apart for the radius",
       {{"circle", "100,150", "20"}, {"circle", "300,150", "20"}},
       {"120,150", "280,150", "10"},
       {"There isn't any tangent circle or the radius is tool small."}},
      {"Enter without a remembered radius, then Esc",
       kCrossingLines,
       {"100,153", "203,250", "", kEsc},
       {kNeedRealOrTwoPoints}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    
    ScriptedView script;
    ShowPickableWindow(script);
    Draw(script, c.setup);
    const std::size_t before = EntitiesIn<FcCircle>(script).size();
    ASSERT_TRUE(RunScript(script, "commontangentcircle", c.answers));
    EXPECT_EQ(EntitiesIn<FcCircle>(script).size(), before);
    // The history also covers the drawing commands of the setup, so those must have printed
    // nothing.
    EXPECT_EQ(script.Printed().HistoryLines(), c.printed);
  }
}

TEST_F(CommonTangentCommandTest, TangentCircleRemembersItsRadius) {
  Draw(script_, kCrossingLines);
  ASSERT_TRUE(RunScript(script_, "commontangentcircle", {"100,153", "203,250", "20"}));
  // The t keyword of circle reaches the same radius prompt. Enter takes the 20 left by the first
  // run, and picks below and to the left move the centre to the opposite corner.
  ASSERT_TRUE(RunScript(script_, "circle", {"t", "100,147", "197,250", ""}));
  EXPECT_EQ(script_.Frame().Prompts().back(), "Enter common tangent circle radius<20.0000>");
  const std::vector<const FcCircle*> circles = EntitiesOf<FcCircle>();
  ASSERT_EQ(circles.size(), 2u);
  ExpectPointNear(circles[1]->GetCenter(), {180, 130}, 1e-9);
  EXPECT_EQ(circles[1]->GetRadius(), 20.0);
}

TEST_F(CommonTangentCommandTest, PickSidesAreJudgedInTheWorld) {
  // The lines are drawn before the UCS moves, so their typed coordinates are world coordinates.
  Draw(script_, kCrossingLines);
  // The picks are typed in a UCS moved 100 units to the right: (3, 250)
  // there is right of the vertical line at world x = 200.
  script_.OnWindowThread([this] { return script_.Drawing().GetSysVars().SetUcs({100, 0}, {101, 0}, {100, 1}); });
  // These picks are (100,153) and (203,250) in the world. If the typed 103 were compared with the
  // line at x = 200, the pick would count as left of it and the centre would come out at x = 180.
  ASSERT_TRUE(RunScript(script_, "commontangentcircle", {"0,153", "103,250", "20"}));
  const std::vector<const FcCircle*> circles = EntitiesOf<FcCircle>();
  ASSERT_EQ(circles.size(), 1u);
  ExpectPointNear(circles[0]->GetCenter(), {220, 170}, 1e-9);
}

}  // namespace
