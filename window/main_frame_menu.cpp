/*
 * Loads the menu file into the frame's menus, toolbars and accelerators, and carries out what
 * their items start. An item's macro goes to the active drawing, or to the application command it
 * starts when no drawing is open, while a few items known by number also run commands or arrange
 * the drawing windows. The toolbars built last are held in builtMenus_, and those hidden for want
 * of a drawing wait in parkedToolbars_, so both must change together on a reload. Requests made
 * through the application link are handed to the window thread by Post, or by Send where the
 * caller needs the answer.
 */
#include <QAction>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QToolBar>
#include <functional>
#include <string_view>

#include "database/graph.h"
#include "platform/program_settings.h"
#include "shell/command_registry.h"
#include "shell/menu_command_ids.h"
#include "shell/menu_file_loading.h"
#include "shell/menu_macro.h"
#include "window/drawn_icons.h"
#include "window/main_frame.h"

namespace {

// Items of a fixed id whose work is a command: typed into the active
// drawing, or run as the application command while no drawing is open.
struct FixedCommand {
  // Compared with the number an action carries as its data.
  int id;
  const char* name;
};

// The name is put behind "^C^C_" to make a macro, so choosing item 57664 runs "^C^C_About".
constexpr FixedCommand kFixedCommands[] = {
    {57664, "About"},
    {57666, "Help"},
    {32778, "Options"},
    {32784, "Homepage"},
};

// These four act on the MDI area directly and never become a macro.
constexpr int kCascadeId = 57650;
constexpr int kTileHorizontallyId = 57651;
constexpr int kTileVerticallyId = 57652;
constexpr int kArrangeIconsId = 57649;

constexpr const char* kNeedsDrawingMessage = "Open or start a drawing for this command.";
// In milliseconds, so the status bar shows the message for four seconds.
constexpr int kNeedsDrawingMessageTime = 4000;

// Goes depth first: the items of a submenu are visited before the action that opens it, and that
// action is visited as well.
void ForEachAction(const QList<QAction*>& actions, const std::function<void(QAction*)>& visit) {
  for (QAction* action : actions) {
    if (QMenu* submenu = action->menu()) ForEachAction(submenu->actions(), visit);
    visit(action);
  }
}

// Rows (one above the other) or columns (side by side) over the whole area.
void Tile(QMdiArea& area, bool sideBySide) {
  // Hidden and minimised windows are left out of the count, so they take no share of the area.
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* window : area.subWindowList())
    if (window->isVisible() && !window->isMinimized()) windows.append(window);
  // Also keeps the divisions by count below from dividing by zero.
  if (windows.isEmpty()) return;
  const QRect whole = area.viewport()->rect();
  const int count = static_cast<int>(windows.size());
  for (int i = 0; i < count; ++i) {
    windows[i]->showNormal();
    if (sideBySide) {
      // Whole pixels only: three windows in an area 1000 wide get 333 each, at 0, 333 and 666, and
      // one pixel stays free at the right.
      const int width = whole.width() / count;
      windows[i]->setGeometry(i * width, 0, width, whole.height());
    } else {
      const int height = whole.height() / count;
      windows[i]->setGeometry(0, i * height, whole.width(), height);
    }
  }
}

// The minimised windows side by side along the bottom of the area, from
// the left, a new row above when one is full.
void ArrangeIcons(QMdiArea& area) {
  const QRect whole = area.viewport()->rect();
  int x = 0;
  int rowBottom = whole.height();
  for (QMdiSubWindow* window : area.subWindowList()) {
    if (!window->isVisible() || !window->isMinimized()) continue;
    const QSize size = window->size();
    // In an area 500 wide, windows 200 wide land at 0 and 200; the third would end at 600, so it
    // starts a new row. The test for x > 0 lets a window wider than the area stay first in its row
    // instead of leaving an empty row below it.
    if (x > 0 && x + size.width() > whole.width()) {
      x = 0;
      rowBottom -= size.height();
    }
    window->move(x, rowBottom - size.height());
    x += size.width();
  }
}

}  // namespace

// The order matters. Pointers to the old toolbars and the old window menu are dropped before
// RemoveMenus, the fixed items can be connected only once BuildMenus has made the actions, and
// ShowDrawingToolbars comes after that to park the new toolbars if no drawing is open.
void MainFrame::LoadMenus() {
  parkedToolbars_.clear();
  windowMenu_ = nullptr;
  RemoveMenus(*this, builtMenus_);
  ProgramSettings& settings = GetProgramSettings();
  const MenuLoadResult result = LoadProgramMenuFile(*menus_, settings);
  menuMessage_ = result.message;
  builtMenus_ = BuildMenus(*this, *menus_, settings.big_icon_toolbar != 0,
                           [this](const std::string& macro) { RunMenuMacro(macro); });
  ConnectFixedItems();
  RefreshRecentFiles();
  ShowDrawingToolbars();
  if (!menuMessage_.empty()) ShowMenuMessage();
}

