#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QWindow>
#include <cstddef>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/corpus_lines.h"
#include "tests/support/menu_bar_keys_fixture.h"
#include "tests/support/modal_closer.h"
#include "tests/support/property_seeds.h"

namespace {

// Items a stream never chooses: they end the program, close the drawing,
// open another drawing or window, or print; what they do ends the stream
// rather than tests the keys. The Window menu's items run no command.
bool EndsTheStream(const QAction& item) {
  static const QStringList kTitles = {"New...", "Close", "Exit", "Print...", "Help", "Home Page", "Load Menu..."};
  QString title = item.text().section(QLatin1Char('\t'), 0, 0);
  title.remove(QLatin1Char('&'));
  if (kTitles.contains(title) || item.objectName() == QLatin1String("recentFiles") ||
      item.objectName() == QLatin1String("windowListItem"))
    return true;
  for (QObject* owner : item.associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(owner); menu != nullptr && menu->title() == QLatin1String("&Window"))
      return true;
  return false;
}

// What one event of a stream is sent to, as the screen shows it before
// the event: the bar while it shows a menu or a highlighted title, else
// the command line.
enum class Keys { kBar, kCommandLine };

// A drafter's keyboard and mouse at random, drawn from what is on screen:
// Alt alone and with every letter, F10, Escape, the arrows, Home, End,
// Enter, the letters and figures of commands and points, clicks on the
// bar's titles, on the items of an open menu, on the status bar, the
// history and the drawing, and the pointer over items and titles. Only
// the items that end the stream are never chosen, by the mouse or by the
// keys of an open menu.
class KeyStream {
 public:
  KeyStream(MainFrame& frame, DrawingView& view, unsigned seed) : frame_(frame), view_(view), random_(seed) {
    for (QAction* top : frame.menuBar()->actions())
      if (top->menu() != nullptr && top->isVisible()) bar_ << top;
  }

  std::size_t Below(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_); }

