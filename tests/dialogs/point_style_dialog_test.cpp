/*
 * Plays the user in the point style dialog through ShowModalDialog. Each test hands ModalCloser a
 * callback that reads and changes the widgets while the dialog is open, and keeps what it saw in
 * locals. Once the show returns, those locals, the result code and the CPTypeDlg data are checked
 * together.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest/QTest>

#include "commands/dialogs/ptype_dlg.h"
#include "dialogs/dialog_shows.h"
#include "tests/support/gui_application.h"
#include "tests/support/modal_closer.h"

namespace {

TEST(PointStyleDialogWidgetTest, FillsFromTheDataAndWritesTheChoiceBack) {
  GuiApplication();
  CPTypeDlg data;
  data.m_nSample = 7;
  data.m_dSize = 5.0;
  int checked = -1;
  QString size, unit;
  ModalCloser closer([&](QDialog& dialog) {
    auto* samples = dialog.findChild<QButtonGroup*>(QStringLiteral("samples"));
    checked = samples->checkedId();
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("size"));
    size = box->text();
    // Button ids in the group are the m_nSample numbers: 7 comes up checked, and clicking 17 must
    // come back as 17.
    samples->button(17)->click();
    for (auto* radio : dialog.findChildren<QRadioButton*>())
      if (radio->text().contains(QStringLiteral("Absolute"))) radio->click();
    unit = dialog.findChild<QLabel*>(QStringLiteral("unit"))->text();
    box->setText(QStringLiteral("2.5"));
    dialog.accept();
    return dialog.result();
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);
  EXPECT_EQ(checked, 7);
  EXPECT_EQ(size, QStringLiteral("5.0000"));
  EXPECT_EQ(unit, QStringLiteral("Units"));
  EXPECT_EQ(data.m_nSample, 17);
  EXPECT_EQ(data.m_nSizeMode, CPTypeDlg::kAbsoluteSize);
  EXPECT_EQ(data.m_dSize, 2.5);
}

// The size box shows what is typed, and OK takes it whole or refuses it
// with the box's floor, the dialog staying open with the text as typed:
// the box once dropped the keystrokes a size could not hold and kept what
// was left, so that 1e-7 was taken as 17 and -5 as 5.
TEST(PointStyleDialogWidgetTest, TheSizeIsTakenAsTypedOrRefusedWithItsFloor) {
  GuiApplication();
  const char* const floor = "Please enter a number of 0 or more.";
  const struct {
    const char* typed;
    const char* refusal;  // empty: taken
    // Read for taken sizes only; a refused one must leave the data at its 5.0.
    double size;
  } cases[] = {
      {"1e-7", "", 1e-7}, {"2.5E1", "", 25.0}, {"+3", "", 3.0}, {"-5", floor, 0.0}, {"-1e-7", floor, 0.0},
      {"5mm", floor, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    CPTypeDlg data;
    data.m_dSize = 5.0;
    QString shown, refusal, kept;
    bool stayedOpen = false;
    ModalCloser closer([&](QDialog& dialog) {
      auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("size"));
      box->setFocus();
      box->selectAll();
      // Real key presses go through the box's input handling, which setText would bypass. With all
      // text selected, the first key replaces the old size.
      QTest::keyClicks(box, QString::fromLatin1(c.typed));
      shown = box->text();
      {
        // The refusal opens inside accept(), so its closer has to be waiting beforehand. For a
        // taken size Text() stays empty.
        MessageCloser message;
        dialog.accept();
        refusal = message.Text();
      }
      stayedOpen = dialog.isVisible();
      kept = box->text();
      // After a refusal the dialog is still open, so Rejected ends the show.
      return stayedOpen ? int(QDialog::Rejected) : dialog.result();
    });
    const int code = ShowModalDialog(data, nullptr);
    EXPECT_EQ(shown.toStdString(), c.typed);
    EXPECT_EQ(refusal.toStdString(), c.refusal);
    if (*c.refusal == '\0') {
      EXPECT_EQ(code, CModalDialog::kOk);
      EXPECT_EQ(data.m_dSize, c.size);
      continue;
    }
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(kept.toStdString(), c.typed);
    EXPECT_EQ(data.m_dSize, 5.0);
  }
}

}  // namespace
