/*
 * Feeds typed text to DeliverInput at prompts of different kinds and checks what it leaves in the
 * request. Ask sets up the prompt in a fake view, which owns a real drawing for LASTPOINT and the
 * angle settings and records the calls made back to it. DeliverInput returns true when the text
 * answered the prompt; refusals show up as history lines in a recording frame link. Most tests are
 * tables whose cases share one view, so a case has to set or reset whatever an earlier one may
 * have changed.
 */
#include "shell/typed_input_parsers.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "core/point2d.h"
#include "database/graph.h"
#include "platform/recording_frame_link.h"
#include "shell/input_request.h"
#include "tests/support/tolerances.h"

namespace {

// The view side of a prompt, with a real drawing and a cursor that the test
// places.
class FakeView : public TypedInputView {
 public:
  InputRequest& Request() override { return request; }
  FcGraph& Drawing() override { return graph; }
  // With no cursor placed this returns false and leaves the point alone, which is how a case tests
  // a bare number that has no direction to follow.
  bool CursorPoint(FcPoint2d& point) override {
    if (!cursor) return false;
    point = *cursor;
    return true;
  }
  void ShowRequestAgain() override { ++shownAgain; }
  void ShowPromptText(const std::string& text) override { promptTexts.push_back(text); }
  void TrackPreview(const FcPoint2d& point) override { tracked.push_back(point); }
  void ResumeCommandThread() override { ++resumed; }

  InputRequest request;
  FcGraph graph;
  std::optional<FcPoint2d> cursor;
  int shownAgain = 0;
  int resumed = 0;
  std::vector<std::string> promptTexts;
  std::vector<FcPoint2d> tracked;
};

// The frame link is set through a global call, so TearDown clears it while frame_ still exists.
// GoogleTest runs TearDown before the fixture's members are destroyed, so no pointer to a dead
// link stays behind.
class TypedInputTest : public ::testing::Test {
 protected:
  void SetUp() override { SetFrameLink(&frame_); }
  void TearDown() override { SetFrameLink(nullptr); }

  // Sets the fields a prompt starts with but leaves the base point, point filter and snap override
  // as they were. Tests that type several inputs at one prompt therefore call ResetInputRequest
  // before this.
  void Ask(InputRequestKind kind, std::int32_t flags = 0, const char* keywords = "") {
    view_.request.requestKind = kind;
    view_.request.cursorMode =
        kind == kRequestPoint || kind == kRequestDistance || kind == kRequestAngle || kind == kRequestTrack
            ? kCursorPoint
            : kCursorTextOrPick;
    view_.request.flags = flags;
    view_.request.keywords = keywords;
    view_.request.prompt = "Prompt";
    // Preset so that a refusal can be seen to leave the answer untouched. An empty answer has the
    // same kind, so it is told from a refusal by what DeliverInput returns.
    view_.request.answerKind = kAnswerEmpty;
  }

  FcPoint2d LastPoint() { return view_.graph.GetSysVars().GetLastPoint(); }

