#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/events_until.h"
#include "tests/support/program_window.h"
#include "tests/support/source_paths.h"

// The letter the item's text underlines, upper case; null when none.
inline QChar UnderlinedLetter(const QAction& item) {
  const QString text = item.text();
  const qsizetype amp = text.indexOf(QLatin1Char('&'));
  return amp < 0 || amp + 1 >= text.size() ? QChar() : text.at(amp + 1).toUpper();
}

// The submenus of the menu its letters open: a letter two items share
// only moves between them.
inline QList<QAction*> Submenus(QMenu& menu) {
  QList<QAction*> submenus;
  for (QAction* item : menu.actions())
    if (item->menu() != nullptr && item->isVisible() && item->isEnabled() && !UnderlinedLetter(*item).isNull())
      submenus << item;
  return submenus;
}

// A title of the bar drawn highlighted: the bar has the focus and the
// title it would open is painted in the highlight's colour.
inline bool TitleShownHighlighted(MainFrame& frame) {
  QMenuBar& bar = *frame.menuBar();
  QAction* active = bar.activeAction();
  if (!bar.hasFocus() || active == nullptr) return false;
  const QImage shown = bar.grab(bar.actionGeometry(active)).toImage();
  const QRgb highlight = bar.palette().color(QPalette::Highlight).rgb();
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (shown.pixel(x, y) == highlight) return true;
  return false;
}

// The keys go to the bar only while it shows that it has them: a menu
// open or a title highlighted. Otherwise to the open dialog, the
// drawing's command line or, with no drawing, the frame's.
inline bool KeysWhereShown(MainFrame& frame) {
  if (QApplication::activePopupWidget() != nullptr || TitleShownHighlighted(frame)) return true;
  if (QApplication::activeModalWidget() != nullptr) return true;
  QWidget* focus = QApplication::focusWidget();
  DrawingView* view = frame.ActiveView();
  return view != nullptr ? focus == view : (focus == nullptr || focus == &frame);
}

inline std::string KeysHolder() {
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) return "the keys go nowhere";
  return std::string("the keys go to ") + focus->metaObject()->className() + " " +
         focus->objectName().toStdString() + (focus->isVisible() ? "" : " (hidden)");
}

// What the user opens: a menu of the bar, or a submenu of one.
struct OpenedMenu {
  int top = 0;
  QAction* item = nullptr;
};

// The program with its own menu file, the frame active as a user's
// window is, so that the bar's Alt+letter keys answer.
class MenuBarKeysTest : public ProgramWindowTest {
 protected:
  MenuBarKeysTest() {
    std::filesystem::create_directories(home_.path() + "Support");
    std::filesystem::copy_file(KovraSourceDir() + "/Support/kovra.mnu", home_.path() + "Support/kovra.mnu");
  }

  MainFrame& StartActive() {
    MainFrame& frame = Start({});
    KeepActive(frame);
    return frame;
  }

  // A window manager keeps the frame active while its menus come and go;
  // without one, a closed menu leaves no window active.
  static void KeepActive(MainFrame& frame) {
    frame.activateWindow();
    QApplication::setActiveWindow(&frame);
    ProcessPending();
  }

  // Runs the event loop until done; false when it never is, so that a
  // fault fails the case instead of stopping the test.
  template <typename Done>
  [[nodiscard]] static bool Until(Done done) {
    return EventsUntil(done, 30000);
  }

  // The drawing's view with a line in it, for Undo to take away where the
  // keys reach it.
  static DrawingView& WithALine(MainFrame& frame) {
    DrawingView& view = *frame.ActiveView();
    view.setFocus();
    for (const char* line : {"line", "0,0", "50,50", ""}) TypeLine(view, line);
    return view;
  }

  // The count to give HistorySince for the lines committed from now on.
  static std::size_t HistoryMark(DrawingView& view) { return view.CommandLine().CommittedCount(); }

  // The lines committed since the mark was taken. An index into the
  // history lay past its end once the oldest lines had been let go of.
  static std::vector<std::string> HistorySince(DrawingView& view, std::size_t mark) {
    const std::vector<std::string>& history = view.CommandLine().History();
    const std::size_t added = std::min(view.CommandLine().CommittedCount() - mark, history.size());
    return {history.end() - static_cast<std::ptrdiff_t>(added), history.end()};
  }

  static QMenu* Open() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

  static QList<QAction*> BarMenus(MainFrame& frame) {
    QList<QAction*> menus;
    for (QAction* top : frame.menuBar()->actions())
      if (top->menu() != nullptr && top->isVisible()) menus << top;
    return menus;
  }

