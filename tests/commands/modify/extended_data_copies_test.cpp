#include <cmath>
#include <string>
#include <vector>

#include "core/resbuf.h"
#include "database/app_id.h"
#include "database/extended_data.h"
#include "database/graph.h"
#include "entities/shapes/line.h"
#include "tests/support/pickable_script.h"

// A line's extended data goes with every copy the commands make of it, and
// a world position in it stays where it was put on the line: at its start.

namespace {

class ExtendedDataCopiesTest : public PickableScriptTest {
 protected:
  // A line from (10,10) to (40,10) whose data marks its start.
  void DrawMarkedLine() {
    ASSERT_TRUE(script_.Run({"line", "10,10", "40,10", ""}));
    script_.OnWindowThread([this] {
      FcGraph& graph = script_.Drawing();
      FcAppID* application = graph.GetAppIdList().FindByName("KOVRA_TEST");
      if (application == nullptr) application = graph.AddAppId("KOVRA_TEST");
      auto* line = const_cast<FcLine*>(EntitiesIn<FcLine>(script_).back());
      FcResBuf* chain = BuildResBufList(1000, "start", 1011, 10.0, 10.0, 0);
      line->GetXdata().GetForApp(application)->SetChain(chain);
      return 0;
    });
  }

  // For every line of the current space, oldest first, where its data
  // puts its start, less where its start is.
  std::vector<std::string> MarksOffTheStart() {
    std::vector<std::string> marks;
    for (const FcLine* line : EntitiesOf<FcLine>()) {
      const FcExtendData* block = line->GetXdata().FindByAppName("KOVRA_TEST");
      const FcResBuf* mark = block != nullptr && block->head != nullptr ? block->head->next : nullptr;
      if (mark == nullptr || mark->type != 1011) {
        marks.push_back("no mark");
        continue;
      }
      const FcPoint2d start = line->GetStartPoint();
      marks.push_back(std::to_string(std::lround(mark->x - start.x)) + "," +
                      std::to_string(std::lround(mark->y - start.y)));
    }
    return marks;
  }
};

TEST_F(ExtendedDataCopiesTest, AWorldPositionFollowsTheLineThroughEveryCopyAndMove) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> commands;
    std::size_t lines;
  };
  const std::vector<Case> cases = {
      {"Copy", {{"copy", "all", "", "0,0", "5,20"}}, 2},
      {"Mirror", {{"mirror", "all", "", "0,0", "0,10", ""}}, 2},
      {"Array", {{"array", "all", "", "r", "2", "2", "20", "60"}}, 4},
      {"Move", {{"move", "all", "", "0,0", "5,5"}}, 1},
      {"Rotate", {{"rotate", "all", "", "0,0", "90"}}, 1},
      {"Scale", {{"scale", "all", "", "0,0", "3"}}, 1},
      {"Move undone", {{"move", "all", "", "0,0", "5,5"}, {"undo"}}, 1},
      {"Block, insert, explode",
       {{"-block", "DOOR", "0,0", "all", ""}, {"-insert", "DOOR", "100,100", "2", "2", "30"}, {"explode", "all", ""}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawMarkedLine();
    for (const std::vector<std::string>& command : c.commands) {
      ASSERT_TRUE(RunScript(script_, command[0], {command.begin() + 1, command.end()})) << command[0];
    }
    EXPECT_EQ(MarksOffTheStart(), std::vector<std::string>(c.lines, "0,0"));
    ASSERT_TRUE(script_.Run({"erase", "all", ""}));
  }
}

}  // namespace
