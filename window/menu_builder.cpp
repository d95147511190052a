/*
 * Turns the menu model into the menus, toolbars and shortcut actions of a window, and takes them
 * away again. BuildMenus numbers the model, then passes its top items, toolbars and accelerators
 * through MenuBuild, whose Connect gives an action its id, help and macro. RemoveMenus deletes
 * from the lists that BuildMenus returned, so a new kind of object added by a build has to be
 * recorded in them too.
 */
#include "window/menu_builder.h"

#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>
#include <set>

#include "dialogs/std_text.h"
#include "platform/program_settings.h"
#include "shell/menu_command_ids.h"
#include "window/menu_icons.h"

namespace {

// Holds references only, so it must not outlive the BuildMenus call that makes it.
class MenuBuild {
 public:
  MenuBuild(QMainWindow& window, const FcInterface& menus, const MenuCommandRunner& run)
      : window_(window), menus_(menus), run_(run) {}

  // Items of a fixed id are the window's own commands, whatever macro the
  // file gives them.
  void Connect(QAction* action, int id, const std::string& id_name, const std::string& macro) {
    action->setData(id);
    std::string help;
    if (menus_.GetHelpString(id, &help)) action->setStatusTip(Text(help));
    // A fixed command keeps its id and help but gets no connection here, so a macro in the file
    // does not run beside the window's own handling.
    if (macro.empty() || FixedMenuCommandId(id_name) != 0) return;
    // The lambda outlives this object, so it takes copies of the runner and the macro. The action
    // is also the connection's context: deleting it ends the connection.
    MenuCommandRunner run = run_;
    QObject::connect(action, &QAction::triggered, action, [run, macro] { run(macro); });
  }

  // Popups recurse, so submenus nest as deep as the model does.
  void AppendItem(QMenu& menu, const FcMenuItem& item) {
    switch (item.kind) {
      case MenuItemKind::kPopup: {
        QMenu* submenu = menu.addMenu(item.label.empty() ? QStringLiteral("KOVRA") : Text(item.label));
        for (const auto& child : item.children) AppendItem(*submenu, *child);
        return;
      }
      case MenuItemKind::kCommand:
        Connect(menu.addAction(Text(item.label)), item.command_id, item.id_name, item.macro);
        return;
      case MenuItemKind::kRecentFiles: {
        // An empty, hidden action keeps the place of the recent files in the menu. It bypasses
        // Connect, so it has neither help nor macro.
        QAction* slot = menu.addAction(QString());
        slot->setObjectName(QStringLiteral("recentFiles"));
        slot->setData(kRecentFilesCommandId);
        slot->setVisible(false);
        return;
      }
      case MenuItemKind::kSeparator:
        menu.addSeparator();
        return;
    }
  }

  QMenu* AddTopMenu(const FcMenuItem& item) {
    QMenu* menu = window_.menuBar()->addMenu(item.label.empty() ? QStringLiteral("KOVRA") : Text(item.label));
    menu->setObjectName(Text(item.popup_name));
    for (const auto& child : item.children) AppendItem(*menu, *child);
    return menu;
  }

  QToolBar* AddToolBar(const FcToolItem& toolbar, bool large_buttons, const QString& menu_folder) {
    auto* bar = new QToolBar(Text(toolbar.title), &window_);
    bar->setObjectName(Text(toolbar.section_name));
    QSize image_size = large_buttons ? QSize(24, 22) : QSize(16, 15);
    bar->setIconSize(image_size);
    for (const FcToolBtn& button : toolbar.buttons) {
      if (button.kind == ToolButtonKind::kSeparator) {
        bar->addSeparator();
        continue;
      }
      const std::string& bitmap = large_buttons ? button.large_bitmap : button.small_bitmap;
      QAction* action = bar->addAction(MenuButtonIcon(Text(bitmap), Text(button.label), image_size, menu_folder),
                                       Text(button.label));
      // The help string tells apart buttons of like names (the clipboard's
      // Copy and the drawing's).
      std::string help;
      action->setToolTip(menus_.GetHelpString(button.command_id, &help) ? Text(help) : Text(button.label));
      Connect(action, button.command_id, button.id_name, button.macro);
    }
    window_.addToolBar(DockArea(toolbar.dock), bar);
    bar->setVisible(toolbar.shown);
    return bar;
  }

  QAction* AddShortcut(const FcAccelerator& accelerator) {
    auto* action = new QAction(&window_);
    action->setShortcut(AcceleratorKeys(accelerator));
    action->setShortcutContext(Qt::WindowShortcut);
    // An accelerator passes 0 and an empty id name; what it runs comes from its macro alone.
    Connect(action, 0, {}, accelerator.macro);
    window_.addAction(action);
    return action;
  }

 private:
  // Qt cannot float a toolbar from code; a floating one starts at the top.
  static Qt::ToolBarArea DockArea(std::int32_t dock) {
    // A number that matches none of the cases docks at the bottom, so an odd value in the model
    // still gives a usable toolbar.
    switch (static_cast<ToolBarDock>(dock)) {
      case ToolBarDock::kFloating:
      case ToolBarDock::kTop:
        return Qt::TopToolBarArea;
      case ToolBarDock::kLeft:
        return Qt::LeftToolBarArea;
      case ToolBarDock::kRight:
        return Qt::RightToolBarArea;
      default:
        return Qt::BottomToolBarArea;
    }
  }

