#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSet>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <QToolBar>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/command_families.h"
#include "commands/inquiry/help_page.h"
#include "database/graph.h"
#include "display/display_surface.h"
#include "display/view_transform.h"
#include "files/drawing_file.h"
#include "entities/shapes/line.h"
#include "platform/document_opener.h"
#include "platform/program_settings.h"
#include "platform/qt/program_settings_store.h"
#include "shell/menu_file_loading.h"
#include "tests/support/corpus_lines.h"
#include "tests/support/events_until.h"
#include "tests/support/kept_picture.h"
#include "tests/support/scripted_questions.h"
#include "tests/support/gui_application.h"
#include "tests/support/modal_closer.h"
#include "tests/support/program_settings_guard.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_dir.h"
#include "window/desktop_opener.h"
#include "window/main_frame.h"
#include "window/program_start.h"
#include "window/recent_file_list.h"

namespace {

const std::string kProgramMenuFile = KovraSourceDir() + "/Support/kovra.mnu";
// A corpus drawing of three lines.

// The program started in a temporary home whose "Support" folder holds the
// menu file the test gives it; every wait runs the event loop until what
// the test waits for has happened.
class MainFrameMenuTest : public testing::Test {
 protected:
  MainFrameMenuTest() {
    GuiApplication();
    qputenv("HOME", QByteArray::fromStdString(home_.path()));
    store_ = OpenSettingsStore(home_.path() + "kovra.ini");
    std::filesystem::create_directories(menuFile_.parent_path());
  }
  ~MainFrameMenuTest() override { frame_.reset(); }

  void UseProgramMenuFile() { std::filesystem::copy_file(kProgramMenuFile, menuFile_); }

  MainFrame& Start(const QStringList& arguments = {}) {
    frame_ = StartProgram(arguments, *store_, home_.path() + "kovra");
    frame_->SetQuestions(&questions_);
    frame_->show();
    frame_->activateWindow();
    QApplication::setActiveWindow(frame_.get());
    QCoreApplication::processEvents();
    return *frame_;
  }

  // A copy of a drawing the user may write, as the write-protected corpus
  // is not.
  static void CopyAsUsersOwn(const std::string& source, const std::string& path) {
    std::filesystem::copy_file(source, path);
    std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  }

  // With its file gone and the drawing changed, Save from the menu writes
  // the file back and the drawing is unchanged again.
  void ExpectSavedAgainFromTheMenu(MainFrame& frame, DrawingView& opened, const std::string& path) {
    std::filesystem::remove(path);
    opened.Drawing().GetSysVars().Modified = 1;
    Trigger(frame, "FILE", "&Save");
    ASSERT_TRUE(ProcessUntil([&] { return !opened.Core().CommandRuns(); }));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(opened.Drawing().GetSysVars().Modified, 0);
  }

  // Runs the event loop until done; false when it never is, so that a
  // command that hangs fails the test instead of stopping it.
  template <typename Done>
  [[nodiscard]] static bool ProcessUntil(Done done) {
    return EventsUntil(done, 30000);
  }

  // The item of the top-level menu (its "**" name) whose label starts so.
  static QAction* Item(MainFrame& frame, const char* menu, const char* label) {
    for (QAction* top : frame.menuBar()->actions()) {
      if (top->menu() == nullptr || top->menu()->objectName() != QLatin1String(menu)) continue;
      for (QAction* item : top->menu()->actions())
        if (item->text().startsWith(QLatin1String(label))) return item;
    }
    ADD_FAILURE() << "no item " << label << " in " << menu;
    return nullptr;
  }

  static void Trigger(MainFrame& frame, const char* menu, const char* label) {
    if (QAction* item = Item(frame, menu, label)) item->trigger();
  }

  [[nodiscard]] static bool WaitIdle(DrawingView& view) {
    return ProcessUntil([&] { return view.Core().IsWaitingForInput() || !view.Core().CommandRuns(); });
  }

  static void TypeLine(DrawingView& view, const std::string& line) {
    for (char ch : line) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(ch)));
      QApplication::sendEvent(&view, &press);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(WaitIdle(view)) << line;
  }

  static QMessageBox* MenuMessage(MainFrame& frame) {
    return frame.findChild<QMessageBox*>(QStringLiteral("menuFileMessage"));
  }

  ProgramSettingsGuard settingsGuard_;
  TempDir home_;
  std::filesystem::path menuFile_ = home_.path() + "Support/kovra.mnu";
  std::unique_ptr<QSettings> store_;
  ScriptedQuestions questions_;
  std::unique_ptr<MainFrame> frame_;
};

TEST_F(MainFrameMenuTest, MenusToolbarsAndHelpComeFromTheMenuFile) {
  UseProgramMenuFile();
  MainFrame& frame = Start();
  QStringList titles;
  for (QAction* top : frame.menuBar()->actions()) titles.append(top->text());
  EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Draw", "Dime&nsion", "&Modify", "F&ormat", "&Tools",
                                 "&Window", "&Help"}));
  QStringList toolbars;
  for (QToolBar* toolbar : frame.findChildren<QToolBar*>())
    if (toolbar->objectName() != QStringLiteral("NoDrawingToolbar")) toolbars.append(toolbar->windowTitle());
  EXPECT_EQ(toolbars, (QStringList{"Standard", "Properties", "Draw", "Modify", "Dimension"}));
  EXPECT_EQ(MenuMessage(frame), nullptr);
  EXPECT_TRUE(frame.MenuMessage().empty());
  EXPECT_TRUE(std::filesystem::exists(home_.path() + "Support/kovra.mnp")) << "the compiled copy is written";

  // The help string of a highlighted item shows in the status bar; an item
  // without one clears it.
  QAction* open = Item(frame, "FILE", "&Open");
  ASSERT_NE(open, nullptr);
  open->showStatusText(frame.menuBar());
  EXPECT_EQ(frame.statusBar()->currentMessage(), QStringLiteral("Opens an existing drawing"));
  frame.statusBar()->showMessage(QStringLiteral("stale"));
  QAction* slot = frame.findChild<QAction*>(QStringLiteral("recentFiles"));
  ASSERT_NE(slot, nullptr);
  slot->showStatusText(frame.menuBar());
  EXPECT_EQ(frame.statusBar()->currentMessage(), QString());
}