  RecordingFrameLink frame_;
  FakeView view_;
};

// A case with answered set to false must also give a refusal, because the loop builds a
// std::string from that pointer and a null one is not allowed there.
struct ValueCase {
  InputRequestKind kind;
  const char* text;
  std::int32_t flags = 0;
  const char* keywords = "";
  bool answered = true;
  InputAnswerKind answerKind = kAnswerEmpty;
  double value = 0.0;             // distance, angle, real or integer
  const char* answerText = "";    // for text and keyword answers
  const char* refusal = nullptr;  // the history line of a refusal
};

// Runs one typed text per case against a fresh prompt. A refusal must write exactly one history
// line and show the prompt again; an answer must write none and fill the field that belongs to its
// kind.
TEST_F(TypedInputTest, ValueParsers) {
  const double pi = kPi;
  // The cases show the flags at work: 1 refuses empty input, 2 refuses zero, 6 refuses negative
  // numbers as well, and 0x80 takes text that would otherwise be refused. Feet and inches give
  // inches, so 2'6" is 2 * 12 + 6 = 30. 100g is a quarter of 400 gradians, or pi/2, and -90 wraps
  // round to 3*pi/2. Integers beyond the int range are clamped to INT_MAX or INT_MIN, while an
  // oversized real or distance is refused.
  const ValueCase cases[] = {
      {.kind = kRequestDistance, .text = "5", .answerKind = kAnswerDistance, .value = 5},
      {.kind = kRequestDistance, .text = "2'6\"", .answerKind = kAnswerDistance, .value = 30},
      {.kind = kRequestDistance,
       .text = "-1",
       .flags = 6,
       .answered = false,
       .refusal = "Can't input negative number!"},
      {.kind = kRequestDistance, .text = "0", .flags = 6, .answered = false, .refusal = "Can't input zero!"},
      {.kind = kRequestDistance, .text = "-1", .answerKind = kAnswerDistance, .value = -1},
      {.kind = kRequestDistance, .text = "", .answerKind = kAnswerEmpty},
      {.kind = kRequestDistance,
       .text = "",
       .flags = 1,
       .answered = false,
       .refusal = "Need real number or two point!"},
      {.kind = kRequestDistance, .text = "abc", .answered = false, .refusal = "Need real number or two point!"},
      // Values whose squares the geometry cannot hold are refused, not
      // drawn as numbers that turn into infinities.
      {.kind = kRequestDistance, .text = "1e15", .answerKind = kAnswerDistance, .value = 1e15},
      {.kind = kRequestDistance, .text = "1e300", .answered = false, .refusal = "Number is too large!"},
      {.kind = kRequestDistance, .text = "-1e16", .answered = false, .refusal = "Number is too large!"},
      {.kind = kRequestDistance, .text = "0,1e300", .answered = false, .refusal = "Number is too large!"},
      {.kind = kRequestAngle, .text = "1e300,0", .answered = false, .refusal = "Number is too large!"},
      {.kind = kRequestReal, .text = "-1e300", .answered = false, .refusal = "Number is too large!"},
      {.kind = kRequestDistance, .text = "abc", .flags = 0x80, .answerKind = kAnswerText, .answerText = "abc"},
      {.kind = kRequestDistance,
       .text = "_p",
       .keywords = "Points",
       .answerKind = kAnswerKeyword,
       .answerText = "Points"},
      {.kind = kRequestAngle, .text = "90", .answerKind = kAnswerAngle, .value = pi / 2},
      {.kind = kRequestAngle, .text = "-90", .answerKind = kAnswerAngle, .value = 3 * pi / 2},
      {.kind = kRequestAngle, .text = "100g", .answerKind = kAnswerAngle, .value = pi / 2},
      {.kind = kRequestAngle, .text = "0", .flags = 2, .answered = false, .refusal = "Can't input zero!"},
      {.kind = kRequestAngle, .text = "", .flags = 1, .answered = false, .refusal = "Need angle number or two point!"},
      {.kind = kRequestAngle, .text = "xyz", .answered = false, .refusal = "Need real number or two point!"},
      {.kind = kRequestAngle, .text = "", .flags = 0x80, .answerKind = kAnswerText, .answerText = ""},
      {.kind = kRequestAngle,
       .text = "r",
       .keywords = "Reference",
       .answerKind = kAnswerKeyword,
       .answerText = "Reference"},
      {.kind = kRequestReal, .text = "2.5", .answerKind = kAnswerReal, .value = 2.5},
      {.kind = kRequestReal, .text = "2,5", .answered = false, .refusal = "Need real number!"},
      {.kind = kRequestReal, .text = "", .answerKind = kAnswerEmpty},
      {.kind = kRequestReal, .text = "", .flags = 1, .answered = false, .refusal = "Need real number!"},
      {.kind = kRequestInteger, .text = " -7", .answerKind = kAnswerInteger, .value = -7},
      {.kind = kRequestInteger, .text = "+42", .answerKind = kAnswerInteger, .value = 42},
      {.kind = kRequestInteger, .text = "99999999999", .answerKind = kAnswerInteger, .value = INT_MAX},
      {.kind = kRequestInteger, .text = "-99999999999", .answerKind = kAnswerInteger, .value = INT_MIN},
      {.kind = kRequestInteger, .text = "4.5", .answered = false, .refusal = "Need integer number!"},
      {.kind = kRequestInteger, .text = "-", .answered = false, .refusal = "Need integer number!"},
      {.kind = kRequestInteger,
       .text = "byl",
       .keywords = "BYLayer BYBlock",
       .answerKind = kAnswerKeyword,
       .answerText = "BYLayer"},
      {.kind = kRequestString, .text = "a b", .answerKind = kAnswerText, .answerText = "a b"},
      {.kind = kRequestString, .text = "", .answerKind = kAnswerText, .answerText = ""},
      {.kind = kRequestString, .text = "", .flags = 1, .answered = false, .refusal = "Must input one char at least!"},
      {.kind = kRequestKeyword,
       .text = "w",
       .keywords = "Window Crossing",
       .answerKind = kAnswerKeyword,
       .answerText = "Window"},
      {.kind = kRequestKeyword, .text = "", .answerKind = kAnswerEmpty},
      {.kind = kRequestKeyword, .text = "", .flags = 1, .answered = false, .refusal = "Need key word!"},
      {.kind = kRequestKeyword, .text = "zz", .keywords = "Window", .answered = false, .refusal = "Need key word!"},
      {.kind = kRequestKeyword, .text = "zz", .flags = 0x80, .answerKind = kAnswerText, .answerText = "zz"},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " \"" + c.text + "\"");
    frame_.Clear();
    Ask(c.kind, c.flags, c.keywords);
    EXPECT_EQ(DeliverInput(view_, c.text, true), c.answered);
    if (!c.answered) {
      EXPECT_EQ(frame_.HistoryLines(), std::vector<std::string>{c.refusal});
      // The prompt text must be the last thing sent to the frame, after the refusal line, so the
      // user sees what is still being asked.
      EXPECT_EQ(frame_.Calls().back().text, "Prompt");
      EXPECT_EQ(view_.request.answerKind, kAnswerEmpty);
      continue;
    }
    EXPECT_TRUE(frame_.HistoryLines().empty());
    // Stops the test on a wrong kind, since the switch below picks the field to read by the
    // expected kind.
    ASSERT_EQ(view_.request.answerKind, c.answerKind);
    switch (c.answerKind) {
      case kAnswerDistance:
      case kAnswerReal:
        EXPECT_NEAR(view_.request.answerNumber, c.value, kNear);
        break;
      case kAnswerAngle:
        EXPECT_NEAR(view_.request.answerAngle, c.value, kNear);
        break;
      case kAnswerInteger:
        // The table keeps integers as doubles. A double holds each int exactly, INT_MIN and
        // INT_MAX included, so the cast loses nothing.
        EXPECT_EQ(view_.request.answerInteger, static_cast<int>(c.value));
        break;
      case kAnswerText:
      case kAnswerKeyword:
        EXPECT_EQ(view_.request.answerText, c.answerText);
        break;
      // An empty answer carries no value to compare.
      default:
        break;
    }
  }
}