  QMainWindow& window_;
  const FcInterface& menus_;
  const MenuCommandRunner& run_;
};

// kKeyF1 + 4 gives Key_F5. kKeyNumpad0 + 7 gives Key_7, the same as the digit row, so the caller
// has to tell the two apart.
Qt::Key QtKey(std::uint16_t key) {
  if (key >= kKeyF1 && key <= kKeyF1 + 11) return static_cast<Qt::Key>(Qt::Key_F1 + (key - kKeyF1));
  if (key >= kKeyNumpad0 && key <= kKeyNumpad0 + 9) return static_cast<Qt::Key>(Qt::Key_0 + (key - kKeyNumpad0));
  switch (key) {
    case kKeyBack: return Qt::Key_Backspace;
    case kKeyEscape: return Qt::Key_Escape;
    case kKeyLeft: return Qt::Key_Left;
    case kKeyUp: return Qt::Key_Up;
    case kKeyRight: return Qt::Key_Right;
    case kKeyDown: return Qt::Key_Down;
    case kKeyInsert: return Qt::Key_Insert;
    case kKeyDelete: return Qt::Key_Delete;
    default: break;
  }
  // Printable characters share their codes with Qt's keys.
  return key > ' ' && key <= '~' ? static_cast<Qt::Key>(key) : Qt::Key_unknown;
}

}  // namespace

QKeySequence AcceleratorKeys(const FcAccelerator& accelerator) {
  Qt::Key key = QtKey(accelerator.key);
  if (key == Qt::Key_unknown) return {};
  Qt::KeyboardModifiers modifiers;
  if (accelerator.control) modifiers |= Qt::ControlModifier;
  if (accelerator.shift) modifiers |= Qt::ShiftModifier;
  // Ctrl with kKeyNumpad0 + 7 becomes Ctrl, Keypad and Key_7, a different combination from Ctrl+7
  // on the digit row, so a menu file can use both.
  if (accelerator.key >= kKeyNumpad0 && accelerator.key <= kKeyNumpad0 + 9) modifiers |= Qt::KeypadModifier;
  return QKeySequence(QKeyCombination(modifiers, key));
}

BuiltMenus BuildMenus(QMainWindow& window, FcInterface& menus, bool large_buttons, const MenuCommandRunner& run) {
  // The ids must be set before any action is made, since Connect copies them into the actions.
  AssignMenuCommandIds(menus, kFirstMenuCommandId);
  BuiltMenus built;
  MenuBuild build(window, menus, run);
  for (const auto& top : menus.root.children) {
    // Other kinds at the top level, such as a separator, add nothing to the bar.
    if (top->kind == MenuItemKind::kPopup) {
      built.menus.append(build.AddTopMenu(*top));
    } else if (top->kind == MenuItemKind::kCommand) {
      // An item after a menu closed all its levels stands on the bar itself.
      QAction* action = window.menuBar()->addAction(Text(top->label));
      build.Connect(action, top->command_id, top->id_name, top->macro);
    }
  }
  QString menu_folder = QFileInfo(Text(menus.path)).absolutePath();
  for (const FcToolItem& toolbar : menus.toolbars)
    if (!toolbar.buttons.empty()) built.toolbars.append(build.AddToolBar(toolbar, large_buttons, menu_folder));
  // The first accelerator of a key combination answers it; a second one
  // would make Qt refuse both as ambiguous. So would one of a key the
  // window answers itself (stepping through the drawings), which stays the
  // window's.
  std::set<int> taken;
  // The search covers children at any depth but finds only shortcuts that exist by now; one
  // created after the build is not in the set. If the window already has Ctrl+F6, an accelerator
  // of Ctrl+F6 is skipped below.
  for (const QShortcut* own : window.findChildren<QShortcut*>())
    if (!own->key().isEmpty()) taken.insert(own->key()[0].toCombined());
  for (const FcAccelerator& accelerator : menus.accelerators) {
    QKeySequence keys = AcceleratorKeys(accelerator);
    // The second member of insert's result is false when the combination was already there. Empty
    // sequences are dropped first, so keys unknown to Qt take no place in the set.
    if (keys.isEmpty() || !taken.insert(keys[0].toCombined()).second) continue;
    built.shortcuts.append(build.AddShortcut(accelerator));
  }
  return built;
}

void RemoveMenus(QMainWindow& window, BuiltMenus& built) {
  window.menuBar()->clear();
  // Clearing the bar takes off the titles but leaves the menus alive, so they are deleted here;
  // their submenus go with them as children.
  qDeleteAll(built.menus);
  for (QToolBar* toolbar : built.toolbars) {
    // removeToolBar only hides the bar and takes it out of the layout; deleting it is a separate
    // step.
    window.removeToolBar(toolbar);
    delete toolbar;
  }
  for (QAction* action : built.shortcuts) {
    window.removeAction(action);
    delete action;
  }
  // The lists now point at deleted objects; emptying them keeps a second call from deleting those
  // again.
  built = {};
}
