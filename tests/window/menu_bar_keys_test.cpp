#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <QWindow>
#include <cstddef>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/corpus_lines.h"
#include "tests/support/menu_bar_keys_fixture.h"
#include "tests/support/modal_closer.h"
#include "tests/support/property_seeds.h"

namespace {

// Every menu of the bar and every submenu, opened by each way the mouse
// and the keys have into the bar and closed by each way out, leaves the
// keys to the command line: the command typed next is the one that runs.
// A menu opened from the keys kept them in the bar once Escape had closed
// it, and the letters of the command opened Edit, where Enter ran Undo.
TEST_F(MenuBarKeysTest, EveryWayIntoTheBarGivesTheKeysBackToTheCommandLine) {
  MainFrame& frame = StartActive();
  DrawingView& view = WithALine(frame);
  ASSERT_EQ(LineCount(view.Drawing()), 1);
  const QList<QAction*> bar = BarMenus(frame);
  ASSERT_FALSE(bar.isEmpty());

  using Opening = std::function<void(const OpenedMenu&)>;
  const struct {
    const char* name;
    Opening open;
  } topOpenings[] = {
      {"a click", [&](const OpenedMenu& menu) { ClickOnBar(frame, *bar[menu.top]); }},
      {"Alt+letter", [&](const OpenedMenu& menu) { Key(frame, Qt::Key(Mnemonic(*bar[menu.top]).unicode()), Qt::AltModifier); }},
      {"Alt, then arrows", [&](const OpenedMenu& menu) { AltThenArrows(frame, menu.top); }},
      // Where the platform gives F10 to the bar it opens the first menu;
      // elsewhere it opens nothing, and the keys must stay where they were.
      {"F10, then arrows",
       [&](const OpenedMenu& menu) {
         Key(frame, Qt::Key_F10);
         for (int step = 0; step < menu.top; ++step) Key(frame, Qt::Key_Right);
       }},
  };
  const struct {
    const char* name;
    Opening open;
  } subOpenings[] = {
      {"keys",
       [&](const OpenedMenu& menu) {
         AltThenArrows(frame, menu.top);
         if (Open() != nullptr) KeysIntoSubmenu(frame, *Open(), *menu.item);
       }},
      {"hovering",
       [&](const OpenedMenu& menu) {
         ClickOnBar(frame, *bar[menu.top]);
         if (Open() == nullptr) return;
         HoverOver(*Open(), *menu.item);
         (void)Until([&] { return Open() == menu.item->menu(); });
       }},
  };
  const struct {
    const char* name;
    std::function<bool()> close;
  } closings[] = {
      {"Escape", [&] { return CloseEveryLevel([&] { Key(frame, Qt::Key_Escape); }); }},
      {"Escape twice",
       [&] {
         const bool closed = CloseEveryLevel([&] { Key(frame, Qt::Key_Escape); });
         Key(frame, Qt::Key_Escape);
         return closed;
       }},
      {"a click on the status bar",
       [&] {
         QTest::mouseClick(&Window(frame), Qt::LeftButton, {}, frame.statusBar()->geometry().center());
         return Open() == nullptr;
       }},
      {"Alt again", [&] { return CloseEveryLevel([&] { Key(frame, Qt::Key_Alt); }); }},
  };

  QSet<QMenu*> openedByLetter;
  const auto runCase = [&](const OpenedMenu& menu, const char* way, const Opening& open,
                           const std::function<bool()>& close) {
    QMenu* wanted = menu.item != nullptr ? menu.item->menu() : bar[menu.top]->menu();
    open(menu);
    QMenu* opened = Open();
    // Two menus of the bar may share a letter: Alt+letter opens them in
    // turn.
    const bool byLetter = menu.item == nullptr && opened != nullptr && opened != wanted &&
                          opened->menuAction() != nullptr && Mnemonic(*opened->menuAction()) == Mnemonic(*bar[menu.top]);
    const bool platformLeavesF10 = std::string_view(way) == "F10, then arrows" && opened == nullptr;
    EXPECT_TRUE(opened == wanted || byLetter || platformLeavesF10)
        << (opened != nullptr ? opened->title().toStdString() : "nothing open");
    if (std::string_view(way) == "Alt+letter" && opened != nullptr) openedByLetter.insert(opened);
    EXPECT_TRUE(close()) << "a menu stays open";
    ProcessPending();

    const std::size_t before = HistoryMark(view);
    const int lines = LineCount(view.Drawing());
    EnterInWindow(frame, view, "circle");
    EXPECT_EQ(Open(), nullptr);
    const std::vector<std::string> added = HistorySince(view, before);
    EXPECT_EQ(added, std::vector<std::string>{"Command:circle"});
    EXPECT_TRUE(frame.PromptLine().text().startsWith(QStringLiteral("Input center")))
        << frame.PromptLine().text().toStdString();
    EXPECT_EQ(LineCount(view.Drawing()), lines);
    PutAway(frame, &view);
  };

  for (const OpenedMenu& menu : EveryMenu(frame)) {
    const QString title = (menu.item != nullptr ? menu.item : bar[menu.top])->text();
    const bool submenu = menu.item != nullptr;
    const auto runAll = [&](const char* way, const Opening& open) {
      for (const auto& closing : closings) {
        SCOPED_TRACE(title.toStdString() + " opened by " + way + ", closed by " + closing.name);
        runCase(menu, way, open, closing.close);
      }
    };
    if (!submenu)
      for (const auto& opening : topOpenings) runAll(opening.name, opening.open);
    else
      for (const auto& opening : subOpenings) runAll(opening.name, opening.open);
  }
  for (QAction* top : bar) {
    if (!Mnemonic(*top).isNull()) {
      EXPECT_TRUE(openedByLetter.contains(top->menu())) << top->text().toStdString();
    }
  }
  EXPECT_EQ(LineCount(view.Drawing()), 1);
  EXPECT_EQ(frame.HistoryBox().toPlainText().indexOf(QStringLiteral("Undo")), -1);
}

// Alt pressed alone puts the bar into its keyboard mode with no menu
// open; each way out of it leaves the keys to the command line. A click on
// the status bar, which takes no focus, left them to the bar.
TEST_F(MenuBarKeysTest, EveryWayOutOfTheBarEnteredByAltAloneGivesTheKeysBack) {
  MainFrame& frame = StartActive();
  DrawingView& view = *frame.ActiveView();
  view.setFocus();
  const struct {
    const char* name;
    std::function<void()> leave;
  } ways[] = {
      {"Escape", [&] { Key(frame, Qt::Key_Escape); }},
      {"a click on the status bar",
       [&] { QTest::mouseClick(&Window(frame), Qt::LeftButton, {}, frame.statusBar()->geometry().center()); }},
      {"Alt again", [&] { Key(frame, Qt::Key_Alt); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    Key(frame, Qt::Key_Alt);
    EXPECT_TRUE(frame.menuBar()->hasFocus());
    way.leave();
    ProcessPending();
    EXPECT_EQ(Open(), nullptr);
    const std::size_t before = HistoryMark(view);
    EnterInWindow(frame, view, "circle");
    const std::vector<std::string> added = HistorySince(view, before);
    ASSERT_FALSE(added.empty());
    EXPECT_EQ(added.front(), "Command:circle");
    EXPECT_TRUE(frame.PromptLine().text().startsWith(QStringLiteral("Input center")))
        << frame.PromptLine().text().toStdString();
    PutAway(frame, &view);
  }
}

// With no drawing open the frame takes the keys, and a menu opened and
// closed from the keys gives them back to it as well.
TEST_F(MenuBarKeysTest, WithoutADrawingTheKeysComeBackToTheFrame) {
  MainFrame& frame = StartActive();
  frame.CloseActiveDrawing();
  ASSERT_TRUE(Until([&] { return frame.Views().empty(); }));
  const QList<QAction*> bar = BarMenus(frame);
  for (int top = 0; top < bar.size(); ++top) {
    SCOPED_TRACE(bar[top]->text().toStdString());
    AltThenArrows(frame, top);
    EXPECT_EQ(Open(), bar[top]->menu());
    Key(frame, Qt::Key_Escape);
    ProcessPending();
    EXPECT_EQ(Open(), nullptr);
    ExpectCircleToWantADrawing(frame);
  }
  EXPECT_TRUE(frame.Views().empty());
}

// Named paths that left the bar holding the keys with no menu shown and no
// title highlighted: the command typed next opened Edit by its letter and
// Enter ran Undo, F10 and Enter ran File > New, or a hovered submenu and
// a letter ran Draw > Hatch over the waiting command. Nothing leaves the
// bar afterwards: the keys typed next must reach the command line as
// typed, whatever the bar still shows.
TEST_F(MenuBarKeysTest, NoPathLeavesTheKeysWithTheBarUnseen) {
  MainFrame& frame = StartActive();
  DrawingView& view = WithALine(frame);
  const auto title = [&](const char* text) -> QAction& {
    for (QAction* top : BarMenus(frame))
      if (top->text().remove(QLatin1Char('&')) == QLatin1String(text)) return *top;
    ADD_FAILURE() << "no menu " << text;
    return *BarMenus(frame).front();
  };
  const auto alt = [&] { Key(frame, Qt::Key_Alt); };
  const auto altWith = [&](Qt::Key letter) { return [&frame, letter] { Key(frame, letter, Qt::AltModifier); }; };
  const auto click = [&](const char* text) { return [&, text] { ClickOnBar(frame, title(text)); }; };
  const auto hover = [&](const char* text) {
    return [&, text] {
      QMenu* open = Open();
      if (open == nullptr) return;
      for (QAction* item : open->actions())
        if (item->text().remove(QLatin1Char('&')) == QLatin1String(text)) HoverOver(*open, *item);
      (void)Until([&] { return Open() != open; });
    };
  };
  const struct {
    const char* name;
    bool waiting;
    std::vector<std::function<void()>> steps;
  } paths[] = {
      {"Alt", false, {alt}},
      {"Alt at a prompt", true, {alt}},
      {"a click on File, Alt, Alt", false, {click("File"), alt, alt}},
      {"Alt+F, a click on Edit, Alt", false, {altWith(Qt::Key_F), click("Edit"), alt}},
      {"Alt+F, a click on File, Alt", false, {altWith(Qt::Key_F), click("File"), alt}},
      {"Alt, F10", true, {alt, [&] { Key(frame, Qt::Key_F10); }}},
      {"Alt+W, a click on File, a click on Draw, hovering Block, Alt+H, Escape",
       true,
       {altWith(Qt::Key_W), click("File"), click("Draw"), hover("Block"), altWith(Qt::Key_H),
        [&] { Key(frame, Qt::Key_Escape); }}},
  };
  QStringList dialogs;
  for (const auto& path : paths) {
    SCOPED_TRACE(path.name);
    if (path.waiting) {
      TypeLine(view, "line");
      TypeLine(view, "0,0");
    }
    const std::size_t before = HistoryMark(view);
    const int lines = LineCount(view.Drawing());
    {
      ModalCloser closer([&](QDialog& dialog) {
        dialogs << dialog.windowTitle();
        return int(QDialog::Rejected);
      });
      for (std::size_t step = 0; step < path.steps.size(); ++step) {
        path.steps[step]();
        ProcessPending();
        EXPECT_TRUE(KeysWhereShown(frame)) << "after step " << step + 1 << ": " << KeysHolder();
        if (Open() == nullptr) KeepActive(frame);
      }
      const std::string typed = path.waiting ? "5,0" : "circle";
      EnterInWindow(frame, view, typed);
      const std::vector<std::string> added = HistorySince(view, before);
      EXPECT_TRUE(added.size() == 1 && added.front().ends_with(":" + typed) &&
                  (path.waiting || added.front() == "Command:" + typed))
          << ::testing::PrintToString(added);
    }
    EXPECT_EQ(frame.Views().size(), 1U);
    EXPECT_EQ(LineCount(view.Drawing()), lines + (path.waiting ? 1 : 0));
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(", ").toStdString();
    dialogs.clear();
    PutAway(frame, &view);
  }
}

// Alt held with a letter while a menu or submenu is open is the bar's
// title letter, whatever the menus shown have: it closes them and opens
// the menu of that title, or nothing where no title has the letter. On a
// display where the open menu takes the keys, it chose the item of that
// letter of the menu behind a submenu: Alt+D, B, Alt+H ran Hatch over the
// waiting command where Help was meant, Alt+M, J, Alt+E started Erase,
// Alt+D, B, Alt+C Circle.
TEST_F(MenuBarKeysTest, AltWithALetterInAnOpenMenuGoesToTheBar) {
  MainFrame& frame = StartActive();
  DrawingView& view = WithALine(frame);
  QList<QAction*> chosen;
  for (QAction* item : MenuItems(frame.menuBar()->actions()))
    QObject::connect(item, &QAction::triggered, &frame, [&chosen, item] { chosen << item; });
  const struct {
    const char* name;
    const char* keys;
    bool waiting;
  } paths[] = {
      {"Alt+D, B, Alt+H", "DbH", true},
      {"Alt+D, B, Alt+H", "DbH", false},
      {"Alt+M, J, Alt+E", "MjE", false},
      {"Alt+M, J, Alt+E", "MjE", true},
      {"Alt+D, B, Alt+C", "DbC", false},
      {"Alt+D, X, Alt+F", "DxF", true},
      {"Alt+V, Z, Alt+V", "VzV", false},
      {"Alt+D, Alt+M", "DM", false},
      {"Alt+F, Alt+S", "FS", true},
  };
  QStringList dialogs;
  for (const auto& path : paths) {
    SCOPED_TRACE(std::string(path.name) + (path.waiting ? " at a prompt" : ""));
    if (path.waiting) {
      TypeLine(view, "line");
      TypeLine(view, "0,0");
    }
    const std::size_t before = HistoryMark(view);
    const int lines = LineCount(view.Drawing());
    chosen.clear();
    const std::string keys = path.keys;
    const QChar last = QChar::fromLatin1(keys.back());
    const std::string typed = path.waiting ? "5,0" : "circle";
    {
      ModalCloser closer([&](QDialog& dialog) {
        dialogs << dialog.windowTitle();
        return int(QDialog::Rejected);
      });
      for (const char key : keys) {
        const bool alt = QChar::fromLatin1(key).isUpper();
        Key(frame, Qt::Key(QChar::fromLatin1(key).toUpper().unicode()), alt ? Qt::AltModifier : Qt::NoModifier);
        ProcessPending();
      }
      EXPECT_EQ(Open(), TitleMenu(frame, last)) << (Open() != nullptr ? Open()->title().toStdString() : "nothing open");
      EXPECT_TRUE(KeysWhereShown(frame)) << KeysHolder();
      EXPECT_TRUE(chosen.isEmpty()) << chosen.front()->text().toStdString();
      EXPECT_TRUE(CloseEveryLevel([&] { Key(frame, Qt::Key_Escape); }));
      ProcessPending();
      EnterInWindow(frame, view, typed);
    }
    const std::vector<std::string> added = HistorySince(view, before);
    EXPECT_TRUE(added.size() == 1 && added.front().ends_with(":" + typed) &&
                (path.waiting || added.front() == "Command:" + typed))
        << ::testing::PrintToString(added);
    EXPECT_EQ(LineCount(view.Drawing()), lines + (path.waiting ? 1 : 0));
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(", ").toStdString();
    dialogs.clear();
    PutAway(frame, &view);
  }
}

// Alt with a letter no menu of the bar has is no typing: the letter
// reached the command line (Alt+Q made circle qcircle, Alt+U and Enter
// ran Undo), in a drawing and, with none open, in the frame's own line.
TEST_F(MenuBarKeysTest, AltWithALetterNoMenuHasTypesNothing) {
  MainFrame& frame = StartActive();
  QSet<QChar> barLetters;
  for (QAction* top : BarMenus(frame)) barLetters.insert(Mnemonic(*top));
  std::string freeLetters;
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    if (!barLetters.contains(QChar::fromLatin1(letter))) freeLetters += letter;
  ASSERT_FALSE(freeLetters.empty());

  frame.CloseActiveDrawing();
  ASSERT_TRUE(Until([&] { return frame.Views().empty(); }));
  Key(frame, Qt::Key(freeLetters.front()), Qt::AltModifier);
  ExpectCircleToWantADrawing(frame);

  frame.NewDrawingWindow();
  ASSERT_NE(frame.ActiveView(), nullptr);
  DrawingView& view = WithALine(frame);
  for (const char letter : freeLetters) {
    SCOPED_TRACE(std::string("Alt+") + letter);
    const std::size_t before = HistoryMark(view);
    Key(frame, Qt::Key(letter), Qt::AltModifier);
    ProcessPending();
    EXPECT_TRUE(KeysWhereShown(frame)) << KeysHolder();
    EnterInWindow(frame, view, "circle");
    EXPECT_EQ(HistorySince(view, before), std::vector<std::string>{"Command:circle"});
    PutAway(frame, &view);
  }
  EXPECT_EQ(LineCount(view.Drawing()), 1);
}

// Each menu of the bar opens by its own letter: Dimension and Modify
// were both marked M, so Alt+M opened Dimension and Modify had no letter
// that worked.
TEST_F(MenuBarKeysTest, EachMenuOfTheBarOpensByItsOwnLetter) {
  MainFrame& frame = StartActive();
  DrawingView& view = *frame.ActiveView();
  view.setFocus();
  // Twice each: two menus of one letter open in turn.
  for (QAction* top : BarMenus(frame)) {
    SCOPED_TRACE(top->text().toStdString());
    ASSERT_FALSE(Mnemonic(*top).isNull());
    for (int time = 0; time < 2; ++time) {
      Key(frame, Qt::Key(Mnemonic(*top).unicode()), Qt::AltModifier);
      EXPECT_EQ(Open(), top->menu()) << (Open() != nullptr ? Open()->title().toStdString() : "nothing open");
      PutAway(frame, &view);
    }
  }
}

// One step of a user's walk through the bar, drawn from what is open: the
// keys that move within a menu only while one is open or the bar holds the
// keys, where elsewhere they would go to the command line as a user means
// them to. No step chooses an item that runs a command.
class BarWalk {
 public:
  BarWalk(MainFrame& frame, unsigned seed) : frame_(frame), random_(seed) {
    for (QAction* top : frame.menuBar()->actions())
      if (top->menu() != nullptr && top->isVisible()) bar_ << top;
    for (QAction* top : bar_) CollectShortcuts(*top->menu());
  }

  // Takes one step and says which.
  std::string Step() {
    QMenu* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QMenuBar& menuBar = *frame_.menuBar();
    const bool inBar = open != nullptr || menuBar.hasFocus();
    std::vector<std::function<std::string()>> steps = {
        [&] { return Key(Qt::Key_Alt, {}, "Alt"); },
        [&] {
          QAction& top = *Pick(bar_);
          const QPoint onBar = menuBar.actionGeometry(&top).center();
          QTest::mouseClick(frame_.windowHandle(), Qt::LeftButton, {}, menuBar.mapTo(&frame_, onBar));
          return "a click on " + top.text().toStdString();
        },
        [&] {
          QTest::mouseClick(frame_.windowHandle(), Qt::LeftButton, {}, frame_.statusBar()->geometry().center());
          return std::string("a click on the status bar");
        },
        [&] { return Key(Qt::Key_F10, {}, "F10"); },
    };
    // Alt with a letter is the bar's title letter, within an open menu
    // too, never a choice of that menu's item.
    steps.push_back([&] {
      QAction& top = *Pick(bar_);
      return Key(Qt::Key(Letter(top).unicode()), Qt::AltModifier, "Alt+" + top.text().toStdString());
    });
    if (open != nullptr && !shortcuts_.isEmpty()) {
      steps.push_back([&] {
        const QKeySequence shortcut = Pick(shortcuts_)->shortcut();
        QTest::keySequence(frame_.windowHandle(), shortcut);
        return shortcut.toString().toStdString();
      });
    }
    if (inBar) {
      for (const std::pair<Qt::Key, const char*>& move :
           {std::pair{Qt::Key_Up, "Up"}, {Qt::Key_Down, "Down"}, {Qt::Key_Left, "Left"}, {Qt::Key_Right, "Right"},
            {Qt::Key_Home, "Home"}, {Qt::Key_End, "End"}, {Qt::Key_Escape, "Escape"}}) {
        steps.push_back([this, move] { return Key(move.first, {}, move.second); });
      }
    }
    // The letters that open: a submenu's within an open menu, a menu's
    // along the bar that holds the keys.
    const QList<QAction*> openers = open != nullptr ? Submenus(*open) : (inBar ? bar_ : QList<QAction*>{});
    if (!openers.isEmpty()) {
      steps.push_back([&] {
        QAction& item = *Pick(openers);
        return Key(Qt::Key(Letter(item).unicode()), {}, "the letter of " + item.text().toStdString());
      });
    }
    QAction* active = open != nullptr ? open->activeAction() : (inBar ? menuBar.activeAction() : nullptr);
    if (active != nullptr && active->menu() != nullptr) {
      steps.push_back([&] { return Key(Qt::Key_Return, {}, "Enter on " + active->text().toStdString()); });
    }
    return steps[Below(steps.size())]();
  }

  std::size_t Below(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_); }

 private:
  static QChar Letter(const QAction& action) { return UnderlinedLetter(action); }

  void CollectShortcuts(QMenu& menu) {
    for (QAction* item : menu.actions()) {
      if (item->menu() != nullptr) {
        CollectShortcuts(*item->menu());
      } else if (!item->shortcut().isEmpty()) {
        shortcuts_ << item;
      }
    }
  }

  QAction* Pick(const QList<QAction*>& actions) { return actions[static_cast<qsizetype>(Below(actions.size()))]; }

  std::string Key(Qt::Key key, Qt::KeyboardModifiers modifiers, const std::string& name) {
    QTest::keyClick(frame_.windowHandle(), key, modifiers);
    return name;
  }

  MainFrame& frame_;
  std::mt19937 random_;
  QList<QAction*> bar_;
  QList<QAction*> shortcuts_;
};

// Walks of 5 to 30 steps through the bar, each way in, along and out
// mixed, some with a command waiting at its prompt, the frame kept active
// as a window manager keeps it: once the walk is over and Escape has
// closed what it left open, the keys are the command line's again, what
// is typed next is taken as typed, and the walk itself ran nothing, though
// it pressed items' shortcuts while their menus were open. A menu opened
// by a click and walked with the keys left the focus in the menu once it
// was hidden, so that a later Escape out of the bar gave the keys to that
// menu and Enter ran its item; the four seeds after the first two ran Undo
// or lost what was typed that way. Alt with a bar letter within an open
// menu chose that menu's item on an X server: the last three seeds ran
// Trim, Offset or Move.
TEST_F(MenuBarKeysTest, RandomWalksThroughTheBarLeaveTheKeysToTheCommandLine) {
  MainFrame& frame = StartActive();
  DrawingView& view = WithALine(frame);
  ASSERT_EQ(LineCount(view.Drawing()), 1);
  QStringList dialogs;
  for (const unsigned seed : PropertySeeds({1, 2, 1102950, 1158383, 1427629, 3779572, 1063355, 1578090, 2647155})) {
    BarWalk walk(frame, seed);
    const bool waiting = walk.Below(2) == 1;
    if (waiting) {
      TypeLine(view, "line");
      TypeLine(view, "0,0");
    }
    const std::size_t before = HistoryMark(view);
    const int lines = LineCount(view.Drawing());
    std::string steps;
    {
      // A shortcut that got through to a dialog's command is a fault; its
      // dialog is closed so that the walk goes on.
      ModalCloser closer([&](QDialog& dialog) {
        dialogs << dialog.windowTitle();
        return int(QDialog::Rejected);
      });
      for (std::size_t count = 5 + walk.Below(26); count > 0; --count) {
        steps += walk.Step() + ", ";
        if (Open() == nullptr) KeepActive(frame);
      }
      for (int level = 0; level < 4 && (Open() != nullptr || frame.menuBar()->hasFocus()); ++level)
        Key(frame, Qt::Key_Escape);
      ProcessPending();
    }
    SCOPED_TRACE("seed " + std::to_string(seed) + (waiting ? " at a prompt" : "") + ": " + steps);
    EXPECT_EQ(Open(), nullptr);
    EXPECT_FALSE(frame.menuBar()->hasFocus());
    EXPECT_EQ(frame.Views().size(), 1U);
    const std::string typed = waiting ? "100,0" : "circle";
    EnterInWindow(frame, view, typed);
    const std::vector<std::string> added = HistorySince(view, before);
    if (added.size() != 1) {
      ADD_FAILURE() << "the walk or what was typed after it ran " << ::testing::PrintToString(added);
      PutAway(frame, &view);
      continue;
    }
    if (waiting) {
      EXPECT_TRUE(added.front().ends_with(":" + typed)) << added.front();
      EXPECT_EQ(LineCount(view.Drawing()), lines + 1);
    } else {
      EXPECT_EQ(added.front(), "Command:" + typed);
      EXPECT_TRUE(frame.PromptLine().text().startsWith(QStringLiteral("Input center")))
          << frame.PromptLine().text().toStdString();
      EXPECT_EQ(LineCount(view.Drawing()), lines);
    }
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(", ").toStdString();
    dialogs.clear();
    PutAway(frame, &view);
  }
  EXPECT_EQ(frame.HistoryBox().toPlainText().indexOf(QStringLiteral("Undo")), -1);
}

}  // namespace
