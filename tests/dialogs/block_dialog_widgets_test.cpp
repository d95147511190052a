/*
 * Runs the block and save dialogs modally and checks which boxes they enable, what they show and
 * what they write back. A ModalCloser callback plays the user while ShowModalDialog blocks: it
 * reads widget states, types or clicks, and returns the code that ends the dialog. Flags start at
 * the opposite of the expected value, so a step that was skipped shows up as a failure. The save
 * tests work in a temporary folder, because the dialog looks at files that are really there.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include "commands/dialogs/block_def_dlg.h"
#include "commands/dialogs/insert_blk_dlg.h"
#include "commands/dialogs/save_dwg_dlg.h"
#include "commands/dialogs/select_blk_dlg.h"
#include "database/block.h"
#include "database/graph.h"
#include "dialogs/dialog_shows.h"
#include "tests/support/find_child.h"
#include "tests/support/gui_application.h"
#include "tests/support/modal_closer.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(BlockDialogWidgetsTest, BlockDefineShowsItsMembersAndAPickButtonKeepsTheTypedBasePoint) {
  GuiApplication();
  CBlkDefDlg data;
  data.m_ptBase = {3.0, 4.0};
  data.m_strName = "GATE";
  QString title, count, shownX, name;
  bool warned = false;
  ModalCloser closer([&](QDialog& dialog) {
    title = dialog.windowTitle();
    count = Child<QLabel>(dialog, "count")->text();
    // isVisibleTo asks whether the label would show along with the dialog, so the answer does not
    // depend on the window being on the screen yet.
    warned = Child<QLabel>(dialog, "warning")->isVisibleTo(&dialog);
    name = Child<QComboBox>(dialog, "name")->currentText();
    QLineEdit* x = Child<QLineEdit>(dialog, "x");
    shownX = x->text();
    // Only x is retyped. The base point must come back as 5 and 4, with y taken from the box that
    // was filled from the data.
    x->setText(QStringLiteral("5"));
    Child<QPushButton>(dialog, "selectObjects")->click();
    return dialog.result();
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CBlkDefDlg::kSelectObjects);
  EXPECT_EQ(title, QStringLiteral("Block define"));
  EXPECT_EQ(count, QStringLiteral("No selected object!"));
  EXPECT_TRUE(warned);
  EXPECT_EQ(name, QStringLiteral("GATE"));
  EXPECT_EQ(shownX, QStringLiteral("3"));
  EXPECT_DOUBLE_EQ(data.m_dBaseX, 5.0);
  // Shown again after the selection, the boxes hold what was typed.
  EXPECT_DOUBLE_EQ(data.m_ptBase.x, 5.0);
  EXPECT_DOUBLE_EQ(data.m_ptBase.y, 4.0);
}

// Two switches act on the scale boxes. With onScreen set, insertX and scaleY are both off. Once it
// is cleared and sameScale is set, insertX comes on but scaleY stays off, since it would merely
// repeat scaleX.
TEST(BlockDialogWidgetsTest, InsertBlockEnablesThePlacementBoxesOnlyWhenNotPlacedOnTheScreen) {
  GuiApplication();
  FcGraph graph;
  graph.GetBlockList().AddNew()->SetName("DOOR");
  CInsertBlkDlg data;
  data.m_pGraph = &graph;
  data.m_bOnScreen = 1;
  bool pointOnScreen = true, scaleYOnScreen = true, pointTyped = false, scaleYSame = true;
  QString okText;
  ModalCloser closer([&](QDialog& dialog) {
    pointOnScreen = Child<QLineEdit>(dialog, "insertX")->isEnabled();
    scaleYOnScreen = Child<QLineEdit>(dialog, "scaleY")->isEnabled();
    Child<QCheckBox>(dialog, "onScreen")->setChecked(false);
    Child<QCheckBox>(dialog, "sameScale")->setChecked(true);
    pointTyped = Child<QLineEdit>(dialog, "insertX")->isEnabled();
    scaleYSame = Child<QLineEdit>(dialog, "scaleY")->isEnabled();
    Child<QComboBox>(dialog, "name")->setEditText(QStringLiteral("DOOR"));
    Child<QLineEdit>(dialog, "scaleX")->setText(QStringLiteral("2"));
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
      // The whole caption is compared, so an added mnemonic or dots would leave the button
      // unpressed, okText empty and the dialog cancelled.
      if (button->text() == QStringLiteral("Insert")) {
        okText = button->text();
        button->click();
      }
    }
    return dialog.result();
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);
  EXPECT_FALSE(pointOnScreen);
  EXPECT_FALSE(scaleYOnScreen);
  EXPECT_TRUE(pointTyped);
  EXPECT_FALSE(scaleYSame);
  EXPECT_EQ(okText, QStringLiteral("Insert"));
  EXPECT_EQ(data.m_strName, "DOOR");
  EXPECT_EQ(data.m_bOnScreen, 0);
  EXPECT_DOUBLE_EQ(data.m_dScaleX, 2.0);
}

TEST(BlockDialogWidgetsTest, SelectBlockOffersNothingToChooseInADrawingWithoutBlocks) {
  GuiApplication();
  FcGraph graph;
  CSelectBlkDlg data;
  data.m_pGraph = &graph;
  bool okEnabled = true;
  ModalCloser closer([&](QDialog& dialog) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
      if (button->text().contains(QStringLiteral("OK"))) okEnabled = button->isEnabled();
    }
    // With OK disabled there is no way to accept, so the callback itself ends the dialog as
    // rejected.
    return QDialog::Rejected;
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kCancel);
  EXPECT_FALSE(okEnabled);
}

TEST(BlockDialogWidgetsTest, TheSaveDialogsTypeChangesTheExtensionAndEnablesTheBinarySwitch) {
  GuiApplication();
  TempDir folder;
  CSaveDWGDlg data;
  data.m_strFileName = folder.path() + "plan.dwg";
  bool binaryForDwg = true, binaryForDxf = false;
  QString renamed;
  ModalCloser closer([&](QDialog& dialog) {
    auto* binary = Child<QCheckBox>(dialog, "binaryDxf");
    binaryForDwg = binary->isEnabled();
    auto* types = Child<QComboBox>(dialog, "fileTypeCombo");
    types->setCurrentIndex(1);
    // setCurrentIndex does not send the signals of a user's choice, so both are emitted by hand,
    // and the dialog reacts whichever of the two it listens to.
    emit types->activated(1);
    emit types->textActivated(types->itemText(1));
    binaryForDxf = binary->isEnabled();
    renamed = Child<QLineEdit>(dialog, "fileNameEdit")->text();
    // With the DXF type chosen, clearing this box is what makes ChosenKind() give kAsciiDxf.
    binary->setChecked(false);
    dialog.accept();
    return dialog.result();
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);
  EXPECT_FALSE(binaryForDwg);
  EXPECT_TRUE(binaryForDxf);
  // The name box shows the bare file name, while m_strPathName below carries the folder as well.
  EXPECT_EQ(renamed, QStringLiteral("plan.dxf"));
  EXPECT_EQ(data.m_nFilterIndex, CSaveDWGDlg::kDxfType);
  EXPECT_EQ(data.ChosenKind(), FcFileKind::kAsciiDxf);
  EXPECT_EQ(data.m_strPathName, folder.path() + "plan.dxf");
}

// A name typed with a drawing type's extension is written as that type,
// whichever type the list shows, and the dialog asks about replacing only
// the file the name says (the folder holds a plan.dwg already, and no
// plan.dxf); any other name takes the extension of the type shown.
TEST(BlockDialogWidgetsTest, TheSaveDialogsOkTakesTheTypeATypedExtensionNames) {
  GuiApplication();
  TempDir folder;
  folder.Write("plan.dwg");
  // Each row gives the type shown in the list, the name typed, and the file name and kind
  // expected. "plan.DXF" keeps its capitals, and "plan.v2" becomes "plan.v2.dwg" because v2 names
  // no drawing type and so counts as part of the name.
  struct Case {
    int shownType;
    const char* typed;
    const char* written;
    FcFileKind kind;
  } const cases[] = {
      {CSaveDWGDlg::kDwgType, "plan.dxf", "plan.dxf", FcFileKind::kAsciiDxf},
      {CSaveDWGDlg::kDwgType, "plan.DXF", "plan.DXF", FcFileKind::kAsciiDxf},
      {CSaveDWGDlg::kDxfType, "other.dwg", "other.dwg", FcFileKind::kDwg},
      {CSaveDWGDlg::kDxfType, "plan", "plan.dxf", FcFileKind::kAsciiDxf},
      {CSaveDWGDlg::kDwgType, "plan.v2", "plan.v2.dwg", FcFileKind::kDwg},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CSaveDWGDlg data;
    data.m_nFilterIndex = c.shownType;
    // The starting name puts the dialog in the temporary folder; the name typed later replaces
    // "start" but stays in that folder.
    data.m_strFileName = folder.path() + "start";
    // A question whether to replace a file is answered No, which keeps the
    // dialog open and so ends it cancelled.
    int replaceQuestions = 0;
    // A question would block inside dialog.accept(), so a repeating timer looks for one from
    // within the nested event loop. It is declared after the counter and is therefore destroyed
    // before it.
    QTimer questionCloser;
    QObject::connect(&questionCloser, &QTimer::timeout, [&replaceQuestions] {
      // The active modal widget is usually the save dialog itself; the cast lets message boxes
      // alone through.
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        ++replaceQuestions;
        box->done(QMessageBox::No);
      }
    });
    questionCloser.start(5);
    ModalCloser closer([&](QDialog& dialog) {
      Child<QLineEdit>(dialog, "fileNameEdit")->setText(QString::fromUtf8(c.typed));
      dialog.accept();
      return dialog.result();
    });
    // An assertion is used here because the path and kind mean nothing after a cancelled dialog.
    // It ends the whole test, and the trace above names the case.
    ASSERT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);
    EXPECT_EQ(replaceQuestions, 0);
    EXPECT_EQ(data.m_strPathName, folder.path() + c.written);
    EXPECT_EQ(data.ChosenKind(), c.kind);
  }
}

}  // namespace

