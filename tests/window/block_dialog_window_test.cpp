/*
 * Runs the block command through two visits to its dialog. The first fills in a name and base
 * point and leaves by the select button, the command line then supplies the selection, and the
 * second visit confirms with OK. Each ModalCloser is set up before the input that brings its
 * dialog up, and the outcome is read from the drawing's block list.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include "database/block.h"
#include "database/graph.h"
#include "tests/support/find_child.h"
#include "tests/support/modal_closer.h"
#include "tests/support/program_window.h"

namespace {

using BlockDialogWindowTest = ProgramWindowTest;

// A base point typed before "Select objects" is still in the boxes when the
// dialog comes back after the selection, and becomes the block's base.
TEST_F(BlockDialogWindowTest, ABasePointTypedBeforeSelectingObjectsIsKept) {
  MainFrame& frame = Start({});
  DrawingView& view = *frame.ActiveView();
  TypeLine(view, "line");
  // The empty entry ends the line command after one segment, which gives "all" something to select
  // later.
  for (const char* point : {"0,0", "10,0", ""}) TypeLine(view, point);
  ProcessUntil([&] { return !view.Core().CommandRuns(); });

  ModalCloser typed([](QDialog& dialog) {
    Child<QComboBox>(dialog, "name")->setCurrentText(QStringLiteral("GATE"));
    Child<QLineEdit>(dialog, "x")->setText(QStringLiteral("5"));
    Child<QLineEdit>(dialog, "y")->setText(QStringLiteral("7"));
    Child<QPushButton>(dialog, "selectObjects")->click();
    return dialog.result();
  });
  TypeLine(view, "block");
  ASSERT_TRUE(view.Core().IsWaitingForInput());
  TypeLine(view, "all");
  QString shownX;
  QString shownY;
  // Has to exist before the empty line below ends the selection, since that brings the dialog
  // back.
  ModalCloser accepted([&](QDialog& dialog) {
    shownX = Child<QLineEdit>(dialog, "x")->text();
    shownY = Child<QLineEdit>(dialog, "y")->text();
    KeepPicture(dialog, QStringLiteral("block_dialog_after_selection.png"));
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    return dialog.result();
  });
  TypeLine(view, "");
  ProcessUntil([&] { return !view.Core().CommandRuns(); });
  EXPECT_EQ(typed.Closed(), 1);
  EXPECT_EQ(accepted.Closed(), 1);
  EXPECT_EQ(shownX, QStringLiteral("5"));
  EXPECT_EQ(shownY, QStringLiteral("7"));
  const FcBlock* block = view.Drawing().GetBlockList().FindByName("GATE");
  ASSERT_NE(block, nullptr);
  EXPECT_DOUBLE_EQ(block->GetBasePoint().x, 5.0);
  EXPECT_DOUBLE_EQ(block->GetBasePoint().y, 7.0);
}

}  // namespace
