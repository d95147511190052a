/*
 * Checks the commands that set the current colour, layer, linetype and linetype scale, with
 * dialogs answered by script and entities picked by point. State is read from the drawing on the
 * window thread, before and after a command runs. The tests tell apart two kinds of trace a
 * command can leave: an undo step, and the mark that the drawing has changed.
 */
#include <string>
#include <vector>

#include "commands/dialogs/color_sel_dlg.h"
#include "commands/dialogs/ent_prop_dlg.h"
#include "database/graph.h"
#include "database/layer.h"
#include "shell/testing/scripted_dialogs.h"
#include "tests/support/pickable_script.h"

namespace {

// A copy of the four values taken in one visit to the window thread, so that a test can compare
// them afterwards without touching the drawing.
struct Current {
  int color;
  std::string layer;
  std::string linetype;
  double scale;
  friend bool operator==(const Current&, const Current&) = default;
};

// SCOPED_TRACE and failed comparisons print the values through this operator.
std::ostream& operator<<(std::ostream& out, const Current& c) {
  return out << c.color << " " << c.layer << " " << c.linetype << " " << c.scale;
}

// Layers "Walls" and "Doors" and the linetype "Dashed" beside layer 0.
class CurrentPropertiesTest : public PickableScriptTest {
 protected:
  CurrentPropertiesTest() {
    script_.OnWindowThread([this] {
      FcGraph& graph = script_.Drawing();
      graph.FindOrCreateLayer("Walls");
      graph.FindOrCreateLayer("Doors");
      return graph.GetOrCreateLinetype("Dashed") != nullptr;
    });
  }

  Current Now() {
    return script_.OnWindowThread([this] {
      const FcGraph& graph = script_.Drawing();
      const FcSystemVar& vars = graph.GetSysVars();
      // The layer name is read from the current layer itself, not from the clayer variable.
      return Current{vars.cecolor, graph.GetCurrentLayer()->GetName(), vars.celtype.str(), vars.celtscale};
    });
  }

  ScriptedDialogs dialogs_;
};

TEST_F(CurrentPropertiesTest, DdemodesSetsWhatIsInRangeAndUndoRestoresAllFour) {
  struct Case {
    Current answer;
    Current after;
  };
  const Current start{256, "0", "ByLayer", 1.0};
  // Names match in any case and are stored as the table spells them, so "walls" gives "Walls".
  // Colour 0 is in range while 300 is not, and a scale of 0.0 or -1.0 leaves 1.0. In the last case
  // all four answers are refused.
  const Case cases[] = {
      {{3, "walls", "dashed", 2.5}, {3, "Walls", "Dashed", 2.5}},
      {{0, "Doors", "BYBLOCK", 0.0}, {0, "Doors", "ByBlock", 1.0}},
      {{300, "Nowhere", "Dotted", -1.0}, start},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // The undo that ends a round must bring back the start values, or the next round fails here.
    ASSERT_EQ(Now(), start);
    CEntPropDlg shown;
    dialogs_.Answer<CEntPropDlg>([&](CEntPropDlg& dialog) {
      // The copy is taken before the answer overwrites the fields, so it holds what the command
      // filled in.
      shown = dialog;
      dialog.m_nColor = c.answer.color;
      dialog.m_strLayer = c.answer.layer;
      dialog.m_strLinetype = c.answer.linetype;
      dialog.m_dLtScale = c.answer.scale;
      return CModalDialog::kOk;
    });
    ASSERT_TRUE(RunScript(script_, "ddemodes", {}));
    EXPECT_EQ(shown.m_strCaption, "Object Creation Modes");
    EXPECT_EQ((Current{shown.m_nColor, shown.m_strLayer, shown.m_strLinetype, shown.m_dLtScale}), start);
    EXPECT_EQ(Now(), c.after);
    // OK records a step even in the last case, where no value changed.
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"ddemodes"});
    ASSERT_TRUE(RunScript(script_, "undo", {}));
    EXPECT_EQ(LastPrinted(), "Undo : ddemodes");
  }

  dialogs_.Answer<CEntPropDlg>([](CEntPropDlg& dialog) {
    dialog.m_nColor = 3;
    return CModalDialog::kCancel;
  });
  ASSERT_TRUE(RunScript(script_, "ddemodes", {}));
  EXPECT_EQ(Now(), start);
  EXPECT_TRUE(UndoNames().empty());
  EXPECT_EQ(dialogs_.Unexpected(), 0);
}