  // Sends one event and says which.
  std::string Step() {
    QMenu* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    std::vector<std::function<std::string()>> steps = {
        [&] { return Key(Qt::Key_Alt, {}, "Alt"); },
        [&] { return Key(Qt::Key_F10, {}, "F10"); },
        [&] { return Key(Qt::Key_Escape, {}, "Escape"); },
        [&] { return Key(Qt::Key_Home, {}, "Home"); },
        [&] { return Key(Qt::Key_End, {}, "End"); },
        [&] {
          static const std::pair<Qt::Key, const char*> kArrows[] = {
              {Qt::Key_Up, "Up"}, {Qt::Key_Down, "Down"}, {Qt::Key_Left, "Left"}, {Qt::Key_Right, "Right"}};
          const auto& arrow = kArrows[Below(4)];
          return Key(arrow.first, {}, arrow.second);
        },
        [&] { return ClickAt(*frame_.statusBar(), "the status bar"); },
        [&] { return ClickAt(frame_.HistoryBox(), "the history"); },
        [&] { return ClickAt(view_, "the drawing"); },
        [&] {
          QAction& top = *Pick(bar_);
          const QPoint onBar = frame_.menuBar()->actionGeometry(&top).center();
          QTest::mouseClick(frame_.windowHandle(), Qt::LeftButton, {}, frame_.menuBar()->mapTo(&frame_, onBar));
          return "a click on " + top.text().toStdString();
        },
        [&] {
          QAction& top = *Pick(bar_);
          QTest::mouseMove(frame_.windowHandle(),
                           frame_.menuBar()->mapTo(&frame_, frame_.menuBar()->actionGeometry(&top).center()));
          return "the pointer over " + top.text().toStdString();
        },
        [&] {
          QMenuBar& bar = *frame_.menuBar();
          const QRect last = bar.actionGeometry(bar_.back());
          QTest::mouseMove(frame_.windowHandle(), bar.mapTo(&frame_, QPoint((last.right() + bar.width()) / 2, last.center().y())));
          return std::string("the pointer over the bar beside its titles");
        },
    };
    // Alt with a letter is the bar's, a menu open or not: it chooses no
    // item. With a menu open the bar's own letters weigh more, so that
    // streams go from menu to menu by them.
    steps.push_back([&] {
      const QChar letter = QChar::fromLatin1(static_cast<char>('A' + Below(26)));
      return Key(Qt::Key(letter.unicode()), Qt::AltModifier, "Alt+" + QString(letter).toStdString());
    });
    if (open != nullptr) {
      for (std::size_t weight = 0; weight < 3; ++weight) {
        steps.push_back([&] {
          const QChar letter = UnderlinedLetter(*Pick(bar_));
          return Key(Qt::Key(letter.unicode()), Qt::AltModifier, "Alt+" + QString(letter).toStdString());
        });
      }
    }
    const QString typed = FreeOf(open, QStringLiteral("circle5,0"));
    if (!typed.isEmpty()) {
      // Letters weigh as much as the rest together: commands get typed.
      for (std::size_t weight = 0; weight < 8; ++weight) {
        steps.push_back([&] {
          const QChar ch = typed.at(static_cast<qsizetype>(Below(typed.size())));
          QTest::keyClick(frame_.windowHandle(), ch.toLatin1());
          return "'" + QString(ch).toStdString() + "'";
        });
      }
    }
    QAction* active = open != nullptr ? open->activeAction() : nullptr;
    if (active == nullptr || !EndsTheStream(*active)) {
      steps.push_back([&] { return Key(Qt::Key_Return, {}, "Enter"); });
    }
    const QList<QAction*> submenus = open != nullptr ? Submenus(*open) : QList<QAction*>{};
    if (!submenus.isEmpty()) {
      for (std::size_t weight = 0; weight < 3; ++weight) {
        steps.push_back([&] {
          QAction& item = *Pick(submenus);
          return Key(Qt::Key(UnderlinedLetter(item).unicode()), {}, "the letter of " + item.text().toStdString());
        });
      }
    }
    const QList<QAction*> items = open != nullptr ? Choosable(*open) : QList<QAction*>{};
    if (!items.isEmpty()) {
      steps.push_back([&] {
        QAction& item = *Pick(items);
        QTest::mouseClick(open->windowHandle(), Qt::LeftButton, {}, open->actionGeometry(&item).center());
        return "a click on " + item.text().toStdString();
      });
      steps.push_back([&] {
        QAction& item = *Pick(items);
        QTest::mouseMove(open->windowHandle(), open->actionGeometry(&item).center());
        // A submenu opens after a while, as the pointer rests on its item.
        if (item.menu() != nullptr)
          (void)EventsUntil([&] { return QApplication::activePopupWidget() == item.menu(); }, 30000);
        return "the pointer over " + item.text().toStdString();
      });
    }
    return steps[Below(steps.size())]();
  }

 private:
  // The characters of the list whose key in the open menu would not
  // choose an item that ends the stream: an item is chosen by its letter
  // when no other item of the menu has it.
  static QString FreeOf(QMenu* open, const QString& characters) {
    if (open == nullptr) return characters;
    QString free;
    for (const QChar ch : characters) {
      QList<QAction*> having;
      for (QAction* item : open->actions())
        if (item->isVisible() && item->isEnabled() && UnderlinedLetter(*item) == ch.toUpper()) having << item;
      if (having.size() != 1 || !EndsTheStream(*having.front())) free += ch;
    }
    return free;
  }

  static QList<QAction*> Choosable(QMenu& menu) {
    QList<QAction*> items;
    for (QAction* item : menu.actions())
      if (item->isVisible() && item->isEnabled() && !item->isSeparator() && !EndsTheStream(*item)) items << item;
    return items;
  }

  QAction* Pick(const QList<QAction*>& actions) { return actions[static_cast<qsizetype>(Below(actions.size()))]; }

  std::string Key(Qt::Key key, Qt::KeyboardModifiers modifiers, const std::string& name) {
    QTest::keyClick(frame_.windowHandle(), key, modifiers);
    return name;
  }

