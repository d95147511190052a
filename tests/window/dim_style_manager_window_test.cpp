/*
 * Opens a copied sample drawing, brings up the dimension style manager by typing its command, and
 * leaves it with Escape. The closer is in place before the command is typed, and the checks wait
 * until the command has ended.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <string>

#include "database/graph.h"
#include "database/undo_list.h"
#include "tests/support/corpus_samples.h"
#include "tests/support/modal_closer.h"
#include "tests/support/program_window.h"

namespace {

using DimStyleManagerWindowTest = ProgramWindowTest;

// Leaving the manager by Escape changes nothing: the drawing stays
// unmodified and closing it asks no question.
TEST_F(DimStyleManagerWindowTest, EscapeChangesNothingAndLeavesTheDrawingUnmodified) {
  MainFrame& frame = Start({QString::fromStdString(CopyFile(kSampleDxf, "styles.dxf"))});
  DrawingView& view = *frame.ActiveView();
  // The starting state is pinned down first, or the same check at the end would prove nothing.
  ASSERT_EQ(view.Drawing().GetSysVars().Modified, 0);
  ModalCloser manager([&](QDialog& dialog) {
    KeepPicture(dialog, QStringLiteral("dim_style_manager.png"));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    return dialog.result();
  });
  TypeLine(view, "dimstyle");
  ProcessUntil([&] { return !view.Core().CommandRuns(); });
  EXPECT_EQ(manager.Closed(), 1);
  EXPECT_EQ(view.Drawing().GetSysVars().Modified, 0);
  EXPECT_EQ(view.Drawing().GetUndoList().GetCurrent(), nullptr);
  EXPECT_FALSE(view.Title().endsWith(QLatin1Char('*')));
  EXPECT_TRUE(view.SaveModified());
  // Looked at after SaveModified, which is the call that would have asked.
  EXPECT_TRUE(questions_.questions.empty());
}

}  // namespace
