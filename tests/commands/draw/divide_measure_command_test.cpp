/*
 * Runs the divide and measure commands as typed scripts and checks the points or block inserts
 * they leave in the drawing. A fixture test draws an object, answers the command's prompts with a
 * pick and a value, then reads entities, prompts, printed lines and undo names back through
 * script_. That state builds up within a test, so exact comparisons of text start from a prompt
 * mark or from cleared printed lines. The MarkerPositionsTest tests skip the commands and call
 * DivideMarkers and MeasureMarkers on entities built in memory.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "commands/draw/marker_positions.h"
#include "core/point2d.h"
#include "database/entity_sets.h"
#include "entities/blocks/insert.h"
#include "entities/shapes/line.h"
#include "entities/shapes/point_entity.h"
#include "entities/polylines/polyline.h"
#include "tests/support/pickable_script.h"

namespace {

// Degrees count counter-clockwise from the positive x axis and may exceed a full turn: 450 about
// (100,100) with radius 10 gives (100,110), the same point as 90.
FcPoint2d Polar(const FcPoint2d& centre, double radius, double degrees) {
  return {centre.x + radius * std::cos(degrees * kPi / 180), centre.y + radius * std::sin(degrees * kPi / 180)};
}

// A length typed to the last digit that matters.
std::string Text(double value) {
  char buffer[40];
  // Fifteen digits can round the value up: 10 * kPi / 2 is typed as 15.707963267949, so four such
  // spacings overshoot the circle by about 1e-13. The marker expected at the end of the round must
  // survive that.
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

class DivideMeasureTest : public PickableScriptTest {
 protected:
  std::vector<FcPoint2d> Markers() {
    std::vector<FcPoint2d> at;
    for (const FcPointEnt* point : EntitiesOf<FcPointEnt>()) at.push_back(point->GetLocation());
    return at;
  }

  // Matches by index, so the markers must also come in the expected order. The ASSERT on the sizes
  // keeps the loop from reading past expected; it leaves this helper only, and the calling test
  // goes on.
  void ExpectMarkers(const std::vector<FcPoint2d>& expected, const std::string& where) {
    const std::vector<FcPoint2d> found = Markers();
    ASSERT_EQ(found.size(), expected.size()) << where;
    for (std::size_t i = 0; i < found.size(); ++i) ExpectPointNear(found[i], expected[i], 1e-6, where);
  }

  std::size_t PromptMark() { return script_.Frame().Prompts().size(); }
  // Takes a count returned earlier by PromptMark() and uses it as the index of the first prompt to
  // return, which holds as long as the prompt list has not become shorter than mark.
  std::vector<std::string> PromptsSince(std::size_t mark) {
    const std::vector<std::string> prompts = script_.Frame().Prompts();
    return {prompts.begin() + static_cast<std::ptrdiff_t>(mark), prompts.end()};
  }

  int PreviousSelectionCount() {
    return script_.OnWindowThread([this] { return script_.Drawing().GetPreviousSelection().GetCount(); });
  }

  void SetAngbase(double degrees) {
    script_.OnWindowThread([this, degrees] {
      // The cases give degrees while the variable is kept in radians, so 90 is stored as kPi / 2.
      script_.Drawing().GetSysVars().angbase = degrees * kPi / 180;
      return 0;
    });
  }

  // A block MARK (a short line) taken out of the drawing.
  void DefineMarkBlock() {
    ASSERT_TRUE(script_.Run({"line", "380,280", "390,280", ""}));
    ASSERT_TRUE(script_.Run({"-block", "MARK", "380,280", "385,280", ""}));
  }
};

struct MarkerCase {
  const char* name;
  std::vector<std::string> draw;  // the command that draws the object, then its answers
  std::vector<std::string> mark;  // divide or measure, the pick and the answers
  // Sets where a circle's round begins for measure: with 90 the first spacing is counted from the
  // top of the circle.
  double angbaseDegrees;
  std::vector<FcPoint2d> expected;
};

// Divide by n leaves n - 1 markers on an open object but n on a closed one, whose start is a
// division point too. Measure keeps a marker that falls on the end of an open object, so 2.5 along
// 10 units gives four. On a circle that last marker lies on the starting point; on a closed
// polyline the start vertex comes first and is not repeated.
TEST_F(DivideMeasureTest, MarkersFallAlongEachKindOfObject) {
  const FcPoint2d c{100, 100};
  // A straight piece of 10, then a half circle of radius 10 about (310,20).
  const FcPoint2d bend{310, 20};
  // The open polyline is 3 + 7 units long, so its middle, 5 along, lies 2 up the second piece at
  // (203,12). In the last case the second marker is 14 along, 4 past the bend, which on radius 10
  // is 0.4 radians. The fifth is 35 along; a sixth at 42 would pass the total of 10 + 10 * kPi,
  // about 41.4.
  const std::vector<MarkerCase> cases = {
      {"divide line", {"line", "10,10", "20,10", ""}, {"divide", "15,10", "4"}, 0, {{12.5, 10}, {15, 10}, {17.5, 10}}},
      {"measure line keeps the end",
       {"line", "10,10", "20,10", ""},
       {"measure", "15,10", "2.5"},
       0,
       {{12.5, 10}, {15, 10}, {17.5, 10}, {20, 10}}},
      {"divide circle from angle zero",
       {"circle", "100,100", "10"},
       {"divide", "110,100", "4"},
       0,
       {Polar(c, 10, 0), Polar(c, 10, 90), Polar(c, 10, 180), Polar(c, 10, 270)}},
      {"measure circle from angbase, ending on it",
       {"circle", "100,100", "10"},
       {"measure", "110,100", Text(10 * kPi / 2)},
       90,
       {Polar(c, 10, 180), Polar(c, 10, 270), Polar(c, 10, 360), Polar(c, 10, 450)}},
      {"divide arc",
       {"arc", "110,200", "100,210", "90,200"},
       {"divide", "100,210", "3"},
       0,
       {Polar({100, 200}, 10, 60), Polar({100, 200}, 10, 120)}},
      {"measure arc keeps its end",
       {"arc", "110,200", "100,210", "90,200"},
       {"measure", "100,210", Text(10 * kPi / 4)},
       0,
       {Polar({100, 200}, 10, 45), Polar({100, 200}, 10, 90), Polar({100, 200}, 10, 135), Polar({100, 200}, 10, 180)}},
      {"divide open polyline across its vertex",
       {"pline", "200,10", "203,10", "203,17", ""},
       {"divide", "203,15", "2"},
       0,
       {{203, 12}}},
      {"divide closed polyline, its start once",
       {"pline", "200,100", "210,100", "210,110", "200,110", "Close"},
       {"divide", "210,105", "4"},
       0,
       {{200, 100}, {210, 100}, {210, 110}, {200, 110}}},
      {"measure closed polyline, its start once",
       {"pline", "200,100", "210,100", "210,110", "200,110", "Close"},
       {"measure", "210,105", "10"},
       0,
       {{200, 100}, {210, 100}, {210, 110}, {200, 110}}},
      {"measure spacing runs on into an arc segment",
       {"pline", "300,10", "310,10", "Arc", "310,30", ""},
       {"measure", "305,10", "7"},
       0,
       {{307, 10}, Polar(bend, 10, -90 + 4 / 10.0 * 180 / kPi), Polar(bend, 10, -90 + 11 / 10.0 * 180 / kPi),
        Polar(bend, 10, -90 + 18 / 10.0 * 180 / kPi), Polar(bend, 10, -90 + 25 / 10.0 * 180 / kPi)}},
  };
  for (const MarkerCase& c : cases) {
    // The cases share one drawing. Without this, Markers() would also return the points of earlier
    // cases.
    ASSERT_TRUE(script_.Run({"erase", "all", ""})) << c.name;
    SetAngbase(c.angbaseDegrees);
    // The first entry is the command and the rest are its answers, so a case's list must never be
    // empty.
    std::vector<std::string> draw(c.draw.begin() + 1, c.draw.end());
    ASSERT_TRUE(RunScript(script_, c.draw.front(), draw)) << c.name;
    std::vector<std::string> mark(c.mark.begin() + 1, c.mark.end());
    ASSERT_TRUE(RunScript(script_, c.mark.front(), mark)) << c.name;
    ExpectMarkers(c.expected, c.name);
  }
}

TEST_F(DivideMeasureTest, MarkersAreOneStepAndThePreviousSelection) {
  ASSERT_TRUE(script_.Run({"line", "10,10", "20,10", ""}));
  ASSERT_TRUE(script_.Run({"divide", "15,10", "5"}));
  // Five segments have four inner borders. All four markers go into a single undo item, so the one
  // undo below removes them together and brings the line's item back to the top.
  EXPECT_EQ(Markers().size(), 4u);
  EXPECT_EQ(NewestUndoName(script_), "Divide");
  EXPECT_EQ(PreviousSelectionCount(), 4);
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_TRUE(Markers().empty());
  EXPECT_EQ(NewestUndoName(script_), "Line");
  // A spacing longer than the line places nothing and records nothing.
  ASSERT_TRUE(script_.Run({"measure", "15,10", "11"}));
  EXPECT_TRUE(Markers().empty());
  EXPECT_EQ(NewestUndoName(script_), "Line");
}

// A paint takes as long as the drawing is big: the markers are shown
// together once all are placed, not each on its own, which would paint the
// view as many times as there are markers.
TEST_F(DivideMeasureTest, TheViewIsPaintedOnceForAllTheMarkers) {
  ASSERT_TRUE(script_.Run({"line", "10,10", "210,10", ""}));
  // The line is 200 long: 200 segments have 199 inner borders, while a spacing of 1 also puts a
  // marker on the end and gives 200.
  const struct {
    const char* command;
    const char* value;
    std::size_t markers;
  } cases[] = {{"divide", "200", 199}, {"measure", "1", 200}};
  for (const auto& c : cases) {
    const std::size_t before = ViewPaints(script_);
    ASSERT_TRUE(RunScript(script_, c.command, {"110,10", c.value})) << c.command;
    EXPECT_EQ(Markers().size(), c.markers) << c.command;
    // The bound leaves room for paints not tied to the markers, yet stays far below the 199 or 200
    // that one paint per marker would cost.
    EXPECT_LT(ViewPaints(script_) - before, 10u) << c.command;
    // Takes the markers away again, so the next case counts only its own.
    ASSERT_TRUE(script_.Run({"undo"}));
  }
}

TEST_F(DivideMeasureTest, RefusedPicksAndValuesAreAskedAgain) {
  // The axis runs from (300,200) to (340,200), so the pick at 340,200 lies on the curve.
  ASSERT_TRUE(script_.Run({"ellipse", "300,200", "340,200", "5"}));
  ASSERT_TRUE(script_.Run({"line", "10,10", "20,10", ""}));
  script_.Printed().Clear();
  std::size_t mark = PromptMark();
  // The ellipse, then nothing, then the line; counts 1 and 40000.
  ASSERT_TRUE(script_.Run({"divide", "340,200", "150,150", "15,10", "1", "40000", "2"}));
  EXPECT_EQ(PromptsSince(mark), (std::vector<std::string>{
                                    "Select object to divide",
                                    "Select object to divide",
                                    "Select object to divide",
                                    "<Number of segments>/Block",
                                    "<Number of segments>/Block",
                                    "<Number of segments>/Block",
                                }));
  // Three object prompts go with only one line about the object: the pick on empty space is asked
  // again without a message.
  EXPECT_EQ(Printed(), (std::vector<std::string>{
                           "Cannot divide that object.",
                           "Requires an integer between 2 and 32767, or option keyword.",
                           "Requires an integer between 2 and 32767, or option keyword.",
                       }));
  ExpectMarkers({{15, 10}}, "after the refusals");

  // A spacing that would flood the drawing with markers is refused too.
  script_.Printed().Clear();
  mark = PromptMark();
  // On 10 units a spacing of 0.0001 would make 100000 segments, over the limit of 32767. The 5
  // that follows is accepted.
  ASSERT_TRUE(script_.Run({"measure", "340,200", "15,10", "0.0001", "5"}));
  EXPECT_EQ(PromptsSince(mark), (std::vector<std::string>{
                                    "Select object to measure",
                                    "Select object to measure",
                                    "<Segment length>/Block",
                                    "<Segment length>/Block",
                                }));
  EXPECT_EQ(Printed(), (std::vector<std::string>{
                           "Cannot measure that object.",
                           "Requires a segment length that gives at most 32767 segments.",
                       }));
  // The first point was left by the divide and the other two come from the measure, so a marker is
  // placed even where a point already lies.
  ExpectMarkers({{15, 10}, {15, 10}, {20, 10}}, "after the measure");
  ASSERT_TRUE(script_.Run({"measure", "15,10", kEsc}));
  EXPECT_EQ(Markers().size(), 3u);
}

TEST_F(DivideMeasureTest, BlockMarkersTurnWithTheObjectOnlyWhenAligned) {
  DefineMarkBlock();
  ASSERT_TRUE(script_.Run({"circle", "100,100", "10"}));
  const struct {
    // The first list mixes in answers that must be asked again: NOPE names no block and 1 is too
    // small a count. In the second, the empty answer takes the default, which aligns the blocks.
    std::vector<std::string> answers;
    // Markers on a circle cut in four sit at 0, 90, 180 and 270 degrees, and an aligned block
    // follows the tangent, 90 further on. The last one would be 360 and has to be stored as 0. A
    // spacing of half the circumference puts markers at 180 and 360, hence 270 and 90.
    std::vector<double> rotationsDegrees;
  } cases[] = {
      {{"divide", "110,100", "Block", "?", "NOPE", "MARK", "No", "1", "4"}, {0, 0, 0, 0}},
      {{"divide", "110,100", "Block", "MARK", "", "4"}, {90, 180, 270, 0}},
      {{"measure", "110,100", "Block", "MARK", "Yes", Text(10 * kPi)}, {270, 90}},
  };
  for (const auto& c : cases) {
    // From the second case on this removes the inserts of the case before, which the command left
    // as the previous selection. The circle stays for the next pick.
    ASSERT_TRUE(script_.Run({"erase", "Previous", ""}));
    ASSERT_TRUE(RunScript(script_, c.answers.front(), {c.answers.begin() + 1, c.answers.end()}));
    const std::vector<const FcInsert*> inserts = EntitiesOf<FcInsert>();
    ASSERT_EQ(inserts.size(), c.rotationsDegrees.size()) << c.answers.front();
    for (std::size_t i = 0; i < inserts.size(); ++i) {
      EXPECT_EQ(inserts[i]->GetBlockName(), "MARK");
      EXPECT_NEAR(inserts[i]->GetRotation(), c.rotationsDegrees[i] * kPi / 180, 1e-9) << c.answers.front() << i;
    }
  }
  EXPECT_TRUE(Markers().empty());
  const std::vector<std::string> printed = Printed();
  const auto listing = std::find(printed.begin(), printed.end(), "  Blocks defined in this drawing:");
  ASSERT_NE(listing, printed.end());
  // Searching on from the heading shows that MARK is listed below it, not just printed somewhere.
  EXPECT_NE(std::find(listing, printed.end(), "  MARK"), printed.end());
  EXPECT_NE(std::find(printed.begin(), printed.end(), "Requires an integer between 2 and 32767, or option keyword."),
            printed.end());
}

// Model space and paper space are blocks of the drawing too, but a marker
// referring to the space it lies in would contain itself: their names are
// asked again as names of no block are.
TEST_F(DivideMeasureTest, ASpaceIsNoBlockForMarkers) {
  ASSERT_TRUE(script_.Run({"line", "10,10", "20,10", ""}));
  const std::size_t mark = PromptMark();
  // The second name is in lower case, so the refusal may not depend on case. Esc answers the third
  // name prompt.
  ASSERT_TRUE(script_.Run({"divide", "15,10", "Block", "*Model_Space", "*paper_space", kEsc}));
  EXPECT_EQ(PromptsSince(mark), (std::vector<std::string>{
                                    "Select object to divide",
                                    "<Number of segments>/Block",
                                    "Block name to insert (or ?)",
                                    "Block name to insert (or ?)",
                                    "Block name to insert (or ?)",
                                }));
  EXPECT_TRUE(EntitiesOf<FcInsert>().empty());
}

// A spacing far below the positions' tolerance fits countless times on an
// object of no length: it is refused as too short, not spread over the
// drawing (or the memory) by the thousand.
TEST_F(DivideMeasureTest, ASpacingTooShortForAnObjectOfNoLengthIsRefused) {
  ASSERT_TRUE(script_.Run({"line", "50,50", "50,50", ""}));
  script_.Printed().Clear();
  ASSERT_TRUE(script_.Run({"measure", "50,50", "3e-12", kEsc}));
  EXPECT_EQ(Printed(), (std::vector<std::string>{"Requires a segment length that gives at most 32767 segments."}));
  EXPECT_TRUE(Markers().empty());
  EXPECT_EQ(NewestUndoName(script_), "Line");
}

// One marker more than kMostMarkers is enough for a caller to tell too many from just the most
// allowed, and it bounds the list however small the spacing is.
TEST(MarkerPositionsTest, MeasureStopsOneMarkerAfterTheMost) {
  FcLine line;
  line.SetStartPoint({5, 5});
  line.SetEndPoint({5, 5});
  FcPolyline polyline;
  polyline.AppendVertex({5, 5}, 0, 0, 0);
  polyline.AppendVertex({5, 5}, 0, 0, 0);
  // The casts give both pointers the same type, which the braced list needs to deduce its element
  // type.
  for (const FcEntity* object : {static_cast<const FcEntity*>(&line), static_cast<const FcEntity*>(&polyline)}) {
    EXPECT_EQ(MeasureMarkers(*object, 3e-12, 0).size(), kMostMarkers + 1) << object->GetRecordName();
  }
}

TEST(MarkerPositionsTest, ADegeneratePolylineGivesNoMarkers) {
  FcPolyline polyline;
  polyline.AppendVertex({5, 5}, 0, 0, 0);
  polyline.AppendVertex({5, 5}, 0, 0, 0.5);
  polyline.AppendVertex({5, 5}, 0, 0, 0);
  // An open polyline cut in four would have three markers, but with all vertices on one spot there
  // is no length to place them along.
  EXPECT_TRUE(DivideMarkers(polyline, 4, 0).empty());
  EXPECT_TRUE(MeasureMarkers(polyline, 1, 0).empty());
}

TEST(MarkerPositionsTest, AFittedPolylineIsFollowedAlongItsFitNotItsFrame) {
  // A symmetric arch: its frame's middle is the apex (10,10); the fitted
  // curve only approaches that point.
  FcPolyline polyline;
  polyline.AppendVertex({0, 0}, 0, 0, 0);
  polyline.AppendVertex({10, 10}, 0, 0, 0);
  polyline.AppendVertex({20, 0}, 0, 0, 0);
  ASSERT_TRUE(polyline.SplineFit());
  // Markers is a type here: this test does not use the fixture, whose Markers() method hides that
  // name.
  const Markers middle = DivideMarkers(polyline, 2, 0);
  ASSERT_EQ(middle.size(), 1u);
  EXPECT_NEAR(middle[0].at.x, 10.0, 1e-6);
  EXPECT_GT(middle[0].at.y, 0.0);
  // The frame's middle is 10 high, so a limit of 9 tells the fitted curve from the frame, while x
  // stays at 10 by symmetry.
  EXPECT_LT(middle[0].at.y, 9.0);
  EXPECT_NEAR(MarkedLength(polyline), polyline.GetLength(), 1e-9);
}

}  // namespace