// The items run their commands through the command table: New opens a
// window, Open a drawing, Save writes the drawing back to its file.
TEST_F(MainFrameMenuTest, FileItemsOpenWindowsAndSave) {
  UseProgramMenuFile();
  const std::string path = home_.path() + "lines.dxf";
  CopyAsUsersOwn(kLinesDrawing, path);
  MainFrame& frame = Start();
  ASSERT_EQ(frame.Views().size(), 1u);
  DrawingView* first = frame.ActiveView();

  Trigger(frame, "FILE", "&New");
  ASSERT_TRUE(ProcessUntil([&] { return frame.Views().size() == 2; }));
  EXPECT_NE(frame.ActiveView(), first) << "the new window is the active one";

  questions_.openPaths = {path};
  Trigger(frame, "FILE", "&Open");
  ASSERT_TRUE(ProcessUntil([&] { return frame.Views().size() == 3; }));
  DrawingView& opened = *frame.ActiveView();
  EXPECT_EQ(opened.Drawing().GetSysVars().dwgname.str(), "lines.dxf");
  ExpectSavedAgainFromTheMenu(frame, opened, path);
  EXPECT_TRUE(questions_.messages.empty());
}

// A drawing whose folder and name hold letters beyond ASCII opens from the
// menu, DXF and DWG alike: its window is titled with its name, the recent
// files list its path as it is, and Save writes it back there.
TEST_F(MainFrameMenuTest, ADrawingWhosePathHasLettersBeyondAsciiOpensAndSaves) {
  UseProgramMenuFile();
  const std::string folder = home_.path() + "Plän Ω/";
  std::filesystem::create_directories(folder);
  const std::pair<std::string, std::string> drawings[] = {
      {kLinesDrawing, "Чертёж é.dxf"},
      {KovraCorpusDir() + "/dwg/libredwg__2000_Arc.dwg", "図面 ł.dwg"},
  };
  MainFrame& frame = Start();
  for (const auto& [source, name] : drawings) {
    SCOPED_TRACE(name);
    const std::string path = folder + name;
    CopyAsUsersOwn(source, path);
    const std::size_t before = frame.Views().size();
    questions_.openPaths = {path};
    Trigger(frame, "FILE", "&Open");
    ASSERT_TRUE(ProcessUntil([&] { return frame.Views().size() == before + 1; }));
    DrawingView& opened = *frame.ActiveView();
    EXPECT_EQ(opened.Drawing().GetSysVars().dwgname.str(), name);
    EXPECT_EQ(frame.Area().activeSubWindow()->windowTitle(), QString::fromStdString(name));
    ASSERT_FALSE(frame.RecentFiles().Paths().empty());
    EXPECT_EQ(frame.RecentFiles().Paths().front(), path);
    const QList<QAction*> actions = frame.findChildren<QAction*>();
    EXPECT_TRUE(std::any_of(actions.begin(), actions.end(), [&](const QAction* action) {
      return action->text() == RecentFileMenuText(0, path);
    }));
    ExpectSavedAgainFromTheMenu(frame, opened, path);
    FcGraph back;
    EXPECT_EQ(OpenDrawing(back, path, false, nullptr), FcOpenResult::kDone);
  }
  EXPECT_TRUE(questions_.messages.empty());
}

// Arrange Icons brings the minimised windows back into a row along the
// bottom of the area, wherever they were moved; open windows stay put.
TEST_F(MainFrameMenuTest, ArrangeIconsLinesTheMinimisedWindowsUpAlongTheBottom) {
  UseProgramMenuFile();
  MainFrame& frame = Start();
  for (int more = 0; more < 2; ++more) Trigger(frame, "FILE", "&New");
  ASSERT_TRUE(ProcessUntil([&] { return frame.Views().size() == 3; }));
  const QList<QMdiSubWindow*> windows = frame.Area().subWindowList();
  for (QMdiSubWindow* window : windows) window->showNormal();
  windows[0]->showMinimized();
  windows[1]->showMinimized();
  windows[0]->move(120, 40);
  windows[1]->move(10, 70);
  const QRect open = windows[2]->geometry();

  Trigger(frame, "WINDOW", "&Arrange Icons");
  const int bottom = frame.Area().viewport()->height();
  EXPECT_EQ(windows[0]->geometry().topLeft(), QPoint(0, bottom - windows[0]->height()));
  EXPECT_EQ(windows[1]->geometry().topLeft(), QPoint(windows[0]->width(), bottom - windows[1]->height()));
  EXPECT_EQ(windows[2]->geometry(), open);
}

int OpaquePixels(const QImage& image) {
  int inked = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
  return inked;
}

