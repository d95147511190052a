#pragma once

#include <QObject>

class QMenu;

// The keys go back to the widget that had them, the command line, once
// the last open menu of a bar closes, however it was opened and closed.
// Escape in a menu opened from a bar closes it the way a click beside it
// does. A menu opened from the keys (Alt with a letter, Alt and the arrows)
// also puts the bar into its keyboard mode with the focus, which the bar
// kept after the menu had closed: the letters of the next command typed
// opened its menus by their underlined letters, and Enter ran whatever
// item they reached. A click beside the bar takes the keys back from it
// as well. Installed on the application, it answers every bar's
// menus, however and whenever they were built.
class MenuBarKeys : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static bool CloseOnEscape(QMenu& menu);
  static void LeaveOnClickBeside(QObject& clicked);
  static void GiveKeysBack();
};