// The last argument of DeliverInput decides whether an answer wakes the command. A refused text
// leaves the count at 0, the answer raises it to 1, and the same answer delivered with false is
// accepted but leaves it at 1.
TEST_F(TypedInputTest, OnlyAnswersResumeTheCommand) {
  Ask(kRequestReal);
  EXPECT_FALSE(DeliverInput(view_, "x", true));
  EXPECT_EQ(view_.resumed, 0);
  EXPECT_TRUE(DeliverInput(view_, "1", true));
  EXPECT_EQ(view_.resumed, 1);
  EXPECT_TRUE(DeliverInput(view_, "1", false));
  EXPECT_EQ(view_.resumed, 1);
}

// With ANGDIR 1 a typed angle is measured clockwise, so 90 becomes -90 and is stored as 3*pi/2.
TEST_F(TypedInputTest, AngleFollowsAngdir) {
  view_.graph.GetSysVars().angdir = 1;
  Ask(kRequestAngle);
  ASSERT_TRUE(DeliverInput(view_, "90", true));
  EXPECT_NEAR(view_.request.answerAngle, 3 * kPi / 2, kNear);
}

// A point typed at an angle prompt with a base point gives what a click on
// the same spot gives: its direction from the base less ANGBASE, in
// [0, 2*pi), never mirrored for ANGDIR; zero is refused after ANGBASE.
TEST_F(TypedInputTest, TypedPointGivesTheAngleOfAClickThere) {
  struct Case {
    std::uint8_t angdir;
    double angbase;
    const char* typed;  // from the base point (1, 1)
    std::int32_t flags;
    double clicked;  // -1: refused
  };
  // From (1, 1), the point 2,0 lies in direction (1, -1), which is 7*pi/4; less an ANGBASE of pi/2
  // that gives 5*pi/4. The point 1,3 lies straight up at pi/2, so the same ANGBASE brings it to
  // zero and the flag refuses it.
  const Case cases[] = {
      {1, 0.0, "1,3", 0, kHalfPi},
      {1, 0.0, "2,0", 0, 7 * kPi / 4},
      {1, kHalfPi, "0,1", 0, kHalfPi},
      {0, kHalfPi, "2,0", 0, 5 * kPi / 4},
      {1, kHalfPi, "1,3", kInputRefuseZero, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    frame_.Clear();
    // The first point typed in a case becomes the base, and Ask does not clear it. Without the
    // reset a base left by the previous case could make 1,1 count as the second point.
    ResetInputRequest(view_.request);
    view_.graph.GetSysVars().angdir = c.angdir;
    view_.graph.GetSysVars().angbase = c.angbase;
    Ask(kRequestAngle, c.flags);
    // The first point only sets the base, so it must not count as an answer.
    ASSERT_FALSE(DeliverInput(view_, "1,1", true));
    const bool answered = DeliverInput(view_, c.typed, true);
    ASSERT_EQ(answered, c.clicked >= 0.0);
    if (!answered) {
      // The list holds the zero refusal alone, which also shows that taking the first point wrote
      // no history line.
      EXPECT_EQ(frame_.HistoryLines(), std::vector<std::string>{kNoZero});
      continue;
    }
    EXPECT_EQ(view_.request.answerKind, kAnswerAngle);
    EXPECT_NEAR(view_.request.answerAngle, c.clicked, kNear);
  }
}

// A number without a unit marker is read in the drawing's AUNITS;
// surveyor's units write bearings in degrees and read bare numbers so.
TEST_F(TypedInputTest, BareAnglesReadInTheDrawingsUnits) {
  struct Case {
    short aunits;
    const char* text;
    double radians;
  };
  // Units 0, 1 and 4 read 45 as degrees. Unit 2 reads gradians, so 50 is 50/400 of a turn, or
  // pi/4, and unit 3 reads radians. The r suffix in the last case overrides the drawing's unit.
  const Case cases[] = {
      {0, "45", kPi / 4}, {1, "45", kPi / 4}, {2, "50", kPi / 4}, {3, "0.5", 0.5}, {4, "45", kPi / 4}, {4, "0.5r", 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.aunits) + " " + c.text);
    view_.graph.GetSysVars().aunits = c.aunits;
    Ask(kRequestAngle);
    ASSERT_TRUE(DeliverInput(view_, c.text, true));
    EXPECT_NEAR(view_.request.answerAngle, c.radians, kNear);
  }
}

