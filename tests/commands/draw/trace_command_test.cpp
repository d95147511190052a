/*
 * Runs the trace command with typed answers and compares the corners of the FcTrace pieces it
 * leaves. The answers are a width and then the points of the centre line, where each point after
 * the first adds a piece. The joints are what matters most: neighbouring pieces share two corners,
 * placed where their sides meet.
 */
#include <string>
#include <vector>

#include "tests/support/command_script.h"
#include "entities/shapes/trace.h"

namespace {

using TraceCommandTest = CommandScriptTest;
using Corners = FcCornerEntity::Corners;

// The expected corners go round the piece: start left, start right, end right, end left, as seen
// along its direction.
void ExpectTraces(const std::vector<const FcTrace*>& traces, const std::vector<Corners>& expected,
                  const std::string& where) {
  ASSERT_EQ(traces.size(), expected.size()) << where;
  for (std::size_t t = 0; t < traces.size(); ++t)
    for (int i = 0; i < FcCornerEntity::kCornerCount; ++i)
      ExpectPointNear(traces[t]->GetCorner(i), expected[t][i], 1e-9, where + " piece " + std::to_string(t) + " corner " + std::to_string(i));
}

TEST_F(TraceCommandTest, PiecesHaveSquareEndsAndMitredJoints) {
  struct Case {
    const char* name;
    std::vector<std::string> answers;
    std::vector<Corners> pieces;
    double traceWidth;
  };
  // In the left turn at (10,0) with half width 1, the right sides y = -1 and x = 11 meet at
  // (11,-1) and the left sides y = 1 and x = 9 meet at (9,1). Both pieces use these two corners.
  // The free ends stay square.
  const Case cases[] = {
      {"one piece", {"2", "0,0", "10,0", ""}, {{{{0, 1}, {0, -1}, {10, -1}, {10, 1}}}}, 2.0},
      {"width kept", {"", "0,0", "10,0", ""}, {{{{0, 0.5}, {0, -0.5}, {10, -0.5}, {10, 0.5}}}}, 1.0},
      {"width zero", {"0", "0,0", "10,0", ""}, {{{{0, 0}, {0, 0}, {10, 0}, {10, 0}}}}, 0.0},
      {"collinear",
       {"2", "0,0", "5,0", "10,0", ""},
       {{{{0, 1}, {0, -1}, {5, -1}, {5, 1}}}, {{{5, 1}, {5, -1}, {10, -1}, {10, 1}}}},
       2.0},
      {"left turn",
       {"2", "0,0", "10,0", "10,10", ""},
       {{{{0, 1}, {0, -1}, {11, -1}, {9, 1}}}, {{{9, 1}, {11, -1}, {11, 10}, {9, 10}}}},
       2.0},
      {"Esc finishes the last piece",
       {"2", "0,0", "10,0", "10,10", kEsc},
       {{{{0, 1}, {0, -1}, {11, -1}, {9, 1}}}, {{{9, 1}, {11, -1}, {11, 10}, {9, 10}}}},
       2.0},
      {"ended before a piece", {"2", "0,0", ""}, {}, 2.0},
  };
  for (const Case& c : cases) {
    // A new drawing for each case keeps a width set by one from becoming the default of the next;
    // "width kept" relies on the initial 1.
    ScriptedView script;
    ASSERT_TRUE(RunScript(script, "trace", c.answers)) << c.name;
    ExpectTraces(EntitiesIn<FcTrace>(script), c.pieces, c.name);
    // The width is stored even when the command ends before a piece is made.
    EXPECT_DOUBLE_EQ(script.OnWindowThread([&] { return script.Drawing().GetSysVars().tracewid; }), c.traceWidth)
        << c.name;
  }
}

TEST_F(TraceCommandTest, AHairpinTurnExchangesTheSharedCornersForTheSecondPiece) {
  ASSERT_TRUE(script_.Run({"trace", "2", "0,0", "10,0", "0,1", ""}));
  const std::vector<const FcTrace*> traces = EntitiesOf<FcTrace>();
  ASSERT_EQ(traces.size(), 2u);
  // At an ordinary joint the second piece's corner 0 is the first one's corner 3, and its corner 1
  // is corner 2. Here the pair is exchanged.
  ExpectPointNear(traces[1]->GetCorner(0), traces[0]->GetCorner(2), 1e-9, "start-left");
  ExpectPointNear(traces[1]->GetCorner(1), traces[0]->GetCorner(3), 1e-9, "start-right");
  // The left side of the piece going back lies below the way there.
  EXPECT_LT(traces[1]->GetCorner(0).y, 0.0);
}

TEST_F(TraceCommandTest, ANegativeWidthIsRefusedAndOneUndoTakesTheWholeTrace) {
  // The -1 is refused and the 1 answers the repeated prompt; the four points then make three
  // pieces.
  ASSERT_TRUE(script_.Run({"trace", "-1", "1", "0,0", "5,0", "10,0", "10,5", ""}));
  EXPECT_TRUE(RefusedWith("Can't input negative number!", "Input width<1.0000>"));
  EXPECT_EQ(EntitiesOf<FcTrace>().size(), 3u);
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"Trace"});

  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(LastPrinted(), "Undo : Trace");
  EXPECT_TRUE(EntitiesOf<FcTrace>().empty());
}

}  // namespace
