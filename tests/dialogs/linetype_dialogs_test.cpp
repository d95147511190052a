/*
 * Checks the linetype dialog and the dialog that loads linetypes from a file, both working on
 * copies while the graph stays as it was. The first three tests load a CLineTypeDlg from a graph,
 * show it through ShowModalDialog and let a ModalCloser read or type in the scale boxes. They
 * cover a changed scale, scales left alone and scales that are refused. The last test builds the
 * load dialog directly, without a modal loop, over a table copied from the graph.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "commands/dialogs/linetype_dlg.h"
#include "commands/dialogs/load_ltype_dlg.h"
#include "database/graph.h"
#include "database/linetype.h"
#include "dialogs/dialog_shows.h"
#include "dialogs/load_linetype_dialog.h"
#include "tests/support/gui_application.h"
#include "tests/support/kept_picture.h"
#include "tests/support/modal_closer.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(LinetypeDialogWidgetTest, ListsTheLinetypesAndHandsTheScalesToTheData) {
  GuiApplication();
  FcGraph graph;
  graph.GetOrCreateLinetype("Dashed");
  CLineTypeDlg data;
  data.m_pGraph = &graph;
  data.Load();
  QStringList names;
  QString label;
  ModalCloser closer([&](QDialog& dialog) {
    auto* list = dialog.findChild<QTableWidget*>(QStringLiteral("linetypes"));
    for (int row = 0; row < list->rowCount(); ++row) names << list->item(row, 0)->text();
    label = dialog.findChild<QLabel*>(QStringLiteral("currentLinetype"))->text();
    dialog.findChild<QLineEdit*>(QStringLiteral("globalScale"))->setText(QStringLiteral("2"));
    dialog.accept();
    // The dialog's own result is handed on instead of a fixed Accepted, so a dialog that refused
    // to close would not count as OK.
    return dialog.result();
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);
  // Only "Dashed" was created by the test; the other three rows come before it without being asked
  // for.
  EXPECT_EQ(names, (QStringList{QStringLiteral("ByLayer"), QStringLiteral("ByBlock"), QStringLiteral("Continuous"),
                                QStringLiteral("Dashed")}));
  EXPECT_EQ(label, QStringLiteral("Current Linetype: ByLayer"));
  EXPECT_EQ(data.m_dGlobalScale, 2.0);
  EXPECT_TRUE(data.m_bScaleChanged);
  // The typed 2 is in the data only; the graph keeps its scale of 1.
  EXPECT_EQ(graph.GetSysVars().ltscale, 1.0);
}

// Scales finer than four decimals come back from OK exactly: the boxes
// once rounded them, so that OK with nothing typed changed both scales and
// regenerated the drawing.
TEST(LinetypeDialogWidgetTest, OkGivesBackTheScalesLeftAloneExactly) {
  GuiApplication();
  FcGraph graph;
  // Neither value can be written in four decimals, so a box that rounded would give back 0.1235
  // and 0.6667 and fail the exact comparisons below.
  graph.GetSysVars().ltscale = 0.123456789;
  graph.GetSysVars().celtscale = 2.0 / 3.0;
  CLineTypeDlg data;
  data.m_pGraph = &graph;
  data.Load();
  ModalCloser closer([](QDialog& dialog) {
    dialog.accept();
    return dialog.result();
  });
  ASSERT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);
  EXPECT_EQ(data.m_dGlobalScale, 0.123456789);
  EXPECT_EQ(data.m_dEntityScale, 2.0 / 3.0);
  EXPECT_FALSE(data.m_bScaleChanged);
}

// A scale of zero or less typed into either box is refused, the dialog
// staying open with the text as typed: OK once closed the dialog and the
// drawing kept its scale without a word.
TEST(LinetypeDialogWidgetTest, AScaleOfZeroOrLessIsRefusedAsTyped) {
  GuiApplication();
  FcGraph graph;
  graph.GetSysVars().ltscale = 2.0;
  graph.GetSysVars().celtscale = 3.0;
  for (const char* name : {"globalScale", "entityScale"}) {
    for (const char* typed : {"0", "-0", "-2", "-1e-9"}) {
      SCOPED_TRACE(std::string(name) + " " + typed);
      // Fresh data for each of the eight pairs of box and text, so that one refusal cannot affect
      // the next.
      CLineTypeDlg data;
      data.m_pGraph = &graph;
      data.Load();
      QString refusal, kept;
      bool stayedOpen = false;
      ModalCloser closer([&](QDialog& dialog) {
        auto* box = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
        box->setFocus();
        box->selectAll();
        // Sent as key presses because setText goes past a line edit's validator, and the keys are
        // what a user's input passes through.
        QTest::keyClicks(box, QString::fromLatin1(typed));
        {
          // Must exist before accept(), which opens the refusal and would otherwise wait for
          // someone to close it.
          MessageCloser message;
          dialog.accept();
          refusal = message.Text();
        }
        // Read before the handler returns Rejected, which closes the dialog whatever accept() did.
        stayedOpen = dialog.isVisible();
        kept = box->text();
        return int(QDialog::Rejected);
      });
      ShowModalDialog(data, nullptr);
      EXPECT_EQ(refusal.toStdString(), "Please enter a number greater than 0.");
      EXPECT_TRUE(stayedOpen);
      EXPECT_EQ(kept.toStdString(), typed);
    }
  }
}

TEST(LinetypeDialogWidgetTest, TheLoadDialogLoadsTheSelectedRowsIntoTheCopy) {
  GuiApplication();
  TempDir folder;
  FcGraph graph;
  CLinetypeTableCopy table;
  table.Load(graph);
  CLoadLTypeDlg data;
  // The data points at the table and the dialog works on the data, so both have to outlive the
  // dialog; the order of declaration sees to that.
  data.m_pTable = &table;
  // Two linetypes in five lines. The third line, "A,1,-1", is a second pattern line under DOT and
  // is the one reported as passed over, while DOT itself is still listed.
  data.ReadFile(folder.Write("two.lin", "*DOT,Dots\nA,0,-.25\nA,1,-1\n*CENTER,Center\nA,1.25,-.25,.25,-.25\n"));
  LoadLinetypeDialog dialog(data);
  auto* list = dialog.findChild<QTableWidget*>(QStringLiteral("available"));
  ASSERT_EQ(list->rowCount(), 2);
  EXPECT_EQ(list->horizontalHeaderItem(1)->text().toStdString(), "Description");
  EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("passedOver"))->text().toStdString(),
            "Line 3 of the linetype file holds no linetype: A,1,-1");
  EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("path"))->text().toStdString(), data.m_strPath);
  KeepPicture(dialog, QStringLiteral("load_linetype_dialog.png"));
  // Row 1 is CENTER, in file order. DOT in row 0 stays unselected and so must be missing from the
  // table, for which FindByName gives -1.
  list->selectRow(1);
  dialog.accept();
  EXPECT_EQ(table.FindByName("DOT"), -1);
  // A loaded linetype goes to the end of the table, so its index is the count less one.
  EXPECT_EQ(table.FindByName("CENTER"), table.GetCount() - 1);
  EXPECT_EQ(graph.GetLinetypeList().FindByName("CENTER"), nullptr);
}

}  // namespace