// Every toolbar button shows a picture of its own at both button sizes,
// none shared with another button, and names itself by its help string,
// which no two buttons share either; the program has an icon of its own.
TEST_F(MainFrameMenuTest, EveryToolbarButtonHasItsOwnIconAndTooltip) {
  UseProgramMenuFile();
  MainFrame& frame = Start({QString::fromStdString(KovraCorpusDir() + "/dwg/libredwg__sample_2000.dwg")});
  QList<QAction*> buttons;
  for (QToolBar* toolbar : frame.findChildren<QToolBar*>()) {
    if (toolbar->objectName() == QStringLiteral("NoDrawingToolbar")) continue;
    for (QAction* action : toolbar->actions())
      if (!action->isSeparator()) buttons << action;
  }
  ASSERT_GT(buttons.size(), 50);
  QSet<QString> tips;
  const QSize sizes[] = {QSize(16, 15), QSize(24, 22)};
  QImage sheet(buttons.size() * 26, 40, QImage::Format_ARGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  std::vector<QImage> small;
  for (int i = 0; i < buttons.size(); ++i) {
    QAction* button = buttons[i];
    SCOPED_TRACE(button->text().toStdString());
    EXPECT_FALSE(button->toolTip().isEmpty());
    EXPECT_EQ(button->toolTip(), button->statusTip()) << "the help string is the tip";
    EXPECT_FALSE(tips.contains(button->toolTip())) << button->toolTip().toStdString();
    tips.insert(button->toolTip());
    for (const QSize& size : sizes) {
      const QImage picture = button->icon().pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
      EXPECT_GE(OpaquePixels(picture), size.width() * 3 / 2) << size.width();
      painter.drawImage(i * 26, size.width() == 16 ? 2 : 18, picture);
      if (size.width() == 16) small.push_back(picture);
    }
  }
  painter.end();
  for (std::size_t i = 0; i < small.size(); ++i)
    for (std::size_t j = i + 1; j < small.size(); ++j)
      EXPECT_NE(small[i], small[j]) << buttons[static_cast<int>(i)]->text().toStdString() << " looks like "
                                    << buttons[static_cast<int>(j)]->text().toStdString();

  EXPECT_GE(OpaquePixels(QApplication::windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32)),
            500);
  if (!PicturesKept()) return;
  KeepPicture(sheet, QStringLiteral("toolbar_icons.png"));
  frame.showMaximized();
  frame.resize(1280, 860);
  QCoreApplication::processEvents();
  KeepPicture(frame, QStringLiteral("main_window.png"));
}

