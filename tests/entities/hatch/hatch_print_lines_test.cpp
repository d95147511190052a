/*
 * Draws one hatch into recording sinks with output on and then off, and compares the lines, tags
 * and messages of the two draws. The sink's output flag chooses between cutting lines straight
 * into the sink and filling the hatch's segment cache, so the output draw has to come first
 * wherever it must find that cache empty. Further tests hold a family's segment bound against the
 * segments it really cuts, and watch the cache while the lines arrive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry_basics.h"
#include "database/graph.h"
#include "entities/hatch/hatch.h"
#include "platform/recording_frame_link.h"
#include "tests/support/hatch_square.h"
#include "tests/support/primitive_sink.h"

// A print or export draws a pattern hatch's lines as they are cut, keeping
// none of them; the screen keeps them for its regens. Both must draw the
// same lines in the same order with the same tags, or an export would
// change.

namespace {

std::unique_ptr<FcOtherEdge> Circle(const FcPoint2d& centre, double radius) {
  auto loop = std::make_unique<FcOtherEdge>();
  loop->AppendFlattened(std::make_unique<FcArcEdge>(centre, radius, 0.0, kPi, true));
  loop->AppendFlattened(std::make_unique<FcArcEdge>(centre, radius, kPi, kTwoPi, true));
  return loop;
}

std::unique_ptr<FcOtherEdge> Ellipse(const FcPoint2d& centre, const FcPoint2d& majorAxis, double ratio) {
  auto loop = std::make_unique<FcOtherEdge>();
  loop->AppendFlattened(std::make_unique<FcEllipseEdge>(centre, majorAxis, ratio, 0.0, kTwoPi, true));
  return loop;
}

// EXPECT is used because a fatal ASSERT needs a function that returns void; after a failed parse
// the family is still returned.
FcHPLine Family(const char* definition) {
  FcHPLine family;
  EXPECT_TRUE(family.Parse(definition)) << definition;
  return family;
}

// Horizontal continuous lines the spacing apart.
FcHPLine Rows(double spacing) {
  FcHPLine family;
  family.offset = {0, spacing};
  return family;
}

// Counts the lines and the most segment cache the hatch held while its
// lines came.
class CountingPrimitiveSink : public PrimitiveSink {
 public:
  CountingPrimitiveSink(FcGraph* graph, const FcHatch& hatch) : PrimitiveSink(graph), hatch_(hatch) { output = true; }
  void AddLine(const FcPoint2d&, const FcPoint2d&, int, FcHandle) override {
    ++count;
    // Capacity rather than size, so that a buffer filled and then cleared would still show.
    mostCached = std::max(mostCached, hatch_.GetSegments().capacity());
  }

  std::size_t count = 0;
  std::size_t mostCached = 0;

 private:
  const FcHatch& hatch_;
};

class HatchPrintLinesTest : public testing::Test {
 protected:
  void SetUp() override { SetFrameLink(&link); }
  void TearDown() override { SetFrameLink(nullptr); }

  // The lines and messages of one draw.
  struct Drawn {
    std::vector<PrimitiveSink::Line> lines;
    std::vector<std::string> messages;
  };
  // Messages are cleared first so that each result holds those of its own draw. The hatch is
  // passed by reference and carries any cache it builds into the next call.
  Drawn Draw(FcHatch& hatch, bool output) {
    link.Clear();
    PrimitiveSink sink(&graph);
    sink.output = output;
    EXPECT_TRUE(hatch.Draw(&sink));
    return {sink.lines, link.HistoryLines()};
  }

  RecordingFrameLink link;
  FcGraph graph;
};

TEST_F(HatchPrintLinesTest, PrintedLinesAreTheCachedOnesInOrderWithTheirTags) {
  const struct {
    const char* name;
    std::function<void(FcHatch&)> make;
  } cases[] = {
      {"user-defined double",
       [](FcHatch& hatch) {
         hatch.GetLoops().Append(SquareLoop(0, 0, 100, 60));
         FcHPPattern& pattern = hatch.GetPattern();
         pattern.SetType(kPatternUserDefined);
         pattern.SetScale(1.5);
         pattern.SetAngle(kPi / 6);
         pattern.SetDouble(true);
         pattern.AddUserLine();
       }},
      {"45 degree lines around a square hole and a round island",
       [](FcHatch& hatch) {
         hatch.GetLoops().Append(SquareLoop(0, 0, 100, 100));
         hatch.GetLoops().Append(SquareLoop(20, 20, 40, 40));
         hatch.GetLoops().Append(Circle({70, 70}, 12));
         hatch.GetPattern().AddLine(Family("45, 0,0, 0,.125"));
       }},
      {"dashed families around an elliptic island",
       [](FcHatch& hatch) {
         hatch.GetLoops().Append(SquareLoop(0, 0, 80, 50));
         hatch.GetLoops().Append(Ellipse({40, 25}, {15, 5}, 0.5));
         hatch.GetPattern().AddLine(Family("45, 0,0, 0,.25"));
         hatch.GetPattern().AddLine(Family("45, .177,0, 0,.25, .125,-.0625"));
         // In millimetres this is a dash of 5.08, a gap of 1.27, a dot of no length and another
         // gap of 1.27.
         hatch.GetPattern().AddLine(Family("0, 0,0, .1,.1, .2,-.05,0,-.05"));
       }},
      {"holes ignored",
       [](FcHatch& hatch) {
         hatch.GetLoops().Append(SquareLoop(0, 0, 50, 50));
         hatch.GetLoops().Append(SquareLoop(10, 10, 30, 30));
         hatch.GetPattern().SetStyle(kHatchStyleIgnore);
         hatch.GetPattern().AddLine(Family("30, 0,0, 0,.1, .2,-.1"));
       }},
      // Bounds above the limit, segments at it: the counting sweep keeps
      // every family.
      {"as many lines as a hatch keeps",
       [](FcHatch& hatch) {
         // A height of 1000 at 0.01 apart gives 100000 lines.
         hatch.GetLoops().Append(SquareLoop(0, 0, 1000, 1000));
         hatch.GetPattern().AddLine(Rows(0.01));
       }},
      // Too many segments in one family drop it and those before it.
      {"the middle family past the limit",
       [](FcHatch& hatch) {
         hatch.GetLoops().Append(SquareLoop(0, 0, 1000, 1000));
         // These 100 lines are dropped together with the 200000 of the next family, which leaves
         // the 50 lines that are 20 apart.
         hatch.GetPattern().AddLine(Rows(10));
         hatch.GetPattern().AddLine(Rows(0.005));
         hatch.GetPattern().AddLine(Rows(20));
       }},
      {"the first family past the limit",
       [](FcHatch& hatch) {
         hatch.GetLoops().Append(SquareLoop(0, 0, 1000, 1000));
         hatch.GetPattern().AddLine(Rows(0.005));
         hatch.GetPattern().AddLine(Rows(10));
       }},
      {"two families together past the limit",
       [](FcHatch& hatch) {
         hatch.GetLoops().Append(SquareLoop(0, 0, 1000, 1000));
         // About 66667 rows here and 39370 upright lines, 0.0254 apart, in the next family: each
         // is under the limit of 100000, but together they make some 106000. Both go, and the 40
         // rows 25 apart remain.
         hatch.GetPattern().AddLine(Rows(0.015));
         hatch.GetPattern().AddLine(Family("90, 0,0, 0,.001"));
         hatch.GetPattern().AddLine(Rows(25));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FcHatch hatch;
    c.make(hatch);
    // The output draw goes first, while the hatch has no segments: once the screen draw has filled
    // the cache, an output draw would use the kept lines and the comparison would prove nothing.
    const Drawn printed = Draw(hatch, true);
    EXPECT_TRUE(hatch.GetSegments().empty());
    const Drawn cached = Draw(hatch, false);
    ASSERT_EQ(cached.lines.size(), hatch.GetSegments().size());
    EXPECT_FALSE(cached.lines.empty());
    EXPECT_EQ(printed.messages, cached.messages);
    ASSERT_EQ(printed.lines.size(), cached.lines.size());
    for (std::size_t i = 0; i < cached.lines.size(); ++i) {
      const PrimitiveSink::Line& p = printed.lines[i];
      const PrimitiveSink::Line& q = cached.lines[i];
      ASSERT_TRUE(p.start == q.start && p.end == q.end && p.subIndex == q.subIndex) << "line " << i;
      // Tags count from 1 through all the lines drawn; they neither restart with a new family nor
      // leave a gap for a dropped one.
      EXPECT_EQ(q.subIndex, static_cast<int>(i) + 1);
    }
  }
}

// A family's bound decides whether a print sweeps twice; one below the
// segments it cuts would let a print draw lines the cache drops.
TEST_F(HatchPrintLinesTest, AFamilysBoundHoldsEverySegmentItCuts) {
  const char* families[] = {"0, 0,0, 0,.1",          "45, 0,0, 0,.125",        "30, .1,.2, .05,.3, .3,-.1,0,-.1",
                            "90, 0,0, 0,.05, .01,-.01", "135, 0,0, .02,.02, 0,-.02"};
  for (const char* definition : families) {
    for (std::int16_t style : {std::int16_t{0}, kHatchStyleIgnore}) {
      SCOPED_TRACE(definition);
      // Islands make one line give several segments. Near y = 20 a row across the outer square
      // meets the circle from about 12 to 28 and the ellipse from about 41 to 49, which leaves
      // three pieces, so a bound of one segment for each line would be too low.
      FcHatchEdgeList loops;
      loops.Append(SquareLoop(0, 0, 60, 40));
      loops.Append(Circle({20, 20}, 8));
      loops.Append(Ellipse({45, 20}, {0, 10}, 0.4));
      loops.Append(SquareLoop(30, 2, 34, 6));
      const FcHPLine family = Family(definition);
      std::vector<HatchSegment> segments;
      // The family is alone in its pattern, so the number of segments is its own count and can be
      // held against its own bound.
      FcHPPattern pattern;
      pattern.SetStyle(style);
      pattern.AddLine(family);
      pattern.GenerateSegments(loops, segments);
      EXPECT_FALSE(segments.empty());
      EXPECT_GE(family.SegmentBound(loops), static_cast<double>(segments.size()));
    }
  }
}

TEST_F(HatchPrintLinesTest, APrintedHatchHoldsNoLinesWhileTheScreenKeepsThem) {
  FcHatch hatch;
  hatch.GetLoops().Append(SquareLoop(0, 0, 1000, 1000));
  // 1000 / 0.02 gives 50000 lines, under the limit, so none are dropped and the counts below are
  // exact.
  hatch.GetPattern().AddLine(Rows(0.02));
  CountingPrimitiveSink sink(&graph, hatch);
  ASSERT_TRUE(hatch.Draw(&sink));
  EXPECT_EQ(sink.count, 50000u);
  EXPECT_EQ(sink.mostCached, 0u);
  EXPECT_TRUE(hatch.GetSegments().empty());

  const Drawn shown = Draw(hatch, false);
  EXPECT_EQ(shown.lines.size(), 50000u);
  EXPECT_EQ(hatch.GetSegments().size(), 50000u);
  // An export after the screen draws the lines the screen keeps.
  const HatchSegment* kept = hatch.GetSegments().data();
  EXPECT_EQ(Draw(hatch, true).lines.size(), 50000u);
  // The same buffer address shows that the output draw neither freed the kept segments nor built
  // them again.
  EXPECT_EQ(hatch.GetSegments().data(), kept);
}

}  // namespace
