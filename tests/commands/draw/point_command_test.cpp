/*
 * Plays typed answers to the point command and checks what they leave behind: the printed line,
 * the prompts, the points in the drawing and the names in the undo list. Variables the command
 * reads are set on the window thread before it starts. One case puts a row of its own in the
 * command table to see which command the settings answer reaches.
 */
#include <string>
#include <vector>

#include "tests/support/command_script.h"
#include "core/resbuf.h"
#include "entities/shapes/point_entity.h"
#include "platform/frame_link.h"
#include "shell/command_registry.h"

namespace {

using PointCommandTest = CommandScriptTest;

TEST_F(PointCommandTest, ReportsTheStyleAndPlacesOnePointTurnedAFullCircle) {
  script_.OnWindowThread([this] {
    FcSystemVar& vars = script_.Drawing().GetSysVars();
    vars.pdmode = 3;
    vars.pdsize = 0.0;
    // Four decimals turn the size 0.0 into the "0.0000" of the printed line.
    vars.luprec = 4;
    return 0;
  });
  ASSERT_TRUE(script_.Run({"point", "2,3"}));
  EXPECT_EQ(Printed(), std::vector<std::string>{"Current point mode : PDMODE=3, PDSIZE=0.0000"});
  EXPECT_EQ(script_.Frame().Prompts(), std::vector<std::string>{"Settings/Multiple/<Location of point>"});
  const std::vector<const FcPointEnt*> points = EntitiesOf<FcPointEnt>();
  ASSERT_EQ(points.size(), 1u);
  ExpectPointNear(points[0]->GetLocation(), {2, 3}, 1e-9);
  EXPECT_DOUBLE_EQ(points[0]->GetAngle(), kTwoPi);
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"Point"});
}

TEST_F(PointCommandTest, MultiplePointsUndoTogether) {
  // After "m" the command goes on asking for points until the empty answer, and both points share
  // one undo item, so the single undo below removes them together.
  ASSERT_TRUE(script_.Run({"point", "m", "1,1", "2,2", ""}));
  EXPECT_EQ(EntitiesOf<FcPointEnt>().size(), 2u);
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"Point"});
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_TRUE(EntitiesOf<FcPointEnt>().empty());
}

TEST_F(PointCommandTest, NothingPlacedLeavesNoUndoItem) {
  ASSERT_TRUE(script_.Run({"point", "m", ""}));
  ASSERT_TRUE(script_.Run({"point", ""}));
  EXPECT_TRUE(EntitiesOf<FcPointEnt>().empty());
  EXPECT_TRUE(UndoNames().empty());
}

TEST_F(PointCommandTest, SettingsRunsThePointStyleCommandUnderItsName) {
  // Found before the table's own row.
  DrawingCommands().push_front({"ddPType", [] {
                                  // The name is read while the row runs, so the message shows the
                                  // row's own spelling in place of "point".
                                  PrintMessage("style command as " + CurrentCommandName());
                                  return kStatusDone;
                                }});
  ASSERT_TRUE(script_.Run({"point", "s"}));
  EXPECT_EQ(LastPrinted(), "style command as ddPType");
  EXPECT_TRUE(UndoNames().empty());
}

}  // namespace