// The current layer, linetype and colour, the fillet radius and the
// chamfer distances leave no undo step, yet the file keeps them: the
// drawing counts as changed, so that closing it asks before they are
// lost. An answer that keeps the value changes nothing.
TEST_F(CurrentPropertiesTest, SettingsTheFileKeepsMarkTheDrawingChanged) {
  // The table below runs "color" twice, and each run uses up one answer: the first turns 3 into 5,
  // the second keeps 5.
  for (int shown = 0; shown < 2; ++shown) {
    dialogs_.Answer<CColorSelDlg>([](CColorSelDlg& dialog) {
      dialog.m_nColor = 5;
      return CModalDialog::kOk;
    });
  }
  // The order matters, because a case starts from the values the one before it left. "Walls"
  // changes nothing since "walls" has just made that layer current, and an empty answer to
  // "fillet" keeps the radius 2.5 set above it.
  struct Case {
    const char* command;
    std::vector<std::string> answers;
    bool changes;
  } cases[] = {
      {"clayer", {"walls"}, true},
      {"clayer", {"Walls"}, false},
      {"clayer", {"Nowhere"}, false},
      {"celtype", {"dashed"}, true},
      {"celtype", {"DASHED"}, false},
      {"cecolor", {"3"}, true},
      {"cecolor", {"3"}, false},
      {"color", {}, true},
      {"color", {}, false},
      {"fillet", {"r", "2.5", kEsc}, true},
      {"fillet", {"r", "", kEsc}, false},
      {"chamfer", {"d", "1", "2"}, true},
      {"chamfer", {"d", "", "2"}, false},
      {"chamfer", {"a", "3", "45"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + (" " + (c.answers.empty() ? std::string() : c.answers.front())));
    // Cleared before each command, so that a 1 read afterwards comes from that command alone.
    script_.OnWindowThread([this] { return script_.Drawing().GetSysVars().Modified = 0; });
    ASSERT_TRUE(RunScript(script_, c.command, c.answers));
    EXPECT_EQ(script_.OnWindowThread([this] { return script_.Drawing().GetSysVars().Modified; }), c.changes ? 1 : 0);
  }
  EXPECT_TRUE(UndoNames().empty());
  EXPECT_EQ(dialogs_.Unexpected(), 0);
}

TEST_F(CurrentPropertiesTest, AiMolcMakesThePickedEntitysLayerCurrent) {
  ASSERT_TRUE(RunScript(script_, "line", {"10,10", "40,10", ""}));
  // The line moves to "Walls" while layer 0 stays current, so a correct pick has something to
  // change.
  script_.OnWindowThread([this] {
    FcGraph& graph = script_.Drawing();
    return graph.GetLastEntity()->SetLayer(graph.GetLayerList().FindByName("Walls")) == nullptr;
  });
  // The point lies far from the line: the miss reports the current layer and the prompt stands
  // again.
  ASSERT_TRUE(RunScript(script_, "ai_molc", {"200,200"}));
  EXPECT_EQ(Printed(), std::vector<std::string>{"Current layer : 0"});
  EXPECT_EQ(script_.Frame().Prompts().back(), "Select object that its layer will be set to current layer");
  ASSERT_TRUE(RunScript(script_, "ai_molc", {kEsc}));
  EXPECT_EQ(Now().layer, "0");
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"Line"});

  // This point lies on the line, which runs from 10,10 to 40,10.
  ASSERT_TRUE(RunScript(script_, "ai_molc", {"25,10"}));
  EXPECT_EQ(Now().layer, "Walls");
  EXPECT_EQ(LastPrinted(), "Now the current layer is \"Walls\".");
  EXPECT_EQ(UndoNames().back(), "ai_molc");
  ASSERT_TRUE(RunScript(script_, "undo", {}));
  EXPECT_EQ(Now().layer, "0");
}

}  // namespace