  // Every menu of the bar, then every submenu of each.
  static std::vector<OpenedMenu> EveryMenu(MainFrame& frame) {
    std::vector<OpenedMenu> menus;
    const QList<QAction*> bar = BarMenus(frame);
    for (int top = 0; top < bar.size(); ++top) menus.push_back({top, nullptr});
    for (int top = 0; top < bar.size(); ++top)
      for (QAction* item : bar[top]->menu()->actions())
        if (item->menu() != nullptr && item->isVisible() && item->isEnabled()) menus.push_back({top, item});
    return menus;
  }

  // The items of every menu of the bar, submenus' too, that run
  // something when chosen.
  static QList<QAction*> MenuItems(const QList<QAction*>& actions) {
    QList<QAction*> items;
    for (QAction* action : actions) {
      if (action->menu() != nullptr) {
        items << MenuItems(action->menu()->actions());
      } else if (!action->isSeparator()) {
        items << action;
      }
    }
    return items;
  }

  static QChar Mnemonic(const QAction& top) { return UnderlinedLetter(top); }

  // The menu of the bar's title of that letter; null where none has it.
  static QMenu* TitleMenu(MainFrame& frame, QChar letter) {
    for (QAction* top : BarMenus(frame))
      if (Mnemonic(*top) == letter) return top->menu();
    return nullptr;
  }

  static QWindow& Window(MainFrame& frame) { return *frame.windowHandle(); }

  static void Key(MainFrame& frame, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(&Window(frame), key, modifiers);
  }

  // Alt pressed and let go alone, then the arrows along the bar and down
  // into the menu.
  static void AltThenArrows(MainFrame& frame, int top) {
    Key(frame, Qt::Key_Alt);
    for (int step = 0; step < top; ++step) Key(frame, Qt::Key_Right);
    Key(frame, Qt::Key_Down);
  }

  // Through the window, as a user's click comes, so that the pointer is
  // where the click was.
  static void ClickOnBar(MainFrame& frame, QAction& top) {
    const QPoint onBar = frame.menuBar()->actionGeometry(&top).center();
    QTest::mouseClick(&Window(frame), Qt::LeftButton, {}, frame.menuBar()->mapTo(&frame, onBar));
  }

  // Down through the open menu to the submenu's item, then Right into it.
  static void KeysIntoSubmenu(MainFrame& frame, QMenu& parent, QAction& item) {
    for (qsizetype step = 0; step <= parent.actions().size() && parent.activeAction() != &item; ++step)
      Key(frame, Qt::Key_Down);
    Key(frame, Qt::Key_Right);
  }

  static void HoverOver(QMenu& parent, QAction& item) {
    QTest::mouseMove(parent.windowHandle(), parent.actionGeometry(&item).center());
  }

  // A close that is repeated while a menu stays open, at most once for
  // each open level.
  static bool CloseEveryLevel(const std::function<void()>& close) {
    for (int level = 0; level < 3 && Open() != nullptr; ++level) close();
    return Open() == nullptr;
  }

  // Types into the window as a user does, then Enter, and waits for the
  // drawing's command to take it.
  static void EnterInWindow(MainFrame& frame, DrawingView& view, const std::string& typed) {
    for (const char ch : typed) QTest::keyClick(&Window(frame), ch);
    Key(frame, Qt::Key_Return);
    EXPECT_TRUE(Until([&] { return view.Core().IsWaitingForInput() || !view.Core().CommandRuns(); }));
  }

  // With no drawing open, circle typed reaches the frame's command line,
  // which answers that it needs a drawing.
  static void ExpectCircleToWantADrawing(MainFrame& frame) {
    for (const char ch : std::string("circle")) QTest::keyClick(&Window(frame), ch);
    Key(frame, Qt::Key_Return);
    EXPECT_TRUE(frame.HistoryBox().toPlainText().endsWith(
        QStringLiteral("Command:circle\nOpen or start a drawing for this command.")))
        << frame.HistoryBox().toPlainText().toStdString();
    PutAway(frame, nullptr);
  }

  // Whatever a failed case left open or running is put away, so that the
  // next case starts as a user would.
  static void PutAway(MainFrame& frame, DrawingView* view) {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    if (frame.menuBar()->hasFocus()) {
      QKeyEvent cancel(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(frame.menuBar(), &cancel);
    }
    if (view != nullptr) {
      Press(*view, Qt::Key_Escape);
      EXPECT_TRUE(Until([&] { return !view->Core().CommandRuns(); }));
      view->setFocus();
    }
    KeepActive(frame);
  }
};