// A "*" gives the coordinates in the world system inside any UCS; the
// answer stays in the UCS, as every typed point is.
TEST_F(TypedInputTest, WorldMarkedPointsInARotatedUcs) {
  // Origin (5, 5), x along world +y, y along world -x.
  ASSERT_TRUE(view_.graph.GetSysVars().SetUcs({5, 5}, {5, 6}, {4, 5}));
  struct Case {
    const char* text;
    FcPoint2d ucs;  // the answer, LASTPOINT being UCS (1, 1)
  };
  // World (6, 5) is (1, 0) from the origin; along the UCS axes (0, 1) and (-1, 0) that is (0, -1).
  // With @ the world offset is turned in the same way and then added to LASTPOINT: @*1,0 gives (1,
  // 1) + (0, -1) = (1, 0), and *@0,2 gives (1, 1) + (2, 0) = (3, 1). The star and the @ may come
  // in either order.
  const Case cases[] = {
      {"*5,5", {0, 0}}, {"*6,5", {0, -1}}, {"@*1,0", {1, 0}}, {"*@0,2", {3, 1}}, {"@1,0", {2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    frame_.Clear();
    Ask(kRequestPoint);
    // A typed point becomes the new LASTPOINT, so it is put back for each case or the relative
    // ones would start from the previous answer.
    view_.graph.GetSysVars().SetLastPoint({1, 1});
    ASSERT_TRUE(DeliverInput(view_, c.text, true));
    EXPECT_NEAR(view_.request.answerPoint.x, c.ucs.x, kNear);
    EXPECT_NEAR(view_.request.answerPoint.y, c.ucs.y, kNear);
  }
  // A star needs a full coordinate pair after it and may not be doubled, so these are refused like
  // any other text that is no point.
  for (const char* text : {"*", "**1,1", "@*", "*1"}) {
    SCOPED_TRACE(text);
    frame_.Clear();
    Ask(kRequestPoint);
    EXPECT_FALSE(DeliverInput(view_, text, true));
    EXPECT_EQ(frame_.HistoryLines(), std::vector<std::string>{kExpectsPoint});
  }
}

// The refusal list is empty by default and is compared in each case, so an answered case also
// checks that nothing was written to the history. The point and lastAfter matter only for answered
// cases.
struct PointCase {
  const char* text = "";
  FcPoint2d last{};
  std::optional<FcPoint2d> cursor = std::nullopt;
  InputRequestKind kind = kRequestPoint;
  std::int32_t flags = 0;
  bool answered = true;
  InputAnswerKind answerKind = kAnswerPoint;
  FcPoint2d point{};
  FcPoint2d lastAfter{};
  std::vector<std::string> refusal = {};
};

TEST_F(TypedInputTest, PointParser) {
  // Without @ a polar entry runs from the origin, so 5<90 is (0, 5); @2<180 runs from LASTPOINT
  // (10, 20) to (8, 20). The bare 5 goes from (1, 1) toward the cursor straight above and lands on
  // (1, 6), and here LASTPOINT stays put. The size limit also covers the sum: @1e15,0 is within
  // range by itself, but from x = 1e15 it reaches 2e15 and is refused.
  const PointCase cases[] = {
      {.text = "10,20", .last = {1, 1}, .point = {10, 20}, .lastAfter = {10, 20}},
      {.text = "@5,0", .last = {10, 20}, .point = {15, 20}, .lastAfter = {15, 20}},
      {.text = "5<90", .last = {10, 20}, .point = {0, 5}, .lastAfter = {0, 5}},
      {.text = "@2<180", .last = {10, 20}, .point = {8, 20}, .lastAfter = {8, 20}},
      {.text = "@", .last = {10, 20}, .point = {10, 20}, .lastAfter = {10, 20}},
      // A number alone runs from LASTPOINT toward the cursor.
      {.text = "5", .last = {1, 1}, .cursor = FcPoint2d{1, 11}, .point = {1, 6}, .lastAfter = {1, 1}},
      {.text = "5", .last = {1, 1}, .answered = false, .refusal = {"Expects a point!"}},
      {.text = "", .last = {1, 1}, .answerKind = kAnswerEmpty, .lastAfter = {1, 1}},
      {.text = "", .last = {1, 1}, .flags = 1, .answered = false, .refusal = {"Need point!"}},
      {.text = "", .last = {1, 1}, .flags = 0x80, .answerKind = kAnswerText, .lastAfter = {1, 1}},
      {.text = "1,", .last = {1, 1}, .answered = false, .refusal = {"Expects a point!"}},
      {.text = "2,-1e300", .last = {1, 1}, .answered = false, .refusal = {"Number is too large!"}},
      {.text = "@1e300<45", .last = {1, 1}, .answered = false, .refusal = {"Number is too large!"}},
      {.text = "@1e15,0", .last = {1e15, 1}, .answered = false, .refusal = {"Number is too large!"}},
      {.text = "1e300",
       .last = {1, 1},
       .cursor = FcPoint2d{1, 11},
       .answered = false,
       .refusal = {"Number is too large!"}},
      {.text = "w",
       .last = {1, 1},
       .kind = kRequestPointOrObjects,
       .answered = false,
       .refusal = {"Expects a point or", "Window/Last/Crossing/ALL/Add/Remove/Previous/CONdition"}},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.text);
    frame_.Clear();
    Ask(c.kind, c.flags);
    view_.graph.GetSysVars().SetLastPoint(c.last);
    // Assigned in each case, so a cursor placed by an earlier one is removed again where the case
    // has none.
    view_.cursor = c.cursor;
    EXPECT_EQ(DeliverInput(view_, c.text, true), c.answered);
    EXPECT_EQ(frame_.HistoryLines(), c.refusal);
    if (!c.answered) continue;
    EXPECT_EQ(view_.request.answerKind, c.answerKind);
    // Empty and text answers carry no point, but LASTPOINT is still checked below to show that
    // they do not move it.
    if (c.answerKind == kAnswerPoint) {
      EXPECT_NEAR(view_.request.answerPoint.x, c.point.x, kNear);
      EXPECT_NEAR(view_.request.answerPoint.y, c.point.y, kNear);
    }
    EXPECT_NEAR(LastPoint().x, c.lastAfter.x, kNear);
    EXPECT_NEAR(LastPoint().y, c.lastAfter.y, kNear);
  }
}

// Steps typed one after another at one prompt: each answers or not, and
// what the prompt shows after it.
struct Step {
  const char* text;
  bool answered;
  const char* shown;  // prompt text shown afterwards, null for none
};

struct SequenceCase {
  const char* name;
  InputRequestKind kind;
  std::vector<Step> steps;
  FcPoint2d point;  // the answer point, or (answer number, 0)
};

TEST_F(TypedInputTest, FiltersOverridesAndTwoPointAnswers) {
  // A filter takes one coordinate from the next point and the rest from the one after: .x keeps 3
  // of 3,4, then 7,8 supplies the 8, giving (3, 8). A lone number serves as well, so .Y with 6 and
  // then 2 gives (2, 6). An override does not alter typed coordinates, so 1,2 after mid stays (1,
  // 2). Two points give the distance, 5 from (0, 0) to (3, 4), or the angle between them.
  const SequenceCase cases[] = {
      {"x filter",
       kRequestPoint,
       {{".x", false, "Prompt .x"}, {"3,4", false, "Prompt Need Y"}, {"7,8", true, nullptr}},
       {3, 8}},
      {"y filter with numbers",
       kRequestPoint,
       {{".Y", false, "Prompt .y"}, {"6", false, "Prompt Need X"}, {"2", true, nullptr}},
       {2, 6}},
      {"override", kRequestPoint, {{"mid", false, "Prompt Middle of"}, {"1,2", true, nullptr}}, {1, 2}},
      {"distance by two points", kRequestDistance, {{"0,0", false, nullptr}, {"3,4", true, nullptr}}, {5, 0}},
      {"angle by two points", kRequestAngle, {{"1,1", false, nullptr}, {"1,3", true, nullptr}}, {kHalfPi, 0}},
  };
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetInputRequest(view_.request);
    view_.resumed = 0;
    Ask(c.kind);
    for (const Step& step : c.steps) {
      // Cleared for each step so that the comparison sees just the text this step showed.
      view_.promptTexts.clear();
      EXPECT_EQ(DeliverInput(view_, step.text, true), step.answered) << step.text;
      std::vector<std::string> shown;
      if (step.shown) shown.push_back(step.shown);
      EXPECT_EQ(view_.promptTexts, shown) << step.text;
    }
    if (c.kind == kRequestPoint) {
      EXPECT_NEAR(view_.request.answerPoint.x, c.point.x, kNear);
      EXPECT_NEAR(view_.request.answerPoint.y, c.point.y, kNear);
    } else if (c.kind == kRequestDistance) {
      EXPECT_NEAR(view_.request.answerNumber, c.point.x, kNear);
    } else {
      EXPECT_NEAR(view_.request.answerAngle, c.point.x, kNear);
    }
    // The steps before the last one must not have woken the command.
    EXPECT_EQ(view_.resumed, 1);
  }
}

