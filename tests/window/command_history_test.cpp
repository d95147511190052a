#include <gtest/gtest.h>

#include <QApplication>
#include <QChildEvent>
#include <QDrag>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTimer>

#include "tests/support/gui_application.h"
#include "window/command_line_panel.h"

namespace {

// Notes every drag a widget starts and cancels it once its loop runs, so
// that a drag that should not happen ends the test instead of waiting for
// a drop no one makes.
class DragWatch : public QObject {
 public:
  DragWatch() { QApplication::instance()->installEventFilter(this); }
  ~DragWatch() override { QApplication::instance()->removeEventFilter(this); }

  int started = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A child is not yet what it will be when it is added: it is looked
    // at once the loop runs, inside the drag's own loop for a drag.
    if (event->type() == QEvent::ChildAdded) {
      const QPointer<QObject> child = static_cast<QChildEvent*>(event)->child();
      QTimer::singleShot(0, this, [this, child] {
        if (qobject_cast<QDrag*>(child.data()) == nullptr) return;
        ++started;
        QDrag::cancel();
      });
    }
    return QObject::eventFilter(watched, event);
  }
};

void SendMouse(QWidget& to, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent event(type, at, to.mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(&to, &event);
}

}  // namespace

// The history's text has nowhere to be dropped, and the desktop's drag
// code can fall over a drag the text box starts by itself: pressing on
// selected history text and moving starts a new selection, never a drag.
TEST(CommandHistoryTest, PressingOnSelectedTextAndMovingSelectsAnewWithoutADrag) {
  GuiApplication();
  CommandLinePanel panel(nullptr);
  panel.resize(500, 200);
  panel.AppendHistory(QStringLiteral("Command:line"));
  panel.AppendHistory(QStringLiteral("Specify first point:0,0"));
  panel.show();
  QPlainTextEdit& history = panel.History();
  history.selectAll();
  QTextCursor probe(history.document());
  probe.setPosition(3);
  QWidget& viewport = *history.viewport();
  const QPoint press = history.cursorRect(probe).center();
  const QPoint away = press + QPoint(0, 3 * QApplication::startDragDistance() + history.cursorRect(probe).height());

  DragWatch drags;
  SendMouse(viewport, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
  SendMouse(viewport, QEvent::MouseMove, away, Qt::NoButton, Qt::LeftButton);
  SendMouse(viewport, QEvent::MouseButtonRelease, away, Qt::LeftButton, Qt::NoButton);
  QCoreApplication::processEvents();

  EXPECT_EQ(drags.started, 0);
  const QTextCursor selected = history.textCursor();
  EXPECT_EQ(selected.selectionStart(), history.cursorForPosition(press).position());
  EXPECT_EQ(selected.selectionEnd(), history.cursorForPosition(away).position());
  EXPECT_EQ(history.toPlainText(), QStringLiteral("Command:line\nSpecify first point:0,0"));
}
