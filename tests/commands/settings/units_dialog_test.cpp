/*
 * Checks the units dialog on its own, then against a graph with Load and Apply, and last through
 * the Units command with queued answers. The dialog holds list positions, not the drawing's codes:
 * length type 3 is stored as lunits 4, while the angle type is checked against aunits. The base
 * angle is kept in radians and goes through SetBaseAngleDegrees, which also marks it as set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/dialogs/units_dlg.h"
#include "core/point2d.h"
#include "database/graph.h"
#include "shell/testing/scripted_dialogs.h"
#include "tests/support/command_script.h"
#include "tests/support/separators_guard.h"

namespace {

TEST(UnitsDialogTest, PrecisionListsFollowTheTypeAndTheDecimalSeparator) {
  SeparatorsGuard comma({',', ';'});
  struct Case {
    std::vector<std::string> samples;
    std::size_t index;
    const char* expected;
  };
  // The index is the precision: 2 gives two decimals in the scientific form, and 8 in the
  // architectural one gives 1/256, since 2 to the 8th is 256. Length type 9 does not exist and
  // falls back to the decimal form. The comma replaces the point in lengths and grads, but seconds
  // of arc keep their point.
  const Case cases[] = {
      {CUnitsDlg::LengthPrecisions(0), 0, "0E+01"},
      {CUnitsDlg::LengthPrecisions(0), 2, "0,00E+01"},
      {CUnitsDlg::LengthPrecisions(1), 4, "0,0000"},
      {CUnitsDlg::LengthPrecisions(2), 1, "0'-0,0\""},
      {CUnitsDlg::LengthPrecisions(3), 8, "0'-0 1/256\""},
      {CUnitsDlg::LengthPrecisions(4), 0, "0"},
      {CUnitsDlg::LengthPrecisions(9), 1, "0,0"},
      {CUnitsDlg::AnglePrecisions(1), 8, "0d00'00.000000\""},
      {CUnitsDlg::AnglePrecisions(2), 3, "0,000g"},
      {CUnitsDlg::AnglePrecisions(3), 0, "0r"},
      {CUnitsDlg::AnglePrecisions(4), 2, "N 0d00'00\" E"},
  };
  for (const Case& c : cases) {
    // Must hold before the index is used, as the cases reach up to index 8.
    ASSERT_EQ(c.samples.size(), 9u) << c.expected;
    EXPECT_EQ(c.samples[c.index], c.expected);
  }
  // Unlike an unknown length type, an unknown angle type gives no list at all.
  EXPECT_TRUE(CUnitsDlg::AnglePrecisions(5).empty());
}

TEST(UnitsDialogTest, SamplesShowTheChosenForms) {
  CUnitsDlg dialog;
  dialog.m_nLengthType = 1;
  dialog.m_nLengthPrec = 4;
  dialog.m_nAngleType = 0;
  dialog.m_nAnglePrec = 0;
  EXPECT_EQ(dialog.LengthSample(), "1.5000,2.0264");
  // The distance follows the length settings, here four decimals, and the angle its own, here
  // none.
  EXPECT_EQ(dialog.AngleSample(), "2.5000<94");
  dialog.m_nLengthType = 3;
  dialog.m_nLengthPrec = 1;
  // Precision 1 rounds to half inches: 1.5 becomes 1 1/2, and 2.0264 becomes 2 with no fraction
  // shown.
  EXPECT_EQ(dialog.LengthSample(), "0'-1 1/2\",0'-2\"");
}

TEST(UnitsDialogTest, TheDirectionComesFromTheExactAngle) {
  EXPECT_EQ(CUnitsDlg::DirectionOf(0.0), CUnitsDlg::kEast);
  EXPECT_EQ(CUnitsDlg::DirectionOf(kPi), CUnitsDlg::kWest);
  EXPECT_EQ(CUnitsDlg::DirectionOf(kPi + kPi / 2), CUnitsDlg::kSouth);
  // About 0.000007 above pi: a near miss is not west, so a rounded angle is not mistaken for a
  // named direction.
  EXPECT_EQ(CUnitsDlg::DirectionOf(3.1416), CUnitsDlg::kOthers);
  CUnitsDlg dialog;
  dialog.SetBaseAngleDegrees(450.0);
  // 450 degrees is brought into one turn: 450 - 360 = 90.
  EXPECT_NEAR(dialog.m_dBaseAngle, kPi / 2, 1e-12);
  EXPECT_TRUE(dialog.m_bBaseAngleSet);
}

// The base angle shown in degrees and given back unchanged stays exactly
// what it was; turned into degrees and back, 0.7 came out a little off.
TEST(UnitsDialogTest, ABaseAngleGivenBackAsShownStaysExact) {
  for (const double radians : {0.7, 3.3, 1.0}) {
    SCOPED_TRACE(radians);
    CUnitsDlg dialog;
    dialog.m_dBaseAngle = radians;
    dialog.SetBaseAngleDegrees(dialog.BaseAngleDegrees());
    EXPECT_EQ(dialog.m_dBaseAngle, radians);
    // Giving back the same value still counts as setting it.
    EXPECT_TRUE(dialog.m_bBaseAngleSet);
  }
}

TEST(UnitsDialogTest, ValuesOutOfRangeShowNoSelectionAndStayAsTheyAre) {
  FcGraph graph;
  // Position is lunits minus 1, so 0 falls before the first entry; 7 lies past the last angle
  // type, which is 4.
  graph.GetSysVars().lunits = 0;
  graph.GetSysVars().aunits = 7;
  graph.GetSysVars().angbase = 1.0;
  CUnitsDlg dialog;
  dialog.m_pGraph = &graph;
  dialog.Load();
  EXPECT_EQ(dialog.m_nLengthType, -1);
  EXPECT_EQ(dialog.m_nAngleType, -1);
  dialog.m_nLengthPrec = 2;
  dialog.m_bClockwise = true;
  dialog.Apply();
  EXPECT_EQ(graph.GetSysVars().lunits, 0);
  // A selection of -1 is not written back, while the precision and the direction of the same Apply
  // are.
  EXPECT_EQ(graph.GetSysVars().aunits, 7);
  EXPECT_EQ(graph.GetSysVars().luprec, 2);
  EXPECT_EQ(graph.GetSysVars().angdir, 1);
  // The base angle changes only through the direction sub-dialog.
  EXPECT_EQ(graph.GetSysVars().angbase, 1.0);
}

class UnitsCommandTest : public CommandScriptTest {
 protected:
  ScriptedDialogs dialogs_;

  // Returns a copy taken on the window thread; call it again after each command, since an earlier
  // copy does not follow the drawing.
  FcSystemVar Vars() { return script_.OnWindowThread([this] { return script_.Drawing().GetSysVars(); }); }
};

TEST_F(UnitsCommandTest, CancelRecordsNothingAndOkIsOneUndoStep) {
  dialogs_.Answer<CUnitsDlg>([](CUnitsDlg& dialog) {
    dialog.m_nLengthType = 3;
    dialog.SetBaseAngleDegrees(90.0);
    return CModalDialog::kCancel;
  });
  ASSERT_TRUE(script_.Run({"Units"}));
  EXPECT_EQ(Vars().lunits, 2);
  EXPECT_EQ(Vars().angbase, 0.0);
  EXPECT_TRUE(UndoNames().empty());

  dialogs_.Answer<CUnitsDlg>([](CUnitsDlg& dialog) {
    dialog.m_nLengthType = 3;
    dialog.m_nAnglePrec = 2;
    return CModalDialog::kOk;
  });
  ASSERT_TRUE(script_.Run({"Units"}));
  // Position 3 plus 1. A new drawing has 2, and the one undo below restores both changed
  // variables.
  EXPECT_EQ(Vars().lunits, 4);
  EXPECT_EQ(Vars().auprec, 2);
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(LastPrinted(), "Undo : Units");
  EXPECT_EQ(Vars().lunits, 2);
  EXPECT_EQ(Vars().auprec, 4);
}

TEST_F(UnitsCommandTest, PickAsksForTheAngleAndReopensTheDirection) {
  std::vector<double> shown;
  std::vector<bool> reopened;
  // Records what the dialog opens with, then ends it with the code that makes the command ask for
  // an angle in the view. The vectors are captured by reference and outlive the run that fills
  // them.
  const auto pick = [&](CUnitsDlg& dialog) {
    shown.push_back(dialog.m_dBaseAngle);
    reopened.push_back(dialog.m_bReopenDirection);
    return CUnitsDlg::kPickDirection;
  };
  dialogs_.Answer<CUnitsDlg>(pick);
  dialogs_.Answer<CUnitsDlg>(pick);
  dialogs_.Answer<CUnitsDlg>([&](CUnitsDlg& dialog) {
    shown.push_back(dialog.m_dBaseAngle);
    dialog.SetBaseAngleDegrees(dialog.m_dBaseAngle * 180.0 / kPi);
    return CModalDialog::kOk;
  });
  // The second pick is cancelled: the angle shown before it stays.
  ASSERT_TRUE(script_.Run({"Units", "90", kEsc}));
  EXPECT_EQ(script_.Frame().Prompts(), (std::vector<std::string>{"Pick angle base", "Pick angle base"}));
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], 0.0);
  EXPECT_NEAR(shown[1], kPi / 2, 1e-12);
  EXPECT_NEAR(shown[2], kPi / 2, 1e-12);
  // Two entries, as the third answer does not record the flag: false on the first opening, true
  // after a pick.
  EXPECT_EQ(reopened, (std::vector<bool>{false, true}));
  EXPECT_NEAR(Vars().angbase, kPi / 2, 1e-12);
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"Units"});
}

}  // namespace
