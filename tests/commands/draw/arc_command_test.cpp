/*
 * Types complete answer lists into the arc command and checks the arcs, prompts, printed lines and
 * undo steps that result. The tables of complete answers go through RunArc, which starts a new
 * command in the drawing it is given, and ExpectArc compares the arc where one is made. Other
 * tests work in the fixture's own drawing, where a remembered radius or a turned UCS carries over
 * to the next command of the same test. The preview table stops at a pending prompt and looks at
 * the band there instead of a finished arc.
 */
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry_basics.h"
#include "display/drag_arc.h"
#include "entities/curves/arc.h"
#include "shell/typed_input_parsers.h"
#include "tests/support/command_script.h"
#include "tests/support/pending_band.h"

namespace {

using ArcCommandTest = CommandScriptTest;

// Seventeen significant digits let the typed text read back as the double nearest to the square
// root of two. A shorter text such as 1.4142 would move the centre by more than the 1e-9 that
// ExpectArc allows. It is a string so that a minus sign can be put in front.
const std::string kRootTwo = "1.4142135623730951";

// Angles in degrees, counter-clockwise from start to end.
struct ArcExpect {
  FcPoint2d centre;
  double radius;
  // The start may be the larger number: 135 to 45 means the 270 degree arc that passes through 0.
  double startDegrees;
  double endDegrees;
};

// Brings the expected angles to the form the arc is expected to hold, with the end above the start
// by up to a full turn. For 135 to 45 degrees the end is raised by one turn and compared as 405.
// Without that step a correct arc crossing the zero direction would fail the comparison.
void ExpectArc(const FcArc& arc, const ArcExpect& expected, const std::string& where) {
  double start = expected.startDegrees * kDegToRad;
  double end = expected.endDegrees * kDegToRad;
  NormalizeAngle(start);
  NormalizeAngle(end);
  while (end <= start) end += kTwoPi;
  ExpectPointNear(arc.GetCenter(), expected.centre, 1e-9, where);
  EXPECT_NEAR(arc.GetRadius(), expected.radius, 1e-9) << where;
  EXPECT_NEAR(arc.GetStartAngle(), start, 1e-9) << where;
  EXPECT_NEAR(arc.GetEndAngle(), end, 1e-9) << where;
}

// One run in a fresh drawing with the angle direction given; the arcs it
// made.
std::vector<const FcArc*> RunArc(ScriptedView& script, const std::vector<std::string>& answers, int angdir = 0) {
  // The direction has to be set before the command runs, because the typed sweep is read while it
  // runs.
  script.OnWindowThread([&] { return script.Drawing().GetSysVars().angdir = static_cast<std::uint8_t>(angdir); });
  // EXPECT is used because a googletest ASSERT cannot stand in a function that returns a value.
  // Callers check the number of arcs before they index the result.
  EXPECT_TRUE(RunScript(script, "arc", answers)) << Joined(answers);
  return EntitiesIn<FcArc>(script);
}

TEST_F(ArcCommandTest, EveryWayOfGivingTheArc) {
  struct Case {
    std::vector<std::string> answers;
    ArcExpect arc;
  };
  const double root2 = std::sqrt(2.0);
  // With a chord of 2 and a sweep of 90 the radius is 1 / sin 45, the square root of two, and the
  // centre lies 1 above the chord at (1,1). A sweep of -90 puts it below at (1,-1); the arc then
  // runs clockwise from the start, so it is stored from the typed end at 45 degrees to the typed
  // start at 135. In the case with end 4,0 and centre 1,0 the radius is 1, so the arc stops at
  // (2,0), on the ray towards the typed end.
  const Case cases[] = {
      // three points: counter-clockwise from the end point through the middle one
      {{"0,0", "1,1", "2,0"}, {{1, 0}, 1, 0, 180}},
      // start, centre and an end direction far out
      {{"2,0", "c", "0,0", "0,5"}, {{0, 0}, 2, 0, 90}},
      {{"2,0", "c", "0,0", "a", "90"}, {{0, 0}, 2, 0, 90}},
      {{"2,0", "c", "0,0", "a", "-90"}, {{0, 0}, 2, 270, 360}},
      // a chord as long as the diameter: the half circle, either way
      {{"2,0", "c", "0,0", "c", "4"}, {{0, 0}, 2, 0, 180}},
      {{"2,0", "c", "0,0", "c", "-4"}, {{0, 0}, 2, 180, 360}},
      // start, end and a centre that only fixes the end direction
      {{"0,0", "e", "2,0", "1,0"}, {{1, 0}, 1, 180, 360}},
      {{"0,0", "e", "4,0", "1,0"}, {{1, 0}, 1, 180, 360}},
      {{"0,0", "e", "2,0", "a", "180"}, {{1, 0}, 1, 180, 360}},
      {{"0,0", "e", "2,0", "a", "90"}, {{1, 1}, root2, 225, 315}},
      {{"0,0", "e", "2,0", "a", "-90"}, {{1, -1}, root2, 45, 135}},
      // the direction at the start point: clockwise over the top, or below
      {{"0,0", "e", "2,0", "d", "0,1"}, {{1, 0}, 1, 0, 180}},
      {{"0,0", "e", "2,0", "d", "0,-1"}, {{1, 0}, 1, 180, 360}},
      // a positive radius gives the smaller arc, a negative one the larger
      {{"0,0", "e", "2,0", "r", kRootTwo}, {{1, 1}, root2, 225, 315}},
      {{"0,0", "e", "2,0", "r", "-" + kRootTwo}, {{1, -1}, root2, 135, 45}},
      // centre first
      {{"c", "0,0", "2,0", "0,2"}, {{0, 0}, 2, 0, 90}},
      {{"c", "0,0", "2,0", "a", "90"}, {{0, 0}, 2, 0, 90}},
      {{"c", "0,0", "2,0", "c", "2.8284271247461903"}, {{0, 0}, 2, 0, 90}},
  };
  for (const Case& c : cases) {
    ScriptedView script;
    const std::vector<const FcArc*> arcs = RunArc(script, c.answers);
    ASSERT_EQ(arcs.size(), 1u) << Joined(c.answers);
    ExpectArc(*arcs[0], c.arc, Joined(c.answers));
  }
}

// With angdir 1 a typed 90 from (2,0) turns clockwise to (0,-2), which is stored as 270 to 360. A
// sweep given by the point 0,3 is 90 degrees counted one way and 270 the other, so the same
// answers give the arc 0 to 90 or the arc 90 to 360.
TEST_F(ArcCommandTest, AngleDirectionTurnsTypedSweepsAround) {
  struct Case {
    int angdir;
    std::vector<std::string> answers;
    ArcExpect arc;
  };
  const double root2 = std::sqrt(2.0);
  const Case cases[] = {
      {1, {"2,0", "c", "0,0", "a", "90"}, {{0, 0}, 2, 270, 360}},
      {1, {"2,0", "c", "0,0", "a", "-90"}, {{0, 0}, 2, 0, 90}},
      {1, {"c", "0,0", "2,0", "a", "90"}, {{0, 0}, 2, 270, 360}},
      {1, {"0,0", "e", "2,0", "a", "90"}, {{1, -1}, root2, 45, 135}},
      {1, {"0,0", "e", "2,0", "a", "-90"}, {{1, 1}, root2, 225, 315}},
      // a sweep given by a point follows it the way angles are counted
      {0, {"2,0", "c", "0,0", "a", "0,3"}, {{0, 0}, 2, 0, 90}},
      {1, {"2,0", "c", "0,0", "a", "0,3"}, {{0, 0}, 2, 90, 360}},
  };
  for (const Case& c : cases) {
    ScriptedView script;
    const std::vector<const FcArc*> arcs = RunArc(script, c.answers, c.angdir);
    ASSERT_EQ(arcs.size(), 1u) << Joined(c.answers);
    ExpectArc(*arcs[0], c.arc, "angdir " + std::to_string(c.angdir) + ": " + Joined(c.answers));
  }
}

TEST_F(ArcCommandTest, DegenerateAnswersMakeNoArcAndSayOnlyWhatIsNamed) {
  struct Case {
    std::vector<std::string> answers;
    // The complete history in order; an empty list means the command ends without a word.
    std::vector<std::string> printed;
  };
  // The chord 4.1 exceeds the diameter 4, and the radius 0.99 is less than half the chord of 2.
  // The two tiny sweeps come to about 5e-9 radians for the chord and 4e-9 for the three points,
  // whose middle one stands 0.001 off a chord two million long.
  const Case cases[] = {
      {{"0,0", "1,0", "2,0"}, {}},
      {{"0,0", "1,1", "0,0"}, {}},
      {{"1,1", "c", "1,1"}, {}},
      {{"1,1", "e", "1,1"}, {}},
      {{"c", "1,1", "1,1"}, {}},
      {{"2,0", "c", "0,0", "4,0"}, {"Invalid point!"}},
      {{"2,0", "c", "0,0", "0,0"}, {"Invalid point!"}},
      {{"2,0", "c", "0,0", "a", "360"}, {}},
      {{"2,0", "c", "0,0", "c", "4.1"}, {"Invalid chord length!"}},
      // sweeps too small to tell from their chords
      {{"2,0", "c", "0,0", "c", "0.00000001"}, {}},
      {{"0,0", "0.001,1000000", "0,2000000"}, {}},
      {{"0,0", "e", "2,0", "0,0"}, {"Invalid center point!"}},
      {{"0,0", "e", "2,0", "2,0"}, {"Invalid center point!"}},
      {{"0,0", "e", "2,0", "4,0"}, {"Invalid center point!"}},
      {{"0,0", "e", "2,0", "a", "360"}, {}},
      {{"0,0", "e", "2,0", "d", "4,0"}, {"Invalid direction!"}},
      {{"0,0", "e", "2,0", "d", "0,0"}, {"Invalid direction!"}},
      {{"0,0", "e", "2,0", "r", "0.99"}, {"Radius is too small!"}},
      {{"0,0", "e", "2,0", kEsc}, {}},
      {{"0,0", ""}, {}},
  };
  for (const Case& c : cases) {
    ScriptedView script;
    EXPECT_TRUE(RunArc(script, c.answers).empty()) << Joined(c.answers);
    EXPECT_EQ(script.Printed().HistoryLines(), c.printed) << Joined(c.answers);
    // The drawing is new, so a null current entry shows that the failed command recorded no step.
    const bool anyUndo = script.OnWindowThread([&] { return script.Drawing().GetUndoList().GetCurrent() != nullptr; });
    EXPECT_FALSE(anyUndo) << Joined(c.answers);
  }
}

TEST_F(ArcCommandTest, RadiusOptionRemembersTheRadiusAndOffersIt) {
  // Enter is refused at first because no radius is remembered yet, and the same prompt then takes
  // the negative value.
  ASSERT_TRUE(script_.Run({"arc", "0,0", "e", "2,0", "r", "", "-" + kRootTwo}));
  EXPECT_TRUE(RefusedWith(kNeedRealOrTwoPoints, "Enter radius"));
  // The size is remembered without its sign, which served to choose the larger arc.
  EXPECT_NEAR(script_.Drawing().GetSysVars().circlerad, std::sqrt(2.0), 1e-12);

  // This run relies on the radius left by the one before. Enter takes it as positive, so the
  // smaller arc about (1,1) comes out this time.
  ASSERT_TRUE(script_.Run({"arc", "0,0", "e", "2,0", "r", ""}));
  const std::vector<const FcArc*> arcs = EntitiesOf<FcArc>();
  ASSERT_EQ(arcs.size(), 2u);
  ExpectArc(*arcs[1], {{1, 1}, std::sqrt(2.0), 225, 315}, "Enter takes the remembered radius");
  // The prompt shows four decimals, but the arc is made with the full value, as the 1e-9
  // comparison above requires.
  EXPECT_EQ(script_.Frame().Prompts().back(), "Enter radius<1.4142>");
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Arc", "Arc"}));
}

TEST_F(ArcCommandTest, PromptsAndAnUnknownKeyword) {
  ASSERT_TRUE(script_.Run({"arc", "0,0", "e", "2,0", "x", "d", "0,1"}));
  EXPECT_TRUE(RefusedWith(kExpectsPoint, "Enter center point or[Angle/Direction/Radius]"));
  // The refused x adds no second entry for its prompt, so the list has one line for each question.
  EXPECT_EQ(script_.Frame().Prompts(),
            (std::vector<std::string>{"Enter first point or [Center]", "Enter 2nd point or [Center/Endpoint]",
                                      "Enter end point", "Enter center point or[Angle/Direction/Radius]",
                                      "Enter direction"}));
  EXPECT_EQ(EntitiesOf<FcArc>().size(), 1u);
}

TEST_F(ArcCommandTest, PointsAreTakenInTheCurrentUcs) {
  // The UCS has its origin at (5,5), its x axis pointing up and its y axis pointing left. The
  // typed points become (5,5), (4,6) and (5,7) in the world, a half circle about (5,6) from 90 to
  // 270 degrees.
  script_.OnWindowThread([this] { return script_.Drawing().GetSysVars().SetUcs({5, 5}, {5, 6}, {4, 5}); });
  ASSERT_TRUE(script_.Run({"arc", "0,0", "1,1", "2,0"}));
  const std::vector<const FcArc*> arcs = EntitiesOf<FcArc>();
  ASSERT_EQ(arcs.size(), 1u);
  ExpectArc(*arcs[0], {{5, 6}, 1, 90, 270}, "three points in a turned UCS");
}

// Each prompt that settles the arc previews the arc its answer would make.
TEST_F(ArcCommandTest, EachSettlingPromptPreviewsItsArc) {
  struct Case {
    std::vector<std::string> typed;
    std::int32_t kind;
  };
  const Case cases[] = {
      {{"arc", "0,0", "1,1"}, FcDragArc::kThreePoints},
      {{"arc", "2,0", "c", "0,0"}, FcDragArc::kCentreStartEnd},
      {{"arc", "2,0", "c", "0,0", "a"}, FcDragArc::kCentreStartAngle},
      {{"arc", "2,0", "c", "0,0", "c"}, FcDragArc::kCentreStartChord},
      {{"arc", "0,0", "e", "2,0"}, FcDragArc::kStartEndCentre},
      {{"arc", "0,0", "e", "2,0", "a"}, FcDragArc::kStartEndAngle},
      {{"arc", "0,0", "e", "2,0", "d"}, FcDragArc::kStartEndDirection},
      {{"arc", "0,0", "e", "2,0", "r"}, FcDragArc::kStartEndRadius},
  };
  for (const Case& c : cases) {
    LookAtPendingBand<FcDragArc>(script_, c.typed, [&](const FcDragArc* band) {
      // A failed ASSERT here leaves the lambda and not the test, so the other cases still run. It
      // has to come before the line that reads the band.
      ASSERT_NE(band, nullptr) << Joined(c.typed);
      EXPECT_EQ(band->kind, c.kind) << Joined(c.typed);
    });
  }
}

}  // namespace
