#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/geometry_basics.h"
#include "core/resbuf.h"
#include "database/app_id.h"
#include "database/block.h"
#include "database/dim_style.h"
#include "database/extended_data.h"
#include "entities/dimensions/dim_linear.h"
#include "entities/dimensions/dim_radial.h"
#include "tests/support/pickable_script.h"

namespace {

class DimensionEditTest : public PickableScriptTest {
 protected:
  // A horizontal dimension from (0,0) to (10,0) with its line at y = 5,
  // and a radius of the circle about (100,150).
  void DrawDimensions() {
    ASSERT_TRUE(RunScript(script_, "DimLinear", {"0,0", "10,0", "5,5", ""}));
    ASSERT_TRUE(RunScript(script_, "circle", {"100,150", "20"}));
    ASSERT_TRUE(RunScript(script_, "DimRadius", {"120,150", "130,150", ""}));
  }
  FcDimRotate& Linear() { return const_cast<FcDimRotate&>(*EntitiesOf<FcDimRotate>().at(0)); }
  FcDimRadius& Radius() { return const_cast<FcDimRadius&>(*EntitiesOf<FcDimRadius>().at(0)); }
  int BlockCount(FcDimension& dimension) {
    return script_.OnWindowThread([&dimension] { return dimension.GetDimBlock()->GetEntities().GetCount(); });
  }
};

// Each option changes its field on every dimension it applies to; one
// undo step takes the whole run back.
TEST_F(DimensionEditTest, OptionsChangeTheirFieldAndUndoTogether) {
  struct Case {
    std::vector<std::string> answers;
    double textRotation;
    double linearOblique;
    std::string text;
  };
  const Case cases[] = {
      {{"r", "30", "all", ""}, kPi / 6.0, 0.0, ""},
      {{"r", "", "all", ""}, 0.0, 0.0, ""},
      {{"n", "about <>", "all", ""}, kPi / 4.0, 0.0, "about <>"},
      {{"o", "60", "all", ""}, kPi / 4.0, kPi / 3.0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers[0] + " " + c.answers[1]);
    ScriptedView script;
    ShowPickableWindow(script);
    ASSERT_TRUE(RunScript(script, "DimLinear", {"0,0", "10,0", "a", "45", "5,5", ""}));
    ASSERT_TRUE(RunScript(script, "circle", {"100,150", "20"}));
    ASSERT_TRUE(RunScript(script, "DimRadius", {"120,150", "a", "45", "130,150", ""}));
    ASSERT_TRUE(RunScript(script, "DimEdit", c.answers));
    const FcDimRotate& linear = *EntitiesIn<FcDimRotate>(script).at(0);
    const FcDimRadius& radius = *EntitiesIn<FcDimRadius>(script).at(0);
    EXPECT_NEAR(linear.GetTextRotation(), c.textRotation, 1e-12);
    EXPECT_NEAR(linear.GetObliqueAngle(), c.linearOblique, 1e-12);
    EXPECT_EQ(linear.GetTextOverride(), c.text);
    // Oblique leaves the radius alone; the other options change it too.
    const bool oblique = c.answers[0] == "o";
    EXPECT_NEAR(radius.GetTextRotation(), oblique ? kPi / 4.0 : c.textRotation, 1e-12);
    EXPECT_EQ(radius.GetObliqueAngle(), 0.0);
    EXPECT_EQ(radius.GetTextOverride(), c.text);
    EXPECT_EQ(NewestUndoName(script), "DimEdit");
    ASSERT_TRUE(script.Run({"undo"}));
    const FcDimRotate& restored = *EntitiesIn<FcDimRotate>(script).at(0);
    EXPECT_NEAR(restored.GetTextRotation(), kPi / 4.0, 1e-12);
    EXPECT_EQ(restored.GetObliqueAngle(), 0.0);
    EXPECT_EQ(restored.GetTextOverride(), "");
    EXPECT_NEAR(EntitiesIn<FcDimRadius>(script).at(0)->GetTextRotation(), kPi / 4.0, 1e-12);
  }
}

// An obliquing angle along a dimension's line leaves that dimension as it
// was, with a word why; the others of the selection still slant.
TEST_F(DimensionEditTest, ObliqueAlongTheDimensionLineIsRefused) {
  struct Case {
    const char* angle;
    double linear;
    double aligned;
  };
  // A horizontal dimension and one aligned at 45 degrees.
  const Case cases[] = {{"180", 0.0, kPi}, {"45", kPi / 4.0, 0.0}, {"225", 5.0 * kPi / 4.0, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    ScriptedView script;
    ShowPickableWindow(script);
    ASSERT_TRUE(RunScript(script, "DimLinear", {"100,100", "110,100", "105,105", ""}));
    ASSERT_TRUE(RunScript(script, "DimAligned", {"100,200", "110,210", "100,220", ""}));
    const std::vector<FcPoint2d> before = script.OnWindowThread([&script] {
      std::vector<FcPoint2d> points;
      for (const FcDimAligned* d : EntitiesIn<FcDimAligned>(script)) points.push_back(d->GetDefPoint10());
      return points;
    });
    ASSERT_TRUE(RunScript(script, "DimEdit", {"o", c.angle, "all", ""}));
    EXPECT_EQ(script.Printed().HistoryLines().back(), "Extension lines cannot run along the dimension line.");
    const std::vector<const FcDimAligned*> dimensions = EntitiesIn<FcDimAligned>(script);
    ASSERT_EQ(dimensions.size(), 2u);
    EXPECT_NEAR(dimensions[0]->GetObliqueAngle(), c.linear, 1e-12);
    EXPECT_NEAR(dimensions[1]->GetObliqueAngle(), c.aligned, 1e-12);
    // The refused one keeps its line where it was.
    const std::size_t refused = c.linear == 0.0 ? 0 : 1;
    ExpectPointNear(dimensions[refused]->GetDefPoint10(), before[refused], 1e-9);
    EXPECT_EQ(NewestUndoName(script), "DimEdit");
  }
}

// Enter at the first prompt puts a moved text back where the layout puts
// it; DimTEdit asks the same and records the same step.
TEST_F(DimensionEditTest, HomeBringsMovedTextBack) {
  DrawDimensions();
  const FcPoint2d home = Linear().GetTextMidpoint();
  script_.OnWindowThread([this] {
    FcDimRotate& linear = Linear();
    linear.SetDimType(static_cast<std::uint8_t>(linear.GetDimType() | kDimUserText));
    linear.SetTextMidpoint({30.0, 40.0});
    linear.RebuildBlock();
    return true;
  });
  ASSERT_TRUE(RunScript(script_, "DimTEdit", {"", "all", ""}));
  EXPECT_FALSE(Linear().IsUserText());
  ExpectPointNear(Linear().GetTextMidpoint(), home, 1e-9);
  EXPECT_EQ(UndoNames().back(), "DimEdit");
  const std::vector<std::string> prompts = script_.Frame().Prompts();
  EXPECT_NE(std::find(prompts.begin(), prompts.end(), "Dimension Edit (Home/New/Rotate/Oblique) <Home>"),
            prompts.end());
}

// A selection without dimensions, or a cancelled prompt, changes nothing
// and leaves no step.
TEST_F(DimensionEditTest, NothingToEditLeavesNoStep) {
  ASSERT_TRUE(RunScript(script_, "circle", {"100,150", "20"}));
  ASSERT_TRUE(RunScript(script_, "DimEdit", {"r", "30", "all", ""}));
  ASSERT_TRUE(RunScript(script_, "DimEdit", {"n", kEsc}));
  ASSERT_TRUE(RunScript(script_, "DimUpdate", {"all", ""}));
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Circle"}));
}

// The selection is shown unselected once the edit ends: the dimensions it
// changed, the circle it leaves alone, and a dimension the option does not
// apply to (oblique skips the radius), or a selection with nothing to edit.
// Undo draws only the dimensions again, so nothing may be left lit for it.
TEST_F(DimensionEditTest, NoSelectedEntityStaysHighlightedAfterTheEditOrItsUndo) {
  DrawDimensions();
  const std::vector<std::string> runs[] = {
      {"h", "all", ""},
      {"n", "about <>", "all", ""},
      {"r", "30", "all", ""},
      {"o", "60", "all", ""},
      {"o", "0", "all", ""},
      // The circle alone: no dimension, no step.
      {"r", "30", "80,150", ""},
  };
  for (const std::vector<std::string>& answers : runs) {
    SCOPED_TRACE(answers[0] + " " + answers[1] + " " + answers[2]);
    const std::size_t steps = UndoNames().size();
    ASSERT_TRUE(RunScript(script_, "DimEdit", answers));
    EXPECT_EQ(HighlightedGroups(script_), 0);
    if (UndoNames().size() == steps) continue;
    ASSERT_TRUE(script_.Run({"undo"}));
    EXPECT_EQ(HighlightedGroups(script_), 0);
  }
}

// DimUpdate drops a dimension's own overrides so that it looks like its
// style again, and clears what was attached to the styles; Undo brings
// the overrides back.
TEST_F(DimensionEditTest, DimUpdateFollowsTheStyleAgain) {
  DrawDimensions();
  const int plain = BlockCount(Linear());
  FcResBuf* attached = BuildResBufList(1070, 41, 1040, 5.0, 0);
  script_.OnWindowThread([this, attached] {
    FcGraph& graph = script_.Drawing();
    FcDimRotate& linear = Linear();
    // Both extension lines suppressed for this dimension only.
    linear.GetXdata().GetForApp(graph.GetAppIdList().FindByName("ACAD"))->SetChain(
        BuildResBufList(1000, "DSTYLE", 1002, "{", 1070, 75, 1070, 1, 1070, 76, 1070, 1, 1002, "}", 0));
    linear.RebuildBlock();
    graph.GetCurrentDimStyle()->SetOverrides(attached);
    return true;
  });
  EXPECT_EQ(BlockCount(Linear()), plain - 2);
  ASSERT_TRUE(RunScript(script_, "DimUpdate", {"all", ""}));
  EXPECT_EQ(BlockCount(Linear()), plain);
  EXPECT_EQ(Linear().GetXdata().FindByAppName("ACAD"), nullptr);
  EXPECT_EQ(script_.OnWindowThread([this] { return script_.Drawing().GetCurrentDimStyle()->GetOverrides(); }),
            nullptr);
  FreeResBufList(attached);
  EXPECT_EQ(UndoNames().back(), "DimUpdate");
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_NE(Linear().GetXdata().FindByAppName("ACAD"), nullptr);
  EXPECT_EQ(BlockCount(Linear()), plain - 2);
}

}  // namespace
