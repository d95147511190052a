#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/display_list_state.h"
#include "tests/support/every_kind_drawing.h"
#include "tests/support/pickable_script.h"

namespace {

// A grip edit on the drawing of every kind: the clicks that select, the
// grip, then what is typed or clicked at the stretch prompt.
struct GripCase {
  const char* name;
  std::vector<FcPoint2d> picks;
  FcPoint2d grip;
  std::vector<std::string> answers;
};

// Selection and hot grips are no part of the drawing: only what is drawn
// and where is compared.
std::vector<ShownGroup> Plain(std::vector<ShownGroup> list) {
  for (ShownGroup& group : list) group.highlighted = false;
  return list;
}

void ExpectScreenShowsTheRegen(ScriptedView& script, const char* when) {
  const std::vector<ShownGroup> shown = Plain(ShownList(script));
  ASSERT_TRUE(script.Run({"regen"}));
  const std::string difference = ShownDifference(shown, Plain(ShownList(script)));
  EXPECT_TRUE(difference.empty()) << when << "\n" << difference;
}

bool Pending(ScriptedView& script) {
  return script.OnWindowThread([&script] { return script.View().Grips().IsPending(); });
}

// "x,y" is clicked; a relative point or a keyword is typed.
void Answer(ScriptedView& script, const std::string& answer) {
  const auto comma = answer.find(',');
  if (answer.front() == '@' || comma == std::string::npos) {
    script.Type(answer);
    return;
  }
  script.Click({std::stod(answer.substr(0, comma)), std::stod(answer.substr(comma + 1))});
}

// The grip edit draws only what it changed, and so do Undo and Redo: after
// each the screen shows what a regen of the same drawing shows.
TEST(GripDisplayTest, EachGripEditUndoAndRedoShowWhatARegenShows) {
  const GripCase cases[] = {
      {"line end, typed relative", {{70, 20}}, {120, 20}, {"@10,20"}},
      {"end shared by polyline and line", {{50, 120}, {100, 160}}, {80, 160}, {"90,175"}},
      {"line middle", {{70, 20}}, {70, 20}, {"75,30"}},
      {"arc middle", {{74.1421356, 74.1421356}}, {60, 80}, {"60,90"}},
      {"arc end", {{74.1421356, 74.1421356}}, {80, 60}, {"90,50"}},
      {"circle quadrant", {{200, 80}}, {200, 80}, {"200,90"}},
      {"circle centre copy", {{200, 80}}, {200, 60}, {"C", "260,20"}},
      {"hatch", {{200, 150}}, {200, 150}, {"210,160"}},
      {"polyline arc middle", {{50, 120}}, {100, 140}, {"110,140"}},
      {"polyline vertex", {{50, 120}}, {80, 120}, {"90,110"}},
      {"reference", {{300, 140}}, {300, 120}, {"320,130"}},
      {"reference copy", {{300, 140}}, {300, 120}, {"C", "340,100"}},
      {"ellipse quadrant", {{300, 75}}, {300, 75}, {"300,85"}},
      {"ellipse centre", {{300, 75}}, {300, 60}, {"330,95"}},
      {"spline fit point", {{200, 280}}, {200, 280}, {"200,290"}},
      {"text", {{30, 255}}, {20, 250}, {"30,240"}},
      {"dimension text", {{230, 215}}, {230, 215}, {"230,230"}},
      {"dimension line", {{230, 215}}, {260, 215}, {"260,230"}},
      {"dimension origin", {{230, 215}}, {260, 200}, {"270,195"}},
      {"dimension copy", {{230, 215}}, {260, 200}, {"C", "270,195"}},
  };
  ProgramCommandsScope table;
  for (const GripCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedView script;
    ShowPickableWindow(script);
    ASSERT_TRUE(DrawEveryKind(script));
    const std::vector<ShownGroup> before = Plain(ShownList(script));
    for (const FcPoint2d& pick : c.picks) script.Click(pick);
    script.Click(c.grip);
    ASSERT_TRUE(Pending(script));
    for (const std::string& answer : c.answers) Answer(script, answer);
    if (Pending(script)) script.PressEsc();
    ASSERT_TRUE(script.WaitUntilIdle());
    EXPECT_FALSE(Plain(ShownList(script)) == before) << "the edit changed nothing on screen";
    ExpectScreenShowsTheRegen(script, "edited");
    ASSERT_TRUE(script.Run({"undo"}));
    ExpectScreenShowsTheRegen(script, "undone");
    ASSERT_TRUE(script.Run({"redo"}));
    ExpectScreenShowsTheRegen(script, "redone");
  }
}

}  // namespace