// The first point at a distance prompt does not answer. It turns the request into one for a second
// point, with a line drawn from the base, and also becomes LASTPOINT, which is what a relative
// second point would start from.
TEST_F(TypedInputTest, FirstOfTwoPointsBecomesTheBase) {
  Ask(kRequestDistance);
  EXPECT_FALSE(DeliverInput(view_, "2,3", true));
  EXPECT_EQ(view_.shownAgain, 1);
  EXPECT_EQ(view_.request.prompt, "Input the 2nd point");
  EXPECT_EQ(view_.request.hasBase, 1);
  EXPECT_EQ(view_.request.rubberBand, kBandLine);
  EXPECT_EQ(view_.request.basePoint.x, 2.0);
  EXPECT_EQ(LastPoint().y, 3.0);
}

// Filter text at a real prompt is refused and arms nothing. At a point prompt a snap name
// delivered with false as the last argument is not taken as an override either, but refused as a
// bad point.
TEST_F(TypedInputTest, FiltersAndOverridesOnlyAtPointPromptsWithResume) {
  Ask(kRequestReal);
  EXPECT_FALSE(DeliverInput(view_, ".x", true));
  EXPECT_EQ(view_.request.pointFilter, 0);
  frame_.Clear();
  Ask(kRequestPoint);
  EXPECT_FALSE(DeliverInput(view_, "end", false));
  EXPECT_EQ(view_.request.snapOverride, 0);
  EXPECT_EQ(frame_.HistoryLines(), std::vector<std::string>{"Expects a point!"});
}

