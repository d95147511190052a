/*
 * Checks how the drafting settings dialog moves snap, grid and object snap values between its
 * fields and the drawing's variables. The first fixture calls Load and Apply directly on a bare
 * drawing; the second runs the dsettings command with scripted answers, to test the start page,
 * Cancel and undo.
 */
#include <gtest/gtest.h>

#include "commands/dialogs/draft_set_dlg.h"
#include "core/point2d.h"
#include "database/graph.h"
#include "shell/testing/scripted_dialogs.h"
#include "tests/support/command_script.h"

namespace {

class DraftSettingsTest : public testing::Test {
 protected:
  DraftSettingsTest() {
    dialog.m_pGraph = &graph;
    // Apply leaves the variables of a page that was not shown, so the object snap tests need this
    // set beforehand.
    dialog.m_bSnapPageShown = true;
    dialog.m_bObjectSnapPageShown = true;
  }

  FcGraph graph;
  CDraftSetDlg dialog;
};

TEST_F(DraftSettingsTest, ObjectSnapKeepsItsModesWhenSwitchedOff) {
  graph.GetSysVars().osmode = 0;
  dialog.Load();
  EXPECT_FALSE(dialog.m_bOsnapOn);
  // Switched on without a mode it stores 0, which reads as off again.
  dialog.m_bOsnapOn = true;
  dialog.Apply();
  EXPECT_EQ(graph.GetSysVars().osmode, 0);
  dialog.Load();
  EXPECT_FALSE(dialog.m_bOsnapOn);

  dialog.m_modes[0] = true;
  dialog.m_modes[2] = true;
  dialog.Apply();
  // Bit 0x4000 means switched off with the modes kept. Modes 0 and 2 are the bits 1 and 4, so both
  // survive the next Load.
  EXPECT_EQ(graph.GetSysVars().osmode, 0x4000 + 1 + 4);
  dialog.Load();
  EXPECT_FALSE(dialog.m_bOsnapOn);
  EXPECT_TRUE(dialog.m_modes[0] && dialog.m_modes[2]);
  dialog.SetAllModes(true);
  dialog.m_bOsnapOn = true;
  dialog.Apply();
  // Ten modes fill the bits 0x001 to 0x200, which add up to 0x3FF; switched on, 0x4000 is absent.
  EXPECT_EQ(graph.GetSysVars().osmode, 0x3FF);
}

// A snap angle left as shown stays exactly what it was; turned into
// degrees and back, 0.7 came out a little off.
TEST_F(DraftSettingsTest, ASnapAngleLeftAsShownStaysExact) {
  for (const double radians : {0.7, 3.3, 1.0}) {
    graph.GetSysVars().snapang = radians;
    dialog.Load();
    dialog.Apply();
    EXPECT_EQ(graph.GetSysVars().snapang, radians) << radians;
  }
}

TEST_F(DraftSettingsTest, SnapAnglesTurnIntoOneTurnAndBadSpacingsAreKeptOut) {
  dialog.Load();
  struct Case {
    double degrees;
    double radians;
  };
  // Angles are stored in radians within one turn: 370 degrees becomes 10, and -90 becomes 270,
  // which is 1.5 pi.
  for (const Case& c : {Case{370.0, 10.0 * kPi / 180.0}, Case{-90.0, 1.5 * kPi}}) {
    dialog.m_dSnapAngle = c.degrees;
    dialog.Apply();
    EXPECT_NEAR(graph.GetSysVars().snapang, c.radians, 1e-12) << c.degrees;
  }
  // A negative spacing passes the check and is stored without its sign; zero is refused with a
  // message.
  dialog.m_dGridX = -5.0;
  EXPECT_EQ(dialog.CheckSpacings(), "");
  dialog.Apply();
  EXPECT_EQ(graph.GetSysVars().gridunit.x, 5.0);
  EXPECT_EQ(graph.GetSysVars().gridunit.y, 5.0);
  dialog.m_dSnapY = 0.0;
  EXPECT_EQ(dialog.CheckSpacings(), "Error!\nThe snap space or grid space can't be zero!");
}

TEST_F(DraftSettingsTest, APageNeverShownLeavesItsVariables) {
  graph.GetSysVars().osmode = 37;
  dialog.Load();
  dialog.m_bObjectSnapPageShown = false;
  // Were the page written, osmode would lose the 37; the grid, on the other page, is still stored.
  dialog.SetAllModes(false);
  dialog.m_bGridOn = true;
  dialog.Apply();
  EXPECT_EQ(graph.GetSysVars().osmode, 37);
  EXPECT_EQ(graph.GetSysVars().gridmode, 1);
}

class DraftSettingsCommandTest : public CommandScriptTest {
 protected:
  DraftSettingsCommandTest() {
    FcGraph* drawing = &script_.Drawing();
    // The query holds a plain pointer to the drawing, so the destructor takes it back before
    // script_ goes.
    SetActiveGraphQuery([drawing](FcGraph** result) {
      *result = drawing;
      return 0;
    });
  }
  ~DraftSettingsCommandTest() override { SetActiveGraphQuery(nullptr); }

  int ObjectSnap() { return script_.OnWindowThread([this] { return script_.Drawing().GetSysVars().osmode; }); }

  ScriptedDialogs dialogs_;
};

TEST_F(DraftSettingsCommandTest, OSnapAfterTheCommandOpensTheObjectSnapPage) {
  int page = -1;
  dialogs_.Answer<CDraftSetDlg>([&page](CDraftSetDlg& dialog) {
    page = dialog.m_nStartPage;
    dialog.m_bObjectSnapPageShown = true;
    // Clearing the modes before Cancel gives the check for 37 something to catch.
    dialog.SetAllModes(false);
    return CModalDialog::kCancel;
  });
  script_.RunMacro("dsettings OSnap");
  ASSERT_TRUE(script_.WaitUntilIdle());
  EXPECT_EQ(page, CDraftSetDlg::kObjectSnapPage);
  // The argument is taken, not run as a command of its own.
  EXPECT_TRUE(Printed().empty());
  EXPECT_EQ(ObjectSnap(), 37);
  EXPECT_TRUE(UndoNames().empty());

  dialogs_.Answer<CDraftSetDlg>([&page](CDraftSetDlg& dialog) {
    page = dialog.m_nStartPage;
    dialog.m_bObjectSnapPageShown = true;
    dialog.SetAllModes(false);
    return CModalDialog::kOk;
  });
  ASSERT_TRUE(script_.Run({"dsettings"}));
  EXPECT_EQ(page, CDraftSetDlg::kSnapPage);
  EXPECT_EQ(ObjectSnap(), 0);
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(ObjectSnap(), 37);
}

}  // namespace
