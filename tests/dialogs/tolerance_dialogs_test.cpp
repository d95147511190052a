/*
 * Checks the tolerance editor and its symbol pickers by the text they read and write. The editor
 * splits m_strToleranceText over its boxes, the clicks and typing change the boxes, and accepting
 * joins them into the text again. Two tests run the editor through ShowModalDialog; the last keeps
 * one editor object and runs a picker for each click on a box. A ModalCloser has to exist before
 * the call that opens a dialog, since that call returns only after the dialog ends.
 */
#include "dialogs/tolerance_dialogs.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "dialogs/dialog_shows.h"
#include "tests/support/dialog_widgets.h"
#include "tests/support/gui_application.h"
#include "tests/support/modal_closer.h"

namespace {

namespace sym = tolerance_symbol;

QToolButton& SymbolButton(QDialog& dialog, const char* name) {
  return *dialog.findChild<QToolButton*>(QString::fromLatin1(name));
}
// A box carries its symbol as a number in the property "symbol"; the pickers' choices carry theirs
// in the same way.
int Shown(QDialog& dialog, const char* name) { return SymbolButton(dialog, name).property("symbol").toInt(); }

// The editor fills from the text, its boxes toggle, and OK builds the text
// from the entries as typed.
TEST(ToleranceDialogsTest, TheEditorFillsFromTheTextAndBuildsItBackOnOk) {
  GuiApplication();
  CTolEdtDlg data;
  // %%v parts the fields of a row: the symbol, two values and three datums. Here the second value
  // is empty, which is why two %%v stand side by side before A.
  data.m_strToleranceText = "{\\Fgdt;j}%%v{\\Fgdt;n}0.05{\\Fgdt;m}%%v%%vA%%vB%%vC";
  ModalCloser closer([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Geometric Tolerance"));
    EXPECT_EQ(Shown(dialog, "symbol1"), sym::kPosition);
    EXPECT_EQ(Shown(dialog, "diameter1_1"), sym::kDiameter);
    EXPECT_EQ(EditBox(dialog, "value1_1").text(), QStringLiteral("0.05"));
    EXPECT_EQ(Shown(dialog, "valueCondition1_1"), sym::kMaximumMaterial);
    EXPECT_EQ(EditBox(dialog, "datum1_3").text(), QStringLiteral("C"));
    SymbolButton(dialog, "diameter1_1").click();
    EXPECT_EQ(Shown(dialog, "diameter1_1"), sym::kBlank);
    SymbolButton(dialog, "projectedZone").click();
    EXPECT_EQ(Shown(dialog, "projectedZone"), sym::kProjectedZone);
    EditBox(dialog, "height").setText(QStringLiteral("8"));
    EditBox(dialog, "datumIdentifier").setText(QStringLiteral("D"));
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    return QDialog::Accepted;
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);
  // The diameter sign is gone from the first value. ^J parts the rows, and the second row, left
  // empty, adds nothing: the height with its zone symbol follows C directly, then the identifier.
  EXPECT_EQ(data.m_strToleranceText, "{\\Fgdt;j}%%v0.05{\\Fgdt;m}%%v%%vA%%vB%%vC^J8{\\Fgdt;p}^JD");
}

// The box is changed before the dialog is rejected, so this shows that a typed entry alone does
// not reach the text.
TEST(ToleranceDialogsTest, CancelLeavesTheTextAsGiven) {
  GuiApplication();
  CTolEdtDlg data;
  data.m_strToleranceText = "{\\Fgdt;u}%%v1";
  ModalCloser closer([](QDialog& dialog) {
    EditBox(dialog, "value1_1").setText(QStringLiteral("2"));
    return QDialog::Rejected;
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kCancel);
  EXPECT_EQ(data.m_strToleranceText, "{\\Fgdt;u}%%v1");
}

// A click on a picker's box ends it with that symbol, which the editor's
// box then shows; Escape chooses nothing and the box stays as it was.
TEST(ToleranceDialogsTest, PickersSetTheBoxesOnlyWhenSomethingIsChosen) {
  GuiApplication();
  CTolEdtDlg data;
  data.m_strToleranceText = "{\\Fgdt;f}%%v1";
  TolEdtDialog editor(data, nullptr);
  struct Case {
    const char* box;
    const char* choice;  // null: Escape
    int shown;
  };
  // The cases run in order on one editor, and each starts from what the one before left: symbol1
  // goes from parallelism to symmetry and then to blank, and the last Escape must keep the least
  // material sign set just before it.
  const Case cases[] = {
      {"symbol1", nullptr, sym::kParallelism},
      {"symbol1", "choice3", sym::kSymmetry},
      {"symbol2", "choice14", sym::kTotalRunout},
      {"symbol1", "choice15", sym::kBlank},
      {"datumCondition2_3", "choice2", sym::kLeastMaterial},
      {"datumCondition2_3", nullptr, sym::kLeastMaterial},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    ModalCloser closer([&c](QDialog& picker) {
      if (c.choice == nullptr) {
        QTest::keyClick(&picker, Qt::Key_Escape);
        // Cast to int because both returns of the lambda must have the same type for its return
        // type to be deduced.
        return static_cast<int>(QDialog::Rejected);
      }
      QToolButton& choice = SymbolButton(picker, c.choice);
      choice.click();
      return choice.property("symbol").toInt();
    });
    SymbolButton(editor, c.box).click();
    EXPECT_EQ(closer.Closed(), 1);
    EXPECT_EQ(Shown(editor, c.box), c.shown);
  }
  // The editor was never run as a modal dialog; accepting it directly is enough to write the text.
  // The first row has a blank symbol but keeps all five %%v.
  editor.accept();
  EXPECT_EQ(data.m_strToleranceText, "%%v1%%v%%v%%v%%v^J{\\Fgdt;t}%%v%%v%%v%%v%%v{\\Fgdt;l}");
}

}  // namespace
