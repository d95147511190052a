#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/dialogs/about_dlg.h"
#include "core/resbuf.h"
#include "database/graph.h"
#include "database/undo_list.h"
#include "database/undo_setting_items.h"
#include "display/display_surface.h"
#include "files/drawing_file.h"
#include "shell/modal_dialog.h"
#include "tests/support/modal_closer.h"
#include "tests/support/program_window.h"
#include "tests/support/test_command.h"
#include "window/main_frame.h"

namespace {

// The current colour changed as a command changes it, one undoable step.
void ChangeColour(FcGraph& graph, short colour) {
  auto* item = new FcSysVarUndoItem;
  item->AddVariable(graph, "cecolor");
  graph.GetSysVars().SetCeColor(colour);
  AddUndoItem(graph, item);
}

// Texts, dimensions, hatches and blocks: a regen of it draws on several
// threads and through the fonts every drawing shares.
const std::string kLargeDrawing = std::string(KOVRA_CORPUS_DIR) + "/dxf/libredwg__example_2000.dxf";

// Several drawings open at once, each with its own command thread, all
// served by the one window thread. Most of these faults show only under
// the thread sanitizer; in a plain build the tests still check that every
// drawing ends as it should.
class DrawingsAtOnceTest : public ProgramWindowTest {
 protected:
  // Copies of the large drawing, each in a window of its own and
  // regenerating on three threads.
  std::vector<DrawingView*> OpenLarge(MainFrame& frame, int count) {
    std::vector<DrawingView*> views;
    for (int i = 0; i < count; ++i) {
      DrawingView* view = frame.OpenDrawingWindow(CopyFile(kLargeDrawing, "plan" + std::to_string(i) + ".dxf"));
      if (view == nullptr) return {};
      view->Surface().regenThreads = 3;
      views.push_back(view);
    }
    ProcessPending();
    return views;
  }

  // Presses the keys of the line and Enter, and goes on while the command
  // works.
  static void Enter(DrawingView& view, const std::string& line) {
    for (char ch : line) Press(view, 0, QString(QChar(ch)));
    Press(view, Qt::Key_Return);
  }

  static void WaitUntilIdle(const std::vector<DrawingView*>& views) {
    ProcessUntil([&] {
      for (DrawingView* view : views)
        if (view->Core().CommandRuns()) return false;
      return true;
    });
  }

  static void Activate(MainFrame& frame, DrawingView& view) {
    frame.findChild<QMdiArea*>()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(view.parentWidget()));
  }
};

// Each drawing regenerates into its own list while the others do; each
// ends with the list it had after opening.
TEST_F(DrawingsAtOnceTest, SeveralDrawingsRegenerateAtOnce) {
  MainFrame& frame = Start(QStringList{});
  const std::vector<DrawingView*> views = OpenLarge(frame, 3);
  ASSERT_EQ(views.size(), 3u);
  std::vector<int> groups;
  for (DrawingView* view : views) groups.push_back(view->Surface().GetGroupCount());
  ASSERT_GT(groups.front(), 0);
  for (DrawingView* view : views) Enter(*view, "regen");
  WaitUntilIdle(views);
  for (std::size_t i = 0; i < views.size(); ++i) EXPECT_EQ(views[i]->Surface().GetGroupCount(), groups[i]) << i;
}

// Bringing a drawing forward shows its colour in the status bar; a command
// that changes the colour meanwhile is not read under its hands, and the
// bar shows the new colour once the command is done.
TEST_F(DrawingsAtOnceTest, SwitchingDrawingsWhileOneChangesItsColour) {
  MainFrame& frame = Start(QStringList{});
  DrawingView& other = *frame.ActiveView();
  DrawingView& busy = *frame.NewDrawingWindow();
  UseTestCommand([] {
    ChangeColour(*CurrentGraph(), 3);
    return kStatusDone;
  });
  Enter(busy, "TestBody");
  Activate(frame, other);
  Activate(frame, busy);
  WaitUntilIdle({&busy});
  EXPECT_EQ(busy.Panes().color, QStringLiteral("3"));
}

// The safety copy falls due while a command changes the drawing: it is
// written once the command is done, with the change.
TEST_F(DrawingsAtOnceTest, AutosaveDueDuringACommandWaitsForIt) {
  MainFrame& frame = Start(QStringList{});
  DrawingView& view = *frame.ActiveView();
  UseTestCommand([] {
    ChangeColour(*CurrentGraph(), 5);
    return kStatusDone;
  });
  Enter(view, "TestBody");
  view.AutoSave();
  const std::string copy = view.AutoSavePath();
  EXPECT_FALSE(std::filesystem::exists(copy));
  WaitUntilIdle({&view});
  ASSERT_TRUE(std::filesystem::exists(copy));
  FcGraph saved;
  ASSERT_EQ(OpenDrawing(saved, copy, false, nullptr), FcOpenResult::kDone);
  EXPECT_EQ(saved.GetSysVars().cecolor, 5);
}

// A dialog a command asks for looks at the command's drawing, not at the
// drawing whose window the user brought forward meanwhile.
TEST_F(DrawingsAtOnceTest, ADialogSeesTheDrawingOfTheCommandThatAsked) {
  MainFrame& frame = Start(QStringList{});
  DrawingView& other = *frame.ActiveView();
  DrawingView& asking = *frame.NewDrawingWindow();
  Activate(frame, other);
  ASSERT_EQ(frame.ActiveView(), &other);
  FcGraph* seen = nullptr;
  ModalCloser closer([&seen](QDialog&) {
    seen = CurrentGraph();
    return QDialog::Accepted;
  });
  UseTestCommand([] {
    CAboutDlg about;
    RunModalDialog(about);
    return kStatusDone;
  });
  Enter(asking, "TestBody");
  WaitUntilIdle({&asking});
  EXPECT_EQ(closer.Closed(), 1);
  EXPECT_EQ(seen, &asking.Drawing());
}

// The program ends while one drawing waits at a prompt and another
// regenerates: both commands end and every thread with them.
TEST_F(DrawingsAtOnceTest, ProgramEndsWithDrawingsMidCommand) {
  MainFrame& frame = Start(QStringList{});
  const std::vector<DrawingView*> views = OpenLarge(frame, 2);
  ASSERT_EQ(views.size(), 2u);
  TypeLine(*views[0], "line");
  TypeLine(*views[0], "0,0");
  ASSERT_TRUE(views[0]->Core().IsWaitingForInput());
  Enter(*views[1], "regen");
  frame_.reset();
}

}  // namespace
