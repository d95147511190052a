/*
 * Checks the point style dialog on its own, then the "ddPType" command that opens it on the
 * drawing's pdmode and pdsize. The dialog works with a sample index, a positive size and a size
 * mode, while the drawing folds the last two into one signed number. A negative pdsize means a
 * relative size, so the command has to split the sign off on opening and put it back on OK.
 */
#include <gtest/gtest.h>

#include "commands/dialogs/ptype_dlg.h"
#include "database/graph.h"
#include "shell/testing/scripted_dialogs.h"
#include "tests/support/command_script.h"

namespace {

TEST(PointStyleDialogTest, SamplesAndPointModesMatchOneToOne) {
  for (int sample = 0; sample < CPTypeDlg::kSamples; ++sample)
    EXPECT_EQ(CPTypeDlg::SampleOfMode(CPTypeDlg::ModeOfSample(sample)), sample);
  // Both values fit rows of five samples, each row 32 modes apart: 34 = 32 + 2 gives 5 + 2 = 7,
  // and 17 = 3 * 5 + 2 gives 96 + 2 = 98.
  EXPECT_EQ(CPTypeDlg::SampleOfMode(34), 7);
  EXPECT_EQ(CPTypeDlg::ModeOfSample(17), 98);
  // Modes that no sample shows select none.
  for (int mode : {-1, 5, 31, 37, 128}) EXPECT_EQ(CPTypeDlg::SampleOfMode(mode), -1) << mode;
}

TEST(PointStyleDialogTest, TheSizeBoxMustHoldANumber) {
  CPTypeDlg dialog;
  dialog.m_dSize = 2.0;
  EXPECT_EQ(dialog.SizeText(), "2.0000");
  // An empty result means the text was accepted; a refused text returns the message and leaves
  // m_dSize as it was.
  EXPECT_EQ(dialog.SetSizeText(""), "Parameter error!");
  EXPECT_EQ(dialog.SetSizeText("1.2.3"), "Parameter error!");
  EXPECT_EQ(dialog.m_dSize, 2.0);
  EXPECT_EQ(dialog.SetSizeText("0.5"), "");
  EXPECT_EQ(dialog.m_dSize, 0.5);
}

// OK reads the size back from the box: a size finer than the box's four
// decimals was shown cut, and OK without a touch stored the cut one.
TEST(PointStyleDialogTest, ASizeFinerThanTheBoxShowsComesBackWhole) {
  // With four decimals 0.33333 would lose a digit and 1e-7 would read as zero, hence the exact
  // comparison below.
  for (const double size : {2.0, 0.33333, 1e-7, 1e-18, 1e13}) {
    CPTypeDlg dialog;
    dialog.m_dSize = size;
    EXPECT_EQ(dialog.SetSizeText(dialog.SizeText()), "") << dialog.SizeText();
    EXPECT_EQ(dialog.m_dSize, size) << dialog.SizeText();
  }
}

class PointStyleCommandTest : public CommandScriptTest {
 protected:
  // Writes the variables directly, so the setup adds no undo step of its own.
  void SetPointStyle(short mode, double size) {
    script_.OnWindowThread([&] {
      script_.Drawing().GetSysVars().pdmode = mode;
      return script_.Drawing().GetSysVars().pdsize = size;
    });
  }
  short Mode() { return script_.OnWindowThread([this] { return script_.Drawing().GetSysVars().pdmode; }); }
  double Size() { return script_.OnWindowThread([this] { return script_.Drawing().GetSysVars().pdsize; }); }

  ScriptedDialogs dialogs_;
};

TEST_F(PointStyleCommandTest, OkStoresTheChoiceAsOneUndoStepAndCancelNothing) {
  SetPointStyle(34, -5.0);
  CPTypeDlg shown;
  dialogs_.Answer<CPTypeDlg>([&shown](CPTypeDlg& dialog) {
    // Copied before the edits, so it holds what the command filled in.
    shown = dialog;
    dialog.m_nSample = 17;
    dialog.m_nSizeMode = CPTypeDlg::kAbsoluteSize;
    return CModalDialog::kCancel;
  });
  ASSERT_TRUE(script_.Run({"ddPType"}));
  EXPECT_EQ(shown.m_nSample, 7);
  EXPECT_EQ(shown.m_nSizeMode, CPTypeDlg::kRelativeSize);
  EXPECT_EQ(shown.m_dSize, 5.0);
  EXPECT_EQ(Mode(), 34);
  EXPECT_TRUE(UndoNames().empty());

  dialogs_.Answer<CPTypeDlg>([](CPTypeDlg& dialog) {
    dialog.m_nSample = 17;
    dialog.m_nSizeMode = CPTypeDlg::kAbsoluteSize;
    return CModalDialog::kOk;
  });
  ASSERT_TRUE(script_.Run({"ddPType"}));
  EXPECT_EQ(Mode(), 98);
  // The size was not touched; only its sign changed, from -5.0 to 5.0.
  EXPECT_EQ(Size(), 5.0);
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(LastPrinted(), "Undo : ddPType");
  EXPECT_EQ(Mode(), 34);
  EXPECT_EQ(Size(), -5.0);
}

TEST_F(PointStyleCommandTest, AModeNoSampleShowsSurvivesOk) {
  // No sample stands for mode 10, so OK must keep it, while the size still turns from 2.0 to -2.0.
  SetPointStyle(10, 2.0);
  dialogs_.Answer<CPTypeDlg>([](CPTypeDlg& dialog) {
    dialog.m_nSizeMode = CPTypeDlg::kRelativeSize;
    return CModalDialog::kOk;
  });
  ASSERT_TRUE(script_.Run({"ddPType"}));
  EXPECT_EQ(Mode(), 10);
  EXPECT_EQ(Size(), -2.0);
}

}  // namespace
