#include "window/menu_bar_keys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace {

bool OpensFromABar(const QMenu& menu) {
  for (QObject* owner : menu.menuAction()->associatedObjects())
    if (qobject_cast<QMenuBar*>(owner) != nullptr) return true;
  return false;
}

bool IsOfTheMenus(const QWidget* widget) {
  return qobject_cast<const QMenu*>(widget) != nullptr || qobject_cast<const QMenuBar*>(widget) != nullptr;
}

// The style draws a title of the bar highlighted only while its menu is
// open; the bar that holds the keys with no menu open draws its active
// title as though it were.
class HeldTitleStyle : public QProxyStyle {
 public:
  explicit HeldTitleStyle(QObject& owner) : QProxyStyle(QApplication::style()->name()) { setParent(&owner); }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuBarItem || item == nullptr || widget == nullptr || !widget->hasFocus() ||
        !item->state.testFlag(State_Selected)) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    QStyleOptionMenuItem held = *item;
    held.state |= State_Sunken;
    QProxyStyle::drawControl(element, &held, painter, widget);
  }
};

QAction* TitleOfLetter(const QMenuBar& bar, QChar letter) {
  for (QAction* title : bar.actions()) {
    const QString text = title->text();
    const qsizetype amp = text.indexOf(QLatin1Char('&'));
    if (title->isVisible() && amp >= 0 && amp + 1 < text.size() && text.at(amp + 1).toUpper() == letter.toUpper())
      return title;
  }
  return nullptr;
}

// The bar a menu opens from, through the submenus above it; null for a
// menu of its own, a context menu.
QMenuBar* BarOf(const QMenu& menu) {
  for (QObject* owner : menu.menuAction()->associatedObjects()) {
    if (auto* bar = qobject_cast<QMenuBar*>(owner)) return bar;
    if (auto* above = qobject_cast<QMenu*>(owner))
      if (QMenuBar* bar = BarOf(*above)) return bar;
  }
  return nullptr;
}

// The keys the bar answers while it holds them with no menu open: the
// moves along it, those that open or leave it, the letters of its titles,
// and the modifiers alone, Alt among them, which type nothing.
bool TheBarTakes(const QMenuBar& bar, const QKeyEvent& key) {
  switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Escape:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
      return true;
    default:
      break;
  }
  const Qt::KeyboardModifiers held = key.modifiers() & ~Qt::KeypadModifier;
  if (key.text().size() != 1 || (held != Qt::NoModifier && held != Qt::AltModifier)) return false;
  return TitleOfLetter(bar, key.text().front()) != nullptr;
}

bool ShowsItHoldsTheKeys(const QMenuBar& bar) {
  return QApplication::activePopupWidget() != nullptr || (bar.activeAction() != nullptr && bar.activeAction()->isVisible());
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
  switch (event->type()) {
    case QEvent::Polish:
      if (auto* bar = qobject_cast<QMenuBar*>(watched); bar != nullptr && dynamic_cast<HeldTitleStyle*>(bar->style()) == nullptr)
        bar->setStyle(new HeldTitleStyle(*bar));
      return false;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      // A window activated again hands the focus back to the bar that had
      // it before, in whatever state it was left.
      if (auto* bar = qobject_cast<QMenuBar*>(watched)) {
        bar->update();
        QMetaObject::invokeMethod(this, &MenuBarKeys::LeaveUnlessShown, Qt::QueuedConnection);
      }
      return false;
    case QEvent::MouseMove:
      // The pointer moved off the titles takes the active one away from a
      // bar that has the keys.
      if (qobject_cast<QMenuBar*>(watched) != nullptr)
        QMetaObject::invokeMethod(this, &MenuBarKeys::LeaveUnlessShown, Qt::QueuedConnection);
      return false;
    case QEvent::MouseButtonPress:
      LeaveOnClickBeside(*watched);
      [[fallthrough]];
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
      // The bar settles what a click or the release of Alt did only once
      // the event has reached it.
      QMetaObject::invokeMethod(this, &MenuBarKeys::LeaveUnlessShown, Qt::QueuedConnection);
      return false;
    case QEvent::KeyPress:
      QMetaObject::invokeMethod(this, &MenuBarKeys::LeaveUnlessShown, Qt::QueuedConnection);
      if (auto* bar = qobject_cast<QMenuBar*>(watched)) return PassOnFromTheBar(*bar, *static_cast<QKeyEvent*>(event));
      break;
    default:
      break;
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
  if (event->type() != QEvent::KeyPress) return false;
  const auto& key = *static_cast<QKeyEvent*>(event);
  if (key.key() == Qt::Key_Escape) return CloseOnEscape(*menu);
  return TitleLetterInAMenu(*menu, key);
}

bool MenuBarKeys::CloseOnEscape(QMenu& menu) {
  if (!menu.isVisible() || !OpensFromABar(menu)) return false;
  // A submenu open under it has the keys itself, so this is the menu the
  // bar opened and the last one open.
  menu.hide();
  return true;
}

bool MenuBarKeys::TitleLetterInAMenu(QMenu& menu, const QKeyEvent& key) {
  // The open menu chose its own item of that letter, and a submenu, having
  // none, the item of the menu behind it: Alt+D, B, Alt+H ran Draw's Hatch
  // where Help was meant.
  if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier || key.text().size() != 1 ||
      !key.text().front().isLetterOrNumber())
    return false;
  QMenuBar* bar = BarOf(menu);
  if (bar == nullptr) return false;
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  if (TitleOfLetter(*bar, key.text().front()) == nullptr) return true;
  QKeyEvent letter(QEvent::KeyPress, key.key(), Qt::AltModifier, key.text());
  sending_ = true;
  QCoreApplication::sendEvent(bar, &letter);
  sending_ = false;
  return true;
}

bool MenuBarKeys::PassOnFromTheBar(QMenuBar& bar, const QKeyEvent& key) {
  if (sending_ || !bar.hasFocus() || QApplication::activePopupWidget() != nullptr) return false;
  if (ShowsItHoldsTheKeys(bar) && TheBarTakes(bar, key)) return false;
  GiveKeysBack();
  QWidget* now = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : bar.window();
  if (now == &bar) return false;
  QKeyEvent passed(key.type(), key.key(), key.modifiers(), key.text(), key.isAutoRepeat(), key.count());
  QCoreApplication::sendEvent(now, &passed);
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

void MenuBarKeys::LeaveUnlessShown() {
  auto* bar = qobject_cast<QMenuBar*>(QApplication::focusWidget());
  if (bar != nullptr && ShowsItHoldsTheKeys(*bar)) return;
  GiveKeysBack();
}

void MenuBarKeys::GiveKeysBack() {
  if (QApplication::activePopupWidget() != nullptr) return;
  if (auto* bar = qobject_cast<QMenuBar*>(QApplication::focusWidget())) {
    // The bar's Escape leaves its keyboard mode and hands the focus back
    // to the widget that had it when the mode began.
    QKeyEvent cancel(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    sending_ = true;
    QCoreApplication::sendEvent(bar, &cancel);
    sending_ = false;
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