  // Through the frame's window, as a user's click comes, anywhere on the
  // widget.
  std::string ClickAt(QWidget& widget, const std::string& name) {
    const QPoint at(static_cast<int>(Below(static_cast<std::size_t>(widget.width()))),
                    static_cast<int>(Below(static_cast<std::size_t>(widget.height()))));
    QTest::mouseClick(frame_.windowHandle(), Qt::LeftButton, {}, widget.mapTo(&frame_, at));
    return "a click on " + name;
  }

  MainFrame& frame_;
  DrawingView& view_;
  std::mt19937 random_;
  QList<QAction*> bar_;
};

class MenuBarKeyStreamsTest : public MenuBarKeysTest {
 protected:
  // What a stream left behind is put away, dialogs and windows too, so
  // that the next one starts as a user would.
  static void PutAwayAll(MainFrame& frame, DrawingView& view) {
    while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
    for (DrawingView* other : frame.Views()) {
      if (other == &view) continue;
      other->Drawing().GetSysVars().Modified = 0;
      other->parentWidget()->close();
    }
    ProcessPending();
    PutAway(frame, &view);
  }

  // The commands are the lines typed at the prompt, in order, with those
  // that Enter on nothing typed repeated and those of the items chosen
  // ("_" and the command's name, which nothing typed here has) among them.
  static bool TypedAndChosen(const std::vector<std::string>& commands, const std::vector<std::string>& typed,
                             int repeats, int items) {
    std::size_t next = 0;
    for (const std::string& command : commands) {
      if (next < typed.size() && command == typed[next]) {
        ++next;
      } else if (command.starts_with("Command:_") && items > 0) {
        --items;
      } else if (repeats > 0) {
        --repeats;
      } else {
        return false;
      }
    }
    return next == typed.size();
  }

  static bool Quiet(DrawingView& view) { return view.Core().IsWaitingForInput() || !view.Core().CommandRuns(); }

  // The lines committed at the command prompt: what was typed there and
  // Enter, and what an item chosen typed ("_" and its command). An empty
  // line, which repeats the last command, and a line cancelled are left
  // out.
  static std::vector<std::string> CommandsSince(DrawingView& view, std::size_t before) {
    std::vector<std::string> commands;
    for (const std::string& line : HistorySince(view, before))
      if (line.starts_with("Command:") && line != "Command:" && !line.ends_with("*Cancel*")) commands.push_back(line);
    return commands;
  }
};