void MainFrame::BuildNoDrawingToolbar() {
  noDrawingToolbar_ = new QToolBar(QStringLiteral("Start"), this);
  noDrawingToolbar_->setObjectName(QStringLiteral("NoDrawingToolbar"));
  struct Button {
    const char* icon;
    const char* label;
    const char* command;
  };
  constexpr Button kButtons[] = {
      {"ICON_NEW", "New", "new"},
      {"ICON_OPEN", "Open", "open"},
      {"ICON_ABOUT", "About", "about"},
      {"ICON_HELP", "Help", "help"},
  };
  for (const Button& button : kButtons) {
    // Sets the two drawing buttons apart from About and Help.
    if (std::string_view(button.command) == "about") noDrawingToolbar_->addSeparator();
    const std::string macro = std::string("^C^C_") + button.command;
    noDrawingToolbar_->addAction(DrawnIcon(QLatin1String(button.icon), noDrawingToolbar_->iconSize()),
                                 QString::fromLatin1(button.label), this, [this, macro] { RunMenuMacro(macro); });
  }
  addToolBar(noDrawingToolbar_);
}

// With no drawing open, the shown toolbars are hidden and remembered; with one open, just those
// remembered are shown, so a toolbar that was already hidden when the others were parked stays
// hidden.
void MainFrame::ShowDrawingToolbars() {
  if (noDrawingToolbar_ == nullptr) return;
  const bool drawingsOpen = !Views().empty();
  noDrawingToolbar_->setVisible(!drawingsOpen);
  if (drawingsOpen) {
    for (QToolBar* toolbar : parkedToolbars_) toolbar->show();
    parkedToolbars_.clear();
    return;
  }
  for (QToolBar* toolbar : builtMenus_.toolbars) {
    // isHidden tells whether the toolbar itself was hidden; isVisible would also be false while
    // the frame is not on screen yet, and nothing would be parked.
    if (toolbar->isHidden()) continue;
    // A toolbar shown again while no drawing is open may be parked already and must not be listed
    // twice.
    if (!parkedToolbars_.contains(toolbar)) parkedToolbars_.append(toolbar);
    toolbar->hide();
  }
}

