#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest/QTest>
#include <QTreeWidget>
#include <cmath>

#include "commands/dialogs/pen_width_dlg.h"
#include "commands/dialogs/print_units.h"
#include "core/number_separators.h"
#include "dialogs/dialog_shows.h"
#include "tests/support/dialog_settings_scope.h"
#include "tests/support/gui_application.h"
#include "tests/support/modal_closer.h"
#include "tests/support/program_settings_guard.h"

namespace {

// The program's settings kept and given back, every width 0.01 inches,
// with a decimal point.
class PenWidthDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GuiApplication();
    GetProgramSettings().print_pen_width.fill(0.01);
    ASSERT_EQ(GetNumberSeparators().decimal, '.');
  }

  ProgramSettingsGuard guard_;
  DialogSettingsScope settings_;
};

// The list shows the program's widths; a width typed for two selected
// colours reaches both when the box is left, the unit shows them in
// millimetres, and OK hands the table back to the program.
TEST_F(PenWidthDialogTest, ShowsTheWidthsAndWritesTheEditedTableBack) {
  QString before, varies, after, inMm;
  bool boxEnabledBefore = true;
  ModalCloser closer([&](QDialog& dialog) {
    auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("widths"));
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("width"));
    before = list->topLevelItem(0)->text(1);
    boxEnabledBefore = box->isEnabled();
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(4)->setSelected(true);
    varies = dialog.findChild<QLabel*>(QStringLiteral("colorText"))->text();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("0.5"));
    QFocusEvent leaving(QEvent::FocusOut);
    QApplication::sendEvent(box, &leaving);
    after = list->topLevelItem(4)->text(1);
    for (QRadioButton* button : dialog.findChildren<QRadioButton*>())
      if (button->text() == QStringLiteral("&mm")) button->click();
    inMm = list->topLevelItem(0)->text(1);
    list->setFocus();
    return QDialog::Accepted;
  });
  CPenWidthDlg data;
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);
  EXPECT_EQ(before, QStringLiteral("0.0100"));
  EXPECT_FALSE(boxEnabledBefore);
  EXPECT_EQ(varies, QStringLiteral("Color varies"));
  EXPECT_EQ(after, QStringLiteral("0.5000"));
  EXPECT_EQ(inMm, QStringLiteral("12.7000"));
  EXPECT_EQ(GetProgramSettings().print_pen_width[1], 0.5);
  EXPECT_EQ(GetProgramSettings().print_pen_width[5], 0.5);
  EXPECT_EQ(GetProgramSettings().print_pen_width[2], 0.01);
}

QTreeWidgetItem* Select(QDialog& dialog, int row) {
  auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("widths"));
  list->clearSelection();
  list->topLevelItem(row)->setSelected(true);
  return list->topLevelItem(row);
}

// Types into the width box and leaves it, keeping what a refusal said.
QString TypeWidth(QDialog& dialog, const QString& typed) {
  auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("width"));
  box->setFocus();
  box->selectAll();
  QTest::keyClicks(box, typed);
  MessageCloser message;
  QFocusEvent leaving(QEvent::FocusOut);
  QApplication::sendEvent(box, &leaving);
  return message.Text();
}

void ChooseUnit(QDialog& dialog, const char* unit) {
  for (QRadioButton* button : dialog.findChildren<QRadioButton*>())
    if (button->text() == QLatin1String(unit)) button->click();
}

// The width box shows what is typed, and leaving it takes a width whole or
// refuses it with the box's floor, the text left as typed: the box once
// dropped the keystrokes a width could not hold and kept what was left,
// so that -5 was taken as 5 and 1e-7 as 17, and a width it refused was
// shown as 0.
TEST_F(PenWidthDialogTest, AWidthIsTakenAsTypedOrRefusedWithItsFloor) {
  const char* const floor = "Please enter a number of 0 or more.";
  const struct {
    const char* typed;
    const char* refusal;  // empty: taken
    double width;
  } cases[] = {
      {"-5", floor, 0.01}, {"-1e-7", floor, 0.01}, {"0.3in", floor, 0.01}, {"1e-7", "", 1e-7}, {"2.5E-2", "", 0.025},
  };
  CPenWidthDlg data;
  ModalCloser closer([&](QDialog& dialog) {
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("width"));
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed);
      Select(dialog, 2);
      EXPECT_EQ(TypeWidth(dialog, QString::fromLatin1(c.typed)).toStdString(), c.refusal);
      EXPECT_EQ(box->text().toStdString(), c.typed);
      EXPECT_EQ(data.m_widths[3], c.width);
    }
    return int(QDialog::Rejected);
  });
  ShowModalDialog(data, nullptr);
  EXPECT_EQ(closer.Closed(), 1);
}

// The common widths, typed in either unit, show with four decimals in the
// box and in the list; shown in the other unit, each gives back the width
// held, with four decimals wherever they do. Millimetres once showed 0.35
// as 0.3499999999999999, and 12 more of these widths likewise.
TEST_F(PenWidthDialogTest, CommonWidthsShowFourDecimalsInEitherUnit) {
  const double common[20] = {0.05, 0.09, 0.1, 0.13, 0.15, 0.18, 0.2, 0.25, 0.3, 0.35,
                             0.4,  0.5,  0.53, 0.6, 0.7,  0.8,  0.9, 1.0,  1.4, 2.0};
  const struct {
    const char* typedIn;
    const char* shownIn;
    double toShown;
    double toHeld;
  } units[] = {{"&mm", "&Inch", 1.0, 1.0}, {"&Inch", "&mm", kMmPerInch, kInchPerMm}};
  for (const auto& unit : units) {
    SCOPED_TRACE(unit.typedIn);
    CPenWidthDlg data;
    ModalCloser closer([&](QDialog& dialog) {
      auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("width"));
      ChooseUnit(dialog, unit.typedIn);
      for (int row = 0; row < 20; ++row) {
        Select(dialog, row);
        EXPECT_EQ(TypeWidth(dialog, QString::number(common[row])), QString());
        // Chosen again, the box shows the width as the dialog holds it.
        const QTreeWidgetItem* item = Select(dialog, row);
        const QString four = QString::number(common[row], 'f', 4);
        EXPECT_EQ(box->text(), four);
        EXPECT_EQ(item->text(1), four);
      }
      ChooseUnit(dialog, unit.shownIn);
      for (int row = 0; row < 20; ++row) {
        const QString shown = Select(dialog, row)->text(1);
        SCOPED_TRACE(shown.toStdString());
        const double held = data.m_widths[row + 1];
        EXPECT_EQ(box->text(), shown);
        // More decimals only where they give back the width held, or come
        // nearer to it where no text in this unit gives it back.
        const QString four = QString::number(held * unit.toShown, 'f', 4);
        const double fourMiss = std::fabs(four.toDouble() * unit.toHeld - held);
        const double shownMiss = std::fabs(shown.toDouble() * unit.toHeld - held);
        EXPECT_LE(shownMiss, fourMiss);
        if (shownMiss == fourMiss) EXPECT_EQ(shown, four);
      }
      return int(QDialog::Rejected);
    });
    ShowModalDialog(data, nullptr);
    EXPECT_EQ(closer.Closed(), 1);
  }
}

}  // namespace
