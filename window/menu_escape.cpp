#include "window/menu_escape.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace {

bool OpensFromABar(const QMenu& menu) {
  for (QObject* owner : menu.menuAction()->associatedObjects())
    if (qobject_cast<QMenuBar*>(owner) != nullptr) return true;
  return false;
}

}  // namespace

bool MenuEscape::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
  auto* menu = qobject_cast<QMenu*>(watched);
  if (menu == nullptr || !menu->isVisible() || !OpensFromABar(*menu)) return false;
  // A submenu open under it has the keys itself, so this is the menu the
  // bar opened and the last one open.
  menu->hide();
  return true;
}
