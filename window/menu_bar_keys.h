#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QKeyEvent;
class QMenu;
class QMenuBar;

// The bar holds the keys only while it shows that it does: a menu of it
// open, or one of its titles highlighted. Any other time they go to the
// widget that had them outside the menus, the command line (or the frame,
// with no drawing open), or to the open dialog.
//
// Once the last open menu of a bar closes, however it was opened and
// closed, the keys go back. Escape in a menu opened from a bar closes it
// the way a click beside it does. A menu opened from the keys also put the
// bar into its keyboard mode with the focus, which the bar kept after the
// menu had closed: the letters of the next command opened its menus by
// their underlined letters, and Enter ran whatever item they reached. The
// bar's own state after Alt pressed alone, after clicks on its titles
// between presses of Alt, or after F10, could leave it with the focus and
// no title active, nothing on screen telling that the command typed next
// would open menus; so after every key and click the keys go back unless a
// menu is open or a title is active, and the bar draws its active title
// highlighted while it has the focus, which its style left plain unless a
// menu was open. A key the bar has no use for while no menu is open, the
// first letter of a command typed after Alt, leaves the bar and goes on to
// the command line. A letter with Alt held in an open menu of the bar is
// the letter of a title, as with no menu open: it closes what is shown
// and opens that title's menu. Installed on the application, it answers
// every bar and its menus, however and whenever they were built.
class MenuBarKeys : public QObject {
 public:
  explicit MenuBarKeys(QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static bool CloseOnEscape(QMenu& menu);
  bool TitleLetterInAMenu(QMenu& menu, const QKeyEvent& key);
  bool PassOnFromTheBar(QMenuBar& bar, const QKeyEvent& key);
  void LeaveOnClickBeside(QObject& clicked);
  void LeaveUnlessShown();
  void GiveKeysBack();

  QPointer<QWidget> keysOwner_;
  // While the bar is sent a key of this filter's own: its Escape to leave
  // its keyboard mode, or a title's letter typed in an open menu.
  bool sending_ = false;
};