// Help opens the help page the build wrote in the desktop's browser; the
// page has an entry for every command of the table, with its aliases.
TEST_F(MainFrameMenuTest, HelpOpensTheHelpPageWithAnEntryForEveryCommand) {
  UseProgramMenuFile();
  MainFrame& frame = Start();
  std::vector<std::string> opened;
  SetDocumentOpener([&opened](DocumentKind kind, const std::string& address) {
    if (kind == DocumentKind::kLocalFile) opened.push_back(address);
    return true;
  });
  const std::filesystem::path page = KovraHelpFile();
  GetProgramSettings().search_path = page.parent_path().string();
  Trigger(frame, "HELP", "&Help");
  ASSERT_TRUE(ProcessUntil([&] { return !opened.empty(); }));
  SetDocumentOpener({});
  EXPECT_EQ(std::filesystem::path(opened.front()), page);

  std::ifstream file(page);
  const std::string html((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  for (const CommandRow& row : CommandTable()) {
    const std::string anchor = "id=\"" + HelpAnchor(std::string(row.name)) + "\"";
    EXPECT_NE(html.find(anchor), std::string::npos) << row.name;
  }
  const auto entryOf = [&](const std::string& command) {
    const std::size_t start = html.find("id=\"" + HelpAnchor(command) + "\"");
    return start == std::string::npos ? std::string() : html.substr(start, html.find("<h3", start + 1) - start);
  };
  const std::string line = entryOf("Line");
  for (const char* part : {"<td>L</td>", "Draw &gt; Line", "First point of line"})
    EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
  EXPECT_NE(html.find("id=\"files\""), std::string::npos);
  for (const char* release : {"R13", "R14", "2000"}) EXPECT_NE(html.find(release), std::string::npos);
}

// On a desktop without a browser, Help shows the help page in a window of
// the program's own instead of only saying that it could not open it.
TEST_F(MainFrameMenuTest, HelpWithoutABrowserShowsThePageInAWindowOfItsOwn) {
  UseProgramMenuFile();
  MainFrame& frame = Start();
  InstallDesktopOpener(frame.Window(), &frame, [](const QUrl&) { return false; });
  GetProgramSettings().search_path = std::filesystem::path(KovraHelpFile()).parent_path().string();
  Trigger(frame, "HELP", "&Help");
  QWidget* help = nullptr;
  ASSERT_TRUE(ProcessUntil([&] {
    help = frame.findChild<QWidget*>(QStringLiteral("HelpWindow"));
    return help != nullptr && help->isVisible();
  }));
  const QTextBrowser* page = help->findChild<QTextBrowser*>();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->toPlainText().contains(QStringLiteral("First point of line")));
  KeepPicture(*help, QStringLiteral("help_window.png"));
}

// An item of the window's own after a menu closed all its levels stands on
// the bar itself, and does its work there as in a menu.
TEST_F(MainFrameMenuTest, AnItemOnTheBarItselfDoesTheWindowsOwnWork) {
  home_.Write("Support/kovra.mnu",
              "***POP1\n**FILE\nID_MnFile [&File]\nID_New [<-&New]^C^C_new\nID_HELP_INDEX [&Help]\n");
  MainFrame& frame = Start();
  std::vector<std::string> opened;
  SetDocumentOpener([&opened](DocumentKind kind, const std::string& address) {
    if (kind == DocumentKind::kLocalFile) opened.push_back(address);
    return true;
  });
  GetProgramSettings().search_path = std::filesystem::path(KovraHelpFile()).parent_path().string();
  const QList<QAction*> bar = frame.menuBar()->actions();
  ASSERT_EQ(bar.size(), 2);
  ASSERT_EQ(bar[1]->text(), QStringLiteral("&Help"));
  bar[1]->trigger();
  EXPECT_TRUE(ProcessUntil([&] { return !opened.empty(); }));
  SetDocumentOpener({});
}

// The Window menu lists the open drawings, the active one checked, and
// brings the chosen one forward; Ctrl+F6 steps to the next window.
TEST_F(MainFrameMenuTest, TheWindowMenuListsTheDrawingsAndCtrlF6CyclesThem) {
  UseProgramMenuFile();
  for (const char* name : {"first.dxf", "second.dxf"}) std::filesystem::copy_file(kLinesDrawing, home_.path() + name);
  MainFrame& frame = Start({QString::fromStdString(home_.path() + "first.dxf")});
  ASSERT_NE(frame.OpenDrawingWindow(home_.path() + "second.dxf"), nullptr);
  QAction* cascade = Item(frame, "WINDOW", "&Cascade");
  ASSERT_NE(cascade, nullptr);
  QMenu* menu = nullptr;
  for (QObject* owner : cascade->associatedObjects())
    if (auto* owning = qobject_cast<QMenu*>(owner)) menu = owning;
  ASSERT_NE(menu, nullptr);
  const auto listed = [&] {
    emit menu->aboutToShow();
    QStringList items;
    for (QAction* item : menu->actions())
      if (item->objectName() == QLatin1String("windowListItem") && !item->isSeparator())
        items << item->text() + (item->isChecked() ? QStringLiteral(" *") : QString());
    return items;
  };
  EXPECT_EQ(listed(), (QStringList{QStringLiteral("&1 first.dxf"), QStringLiteral("&2 second.dxf *")}));

  QAction* firstItem = Item(frame, "WINDOW", "&1 first.dxf");
  ASSERT_NE(firstItem, nullptr);
  firstItem->trigger();
  EXPECT_EQ(frame.ActiveView()->Title(), QStringLiteral("first.dxf"));
  EXPECT_EQ(listed(), (QStringList{QStringLiteral("&1 first.dxf *"), QStringLiteral("&2 second.dxf")}));

  QTest::keyClick(frame.ActiveView(), Qt::Key_F6, Qt::ControlModifier);
  EXPECT_EQ(frame.ActiveView()->Title(), QStringLiteral("second.dxf"));
  QTest::keyClick(frame.ActiveView(), Qt::Key_F6, Qt::ControlModifier);
  EXPECT_EQ(frame.ActiveView()->Title(), QStringLiteral("first.dxf"));
  EXPECT_EQ(frame.ActiveView()->Drawing().GetSysVars().Modified, 0) << "the key is not typed into the drawing";

  frame.CloseActiveDrawing();
  ASSERT_TRUE(ProcessUntil([&] { return frame.Views().size() == 1; }));
  EXPECT_EQ(listed(), (QStringList{QStringLiteral("&1 second.dxf *")}));
}

// Escape from a menu of the bar gives the keys back to the command line,
// with a drawing open or none: the next word typed is a command. While the
// bar kept them, "new" opened Edit by its letter and Enter ran Undo.
TEST_F(MainFrameMenuTest, EscapeFromAMenuLeavesTheKeysToTheCommandLine) {
  UseProgramMenuFile();
  MainFrame& frame = Start();
  DrawingView& view = *frame.ActiveView();
  view.setFocus();
  for (const char* line : {"line", "0,0", "50,50", ""}) TypeLine(view, line);
  ASSERT_EQ(LineCount(view.Drawing()), 1);
  QWindow& window = *frame.windowHandle();
  const auto escapeFromMenu = [&](const char* name) {
    QAction* top = nullptr;
    for (QAction* action : frame.menuBar()->actions())
      if (action->menu() != nullptr && action->menu()->objectName() == QLatin1String(name)) top = action;
    if (top == nullptr) return false;
    QTest::mouseClick(frame.menuBar(), Qt::LeftButton, {}, frame.menuBar()->actionGeometry(top).center());
    if (!ProcessUntil([&] { return QApplication::activePopupWidget() == top->menu(); })) return false;
    QTest::keyClick(&window, Qt::Key_Escape);
    return ProcessUntil([&] { return QApplication::activePopupWidget() == nullptr; });
  };
  const auto typeNew = [&] {
    for (char ch : std::string_view("new")) QTest::keyClick(&window, ch);
    QTest::keyClick(&window, Qt::Key_Return);
  };

  std::size_t views = 1;
  for (const char* menu : {"FILE", "EDIT", "WINDOW"}) {
    SCOPED_TRACE(menu);
    DrawingView& active = *frame.ActiveView();
    ASSERT_TRUE(escapeFromMenu(menu));
    typeNew();
    ASSERT_TRUE(ProcessUntil([&] { return frame.Views().size() == views + 1; }))
        << frame.HistoryBox().toPlainText().toStdString();
    ++views;
    EXPECT_EQ(active.CommandLine().History().back(), "Command:new");
  }
  EXPECT_EQ(LineCount(view.Drawing()), 1);
  EXPECT_EQ(frame.HistoryBox().toPlainText().indexOf(QStringLiteral("Undo")), -1);

  questions_.saveAnswer = UserQuestions::SaveAnswer::kNo;
  for (QMdiSubWindow* sub : frame.Area().subWindowList()) sub->close();
  ASSERT_TRUE(ProcessUntil([&] { return frame.Views().empty(); }));
  ASSERT_TRUE(escapeFromMenu("EDIT"));
  typeNew();
  ASSERT_TRUE(ProcessUntil([&] { return frame.Views().size() == 1; }));
}

// Tiled windows show each drawing whole in their new shape, and a window
// brought back to its size shows again what it showed, not a view widened
// by every change of shape on the way.
TEST_F(MainFrameMenuTest, TiledWindowsRefitTheirViewsAndComeBackUnchanged) {
  UseProgramMenuFile();
  for (const char* name : {"first.dxf", "second.dxf"}) std::filesystem::copy_file(kLinesDrawing, home_.path() + name);
  MainFrame& frame = Start({QString::fromStdString(home_.path() + "first.dxf")});
  DrawingView& first = *frame.ActiveView();
  first.grab();
  const FcClipWindow before = first.Surface().GetView()->Window();
  ASSERT_NE(frame.OpenDrawingWindow(home_.path() + "second.dxf"), nullptr);

  for (const char* arrangement : {"Tile &Vertically", "Tile &Horizontally", "&Cascade"}) {
    SCOPED_TRACE(arrangement);
    Trigger(frame, "WINDOW", arrangement);
    QCoreApplication::processEvents();
    for (DrawingView* view : frame.Views()) {
      const QImage shownImage = view->grab().toImage();
      FcPoint2d min;
      FcPoint2d max;
      ASSERT_TRUE(view->Surface().GetExtents(min, max));
      const FcViewTransform& shown = *view->Surface().GetView();
      EXPECT_EQ(shown.deviceX1, view->width());
      EXPECT_EQ(shown.deviceY1, view->height());
      EXPECT_LE(shown.x0, min.x);
      EXPECT_GE(shown.x1, max.x);
      EXPECT_LE(shown.y0, min.y);
      EXPECT_GE(shown.y1, max.y);
      // The picture follows the new view: each line's middle is inked
      // where the view puts it, not where the old size had it.
      const QRgb background = shownImage.pixel(0, 0);
      for (const FcEntity* entity : *view->Drawing().GetCurrentEntitySet()) {
        const auto* line = dynamic_cast<const FcLine*>(entity);
        if (line == nullptr) continue;
        const FcPoint2d middle = (line->GetStartPoint() + line->GetEndPoint()) * 0.5;
        std::int32_t x = 0;
        std::int32_t y = 0;
        shown.WorldToDevice(middle.x, middle.y, &x, &y);
        bool inked = false;
        for (int dy = -2; dy <= 2; ++dy)
          for (int dx = -2; dx <= 2; ++dx) {
            const QPoint pixel(x + dx, view->height() - y + dy);
            if (shownImage.rect().contains(pixel) && shownImage.pixel(pixel) != background) inked = true;
          }
        EXPECT_TRUE(inked) << "no ink at " << x << "," << y;
      }
    }
    if (std::string_view(arrangement) == "Tile &Vertically") KeepPicture(frame, QStringLiteral("tiled_windows.png"));
  }
  frame.Area().subWindowList().front()->showMaximized();
  QCoreApplication::processEvents();
  first.grab();
  const FcClipWindow after = first.Surface().GetView()->Window();
  const double tolerance = (before.xmax - before.xmin) * 1e-9;
  EXPECT_NEAR(after.xmin, before.xmin, tolerance);
  EXPECT_NEAR(after.ymin, before.ymin, tolerance);
  EXPECT_NEAR(after.xmax, before.xmax, tolerance);
  EXPECT_NEAR(after.ymax, before.ymax, tolerance);
}

// The open and save dialogs start in the active drawing's folder, or in
// the user's home while the drawing has none.
TEST_F(MainFrameMenuTest, FileDialogsStartInTheActiveDrawingsFolderOrHome) {
  UseProgramMenuFile();
  MainFrame& frame = Start();
  const auto startOfOpen = [&] {
    QString folder;
    ModalCloser look([&](QDialog& dialog) {
      folder = static_cast<QFileDialog&>(dialog).directory().absolutePath();
      return QDialog::Rejected;
    });
    EXPECT_TRUE(frame.ChooseOpenPaths().empty());
    return folder;
  };
  const auto startOfSave = [&] {
    QString folder;
    ModalCloser look([&](QDialog& dialog) {
      folder = static_cast<QFileDialog&>(dialog).directory().absolutePath();
      return QDialog::Rejected;
    });
    EXPECT_EQ(frame.ChooseSavePath(FcFileKind::kDwg, nullptr).path, "");
    return folder;
  };
  const QString home = QDir(QString::fromStdString(home_.path())).absolutePath();
  EXPECT_EQ(startOfOpen(), home);
  EXPECT_EQ(startOfSave(), home);

  const std::string plans = home_.path() + "plans/";
  std::filesystem::create_directories(plans);
  std::filesystem::copy_file(kLinesDrawing, plans + "lines.dxf");
  ASSERT_NE(frame.OpenDrawingWindow(plans + "lines.dxf"), nullptr);
  const QString folder = QDir(QString::fromStdString(plans)).absolutePath();
  EXPECT_EQ(startOfOpen(), folder);
  EXPECT_EQ(startOfSave(), folder);
}

// A double click on the empty background of the area opens a drawing; one
// on a drawing window or with another button does not.
TEST_F(MainFrameMenuTest, DoubleClickOnTheEmptyAreaOpensADrawing) {
  UseProgramMenuFile();
  const std::string path = home_.path() + "lines.dxf";
  std::filesystem::copy_file(kLinesDrawing, path);
  MainFrame& frame = Start();
  QMdiSubWindow* window = frame.Area().subWindowList().front();
  window->showNormal();
  window->setGeometry(0, 0, 120, 90);
  questions_.openPaths = {path};
  QWidget* background = frame.Area().viewport();
  const QPoint empty(background->width() - 5, background->height() - 5);
  const auto doubleClick = [](QWidget* target, QPoint at, Qt::MouseButton button) {
    QMouseEvent event(QEvent::MouseButtonDblClick, at, target->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
    QCoreApplication::processEvents();
  };

  doubleClick(background, empty, Qt::MiddleButton);
  doubleClick(background, QPoint(10, 40), Qt::LeftButton);
  EXPECT_EQ(frame.Views().size(), 1u);
  doubleClick(background, empty, Qt::LeftButton);
  ASSERT_TRUE(ProcessUntil([&] { return frame.Views().size() == 2; }));
  EXPECT_EQ(frame.ActiveView()->Drawing().GetSysVars().dwgname.str(), "lines.dxf");
}

// A key combination of the file's accelerators runs its macro while the
// drawing window has the focus.
TEST_F(MainFrameMenuTest, AcceleratorRunsItsCommand) {
  UseProgramMenuFile();
  MainFrame& frame = Start();
  DrawingView& view = *frame.ActiveView();
  view.setFocus();
  QTest::keyClick(&view, Qt::Key_N, Qt::ControlModifier);
  ASSERT_TRUE(ProcessUntil([&] { return frame.Views().size() == 2; }));
  EXPECT_EQ(view.CommandLine().History().back(), "Command:_new");
}

// A menu item cancels the command that waits for input (^C) before its
// own command starts.
TEST_F(MainFrameMenuTest, MenuItemCancelsTheRunningCommand) {
  UseProgramMenuFile();
  MainFrame& frame = Start();
  DrawingView& view = *frame.ActiveView();
  TypeLine(view, "line");
  TypeLine(view, "0,0");
  ASSERT_TRUE(view.Core().IsWaitingForInput());
  Trigger(frame, "DRAW", "&Line");
  ASSERT_TRUE(WaitIdle(view));
  ASSERT_TRUE(view.Core().IsWaitingForInput());
  EXPECT_TRUE(frame.PromptLine().text().startsWith(QStringLiteral("First point of line")));
  TypeLine(view, "0,0");
  TypeLine(view, "5,5");
  TypeLine(view, "");
  ASSERT_TRUE(ProcessUntil([&] { return !view.Core().CommandRuns(); }));
  EXPECT_EQ(LineCount(view.Drawing()), 1);
}

// New starts from the template drawing of the settings when it is there,
// at start-up and from the menu alike; a missing one gives an empty drawing.
TEST_F(MainFrameMenuTest, NewDrawingsStartFromTheTemplate) {
  UseProgramMenuFile();
  const std::string templateFile = home_.path() + "template.dxf";
  std::filesystem::copy_file(kLinesDrawing, templateFile);
  store_->setValue(QStringLiteral("Parameters/TemplateFile"), QString::fromStdString(templateFile));
  MainFrame& frame = Start();
  Trigger(frame, "FILE", "&New");
  ASSERT_TRUE(ProcessUntil([&] { return frame.Views().size() == 2; }));
  for (DrawingView* view : frame.Views()) {
    EXPECT_EQ(LineCount(view->Drawing()), 3);
    EXPECT_EQ(view->Drawing().GetSysVars().dwgtitled, 0);
    EXPECT_EQ(view->Drawing().GetSysVars().Modified, 0);
    EXPECT_EQ(view->Title(), QStringLiteral("Untitled"));
  }

  std::filesystem::remove(templateFile);
  Trigger(frame, "FILE", "&New");
  ASSERT_TRUE(ProcessUntil([&] { return frame.Views().size() == 3; }));
  EXPECT_EQ(LineCount(frame.ActiveView()->Drawing()), 0);
}

// With no drawing open the application commands still answer the menus;
// the drawing commands wait for a drawing.
TEST_F(MainFrameMenuTest, WithoutDrawingOnlyApplicationCommandsRun) {
  UseProgramMenuFile();
  MainFrame& frame = Start();
  frame.CloseActiveDrawing();
  ASSERT_TRUE(ProcessUntil([&] { return frame.Views().empty(); }));
  Trigger(frame, "DRAW", "&Line");
  QCoreApplication::processEvents();
  EXPECT_TRUE(frame.Views().empty());
  EXPECT_FALSE(frame.statusBar()->currentMessage().isEmpty());
  Trigger(frame, "FILE", "&New");
  ASSERT_TRUE(ProcessUntil([&] { return frame.Views().size() == 1; }));
}

// With no drawing open the frame takes the keys itself: typed application
// commands run, others ask for a drawing, and the menu file's accelerators
// answer, with the frame active or, as without a window manager, with no
// window active, when the shortcut map answers no key and hands it to the
// frame as it is.
TEST_F(MainFrameMenuTest, WithoutDrawingTypedCommandsAndAcceleratorsRunActiveOrNot) {
  UseProgramMenuFile();
  MainFrame& frame = Start();
  questions_.openPaths = {kLinesDrawing};
  const auto closeAll = [&] {
    for (QMdiSubWindow* window : frame.Area().subWindowList()) window->close();
    return ProcessUntil([&] { return frame.Views().empty(); });
  };
  const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&frame, &event);
  };
  const auto type = [&](const char* line) {
    for (const char* ch = line; *ch != 0; ++ch) press(Qt::Key_unknown, Qt::NoModifier, QString(QChar(*ch)));
    press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  };
  const auto history = [&] { return frame.HistoryBox().toPlainText().toStdString(); };
  for (const bool active : {true, false}) {
    SCOPED_TRACE(active ? "active" : "no window active");
    // Another window takes the activation and goes, leaving none active.
    const auto setUp = [&] {
      if (!closeAll()) return false;
      if (active) return true;
      auto other = std::make_unique<QWidget>();
      other->show();
      other->activateWindow();
      if (!ProcessUntil([&] { return QApplication::activeWindow() == other.get(); })) return false;
      other.reset();
      return ProcessUntil([&] { return QApplication::activeWindow() == nullptr; });
    };

    ASSERT_TRUE(setUp());
    press(Qt::Key_L, Qt::NoModifier, QStringLiteral("l"));
    EXPECT_EQ(frame.PromptLine().text(), QStringLiteral("Command:l"));
    press(Qt::Key_Backspace, Qt::NoModifier, {});
    type("line");
    EXPECT_NE(history().find("Command:line\nOpen or start a drawing for this command."), std::string::npos)
        << history();
    EXPECT_EQ(frame.PromptLine().text(), QStringLiteral("Command:"));
    EXPECT_TRUE(frame.Views().empty());

    ASSERT_TRUE(setUp());
    type("new");
    ASSERT_TRUE(ProcessUntil([&] { return frame.Views().size() == 1; }));
    EXPECT_EQ(frame.Views().front()->Title(), QStringLiteral("Untitled"));

    ASSERT_TRUE(setUp());
    press(Qt::Key_O, Qt::ControlModifier, QStringLiteral("\x0f"));
    ASSERT_TRUE(ProcessUntil([&] { return frame.Views().size() == 1; }));
    EXPECT_EQ(frame.Views().front()->Drawing().GetSysVars().dwgname.str(), "ezdxf__bin_dxf_r14.dxf");
  }
}

