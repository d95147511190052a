/*
 * Runs the dimension style dialogs modally and checks both their closing codes and the data they
 * write back. ShowModalDialog does not return until the dialog closes, so each such test first
 * sets up a ModalCloser whose function works the open dialog and returns its result. What is seen
 * inside is kept in captured variables and compared afterwards, together with the data object. One
 * test needs no sheet and puts a single colour list on a bare page. Signals that a program's own
 * selection does not send are emitted by hand.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "commands/dialogs/dim_style_dlg.h"
#include "commands/dialogs/dim_style_mng_dlg.h"
#include "commands/dialogs/new_dim_style_dlg.h"
#include "database/dim_style.h"
#include "database/graph.h"
#include "dialogs/color_combo_box.h"
#include "dialogs/dialog_shows.h"
#include "dialogs/dim_page_controls.h"
#include "entities/dimensions/dimension_arrow_choice.h"
#include "tests/support/find_child.h"
#include "tests/support/gui_application.h"
#include "tests/support/modal_closer.h"

namespace {

// The list shows the selection it was given; another entry chosen and
// "Modify" clicked closes with that code and the new selection.
TEST(DimStyleDialogsTest, ManagerSelectsAndClosesWithTheButtonsCode) {
  GuiApplication();
  CDimStyleMngDlg data;
  data.m_names = {"ISO-25", "Plans"};
  data.m_strSelected = "ISO-25";
  QString shown;
  ModalCloser closer([&](QDialog& dialog) {
    auto* names = Child<QListWidget>(dialog, "names");
    shown = names->currentItem()->text();
    EXPECT_NE(dialog.findChild<QWidget*>(QStringLiteral("sample")), nullptr);
    names->setCurrentRow(1);
    // The click closes the dialog, so result() on the next line already holds the code of the
    // button.
    Child<QPushButton>(dialog, "modify")->click();
    return dialog.result();
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CDimStyleMngDlg::kModify);
  EXPECT_EQ(shown, QStringLiteral("ISO-25"));
  EXPECT_EQ(data.m_strSelected, "Plans");
}

TEST(DimStyleDialogsTest, NewStyleFollowsTheBaseAndWritesBack) {
  GuiApplication();
  CNewDimStyleDlg data;
  data.m_names = {"ISO-25", "Plans"};
  data.m_strBaseName = "ISO-25";
  data.OnInitDialog();
  QString proposed;
  ModalCloser closer([&](QDialog& dialog) {
    // The base is changed before a name is typed, so the field still holds a proposal, which must
    // now be built from "Plans".
    Child<QComboBox>(dialog, "base")->setCurrentIndex(1);
    auto* name = Child<QLineEdit>(dialog, "name");
    proposed = name->text();
    // The blanks on both sides are there to be trimmed: " Details " comes back as "Details".
    name->setText(QStringLiteral(" Details "));
    Child<QPushButton>(dialog, "ok")->click();
    return dialog.result();
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);
  EXPECT_EQ(proposed, QStringLiteral("Copy Plans"));
  EXPECT_EQ(data.m_strBaseName, "Plans");
  EXPECT_EQ(data.m_strNewName, "Details");
}

// The sheet opens on the page asked for, each page filled from the style;
// Enter in an edit field applies it and keeps the sheet open; a first
// arrow chosen takes the second along; OK keeps what the pages wrote.
TEST(DimStyleDialogsTest, SheetFillsItsPagesAndWritesEveryChangeBack) {
  GuiApplication();
  FcDimStyle style;
  style.SetName("Plans");
  // These values pack two settings into one number or one setting into two. The minus in dimgap
  // means a frame at offset 0.625, the minus in dimcen means centre lines of size 2.5, and dimtih
  // 0 with dimtoh 1 is the ISO alignment.
  style.dimgap = -0.625;
  style.dimtih = 0;
  style.dimtoh = 1;
  style.dimcen = -2.5;
  CDimStyleDlg data(style);
  data.m_nFirstPage = CDimStyleDlg::kTextPage;
  QStringList seen;
  bool openAfterEnter = false;
  ModalCloser closer([&](QDialog& dialog) {
    seen << dialog.windowTitle();
    auto* tabs = dialog.findChild<QTabWidget*>();
    seen << tabs->tabText(0) << tabs->tabText(tabs->currentIndex());
    seen << (Child<QCheckBox>(dialog, "frame")->isChecked() ? "framed" : "bare")
         << Child<QLineEdit>(dialog, "offset")->text()
         << (Child<QRadioButton>(dialog, "alignIso")->isChecked() ? "iso" : "not iso");
    auto* height = Child<QLineEdit>(dialog, "textHeight");
    // setText alone does not count as finished editing; the Return key does. In a dialog that key
    // could also press the default button, which is why the sheet is checked to be still open with
    // result 0.
    height->setFocus();
    height->setText(QStringLiteral("3.5"));
    QTest::keyClick(height, Qt::Key_Return);
    openAfterEnter = dialog.isVisible() && dialog.result() == 0;
    // Horizontal alignment is dimtih and dimtoh both at 1; from the ISO setting only dimtih has to
    // change.
    Child<QRadioButton>(dialog, "alignHorizontal")->click();

    tabs->setCurrentIndex(CDimStyleDlg::kLinesPage);
    seen << Child<QComboBox>(dialog, "centerType")->currentText() << Child<QLineEdit>(dialog, "centerSize")->text()
         << Child<QComboBox>(dialog, "secondArrow")->currentText();
    auto* first = Child<QComboBox>(dialog, "firstArrow");
    seen << (first->itemIcon(0).isNull() ? "no picture" : "picture");
    // setCurrentIndex does not send activated(), the signal of a user's choice, so it is emitted
    // on the next line.
    first->setCurrentIndex(first->findText(QStringLiteral("Dot")));
    first->activated(first->currentIndex());
    seen << Child<QComboBox>(dialog, "secondArrow")->currentText();
    Child<QPushButton>(dialog, "ok")->click();
    return dialog.result();
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);
  // The entries stand in the order in which they were gathered. The doubled ampersand is Qt's way
  // to show a single one in a tab label. The second arrow appears twice: "Closed Filled" before
  // the first arrow is chosen and "Dot" after it.
  EXPECT_EQ(seen, (QStringList{"Modify dimension style - Plans", "Line && Arrow", "Text", "framed", "0.625", "iso",
                               "Line", "2.5", "Closed Filled", "picture", "Dot"}));
  EXPECT_TRUE(openAfterEnter);
  EXPECT_EQ(data.m_vars.dimtxt, 3.5);
  EXPECT_EQ(data.m_vars.dimtih, 1);
  EXPECT_EQ(data.m_vars.dimtoh, 1);
  // The lists show "Dot" while the variables store the block name "_Dot", here once for each
  // arrow.
  EXPECT_EQ(data.m_vars.dimblk1.str() + data.m_vars.dimblk2.str(), "_Dot_Dot");
  // The fields showed 0.625 and 2.5, so the signs must have been put back from the frame box and
  // the centre type.
  EXPECT_EQ(data.m_vars.dimgap, -0.625);
  EXPECT_EQ(data.m_vars.dimcen, -2.5);
}

// "..." ends the sheet with its own code, the list's text style taken.
TEST(DimStyleDialogsTest, TextStylesButtonClosesTheSheetWithItsCode) {
  GuiApplication();
  FcDimStyle style;
  CDimStyleDlg data(style);
  data.m_text.m_textStyles = {"Notes", "standard"};
  data.m_nFirstPage = CDimStyleDlg::kTextPage;
  ModalCloser closer([&](QDialog& dialog) {
    // Row 0 is "Notes", the first of the two text styles handed in above.
    Child<QComboBox>(dialog, "textStyle")->setCurrentIndex(0);
    Child<QPushButton>(dialog, "editTextStyles")->click();
    return dialog.result();
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CDimStyleDlg::kTextStyles);
  EXPECT_EQ(data.m_text.m_strTextStyle, "Notes");
}

// A page's colour list writes the chosen colour into its member and tells
// the page; "Others..." starts from the list's own colour, and Cancel there
// keeps it.
// A page that only counts what it is told.
class CountingPage : public DimPageWidget {
 public:
  CountingPage() : DimPageWidget(nullptr) {}
  int applied = 0;

 protected:
  // The test does not call this itself; the count rises when a choice in the list is passed on to
  // the page.
  void Apply() override { ++applied; }
};

TEST(DimStyleDialogsTest, PageColourListWritesTheMemberAndOthersStartsFromIt) {
  GuiApplication();
  // The list writes straight into this variable. It is declared before the page, so it is
  // destroyed after it.
  int color = 5;
  int changes = 0;
  CountingPage page;
  page.SetOnChange([&] { ++changes; });
  ColorComboBox* list = NewDimColorList("color", color, &page);
  // The signal carries the row, so it is enough to emit it without selecting the row first.
  list->activated(list->findText(QStringLiteral("Red")));
  EXPECT_EQ(color, 1);
  QString startedFrom;
  ModalCloser closer([&](QDialog& select) {
    startedFrom = Child<QLineEdit>(select, "selectedColor")->text();
    // Returning Rejected from the closer stands for Cancel.
    return QDialog::Rejected;
  });
  // "Others..." is the last row, whatever the number of colours before it.
  list->activated(list->count() - 1);
  EXPECT_EQ(startedFrom, QStringLiteral("Red"));
  EXPECT_EQ(color, 1);
  EXPECT_EQ(list->currentText(), QStringLiteral("Red"));
  // Two choices, two reports: the cancelled one is passed on as well, though the colour stays 1.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(page.applied, 2);
}

// "User Arrow..." lets the user pick one of the drawing's blocks for the
// list's arrow; Cancel there keeps the arrow the list had.
TEST(DimStyleDialogsTest, UserArrowPicksABlockOfTheDrawing) {
  GuiApplication();
  FcGraph graph;
  // Puts the arrow's block into the drawing, so that the selection box has something to offer;
  // without it the rest would make no sense.
  ASSERT_TRUE(PrepareDimArrow(graph, "_Dot").has_value());
  FcDimStyle style;
  // The sheet reaches the drawing's blocks through the style, so this comes before the sheet is
  // built.
  style.SetGraph(&graph);
  CDimStyleDlg data(style);
  QStringList seen;
  ModalCloser closer([&](QDialog& dialog) {
    auto* leader = Child<QComboBox>(dialog, "leaderArrow");
    const int userArrow = leader->findText(QStringLiteral("User Arrow..."));
    // Cancel goes first, while the list still has its original arrow to fall back on. Each turn
    // makes its own inner closer, because the block box opens on top of the sheet that the outer
    // closer is working.
    for (const bool pick : {false, true}) {
      ModalCloser select([&](QDialog& blocks) {
        seen << Child<QComboBox>(blocks, "names")->currentText();
        // The cast gives both return statements the type int, as a lambda with a deduced return
        // type requires.
        if (!pick) return static_cast<int>(QDialog::Rejected);
        Child<QComboBox>(blocks, "names")->setCurrentIndex(0);
        blocks.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        return blocks.result();
      });
      // The row is set as well as signalled, as after a real click. The list must then move off
      // "User Arrow..." by itself, back to the old arrow or on to the new one.
      leader->setCurrentIndex(userArrow);
      leader->activated(userArrow);
      seen << leader->currentText();
    }
    Child<QPushButton>(dialog, "ok")->click();
    return dialog.result();
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);
  // Two entries for each turn: the block box starts with no name selected, then the list shows the
  // arrow it ended with.
  EXPECT_EQ(seen, (QStringList{"", "Closed Filled", "", "Dot"}));
  EXPECT_EQ(data.m_vars.dimldrblk.str(), "_Dot");
}

}  // namespace
