#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "commands/dialogs/block_def_dlg.h"
#include "commands/dialogs/ent_prop_dlg.h"
#include "commands/dialogs/hatch_dlg.h"
#include "core/resbuf.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "shell/testing/scripted_dialogs.h"
#include "tests/support/display_list_state.h"
#include "tests/support/every_kind_drawing.h"
#include "tests/support/pickable_script.h"
#include "tests/support/program_settings_guard.h"
#include "tests/support/source_paths.h"

namespace {

// The drawing's setting of how displays that leave the list come back,
// and whether it orders its entities by a draw-order table.
struct Setting {
  const char* drawOrderCtl;
  bool drawOrderTable;
};

void PrintTo(const Setting& setting, std::ostream* out) {
  *out << "DrawOrderCtl " << setting.drawOrderCtl << (setting.drawOrderTable ? " with a draw-order table" : "");
}

std::string Name(const ::testing::TestParamInfo<Setting>& info) {
  return std::string("DrawOrderCtl") + info.param.drawOrderCtl + (info.param.drawOrderTable ? "WithTable" : "");
}

void SetDrawOrderCtl(ScriptedView& script, const char* text) {
  script.OnWindowThread([&script, text] {
    FcResBuf value;
    value.SetString(text);
    return script.Drawing().SetSysVar("DrawOrderCtl", value) == FcSysVarResult::kDone;
  });
}

// A dashed linetype, a layer that is off and one that is frozen, for the
// property changes.
void AddDashedAndHidden(FcGraph& graph) {
  graph.GetOrCreateLinetype("Dashed")->SetPattern("A,.5,-.25");
  graph.FindOrCreateLayer("Hidden")->SetOn(false);
  graph.FindOrCreateLayer("Frozen")->SetFrozen(true);
}

void AnswerProperties(ScriptedDialogs& dialogs, std::function<void(CEntPropDlg&)> choose) {
  dialogs.Answer<CEntPropDlg>([choose](CEntPropDlg& dialog) {
    choose(dialog);
    return CModalDialog::kOk;
  });
}

// The change of colour and linetype the dialog is answered with.
void AnswerRedDashed(ScriptedDialogs& dialogs) {
  AnswerProperties(dialogs, [](CEntPropDlg& dialog) {
    dialog.m_nColor = 1;
    dialog.m_strLinetype = "Dashed";
  });
}

// The hatch dialog in its edit mode, applied with what choose sets over
// what the picked hatch shows.
std::function<void(ScriptedDialogs&)> AnswerHatchEdit(std::function<void(CHatchDlg&)> choose) {
  return [choose](ScriptedDialogs& dialogs) {
    dialogs.Answer<CHatchDlg>([choose](CHatchDlg& dialog) {
      choose(dialog);
      return CHatchDlg::kApply;
    });
  };
}

// The pattern list only holds predefined patterns: choosing one from it
// means choosing that type first.
void ChooseAnsi31(CHatchDlg& dialog) {
  dialog.m_nPatternType = CHatchDlg::kPredefined;
  dialog.m_strPattern = "ANSI31";
}

// An edit of the drawing of every kind, with the answers its dialogs get.
struct EditCase {
  std::string name;
  EveryKindEdit edit;
  std::function<void(ScriptedDialogs&)> dialogs;
};

// The editing commands of every kind, and those that answer dialogs,
// change the draw order or add entities.
std::vector<EditCase> EditCases() {
  std::vector<EditCase> cases;
  for (const EveryKindEdit& edit : EditsOfEveryKind()) cases.push_back({edit.command[0], edit, {}});
  const std::vector<EditCase> more = {
      {"change colour and linetype", {{}, {"change", "70,20", "200,80", "300,140", ""}}, AnswerRedDashed},
      {"change layer to one that is off",
       {{}, {"change", "70,20", "300,140", ""}},
       [](ScriptedDialogs& dialogs) {
         AnswerProperties(dialogs, [](CEntPropDlg& dialog) { dialog.m_strLayer = "Hidden"; });
       }},
      {"change layer to one that is frozen",
       {{}, {"change", "70,20", "300,140", ""}},
       [](ScriptedDialogs& dialogs) {
         AnswerProperties(dialogs, [](CEntPropDlg& dialog) { dialog.m_strLayer = "Frozen"; });
       }},
      {"matchprop",
       {{{"change", "70,20", ""}}, {"matchprop", "70,20", "200,80", "300,140", "230,215", ""}},
       AnswerRedDashed},
      {"block", {{}, {"-block", "BOX", "0,0", "w", "10,240", "90,270", ""}}, {}},
      {"block that becomes a reference",
       {{}, {"block", "w", "10,240", "90,270", ""}},
       [](ScriptedDialogs& dialogs) {
         dialogs.Answer<CBlkDefDlg>([](CBlkDefDlg&) { return CBlkDefDlg::kSelectObjects; });
         dialogs.Answer<CBlkDefDlg>([](CBlkDefDlg& dialog) {
           dialog.m_strName = "BOX";
           dialog.m_ptBase = {20, 250};
           dialog.m_nMode = CBlkDefDlg::kConvertIntoBlock;
           return CModalDialog::kOk;
         });
       }},
      {"draworder front", {{}, {"draworder", "200,150", "", "f"}}, {}},
      {"draworder back", {{}, {"draworder", "355,180", "60,80", "", "b"}}, {}},
      {"insert", {{}, {"-insert", "DOOR", "100,200", "", "", "", "A1"}}, {}},
      {"insert and explode", {{{"-insert", "DOOR", "100,200", "", "", "", "A1"}}, {"explode", "100,220", ""}}, {}},
      {"hatch",
       {{}, {"hatch", "200,80", ""}},
       [](ScriptedDialogs& dialogs) {
         dialogs.Answer<CHatchDlg>([](CHatchDlg&) { return CHatchDlg::kSelectBoundary; });
         dialogs.Answer<CHatchDlg>([](CHatchDlg& dialog) {
           dialog.m_strPattern = "solid";
           return CHatchDlg::kApply;
         });
       }},
      {"hatchedit to a predefined pattern", {{}, {"hatchedit", "200,150"}}, AnswerHatchEdit(ChooseAnsi31)},
      // The second pick finds the hatch only where the first edit's lines
      // reached the screen; both patterns have a line through (160,160).
      {"hatchedit scale",
       {{{"hatchedit", "160,160"}}, {"hatchedit", "160,160"}},
       [](ScriptedDialogs& dialogs) {
         AnswerHatchEdit(ChooseAnsi31)(dialogs);
         AnswerHatchEdit([](CHatchDlg& dialog) { dialog.m_dScale = 3; })(dialogs);
       }},
      {"hatchedit angle", {{}, {"hatchedit", "200,150"}}, AnswerHatchEdit([](CHatchDlg& dialog) {
         dialog.m_dAngle = 45;
       })},
      {"hatchedit spacing", {{}, {"hatchedit", "200,150"}}, AnswerHatchEdit([](CHatchDlg& dialog) {
         dialog.m_dSpacing = 4;
       })},
      {"polyline width", {{}, {"pedit", "50,120", "w", "2", "x"}}, {}},
      {"dimension edit", {{}, {"DimEdit", "r", "30", "230,215", ""}}, {}},
      {"dimension new text", {{}, {"DimEdit", "n", "about <>", "230,215", ""}}, {}},
  };
  cases.insert(cases.end(), more.begin(), more.end());
  return cases;
}

void ExpectShowsTheRegen(const std::vector<ShownGroup>& shown, const std::vector<ShownGroup>& regenerated,
                         const char* when) {
  const std::string difference = ShownDifference(shown, regenerated);
  EXPECT_TRUE(difference.empty()) << when << "\n" << difference;
}

// The command run on the drawing of every kind, undone, redone and undone
// again; the list after each compared with a regen of the same drawing.
void ExpectUndoAndRedoShowTheRegen(const Setting& setting, const EditCase& c) {
  ScriptedDialogs dialogs;
  ScriptedView script;
  ShowPickableWindow(script);
  SetDrawOrderCtl(script, setting.drawOrderCtl);
  script.OnWindowThread([&script] {
    AddDashedAndHidden(script.Drawing());
    return true;
  });
  ASSERT_TRUE(DrawEveryKind(script));
  if (setting.drawOrderTable) {
    ASSERT_TRUE(RunAll(script, {{"draworder", "70,20", "", "f"}}));
  }
  if (c.dialogs) c.dialogs(dialogs);
  ASSERT_TRUE(RunAll(script, c.edit.prepare));
  const std::vector<ShownGroup> before = ShownList(script);
  ASSERT_TRUE(RunAll(script, {c.edit.command}));
  EXPECT_EQ(dialogs.Unexpected(), 0);
  ASSERT_FALSE(ShownList(script) == before) << "the command changed nothing on screen";

  ASSERT_TRUE(script.Run({"undo"}));
  const std::vector<ShownGroup> undone = ShownList(script);
  ASSERT_TRUE(script.Run({"redo"}));
  const std::vector<ShownGroup> redone = ShownList(script);
  ASSERT_TRUE(script.Run({"regen"}));
  ExpectShowsTheRegen(redone, ShownList(script), "redone");
  ASSERT_TRUE(script.Run({"undo"}));
  const std::vector<ShownGroup> undoneAfterRegen = ShownList(script);
  ASSERT_TRUE(script.Run({"regen"}));
  const std::vector<ShownGroup> regenerated = ShownList(script);
  ExpectShowsTheRegen(undone, regenerated, "undone");
  ExpectShowsTheRegen(undoneAfterRegen, regenerated, "undone after a regen");
}

class UndoDisplayTest : public ::testing::TestWithParam<Setting> {};

// After Undo and after Redo the screen shows what a regen of the same
// drawing shows: every group in its place in the draw order, none missing
// or left over, each in its colour and linetype. Undo draws only what it
// changed, so the list it leaves is compared with a regen made afterwards.
TEST_P(UndoDisplayTest, UndoAndRedoShowWhatARegenShows) {
  ProgramCommandsScope table;
  // Hatch reads the program's own pattern file.
  const ProgramSettingsGuard settings;
  GetProgramSettings().search_path = KovraSourceDir() + "/Support";
  for (const EditCase& c : EditCases()) {
    SCOPED_TRACE(c.name);
    ExpectUndoAndRedoShowTheRegen(GetParam(), c);
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, UndoDisplayTest,
                         ::testing::Values(Setting{"3", false}, Setting{"3", true}, Setting{"0", false},
                                           Setting{"0", true}),
                         Name);

}  // namespace
