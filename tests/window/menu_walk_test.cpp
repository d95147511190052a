#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolButton>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/menu_walk.h"
#include "tests/support/source_paths.h"

namespace {

// Backing out of every item of a drawing read from a file leaves it as
// it was, and the program takes the next command; the driver
// "kovra_menu_walk" walks with every answer.
TEST_F(MenuWalkTest, CancellingEveryItemChangesNothing) {
  WalkEverything(kWalkedCorpusDrawing, {{MenuWalk::Answer::kCancel, ""}});
}

// The mode panes flip their mode and back, between commands and while one
// waits, and their menus' items do what the keys do; the waiting command
// still ends on Esc.
TEST_F(MenuWalkTest, StatusBarTogglesBetweenAndDuringCommands) {
  MainFrame& frame = Start({QString::fromStdString(CopyFile(kWalkedCorpusDrawing, "walked.dwg"))});
  frame.SetQuestions(nullptr);
  ModalAnswerer answerer;
  answerer.Use(ModalAnswerer::Answer::kCancel);
  DrawingView& view = *frame.ActiveView();
  const DrawingView::Mode modes[] = {DrawingView::Mode::kSnap, DrawingView::Mode::kGrid, DrawingView::Mode::kOrtho,
                                     DrawingView::Mode::kObjectSnap};
  for (const bool waiting : {false, true}) {
    SCOPED_TRACE(waiting);
    if (waiting) TypeLine(view, "_line");
    const std::string before = MenuWalk::Contents(view.Drawing());
    for (DrawingView::Mode mode : modes) {
      QToolButton& button = frame.ModeButton(mode);
      const bool was = button.isChecked();
      button.click();
      WaitForPromptOrIdle(view);
      EXPECT_NE(button.isChecked(), was);
      button.click();
      WaitForPromptOrIdle(view);
      EXPECT_EQ(button.isChecked(), was);
      std::unique_ptr<QMenu> menu = frame.MakePaneMenu(mode);
      if (menu == nullptr) continue;
      QAction* on = menu->actions().front();
      on->trigger();
      EXPECT_NE(button.isChecked(), was);
      on->trigger();
      EXPECT_EQ(button.isChecked(), was);
      // The settings sheet is a command of its own, which would end the
      // waiting one.
      if (waiting) continue;
      menu->actions().back()->trigger();
      ProcessUntil([&] { return !view.Core().CommandRuns(); });
    }
    EXPECT_EQ(view.Core().IsWaitingForInput(), waiting);
    Press(view, Qt::Key_Escape);
    ProcessUntil([&] { return !view.Core().CommandRuns(); });
    EXPECT_EQ(MenuWalk::Contents(view.Drawing()), before);
  }
}

// A recent file deleted since opens nothing, with a drawing open or none,
// and the program goes on.
TEST_F(MenuWalkTest, ARecentFileSinceDeletedOpensNothing) {
  const std::string path = CopyFile(kWalkedCorpusDrawing, "gone.dwg");
  MainFrame& frame = Start({QString::fromStdString(path)});
  frame.SetQuestions(nullptr);
  frame.CloseActiveDrawing();
  ProcessUntil([&] { return frame.Views().empty(); });
  std::filesystem::remove(path);
  const auto recentEntry = [&] {
    for (QAction* action : frame.findChildren<QAction*>())
      if (action->text().contains(QStringLiteral("gone.dwg"))) return action;
    return static_cast<QAction*>(nullptr);
  };
  ASSERT_NE(recentEntry(), nullptr);
  recentEntry()->trigger();
  ProcessPending();
  EXPECT_TRUE(frame.Views().empty());
  frame.NewDrawingWindow();
  ASSERT_NE(recentEntry(), nullptr);
  recentEntry()->trigger();
  ProcessPending();
  ASSERT_EQ(frame.Views().size(), 1u);
  TypeLine(*frame.ActiveView(), "_id");
  EXPECT_TRUE(frame.ActiveView()->Core().IsWaitingForInput());
}

// Two drawings tiled and cascaded, closed in turn between the
// arrangements, the last while minimised; the arrangements with no window
// left do nothing, and New still opens one.
TEST_F(MenuWalkTest, TwoDrawingsArrangedAndClosedInTurn) {
  const std::string first = CopyFile(kWalkedCorpusDrawing, "first.dwg");
  const std::string second = CopyFile(KovraCorpusDir() + "/dxf/ezdxf__bin_dxf_r14.dxf", "second.dxf");
  MainFrame& frame = Start({QString::fromStdString(first), QString::fromStdString(second)});
  frame.SetQuestions(nullptr);
  ASSERT_EQ(frame.Views().size(), 2u);
  const char* const arrangements[] = {"item Tile Horizontally", "item Tile Vertically", "item Cascade",
                                      "item Arrange Icons"};
  const auto arrange = [&] {
    for (const char* name : arrangements) {
      QAction* item = MenuWalk::Find(frame, name);
      ASSERT_NE(item, nullptr) << name;
      item->trigger();
      ProcessPending();
      for (DrawingView* view : frame.Views()) view->grab();
    }
  };
  arrange();
  frame.CloseActiveDrawing();
  ProcessUntil([&] { return frame.Views().size() == 1; });
  arrange();
  frame.Area().subWindowList().front()->showMinimized();
  arrange();
  frame.Area().setActiveSubWindow(frame.Area().subWindowList().front());
  frame.CloseActiveDrawing();
  ProcessUntil([&] { return frame.Views().empty(); });
  arrange();
  MenuWalk::Find(frame, "item New...")->trigger();
  ProcessUntil([&] { return frame.Views().size() == 1; });
  TypeLine(*frame.ActiveView(), "_id");
  EXPECT_TRUE(frame.ActiveView()->Core().IsWaitingForInput());
}

}  // namespace
