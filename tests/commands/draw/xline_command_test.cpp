/*
 * Runs the xline command through its options and compares the base point and direction of each
 * FcXLine it leaves. Plain points and angles are tested on an empty drawing, while the reference,
 * offset and bisecting options pick entities that are drawn first. Picks are given as coordinates,
 * so the answers depend on where those entities lie. The last test looks at the preview while the
 * command still waits for a point.
 */
#include <cmath>
#include <string>
#include <vector>

#include "display/drag_xline.h"
#include "entities/polylines/polyline.h"
#include "entities/curves/xline.h"
#include "tests/support/command_script.h"
#include "tests/support/pending_band.h"
#include "tests/support/pickable_script.h"

namespace {

using XLineCommandTest = PickableScriptTest;

// An expected line, with its direction counted counter-clockwise from the world's x axis whatever
// angdir says.
struct Placed {
  FcPoint2d base;
  double directionDegrees;
};

void ExpectXLines(ScriptedView& script, const std::vector<Placed>& expected, const std::string& where) {
  const std::vector<const FcXLine*> lines = EntitiesIn<FcXLine>(script);
  ASSERT_EQ(lines.size(), expected.size()) << where;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const double angle = expected[i].directionDegrees * kDegToRad;
    ExpectPointNear(lines[i]->GetBasePoint(), expected[i].base, 1e-9, where + " base " + std::to_string(i));
    // Comparing unit vectors makes 0 and 360 degrees equal but keeps 0 and 180 apart, so the sense
    // of the direction is tested too.
    ExpectPointNear(lines[i]->GetDirection(), {std::cos(angle), std::sin(angle)}, 1e-9,
                    where + " direction " + std::to_string(i));
  }
}

TEST_F(XLineCommandTest, LinesFromPointsAndAngles) {
  struct Case {
    std::vector<std::string> answers;
    int angdir;
    std::vector<Placed> lines;
  };
  // Two equal points give direction 0, and Enter at the angle takes 0. With angdir 1 a typed 30
  // counts clockwise and becomes 330. The bisector from vertex (0,0) and start (10,0) halves 90
  // degrees to 45 and 180 degrees to 90.
  const Case cases[] = {
      {{"1,1", "4,5"}, 0, {{{1, 1}, std::atan2(4.0, 3.0) * kRadToDeg}}},
      {{"1,1", "1,1"}, 0, {{{1, 1}, 0}}},
      {{"1,1", ""}, 0, {}},
      {{"a", "", "1,2", "3,4", ""}, 0, {{{1, 2}, 0}, {{3, 4}, 0}}},
      {{"a", "30", "0,0", ""}, 0, {{{0, 0}, 30}}},
      {{"a", "30", "0,0", ""}, 1, {{{0, 0}, 330}}},
      {{"b", "0,0", "10,0", "0,10", "-10,0", ""}, 0, {{{0, 0}, 45}, {{0, 0}, 90}}},
      {{"b", "5,5", ""}, 0, {}},
      {{"h", "1,2", "3,4", kEsc}, 0, {{{1, 2}, 0}, {{3, 4}, 0}}},
      {{"v", "1,2", ""}, 0, {{{1, 2}, 90}}},
  };
  for (const Case& c : cases) {
    ScriptedView script;
    // Set before the command runs, as it decides how the typed angle is read.
    script.OnWindowThread([&] { return script.Drawing().GetSysVars().angdir = static_cast<std::uint8_t>(c.angdir); });
    ASSERT_TRUE(RunScript(script, "xline", c.answers)) << Joined(c.answers);
    ExpectXLines(script, c.lines, Joined(c.answers));
  }
}

TEST_F(XLineCommandTest, HorizontalAndVerticalFollowTheUcs) {
  const double turn = 30 * kDegToRad;
  script_.OnWindowThread([&] {
    // The origin, a point on the x axis and a point on the y axis, turned by 30 degrees. A typed
    // 0,0 is then (10, 5) in the world, and vertical is 30 + 90 = 120.
    return script_.Drawing().GetSysVars().SetUcs({10, 5}, {10 + std::cos(turn), 5 + std::sin(turn)},
                                                  {10 - std::sin(turn), 5 + std::cos(turn)});
  });
  ASSERT_TRUE(script_.Run({"xline", "h", "0,0", ""}));
  ASSERT_TRUE(script_.Run({"xline", "v", "0,0", ""}));
  ExpectXLines(script_, {{{10, 5}, 30}, {{10, 5}, 120}}, "turned UCS");
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"XLine", "XLine"}));
}