// Exit closes the program through each drawing's save question.
TEST_F(MainFrameMenuTest, ExitAsksToSaveAndCancelKeepsTheProgram) {
  UseProgramMenuFile();
  MainFrame& frame = Start();
  frame.ActiveView()->Drawing().GetSysVars().Modified = 1;
  Trigger(frame, "FILE", "E&xit");
  ASSERT_TRUE(ProcessUntil([&] { return !questions_.questions.empty(); }));
  QCoreApplication::processEvents();
  EXPECT_EQ(questions_.questions, std::vector<std::string>{"Save changes to untitled?"});
  EXPECT_TRUE(frame.isVisible());

  questions_.saveAnswer = UserQuestions::SaveAnswer::kNo;
  Trigger(frame, "FILE", "E&xit");
  ASSERT_TRUE(ProcessUntil([&] { return !frame.isVisible(); }));
  EXPECT_EQ(questions_.questions.size(), 2u);
}

// A menu file with a fault, or a compiled copy cut short, still starts the
// program with what could be read, and one message names the place.
TEST_F(MainFrameMenuTest, FaultyMenuFileStartsWithTheMenusItCouldRead) {
  const std::string compiled = home_.path() + "Support/kovra.mnp";
  const struct {
    const char* name;
    std::function<void()> prepare;
    std::string place;
    int menus;
  } cases[] = {
      {"faulty text",
       [&] {
         home_.Write("Support/kovra.mnu",
                     "***POP1\n**FILE\nID_MnFile [&File]\nID_New [&New]^C^C_new\n***ACCELERATORS\nID_New [\"Q\n"
                     "***POP2\n**HELP\nID_MnHelp [&Help]\nID_About [&About]^C^C_about\n");
       },
       menuFile_.string() + ", line 6", 2},
      {"truncated copy",
       [&] {
         UseProgramMenuFile();
         std::filesystem::last_write_time(menuFile_,
                                          std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
         home_.Write("Support/kovra.mnp", "KOVRA Compiled Menu");
       },
       compiled + ", byte ", 10},
  };
  for (const auto& entry : cases) {
    std::filesystem::remove(menuFile_);
    std::filesystem::remove(compiled);
    entry.prepare();
    MainFrame& frame = Start();
    ASSERT_EQ(frame.Views().size(), 1u) << entry.name;
    QMessageBox* message = MenuMessage(frame);
    ASSERT_NE(message, nullptr) << entry.name;
    EXPECT_TRUE(message->text().toStdString().starts_with(entry.place)) << message->text().toStdString();
    EXPECT_EQ(frame.MenuMessage(), message->text().toStdString());
    EXPECT_EQ(frame.menuBar()->actions().size(), entry.menus) << entry.name;
    Trigger(frame, "FILE", "&New");
    ASSERT_TRUE(ProcessUntil([&] { return frame.Views().size() == 2; }));
    frame_.reset();
  }

  std::filesystem::remove(menuFile_);
  MainFrame& frame = Start();
  ASSERT_NE(MenuMessage(frame), nullptr);
  EXPECT_EQ(frame.MenuMessage(), kMenuFileMissingMessage);
  EXPECT_TRUE(frame.menuBar()->actions().isEmpty());
  EXPECT_EQ(frame.Views().size(), 1u);
}

// A file chosen with MenuLoad that gives no menus would leave the program
// without the menus to load another: the menus and the setting stay, and
// the message says why. A file with menus replaces them.
TEST_F(MainFrameMenuTest, MenuLoadKeepsTheMenusWhenTheChosenFileHoldsNone) {
  UseProgramMenuFile();
  MainFrame& frame = Start();
  const qsizetype menus = frame.menuBar()->actions().size();
  ASSERT_GT(menus, 1);
  const auto load = [&](const std::string& path) {
    ModalCloser choose([&](QDialog& dialog) {
      static_cast<QFileDialog&>(dialog).selectFile(QString::fromStdString(path));
      return QDialog::Accepted;
    });
    frame.PostMenuLoad();
    EXPECT_TRUE(ProcessUntil([&] { return choose.Closed() == 1; })) << path;
  };
  const struct {
    const char* name;
    const char* text;
    std::string message;
  } refused[] = {
      {"notes.mnu", "milk\nbread\n", home_.path() + "notes.mnu: the file holds no menus and no toolbar buttons"},
      {"empty.mnu", "", home_.path() + "empty.mnu: the file holds no menus and no toolbar buttons"},
      {"faulty.mnu", "***POP1\nID_New [&New]^C^C_new\n", home_.path() + "faulty.mnu, line 1: the menu has no"},
  };
  for (const auto& file : refused) {
    load(home_.Write(file.name, file.text));
    EXPECT_EQ(frame.menuBar()->actions().size(), menus) << file.name;
    EXPECT_EQ(ReadProgramSetting(&ProgramSettings::menu_file_name), menuFile_.string()) << file.name;
    EXPECT_TRUE(frame.MenuMessage().starts_with(file.message)) << frame.MenuMessage();
    EXPECT_TRUE(frame.MenuMessage().ends_with("\nThe menus stay as they were.")) << frame.MenuMessage();
    ASSERT_NE(MenuMessage(frame), nullptr) << file.name;
    delete MenuMessage(frame);
  }
  Trigger(frame, "FILE", "&New");
  ASSERT_TRUE(ProcessUntil([&] { return frame.Views().size() == 2; }));

  const std::string small = home_.Write("small.mnu", "***POP1\n**ONLY\nID_Only [&Only]\nID_New [&New]^C^C_new\n");
  load(small);
  EXPECT_EQ(frame.menuBar()->actions().size(), 1);
  EXPECT_EQ(ReadProgramSetting(&ProgramSettings::menu_file_name), small);
  EXPECT_EQ(frame.MenuMessage(), "");
}

// The toolbars come back as they were left; a start whose restore never
// finished makes the next one keep the default layout.
TEST_F(MainFrameMenuTest, ToolbarLayoutComesBackUnlessItsLastLoadNeverFinished) {
  UseProgramMenuFile();
  const auto drawBar = [](MainFrame& frame) {
    for (QToolBar* toolbar : frame.findChildren<QToolBar*>())
      if (toolbar->windowTitle() == QStringLiteral("Draw")) return toolbar;
    return static_cast<QToolBar*>(nullptr);
  };
  MainFrame& first = Start();
  ASSERT_NE(drawBar(first), nullptr);
  ASSERT_FALSE(first.Views().empty());
  drawBar(first)->hide();
  questions_.saveAnswer = UserQuestions::SaveAnswer::kNo;
  ASSERT_TRUE(first.close());
  frame_.reset();

  MainFrame& second = Start();
  EXPECT_TRUE(drawBar(second)->isHidden());
  EXPECT_EQ(store_->value(QStringLiteral("ReadToolBarState")).toInt(), 0);
  frame_.reset();

  // With no drawing open only the small start toolbar shows; the menu
  // file's come back as they were with the next drawing.
  MainFrame& bare = Start();
  QToolBar* start = bare.findChild<QToolBar*>(QStringLiteral("NoDrawingToolbar"));
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(start->isHidden());
  bare.CloseActiveDrawing();
  ASSERT_TRUE(ProcessUntil([&] { return bare.Views().empty() && !start->isHidden(); }));
  EXPECT_TRUE(drawBar(bare)->isHidden());
  for (QToolBar* toolbar : bare.findChildren<QToolBar*>())
    if (toolbar != start) {
      EXPECT_TRUE(toolbar->isHidden()) << toolbar->windowTitle().toStdString();
    }
  bare.NewDrawingWindow();
  EXPECT_TRUE(start->isHidden());
  EXPECT_TRUE(drawBar(bare)->isHidden()) << "hidden by the user, it stays so";
  for (QToolBar* toolbar : bare.findChildren<QToolBar*>())
    if (toolbar != start && toolbar != drawBar(bare)) {
      EXPECT_FALSE(toolbar->isHidden()) << toolbar->windowTitle().toStdString();
    }
  frame_.reset();

  store_->setValue(QStringLiteral("ReadToolBarState"), 1);
  MainFrame& third = Start();
  EXPECT_FALSE(drawBar(third)->isHidden()) << "a load that never finished is not tried again";
  ASSERT_TRUE(third.close());
  EXPECT_EQ(store_->value(QStringLiteral("ReadToolBarState")).toInt(), 0);
}

}  // namespace
