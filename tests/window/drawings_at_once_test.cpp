#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <functional>
#include <semaphore>
#include <string>
#include <vector>

#include "commands/dialogs/about_dlg.h"
#include "core/resbuf.h"
#include "database/graph.h"
#include "database/undo_list.h"
#include "database/undo_setting_items.h"
#include "display/display_surface.h"
#include "files/drawing_file.h"
#include "tests/support/corpus_lines.h"
#include "platform/frame_link.h"
#include "shell/modal_dialog.h"
#include "tests/support/modal_closer.h"
#include "tests/support/program_window.h"
#include "tests/support/source_paths.h"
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
const std::string kLargeDrawing = KovraCorpusDir() + "/dxf/libredwg__example_2000.dxf";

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

  // Starts a command in the view that computes until released, then does
  // what then says and ends with the status; returns once it computes.
  void StartHeld(DrawingView& view, std::function<void()> then = {}, int status = kStatusDone) {
    started_ = false;
    UseTestCommand([this, then, status] {
      started_ = true;
      // The window thread waits for events, and the flag is none.
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
      release_.acquire();
      if (then) then();
      return status;
    });
    Enter(view, "TestBody");
    ProcessUntil([this] { return started_.load(); });
  }

  void Release() { release_.release(); }

 private:
  std::atomic<bool> started_ = false;
  std::binary_semaphore release_{0};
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

// Commands that end in a drawing behind the one the user works in say
// what they say in their own command line, the drawing's prompt included,
// and leave the user's drawing in front with the keys, where the next
// command typed goes.
TEST_F(DrawingsAtOnceTest, CommandsEndingBehindTheActiveDrawingReportThereAndStayBehind) {
  MainFrame& frame = Start(QStringList{});
  DrawingView& front = *frame.ActiveView();
  DrawingView& behind = *frame.NewDrawingWindow();
  StartHeld(behind, [] {
    PrintMessage("Regenerating behind.");
    ShowPrompt("Behind:");
  });
  // Queued while the first computes; it is no command, which the view
  // itself reports once it has heard back.
  behind.Core().ExecuteMacro("^C^C_NoSuchCommand");
  Activate(frame, front);
  front.setFocus();
  const std::vector<std::string> frontHistory = front.CommandLine().History();
  const std::string frontPrompt = front.CommandLine().DisplayedLine();
  Release();
  ProcessUntil([&] { return !behind.Core().CommandRuns() && behind.Core().GetCommandQueue().empty(); });
  ProcessPending();
  EXPECT_EQ(frame.ActiveView(), &front);
  EXPECT_EQ(QApplication::focusWidget(), &front);
  EXPECT_EQ(front.CommandLine().History(), frontHistory);
  EXPECT_EQ(front.CommandLine().DisplayedLine(), frontPrompt);
  const std::vector<std::string>& history = behind.CommandLine().History();
  ASSERT_GE(history.size(), 3u);
  EXPECT_EQ(history[history.size() - 3], "Regenerating behind.");
  EXPECT_TRUE(history.back().starts_with("Unknown command")) << history.back();
}

// A command queued behind the running one in a drawing (a menu item chosen
// while it computes) starts once that one ends, on that drawing, even when
// the user has brought another forward meanwhile.
TEST_F(DrawingsAtOnceTest, ASettingsCommandQueuedInADrawingEditsThatDrawing) {
  MainFrame& frame = Start(QStringList{});
  DrawingView& front = *frame.ActiveView();
  DrawingView& queuing = *frame.NewDrawingWindow();
  const double grid = front.Drawing().GetSysVars().gridunit.x;
  StartHeld(queuing);
  queuing.Core().ExecuteMacro("^C^C_dsettings");
  Activate(frame, front);
  ModalCloser closer([](QDialog& dialog) {
    auto* spacing = dialog.findChild<QLineEdit*>(QStringLiteral("Grid X Space"));
    if (spacing == nullptr) return static_cast<int>(QDialog::Rejected);
    spacing->setText(QStringLiteral("25"));
    // OK reads the pages back, which ending the dialog alone would not.
    dialog.accept();
    return dialog.result();
  });
  Release();
  ProcessUntil([&] { return closer.Closed() == 1 && !queuing.Core().CommandRuns(); });
  EXPECT_EQ(queuing.Drawing().GetSysVars().gridunit.x, 25.0);
  EXPECT_EQ(front.Drawing().GetSysVars().gridunit.x, grid);
}

// A command waits in one drawing while the user starts one in another and
// goes back and forth between them, the windows shown maximized: each
// prompt keeps waiting, each answer goes to its own drawing, and an undo
// in each takes back only what was drawn there.
TEST_F(DrawingsAtOnceTest, CommandsWaitInTwoDrawingsWhileTheUserSwitchesBetweenThem) {
  MainFrame& frame = Start(QStringList{});
  DrawingView& first = *frame.ActiveView();
  ASSERT_TRUE(qobject_cast<QMdiSubWindow*>(first.parentWidget())->isMaximized());
  TypeLine(first, "line");
  TypeLine(first, "0,0");
  DrawingView& second = *frame.NewDrawingWindow();
  ProcessPending();
  TypeLine(second, "line");
  TypeLine(second, "5,5");
  for (DrawingView* view : {&first, &second, &first}) {
    Activate(frame, *view);
    ProcessPending();
    // Shown, each takes the size it has been given.
    view->repaint();
  }
  ASSERT_TRUE(first.Core().IsWaitingForInput());
  ASSERT_TRUE(second.Core().IsWaitingForInput());
  for (const char* point : {"10,10", ""}) TypeLine(first, point);
  Activate(frame, second);
  for (const char* point : {"15,5", "15,15", ""}) TypeLine(second, point);
  EXPECT_EQ(LineCount(first.Drawing()), 1);
  EXPECT_EQ(LineCount(second.Drawing()), 2);
  TypeLine(second, "undo");
  EXPECT_EQ(LineCount(first.Drawing()), 1);
  const int secondLines = LineCount(second.Drawing());
  EXPECT_LT(secondLines, 2);
  Activate(frame, first);
  TypeLine(first, "undo");
  EXPECT_EQ(LineCount(first.Drawing()), 0);
  EXPECT_EQ(LineCount(second.Drawing()), secondLines);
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

// The program's end asks about a modified drawing while another one's
// Close command ends: that drawing goes by its own close, and the end
// passes over it instead of closing it once more.
TEST_F(DrawingsAtOnceTest, ADrawingThatClosesWhileTheEndAsksAboutAnotherIsPassedOver) {
  MainFrame& frame = Start(QStringList{});
  DrawingView& asked = *frame.ActiveView();
  for (const char* line : {"line", "0,0", "10,10", ""}) TypeLine(asked, line);
  DrawingView& closing = *frame.NewDrawingWindow();
  ProcessPending();
  const QPointer<QWidget> closingWindow = closing.parentWidget();
  StartHeld(closing, {}, kCloseDrawing);
  // The frame's own box, whose event loop lets the Close command end.
  frame.SetQuestions(nullptr);
  const int level = QThread::currentThread()->loopLevel();
  bool released = false;
  int answered = 0;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || QThread::currentThread()->loopLevel() <= level) return;
    if (!released) {
      released = true;
      Release();
      return;
    }
    if (closingWindow != nullptr && closingWindow->isVisible()) return;
    ++answered;
    box->button(QMessageBox::No)->click();
  });
  answer.start(5);
  frame.close();
  ProcessPending();
  answer.stop();
  frame.SetQuestions(&questions_);
  EXPECT_EQ(answered, 1);
  EXPECT_TRUE(frame.Views().empty());
}

}  // namespace