// Streams of a drafter's keys and clicks of any length, ending anywhere,
// with no way out of the bar at their end, some with a line waiting for
// its next point. After every event, unless a menu is open or a title of
// the bar is highlighted, the keys go to the command line (or the dialog
// open); a letter or figure sent then reaches it as typed, Alt with a
// letter types nothing there, and no key sent then chooses an item. At
// the end of each stream the commands the history holds are exactly those
// typed at the command prompt, those Enter on nothing typed repeated and
// those of the items chosen while a menu was open. Alt pressed alone, clicks on titles between presses of Alt
// and F10 left the bar holding the keys with nothing shown, so that a
// command typed next opened Edit by its letter and Enter ran Undo, and
// Alt with a letter no menu has typed that letter. Alt with a letter in an
// open menu or submenu chooses no item: it closes what is shown and opens
// the menu of the bar's title of that letter, if any; it chose the open
// menu's item of the letter, or the item of the menu behind a submenu, on
// an X server, where the last four seeds failed so.
TEST_F(MenuBarKeyStreamsTest, AnyStreamOfKeysAndClicksLeavesTheKeysWhereTheScreenShowsThem) {
  MainFrame& frame = StartActive();
  DrawingView& view = WithALine(frame);
  QList<QAction*> chosen;
  for (QAction* item : MenuItems(frame.menuBar()->actions()))
    QObject::connect(item, &QAction::triggered, &frame, [&chosen, item] { chosen << item; });
  const std::vector<unsigned> seeds = PropertySeeds({1, 2, 3, 4, 5, 6, 7, 8, 1459305, 1839417, 2219529, 2615479});
  int failedStreams = 0;
  for (const unsigned seed : seeds) {
    bool failed = false;
    const auto expect = [&failed](bool holds, const std::string& what) {
      if (holds) return;
      failed = true;
      ADD_FAILURE() << what;
    };
    KeyStream stream(frame, view, seed);
    const bool waiting = stream.Below(2) == 1;
    if (waiting) {
      TypeLine(view, "line");
      TypeLine(view, "0,0");
    }
    const std::size_t before = HistoryMark(view);
    std::vector<std::string> typedCommands;
    int itemsChosen = 0;
    int repeats = 0;
    std::string steps;
    for (std::size_t count = 1 + stream.Below(40); count > 0; --count) {
      const Keys keys = QApplication::activePopupWidget() != nullptr || TitleShownHighlighted(frame)
                            ? Keys::kBar
                            : Keys::kCommandLine;
      QMenu* const openBefore = Open();
      const std::string input = view.CommandLine().Input();
      const std::string shown = view.CommandLine().DisplayedLine();
      chosen.clear();
      QStringList dialogs;
      std::string step;
      {
        ModalCloser closer(
            [&](QDialog& dialog) {
              dialogs << dialog.windowTitle();
              return int(QDialog::Rejected);
            },
            ModalCloser::Ends::kEvery);
        step = stream.Step();
        expect(EventsUntil([&] { return Quiet(view); }, 30000), "the program stopped answering");
        ProcessPending();
      }
      // A dialog that runs no loop of its own is closed here.
      while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        dialogs << dialog->windowTitle();
        dialog->reject();
        ProcessPending();
      }
      // A window manager makes the frame active again once a dialog or
      // menu is gone; without one no window is.
      if (Open() == nullptr) KeepActive(frame);
      steps += step + (keys == Keys::kBar ? " [bar]" : "") + (dialogs.isEmpty() ? "" : " (" + dialogs.join(", ").toStdString() + ")") + ", ";
      SCOPED_TRACE("seed " + std::to_string(seed) + (waiting ? " at a prompt" : "") + ": " + steps);
      expect(KeysWhereShown(frame), "no menu open and no title highlighted, yet " + KeysHolder());
      expect(frame.Views().size() == 1, "a drawing window came or went");
      const bool isKey = step.front() == '\'' || step.starts_with("Alt") || step == "F10" || step == "Escape" ||
                         step == "Home" || step == "End" || step == "Enter" || step == "Up" || step == "Down" ||
                         step == "Left" || step == "Right";
      if (keys == Keys::kCommandLine && isKey) {
        expect(chosen.isEmpty(), "a key meant for the command line chose an item");
        const std::string now = view.CommandLine().Input();
        if (step.front() == '\'') expect(now == input + step.at(1), "the command line holds \"" + now + "\"");
        if (step.starts_with("Alt+")) expect(now == input, "Alt with a letter typed: \"" + now + "\"");
        if (step == "Enter" && shown.starts_with("Command:")) {
          if (input.empty()) {
            ++repeats;
          } else {
            typedCommands.push_back("Command:" + input);
          }
        }
      }
      if (openBefore != nullptr && step.starts_with("Alt+")) {
        expect(chosen.isEmpty(), "Alt with a letter in an open menu chose an item");
        QMenu* const titled = TitleMenu(frame, QChar::fromLatin1(step.back()));
        expect(Open() == titled, std::string("Alt with a letter in an open menu left ") +
                                     (Open() != nullptr ? Open()->title().toStdString() : "nothing") + " open, not " +
                                     (titled != nullptr ? titled->title().toStdString() : "nothing"));
      }
      itemsChosen += static_cast<int>(chosen.size());
    }
    {
      SCOPED_TRACE("seed " + std::to_string(seed) + (waiting ? " at a prompt" : "") + ": " + steps);
      const std::vector<std::string> commands = CommandsSince(view, before);
      expect(TypedAndChosen(commands, typedCommands, repeats, itemsChosen),
             "the history holds " + ::testing::PrintToString(commands) + ", typed at the prompt were " +
                 ::testing::PrintToString(typedCommands) + ", " + std::to_string(repeats) + " Enter on nothing typed, " +
                 std::to_string(itemsChosen) + " items chosen");
    }
    if (failed) ++failedStreams;
    PutAwayAll(frame, view);
  }
  EXPECT_EQ(failedStreams, 0) << "of " << seeds.size() << " streams";
}

}  // namespace
