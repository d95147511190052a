/*
 * Runs the print dialog through ShowModalDialog, with callbacks that press its buttons and fill
 * its boxes as a user would. One test follows typed numbers from the scale boxes into CPrintDlg,
 * the other opens the two dialogs that the print dialog shows on top of itself. Both set up the
 * settings and printer scopes before the data and the dialog.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "commands/dialogs/print_dlg.h"
#include "dialogs/dialog_shows.h"
#include "tests/support/dialog_settings_scope.h"
#include "tests/support/dialog_widgets.h"
#include "tests/support/gui_application.h"
#include "tests/support/modal_closer.h"
#include "tests/support/recording_printer.h"

namespace {

// Compares the whole text, including the & that marks the shortcut key. Returns nullptr when no
// label matches, and the callers use the result unchecked, so a renamed button crashes the test.
template <typename Button>
Button* Labelled(QDialog& dialog, const QString& text) {
  for (Button* button : dialog.findChildren<Button*>())
    if (button->text() == text) return button;
  return nullptr;
}

// The boxes show the fitted data; turning fitting off opens the scale boxes,
// whose typed numbers OK hands to the data with the chosen area.
TEST(PrintDialogTest, ShowsTheDataAndWritesTheTypedScaleBackOnPrint) {
  GuiApplication();
  DialogSettingsScope settings;
  PrinterScope printer;
  CPrintDlg data;
  data.m_ptDisplay[1] = {400, 300};
  data.m_ptLimits[1] = {100, 50};
  data.m_bFirstShow = true;
  QString fitted;
  bool enabledWhileFitted = true;
  ModalCloser closer([&](QDialog& dialog) {
    fitted = EditBox(dialog, "scaleDrawing").text();
    // Read before the click that turns fitting off; the same box must be enabled after it.
    enabledWhileFitted = EditBox(dialog, "scalePaper").isEnabled();
    Labelled<QRadioButton>(dialog, QStringLiteral("&Limits"))->click();
    Labelled<QCheckBox>(dialog, QStringLiteral("Scaled &to Fit"))->click();
    EXPECT_TRUE(EditBox(dialog, "scalePaper").isEnabled());
    EditBox(dialog, "scalePaper").setText(QStringLiteral("1"));
    EditBox(dialog, "scaleDrawing").setText(QStringLiteral("100"));
    return QDialog::Accepted;
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);
  EXPECT_EQ(fitted, QStringLiteral("400.000000"));
  EXPECT_FALSE(enabledWhileFitted);
  EXPECT_EQ(data.m_nArea, CPrintDlg::kAreaLimits);
  // The bare ratio 1/100 is 0.01; the stored scale is 600 times that.
  EXPECT_DOUBLE_EQ(data.m_dScale, 6.0);
}

// "Pre&view..." shows the print as it stands, "Pen Widt&h set..." the pen
// widths; both come back to the print dialog.
TEST(PrintDialogTest, ItsButtonsOpenThePreviewAndThePenWidths) {
  GuiApplication();
  DialogSettingsScope settings;
  PrinterScope printer;
  CPrintDlg data;
  data.m_ptDisplay[1] = {400, 300};
  data.m_bFirstShow = true;
  QStringList opened;
  ModalCloser closer([&](QDialog& dialog) {
    for (const QString& button : {QStringLiteral("Pre&view..."), QStringLiteral("Pen Widt&h set...")}) {
      // Each click blocks until the dialog it opens is closed, so a fresh inner closer must be
      // waiting before it.
      ModalCloser inner([&opened](QDialog& shown) {
        opened.push_back(shown.windowTitle());
        return QDialog::Rejected;
      });
      Labelled<QPushButton>(dialog, button)->click();
    }
    return QDialog::Rejected;
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kCancel);
  ASSERT_EQ(opened.size(), 2);
  EXPECT_TRUE(opened[0].startsWith(QStringLiteral("Print Preview")));
  EXPECT_EQ(opened[1], QStringLiteral("Pen Width Set"));
}

}  // namespace
