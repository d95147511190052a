#pragma once

#include <QObject>

// Escape in a menu opened from a menu bar closes it the way a click beside
// it does. Left to itself, the bar would keep the keyboard after the menu
// closed, so that the letters of the next command typed opened its menus
// by their underlined letters and Enter ran whatever item they reached.
// Installed on the application, it answers every bar's menus, however and
// whenever they were built.
class MenuEscape : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