// At a point prompt, a keyword the prompt offers wins over the snap name
// that it also begins with; a snap name the prompt does not offer still
// arms the override.
TEST_F(TypedInputTest, OfferedKeywordsComeBeforeSnapOverrides) {
  struct Case {
    const char* keywords;
    const char* typed;
    const char* keyword;  // empty: the snap override is armed
    int snapOverride;
  };
  // Case and a leading underscore do not matter in matching a keyword: _cen and center both give
  // CEnter, spelled as the prompt offers it. The word mid matches no offered keyword, so it arms
  // mode 2, and cen arms mode 4 once no keyword is offered.
  const Case cases[] = {
      {"Angle CEnter Direction", "CEnter", "CEnter", 0},
      {"Angle CEnter Direction", "center", "CEnter", 0},
      {"Angle CEnter Direction", "_cen", "CEnter", 0},
      {"Left Center Right", "Center", "Center", 0},
      {"ENDpoint Undo", "end", "ENDpoint", 0},
      {"Angle CEnter Direction", "mid", "", 2},
      {"", "cen", "", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ResetInputRequest(view_.request);
    view_.resumed = 0;
    Ask(kRequestPoint, 0, c.keywords);
    const bool answered = DeliverInput(view_, c.typed, true);
    EXPECT_EQ(view_.request.snapOverride, c.snapOverride);
    // Arming an override is not an answer; the prompt goes on waiting for a point.
    if (c.snapOverride != 0) {
      EXPECT_FALSE(answered);
      continue;
    }
    ASSERT_TRUE(answered);
    EXPECT_EQ(view_.request.answerKind, kAnswerKeyword);
    EXPECT_EQ(view_.request.answerText, c.keyword);
    EXPECT_EQ(view_.resumed, 1);
  }
}

// While tracking, a typed point goes to TrackPreview and the prompt stays open. @3,4 arrives with
// x = 3 rather than 103, so LASTPOINT is not added to it. Text that is no point adds nothing to
// the list, and empty input ends the prompt with an empty answer.
TEST_F(TypedInputTest, TrackingHandsTypedPointsToTheDragObject) {
  Ask(kRequestTrack);
  view_.graph.GetSysVars().SetLastPoint({100, 100});
  EXPECT_FALSE(DeliverInput(view_, "@3,4", true));
  EXPECT_FALSE(DeliverInput(view_, "abc", true));
  ASSERT_EQ(view_.tracked.size(), 1u);
  EXPECT_EQ(view_.tracked[0].x, 3.0);
  EXPECT_TRUE(DeliverInput(view_, "", true));
  EXPECT_EQ(view_.request.answerKind, kAnswerEmpty);
}

TEST(SnapOverrideTest, NamesAndModes) {
  struct Case {
    const char* typed;
    int mode;
    const char* name;
  };
  // A name counts when it is an accepted short form or the full word, in either case and after at
  // most one underscore. Something in between, such as endp, gives 0, and so do text that is too
  // short, like mi, and longer words that merely begin with a name, like nonsense.
  const Case cases[] = {
      {"end", 1, "End"},
      {"_END", 1, "End"},
      {"endp", 0, ""},
      {"mid", 2, "Middle"},
      {"MIDpoint", 2, "Middle"},
      {"_cen", 4, "Center"},
      {"node", 8, "Node"},
      {"qua", 16, "Quadrant"},
      {"intersection", 32, "Intersection"},
      {"ins", 64, "Insert"},
      {"perp", 128, "Perpendicular"},
      {"_tan", 256, "Tangent"},
      {"nearest", 512, "Nearest"},
      {"non", 0x4000, "None"},
      {"_NONE", 0x4000, "None"},
      {"nonsense", 0, ""},
      {"mi", 0, ""},
      {"", 0, ""},
      {"__mid", 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseSnapOverride(c.typed), c.mode) << c.typed;
    // The name is looked up from the expected mode, not from the parsed one, so a parsing failure
    // does not cause a second one here. Mode 0 has an empty name.
    EXPECT_EQ(SnapModeName(c.mode), c.name) << c.typed;
  }
}

}  // namespace
