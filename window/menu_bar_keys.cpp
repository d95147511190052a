#include "window/menu_bar_keys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace {

bool OpensFromABar(const QMenu& menu) {
  for (QObject* owner : menu.menuAction()->associatedObjects())
    if (qobject_cast<QMenuBar*>(owner) != nullptr) return true;
  return false;
}

bool IsOfTheMenus(const QWidget* widget) {
  return qobject_cast<const QMenu*>(widget) != nullptr || qobject_cast<const QMenuBar*>(widget) != nullptr;
}

}  // namespace

MenuBarKeys::MenuBarKeys(QObject* parent) : QObject(parent) {
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now != nullptr && !IsOfTheMenus(now)) {
      keysOwner_ = now;
      return;
    }
    // A closing popup hands the focus back to the widget that had it before,
    // which may be another menu, hidden by now, or nothing at all.
    if (now == nullptr || (qobject_cast<QMenu*>(now) != nullptr && !now->isVisible()))
      QMetaObject::invokeMethod(this, &MenuBarKeys::GiveKeysBack, Qt::QueuedConnection);
  });
}

bool MenuBarKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    LeaveOnClickBeside(*watched);
    return false;
  }
  auto* menu = qobject_cast<QMenu*>(watched);
  if (menu == nullptr) return false;
  if (event->type() == QEvent::Hide) {
    // A bar that moves from one of its menus to the next hides the first
    // before it shows the other: only once that is done is it known
    // whether a menu is still open.
    QMetaObject::invokeMethod(this, &MenuBarKeys::GiveKeysBack, Qt::QueuedConnection);
    return false;
  }
  if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
  return CloseOnEscape(*menu);
}

bool MenuBarKeys::CloseOnEscape(QMenu& menu) {
  if (!menu.isVisible() || !OpensFromABar(menu)) return false;
  // A submenu open under it has the keys itself, so this is the menu the
  // bar opened and the last one open.
  menu.hide();
  return true;
}

void MenuBarKeys::LeaveOnClickBeside(QObject& clicked) {
  // Alt pressed alone puts the bar into its keyboard mode with no menu
  // open; a click on a widget that takes no focus, the status bar or a
  // toolbar, left the bar with the keys. A click on the bar is its own.
  auto* widget = qobject_cast<QWidget*>(&clicked);
  auto* bar = qobject_cast<QMenuBar*>(QApplication::focusWidget());
  if (widget == nullptr || bar == nullptr || bar == widget || bar->isAncestorOf(widget)) return;
  GiveKeysBack();
}

void MenuBarKeys::GiveKeysBack() {
  if (QApplication::activePopupWidget() != nullptr) return;
  if (auto* bar = qobject_cast<QMenuBar*>(QApplication::focusWidget())) {
    // The bar's Escape leaves its keyboard mode and hands the focus back
    // to the widget that had it when the mode began.
    QKeyEvent cancel(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &cancel);
  }
  QWidget* focus = QApplication::focusWidget();
  if (focus != nullptr && !IsOfTheMenus(focus)) return;
  if (keysOwner_ != nullptr && keysOwner_->isVisible() && keysOwner_->window()->isActiveWindow()) {
    keysOwner_->setFocus(Qt::OtherFocusReason);
    return;
  }
  // With no drawing open nothing had the focus: the frame takes the keys.
  if (focus != nullptr) focus->clearFocus();
}
