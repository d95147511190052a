#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <string>

#include "window/main_frame.h"
#include "window/typed_control_chars.h"
#include "window/typed_key_text.h"

// With a drawing open its window takes the keys. With none open the frame
// itself does, and it cannot count on being the active window: without a
// window manager nothing activates it, so the shortcut map, which answers
// only an active window, lets the menu file's accelerators through to the
// frame as plain keys.

void MainFrame::keyPressEvent(QKeyEvent* event) {
  if (ActiveView() != nullptr) {
    QMainWindow::keyPressEvent(event);
    return;
  }
  if (TriggerAccelerator(*event)) return;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      TypeWithoutDrawing('\r');
      return;
    case Qt::Key_Escape:
      TypeWithoutDrawing(kEscape);
      return;
    case Qt::Key_Backspace:
      TypeWithoutDrawing(kBackspace);
      return;
    default:
      break;
  }
  const QByteArray text = TypedKeyText(*event);
  if (text.isEmpty() || (event->modifiers() & Qt::ControlModifier) != 0) {
    QMainWindow::keyPressEvent(event);
    return;
  }
  for (char ch : text)
    if (static_cast<unsigned char>(ch) >= ' ') TypeWithoutDrawing(ch);
}

bool MainFrame::TriggerAccelerator(const QKeyEvent& event) {
  const QKeySequence keys(event.keyCombination());
  for (QAction* action : builtMenus_.shortcuts) {
    if (action->shortcut() != keys || !action->isEnabled()) continue;
    action->trigger();
    return true;
  }
  return false;
}

void MainFrame::TypeWithoutDrawing(char ch) {
  std::string line;
  const ViewFrameLink::LineEnd end = typedLine_.Feed(ch, false, line);
  if (end != ViewFrameLink::LineEnd::kNone) AppendFrameHistory(typedLine_.History().back());
  ShowCommandLine(nullptr);
  if (end != ViewFrameLink::LineEnd::kLine || line.empty()) return;
  RunWithoutDrawing(line);
}

void MainFrame::AppendFrameHistory(const std::string& text) {
  frameHistory_.push_back(text);
  LetGoOfOldLines(frameHistory_);
  const QString line = QString::fromStdString(text);
  commandPanel_->AppendHistory(line);
  textWindow_->Panel().AppendHistory(line);
}