void MainFrame::ShowMenuMessage() {
  // Not modal: the program comes up with the menus it could read while the
  // message waits to be read.
  auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), QString::fromStdString(menuMessage_),
                              QMessageBox::Ok, this);
  box->setObjectName(QStringLiteral("menuFileMessage"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

// Works on freshly built actions; a second call on the same ones would connect them twice and run
// each choice twice. Actions whose data is not a number are passed over.
void MainFrame::ConnectFixedItems() {
  const auto connectItem = [this](QAction* action) {
    bool isNumber = false;
    const int id = action->data().toInt(&isNumber);
    if (!isNumber) return;
    for (const FixedCommand& fixed : kFixedCommands) {
      if (fixed.id != id) continue;
      const std::string name = fixed.name;
      connect(action, &QAction::triggered, this, [this, name] { RunMenuMacro("^C^C_" + name); });
      return;
    }
    // The menu holding the cascade item is taken as the window menu, whatever its title. Without
    // such an item in a menu, windowMenu_ stays null and no window list is filled.
    if (id == kCascadeId) {
      connect(action, &QAction::triggered, area_, &QMdiArea::cascadeSubWindows);
      for (QObject* owner : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(owner)) windowMenu_ = menu;
    }
    if (id == kTileHorizontallyId) connect(action, &QAction::triggered, this, [this] { Tile(*area_, false); });
    if (id == kTileVerticallyId) connect(action, &QAction::triggered, this, [this] { Tile(*area_, true); });
    if (id == kArrangeIconsId) connect(action, &QAction::triggered, this, [this] { ArrangeIcons(*area_); });
  };
  // The bar's own actions too: an item after a menu closed all its levels
  // stands on the bar itself.
  ForEachAction(menuBar()->actions(), connectItem);
  for (QToolBar* toolbar : builtMenus_.toolbars) ForEachAction(toolbar->actions(), connectItem);
  if (windowMenu_ == nullptr) return;
  // Refilled each time the menu is about to open, so the list follows the windows opened and
  // closed since.
  connect(windowMenu_, &QMenu::aboutToShow, this, &MainFrame::FillWindowList);
  FillWindowList();
}

void MainFrame::RunMenuMacro(const std::string& macro) {
  if (DrawingView* view = ActiveView()) {
    view->Core().ExecuteMacro(macro);
    return;
  }
  RunWithoutDrawing(macro);
}

void MainFrame::RunWithoutDrawing(const std::string& macro) {
  // Any result other than kCommandNotHandled ends here without a message.
  if (RunMacroWithoutDrawing(macro) != kCommandNotHandled) return;
  statusBar()->showMessage(QString::fromLatin1(kNeedsDrawingMessage), kNeedsDrawingMessageTime);
  AppendFrameHistory(kNeedsDrawingMessage);
}

void MainFrame::PostNewDrawing() {
  window_.Post([this] { NewDrawingWindow(); });
}

void MainFrame::PostOpenDrawing() {
  window_.Post([this] { OpenWithDialog(); });
}

void MainFrame::PostQuit() {
  window_.Post([this] { close(); });
}

void MainFrame::PostRecentFile(const std::string& path) {
  // The path is captured by value, because the caller's string may be gone when the posted call
  // runs.
  window_.Post([this, path] { AddRecentFile(path); });
}

void MainFrame::PostMenuLoad() {
  window_.Post([this] {
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("Load menu file"),
                                     QString::fromStdString(ReadProgramSetting(&ProgramSettings::menu_file_name)),
                                     QStringLiteral("KOVRA Menu file (*.mnu)"));
    // The path is empty when the dialog was cancelled. OffersMenus comes before the setting is
    // written, so a file without menus leaves both the setting and the present menus alone.
    if (path.isEmpty() || !OffersMenus(path.toStdString())) return;
    WriteProgramSetting(&ProgramSettings::menu_file_name, path.toStdString());
    LoadMenus();
    WriteSettingsStore();
  });
}

// Reads the file into an interface of its own, so menus_ is untouched whatever the outcome.
bool MainFrame::OffersMenus(const std::string& path) {
  FcInterface trial;
  const MenuLoadResult tried = LoadMenuFile(trial, path);
  if (HoldsMenus(trial)) return true;
  menuMessage_ = tried.message;
  // A file that cannot be read says so already.
  if (tried.found) menuMessage_ += (menuMessage_.empty() ? "" : "\n") + NoMenusMessage(path);
  menuMessage_ += "\nThe menus stay as they were.";
  ShowMenuMessage();
  return false;
}

// The path of the result is left unset when the user cancels or picks a file that another window
// holds. Send has to finish the lambda before it returns, since target is captured by reference
// and read afterwards.
ApplicationLink::SaveTarget MainFrame::ChooseSaveTarget(const std::string& proposal, FcFileKind currentKind) {
  SaveTarget target;
  const FcGraph* saving = CurrentGraph();
  window_.Send([this, &proposal, currentKind, &target, saving] {
    // ChooseSavePath has no parameter for the proposal, so it passes through this member, cleared
    // right after so that a later save dialog does not offer it.
    saveProposal_ = proposal;
    const UserQuestions::SaveChoice choice = questions_->ChooseSavePath(currentKind, saving);
    saveProposal_.clear();
    if (choice.path.empty() || RefuseNameOfOtherDrawing(choice.path, saving)) return;
    target.path = choice.path;
    target.kind = choice.kind;
  });
  return target;
}

bool MainFrame::IsFileOfOtherDrawing(const std::string& path, const FcGraph* drawing) {
  bool other = false;
  window_.Send([this, &path, drawing, &other] {
    DrawingView* holder = ViewOfFile(path);
    // A file that no window holds gives false, as does one held by the asking drawing itself.
    other = holder != nullptr && &holder->Drawing() != drawing;
  });
  return other;
}

std::vector<ApplicationLink::ToolbarState> MainFrame::Toolbars() {
  std::vector<ToolbarState> toolbars;
  for (QToolBar* toolbar : builtMenus_.toolbars) toolbars.push_back({toolbar->windowTitle().toStdString(), !toolbar->isHidden()});
  return toolbars;
}

// Toolbars are matched by title: a name that fits none is ignored, and a toolbar not named keeps
// its state.
void MainFrame::ShowToolbars(const std::vector<ToolbarState>& toolbars) {
  for (const ToolbarState& state : toolbars) {
    for (QToolBar* toolbar : builtMenus_.toolbars)
      if (toolbar->windowTitle().toStdString() == state.name) toolbar->setVisible(state.shown);
  }
}

void MainFrame::PostToolbarIconSize() {
  window_.Post([this] {
    // The toolbars are built anew; each keeps whether it was shown.
    const std::vector<ToolbarState> shown = Toolbars();
    // Reads big_icon_toolbar again, which is how the new size reaches the buttons.
    LoadMenus();
    ShowToolbars(shown);
  });
}
