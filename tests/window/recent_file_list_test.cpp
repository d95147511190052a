/*
 * Checks the list of recently opened drawings from three sides: the order and limit of its paths,
 * its round trip through an ini store, and the menu entries made from it. Files are written to a
 * temporary directory and added to a list, which is then read back directly, saved and loaded
 * again, or handed with a window to FillRecentFileSlots. The menu tests compare entry texts with
 * RecentFileMenuText, so the wording of an entry is pinned down in one place.
 */
#include "window/recent_file_list.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/program_settings_store.h"
#include "tests/support/gui_application.h"
#include "tests/support/temp_dir.h"

namespace {

using Paths = std::vector<std::string>;

TEST(RecentFileList, NewestFirstWithoutRepeatsAndAtMostFive) {
  TempDir dir;
  const auto file = [&dir](const char* name) { return dir.Write(name); };
  RecentFileList list;
  for (const char* name : {"a.dwg", "b.dwg", "c.dxf"}) list.Add(file(name));
  EXPECT_EQ(list.Paths(), (Paths{file("c.dxf"), file("b.dwg"), file("a.dwg")}));

  // The same file by another spelling moves up.
  list.Add(dir.path() + "sub/../a.dwg");
  EXPECT_EQ(list.Paths(), (Paths{file("a.dwg"), file("c.dxf"), file("b.dwg")}));

  // Three more files make six in all, so the oldest, b.dwg, drops off the end, while a.dwg stays
  // because adding it again moved it ahead of c.dxf.
  for (const char* name : {"d.dwg", "e.dwg", "f.dwg"}) list.Add(file(name));
  EXPECT_EQ(list.Paths(), (Paths{file("f.dwg"), file("e.dwg"), file("d.dwg"), file("a.dwg"), file("c.dxf")}));

  list.Add("");
  EXPECT_EQ(list.Paths().size(), 5u);
}

TEST(RecentFileList, SurvivesTheStoreAndSkipsEmptyEntries) {
  TempDir dir;
  const std::string ini = dir.path() + "kovra.ini";
  RecentFileList list;
  // The comma and space in the first name must come back from the store as part of one path, not
  // as a break between two values.
  for (const char* name : {"one, two.dwg", "three.dxf"}) list.Add(dir.Write(name));
  {
    // The block ends the store's life before the ini is opened again, since QSettings writes out
    // pending changes when it is destroyed.
    std::unique_ptr<QSettings> store = OpenSettingsStore(ini);
    store->setValue(QStringLiteral("Recent File List/File4"), QStringLiteral("/stale.dwg"));
    list.Save(*store);
  }
  std::unique_ptr<QSettings> store = OpenSettingsStore(ini);
  EXPECT_EQ(store->value(QStringLiteral("Recent File List/File1")).toString().toStdString(),
            dir.path() + "three.dxf");
  // A shorter list takes the older entries away.
  EXPECT_FALSE(store->contains(QStringLiteral("Recent File List/File4")));
  // Blanking File2 and moving its path to File3 leaves a gap, which Load must close: two paths
  // come back, still newest first.
  store->setValue(QStringLiteral("Recent File List/File2"), QString());
  store->setValue(QStringLiteral("Recent File List/File3"), QString::fromStdString(dir.path() + "one, two.dwg"));
  RecentFileList read;
  read.Load(*store);
  EXPECT_EQ(read.Paths(), (Paths{dir.path() + "three.dxf", dir.path() + "one, two.dwg"}));
}

TEST(RecentFileList, FillsEverySlotAndReplacesWhatItPutThereBefore) {
  GuiApplication();
  QMainWindow window;
  QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("&Open..."));
  QAction* slot = file->addAction(QStringLiteral("Recent Files"));
  slot->setObjectName(QStringLiteral("recentFiles"));
  QAction* exit = file->addAction(QStringLiteral("E&xit"));

  std::vector<std::string> opened;
  const auto open = [&opened](const std::string& path) { opened.push_back(path); };
  RecentFileList list;
  // With no paths the placeholder stays in view but greyed out; once there are entries it is
  // hidden instead.
  FillRecentFileSlots(window, list, open);
  EXPECT_TRUE(slot->isVisible());
  EXPECT_FALSE(slot->isEnabled());

  TempDir dir;
  list.Add(dir.Write("a & b.dwg"));
  list.Add(dir.Write("c.dxf"));
  FillRecentFileSlots(window, list, open);
  // The second fill must replace the first one's entries: Open, two files, the hidden placeholder
  // and Exit make five actions, where piling up would give seven.
  FillRecentFileSlots(window, list, open);
  const QList<QAction*> actions = file->actions();
  ASSERT_EQ(actions.size(), 5);
  EXPECT_EQ(actions[1]->text(), RecentFileMenuText(0, dir.path() + "c.dxf"));
  // Qt takes a single ampersand in a menu text as the mark of a shortcut key, so the one in the
  // file name must be doubled to show.
  EXPECT_TRUE(actions[2]->text().startsWith(QStringLiteral("&2 "))) << actions[2]->text().toStdString();
  EXPECT_TRUE(actions[2]->text().endsWith(QStringLiteral("a && b.dwg"))) << actions[2]->text().toStdString();
  EXPECT_EQ(actions[3], slot);
  EXPECT_FALSE(slot->isVisible());
  EXPECT_EQ(actions[4], exit);
  // The callback must get the real path, with its single ampersand, not the text of the entry.
  actions[2]->trigger();
  EXPECT_EQ(opened, (std::vector<std::string>{dir.path() + "a & b.dwg"}));
}

// A long path would make the menu run off the screen: its folders give way
// in the middle, the file name stays whole, and the status bar shows the
// whole path.
TEST(RecentFileList, ALongPathIsShortenedInItsFoldersOnly) {
  const std::string deep = "/" + std::string(200, 'd') + "/plan elevation.dwg";
  // U+1D538, two units of a QString: a cut between them would be no text.
  std::string wide = "/";
  for (int folder = 0; folder < 40; ++folder) wide += "\xF0\x9D\x94\xB8/";
  wide += "plans.dxf";
  const std::string longName = "/home/" + std::string(100, 'n') + ".dwg";
  for (const std::string& path : {deep, wide, longName}) {
    // The index counts from 0 and the label from 1, so 2 gives "&3 ".
    const QString text = RecentFileMenuText(2, path);
    const QString name = QString::fromStdString(path.substr(path.rfind('/') + 1));
    EXPECT_TRUE(text.startsWith(QStringLiteral("&3 "))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(name)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("..."))) << text.toStdString();
    // The prefix "&3 " takes 3 units and the dots 3 more. A name too long for the limit is still
    // kept whole: the 104 units of longName allow a text of 110.
    EXPECT_LE(text.size(), std::max<qsizetype>(3 + RecentFileList::kLongestMenuText, 6 + name.size()))
        << text.toStdString();
    EXPECT_TRUE(text.isValidUtf16()) << text.toStdString();
  }
  EXPECT_EQ(RecentFileMenuText(0, "/home/ann/plan.dwg"), QStringLiteral("&1 /home/ann/plan.dwg"));

  GuiApplication();
  QMainWindow window;
  QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("Recent Files"))->setObjectName(QStringLiteral("recentFiles"));
  RecentFileList list;
  list.Add(deep);
  FillRecentFileSlots(window, list, [](const std::string&) {});
  // One entry and the hidden placeholder.
  ASSERT_EQ(file->actions().size(), 2);
  EXPECT_EQ(file->actions().front()->text(), RecentFileMenuText(0, deep));
  EXPECT_EQ(file->actions().front()->statusTip().toStdString(), deep);
}

}  // namespace
