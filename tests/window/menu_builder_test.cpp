/*
 * Builds menus, toolbars and shortcuts from a sample menu text into a bare main window and checks
 * the resulting Qt objects. The fixture parses the text into a model, hands model and window to
 * BuildMenus, and keeps the returned handles for the tests and for RemoveMenus. Each macro run
 * through the fixture's callback is appended to one list, so a test triggers actions and compares
 * that list. A test that builds again calls RemoveMenus first.
 */
#include "window/menu_builder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTest>
#include <QToolBar>
#include <string>
#include <vector>

#include "shell/menu_text_reader.h"
#include "tests/support/gui_application.h"
#include "tests/support/menu_fixture.h"

namespace {

class MenuBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed read ends SetUp here, and googletest then skips the test body, so no test indexes
    // into menus that were never built.
    ASSERT_EQ(ReadMenuText(menus_, kSampleMenuText, "sample.mnu").message, "");
    built_ = BuildMenus(window_, menus_, false, [this](const std::string& macro) { ran_.push_back(macro); });
  }

  QMenu* TopMenu(int i) const { return window_.menuBar()->actions().at(i)->menu(); }

  FcInterface menus_;
  // Members are initialised in declaration order, so this has to stay above window_: Qt aborts
  // when a widget is constructed without an application.
  QApplication& application_ = GuiApplication();  // before the first widget
  QMainWindow window_;
  BuiltMenus built_;
  std::vector<std::string> ran_;
};

TEST_F(MenuBuilderTest, MenusFollowTheModel) {
  ASSERT_EQ(window_.menuBar()->actions().size(), 2);
  QMenu* file = TopMenu(0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->title(), "&File");
  QList<QAction*> items = file->actions();
  ASSERT_EQ(items.size(), 5);
  // Qt shows what follows the tab in the menu's shortcut column; it is text only and binds no key.
  EXPECT_EQ(items[0]->text(), "&New\tCtrl+N");
  EXPECT_EQ(items[0]->data().toInt(), 34500);
  EXPECT_TRUE(items[1]->isSeparator());
  EXPECT_EQ(items[2]->objectName(), "recentFiles");
  ASSERT_NE(items[3]->menu(), nullptr);
  EXPECT_EQ(items[3]->menu()->actions().size(), 2);
  EXPECT_EQ(items[0]->statusTip(), "Creates a drawing");
}

TEST_F(MenuBuilderTest, TriggeringRunsTheMacro) {
  TopMenu(0)->actions()[3]->menu()->actions()[1]->trigger();
  TopMenu(1)->actions()[1]->trigger();  // the about box: the window's own, no macro
  ASSERT_EQ(built_.toolbars.size(), 1) << "a toolbar without buttons is not made";
  QToolBar* bar = built_.toolbars[0];
  EXPECT_EQ(bar->windowTitle(), "Main");
  EXPECT_EQ(window_.toolBarArea(bar), Qt::LeftToolBarArea);
  EXPECT_EQ(bar->iconSize(), QSize(16, 15));
  QList<QAction*> buttons = bar->actions();
  ASSERT_EQ(buttons.size(), 3);
  EXPECT_TRUE(buttons[1]->isSeparator());
  EXPECT_EQ(buttons[0]->toolTip(), "Creates a drawing");
  EXPECT_EQ(buttons[2]->toolTip(), "Line") << "a button without a help string is named by its label";
  EXPECT_FALSE(buttons[2]->icon().isNull());
  buttons[2]->trigger();
  // Three actions were triggered but two macros are listed, which proves that the about item ran
  // none.
  EXPECT_EQ(ran_, (std::vector<std::string>{"^C^C_qsave", "^C^C_line"}));
}

TEST_F(MenuBuilderTest, AcceleratorsBecomeWindowShortcuts) {
  std::vector<QString> keys;
  for (QAction* action : built_.shortcuts) keys.push_back(action->shortcut().toString(QKeySequence::PortableText));
  EXPECT_EQ(keys, (std::vector<QString>{"F5", "Ctrl+Shift+S", "Ctrl+C"}));
  built_.shortcuts[2]->trigger();
  EXPECT_EQ(ran_, (std::vector<std::string>{"^C^C_copyclip"}));

  // Numpad 3 must carry the keypad modifier, or it would equal the 3 of the main row.
  FcAccelerator numpad{"", false, false, kKeyNumpad0 + 3, "m"};
  EXPECT_EQ(AcceleratorKeys(numpad), QKeySequence(Qt::KeypadModifier | Qt::Key_3));
}

// An accelerator of a key the window answers itself would make Qt refuse
// the key to both: the window keeps it, and the other accelerators work.
TEST_F(MenuBuilderTest, AKeyTheWindowAnswersItselfStaysItsOwn) {
  RemoveMenus(window_, built_);
  // Made before BuildMenus runs, so the key is already taken when the accelerators are built.
  auto* step = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F6), &window_);
  int steps = 0;
  QObject::connect(step, &QShortcut::activated, [&steps] { ++steps; });
  FcInterface menus;
  ASSERT_EQ(ReadMenuText(menus,
                         "***ACCELERATORS\n[CONTROL+\"F6\"]^C^C_line\n[CONTROL+\"L\"]^C^C_line\n"
                         "[CONTROL+\"F7\"]^C^C_circle\n",
                         "keys.mnu")
                .message,
            "");
  built_ = BuildMenus(window_, menus, false, [this](const std::string& macro) { ran_.push_back(macro); });
  window_.show();
  QApplication::setActiveWindow(&window_);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  QTest::keyClick(&window_, Qt::Key_F6, Qt::ControlModifier);
  QTest::keyClick(&window_, Qt::Key_F7, Qt::ControlModifier);
  // Had both claimed Ctrl+F6, Qt would emit activatedAmbiguously instead of activated, and the
  // count would stay 0.
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(ran_, std::vector<std::string>{"^C^C_circle"});
  // Three accelerators less Ctrl+F6 leaves Ctrl+L and Ctrl+F7.
  EXPECT_EQ(built_.shortcuts.size(), 2);
}

TEST_F(MenuBuilderTest, RemovingTakesEverythingAway) {
  RemoveMenus(window_, built_);
  EXPECT_TRUE(window_.menuBar()->actions().isEmpty());
  // No events are processed after the removal, so a toolbar only queued by deleteLater would still
  // be found here.
  EXPECT_TRUE(window_.findChildren<QToolBar*>().isEmpty());
  EXPECT_TRUE(window_.actions().isEmpty());
  built_ = BuildMenus(window_, menus_, true, [](const std::string&) {});
  EXPECT_EQ(window_.menuBar()->actions().size(), 2);
  EXPECT_EQ(built_.toolbars[0]->iconSize(), QSize(24, 22));
}

}  // namespace
