#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QMenu;

// The keys go back to the widget that had them, the command line, once
// the last open menu of a bar closes, however it was opened and closed.
// Escape in a menu opened from a bar closes it the way a click beside it
// does. A menu opened from the keys (Alt with a letter, Alt and the arrows)
// also puts the bar into its keyboard mode with the focus, which the bar
// kept after the menu had closed: the letters of the next command typed
// opened its menus by their underlined letters, and Enter ran whatever
// item they reached. A click beside the bar takes the keys back from it
// as well. A click on the bar while a menu opened from the keys was open
// left the keys with no widget, or with the hidden menu, so that the
// command typed next went nowhere or into the menus; whatever holds the
// keys once the last menu is gone is the widget that last had them
// outside the menus. Installed on the application, it answers every bar's
// menus, however and whenever they were built.
class MenuBarKeys : public QObject {
 public:
  explicit MenuBarKeys(QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static bool CloseOnEscape(QMenu& menu);
  void LeaveOnClickBeside(QObject& clicked);
  void GiveKeysBack();

  QPointer<QWidget> keysOwner_;
};