TEST_F(XLineCommandTest, OptionsThatPickALine) {
  struct Case {
    const char* name;
    std::vector<std::string> answers;
    std::vector<Placed> lines;
    int angdir = 0;
  };
  // A line from (100, 100) to (100, 200) and one from (100, 50) to (300, 50).
  const Case cases[] = {
      {"reference angle on the vertical line", {"a", "r", "100,150", "45", "50,60", ""}, {{{50, 60}, 135}}},
      {"reference angle as typed, whichever way angles count",
       {"a", "r", "100,150", "45", "50,60", ""},
       {{{50, 60}, 135}},
       1},
      {"reference Enter", {"a", "r", "100,150", "", "50,60", ""}, {{{50, 60}, 90}}},
      {"offset to the left of the lower line", {"o", "5", "200,50", "130,90", ""}, {{{100, 55}, 0}}},
      {"offset to its right", {"o", "5", "200,50", "130,10", ""}, {{{100, 45}, 0}}},
      {"offset through a point, twice",
       {"o", "", "200,50", "50,250", "100,120", "350,20", ""},
       {{{50, 250}, 0}, {{350, 20}, 90}}},
      {"bisecting the lines", {"b", "e", "200,50", "100,150", ""}, {{{200, 50}, 90}, {{100, 150}, 180}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedView script;
    // The window has to be shown before the picks, which find entities by their place in it.
    ShowPickableWindow(script);
    script.OnWindowThread([&] { return script.Drawing().GetSysVars().angdir = static_cast<std::uint8_t>(c.angdir); });
    ASSERT_TRUE(RunScript(script, "line", {"100,100", "100,200", ""}));
    ASSERT_TRUE(RunScript(script, "line", {"100,50", "300,50", ""}));
    ASSERT_TRUE(RunScript(script, "xline", c.answers));
    ExpectXLines(script, c.lines, c.name);
    // Nothing printed means that no pick was refused on the way.
    EXPECT_TRUE(script.Printed().HistoryLines().empty());
  }
}

TEST_F(XLineCommandTest, PicksOfTheWrongKindAskAgain) {
  ASSERT_TRUE(script_.Run({"circle", "200,150", "20"}));
  ASSERT_TRUE(script_.Run({"line", "100,50", "300,50", ""}));
  // (350,250) is empty space and (220,150) lies on the circle, so both are refused. (200,50) then
  // hits the line, and (150,90) gives the side above it.
  ASSERT_TRUE(RunScript(script_, "xline", {"o", "5", "350,250", "220,150", "200,50", "150,90", kEsc}));
  EXPECT_EQ(Printed(), (std::vector<std::string>{"No object selected!", "No line object"}));
  ExpectXLines(script_, {{{100, 55}, 0}}, "offset after the refusals");

  // Neither the circle nor the empty place can be bisected, so the line from the run before stays
  // the only one.
  ASSERT_TRUE(RunScript(script_, "xline", {"b", "e", "220,150", "350,250"}));
  EXPECT_EQ(LastPrinted(), "Please select line, arc, xline or polyline segment to bisect.");
  EXPECT_EQ(EntitiesOf<FcXLine>().size(), 1u);
}

TEST_F(XLineCommandTest, BisectingAnArcAndAConstructionLine) {
  // An arc about (200, 150) from 350 to 10 degrees, and a construction line
  // through (50, 250) at 45 degrees.
  ASSERT_TRUE(script_.Run({"arc", "c", "200,150", "249.2403876506104,141.31759111665349", "a", "20"}));
  ASSERT_TRUE(script_.Run({"xline", "50,250", "60,260"}));
  // The arc's middle angle is (350 + 370) / 2 = 360, so its bisector leaves the centre at 0
  // degrees. The construction line's bisector passes through its base point (50, 250), not through
  // the pick, at 45 + 90 = 135.
  ASSERT_TRUE(RunScript(script_, "xline", {"b", "e", "250,150", "70,270", ""}));
  // The first entry is the construction line that was picked, which stays in the drawing.
  ExpectXLines(script_, {{{50, 250}, 45}, {{200, 150}, 0}, {{50, 250}, 135}}, "bisectors");
}

TEST_F(XLineCommandTest, BisectingPolylineSegments) {
  // A straight segment from (100, 100) to (200, 100), then a half circle
  // below the chord to (300, 100).
  script_.OnWindowThread([this] {
    auto* polyline = new FcPolyline;
    polyline->AppendVertex({100, 100}, 0, 0, 0);
    // Bulge 1 over the chord of 100 gives radius 50 about (250, 100), so the pick at (250, 50) is
    // the lowest point of the arc.
    polyline->AppendVertex({200, 100}, 0, 0, 1);
    polyline->AppendVertex({300, 100}, 0, 0, 0);
    script_.Drawing().AddEntity(polyline, true);
    return true;
  });
  ASSERT_TRUE(RunScript(script_, "xline", {"b", "e", "150,100", "250,50", ""}));
  // The straight segment is bisected at its middle and at right angles; the arc from its centre
  // towards its middle, straight down at 270.
  ExpectXLines(script_, {{{150, 100}, 90}, {{250, 100}, 270}}, "segment bisectors");
}

// After the origin the line through it follows the cursor.
TEST_F(XLineCommandTest, TheDirectionIsPreviewedThroughTheOrigin) {
  // The answers stop after the origin, so the command is still waiting for the second point when
  // the band is examined.
  LookAtPendingBand<FcDragXLine>(script_, {"xline", "3,4"}, [](const FcDragXLine* band) {
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->point, (FcPoint2d{3, 4}));
  });
}

}  // namespace
