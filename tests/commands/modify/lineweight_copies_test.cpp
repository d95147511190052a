#include <cstdint>
#include <string>
#include <vector>

#include "database/graph.h"
#include "database/lineweight_index.h"
#include "entities/line.h"
#include "tests/support/pickable_script.h"

// A line's own lineweight goes with every copy the commands make of it,
// and Undo puts it back where a command changed or erased it.

namespace {

class LineweightCopiesTest : public PickableScriptTest {
 protected:
  // A line from (10,10) to (40,10) drawn by the Line command.
  void DrawLine(std::int16_t lineweight) {
    ASSERT_TRUE(script_.Run({"line", "10,10", "40,10", ""}));
    script_.OnWindowThread([this, lineweight] {
      const_cast<FcLine*>(EntitiesIn<FcLine>(script_).back())->SetLineweight(lineweight);
      return 0;
    });
  }

  // The lineweight of every line of the current space, oldest first.
  std::vector<int> Lineweights() {
    std::vector<int> lineweights;
    for (const FcLine* line : EntitiesOf<FcLine>()) lineweights.push_back(line->GetLineweight());
    return lineweights;
  }
};

TEST_F(LineweightCopiesTest, CopiesKeepTheLineweightAndUndoGivesItBack) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> commands;
    std::size_t lines;
  };
  const std::vector<Case> cases = {
      {"Copy", {{"copy", "all", "", "0,0", "5,20"}}, 2},
      {"Mirror", {{"mirror", "all", "", "0,0", "0,10", ""}}, 2},
      {"Array", {{"array", "all", "", "r", "2", "2", "20", "60"}}, 4},
      {"Block, insert, explode",
       {{"-block", "DOOR", "0,0", "all", ""}, {"-insert", "DOOR", "100,100", "1", "1", "0"}, {"explode", "all", ""}},
       1},
      {"Move undone", {{"move", "all", "", "0,0", "5,5"}, {"undo"}}, 1},
      {"Erase undone", {{"erase", "all", ""}, {"undo"}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawLine(50);
    for (const std::vector<std::string>& command : c.commands) {
      ASSERT_TRUE(RunScript(script_, command[0], {command.begin() + 1, command.end()})) << command[0];
    }
    EXPECT_EQ(Lineweights(), std::vector<int>(c.lines, 50));
    ASSERT_TRUE(script_.Run({"erase", "all", ""}));
  }
}

// MatchProp passes on layer, colour and linetype but leaves each target its
// own lineweight, and so does the Undo that takes the change back.
TEST_F(LineweightCopiesTest, MatchPropAndItsUndoLeaveTheTargetsLineweight) {
  DrawLine(kLineweightByBlock);
  ASSERT_TRUE(script_.Run({"line", "10,50", "40,50", ""}));
  script_.OnWindowThread([this] {
    const_cast<FcLine*>(EntitiesIn<FcLine>(script_).back())->SetColor(3);
    return 0;
  });
  ASSERT_TRUE(script_.Run({"matchprop", "25,50", "25,10", ""}));
  EXPECT_EQ(EntitiesOf<FcLine>().front()->GetColor(), 3);
  EXPECT_EQ(Lineweights(), (std::vector<int>{kLineweightByBlock, kLineweightByLayer}));
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(EntitiesOf<FcLine>().front()->GetColor(), kColorByLayer);
  EXPECT_EQ(Lineweights(), (std::vector<int>{kLineweightByBlock, kLineweightByLayer}));
}

}  // namespace
