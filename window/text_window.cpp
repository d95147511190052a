/*
 * A tool window around a command line panel, which hands its key presses to a callback and, when
 * first shown, settles at the bottom centre of the main window's central area.
 */
#include "window/text_window.h"

#include <QKeyEvent>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

TextWindow::TextWindow(QWidget* owner, KeyTarget keys) : QWidget(owner, Qt::Tool), keys_(std::move(keys)) {
  setWindowTitle(QStringLiteral("KOVRA Text Window"));
  setObjectName(QStringLiteral("TextWindow"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  panel_ = new CommandLinePanel(this);
  layout->addWidget(panel_);
  resize(640, 300);
}

void TextWindow::keyPressEvent(QKeyEvent* event) {
  if (keys_) {
    keys_(event);
    return;
  }
  QWidget::keyPressEvent(event);
}

void TextWindow::PlaceOverDrawingArea() {
  const auto* frame = qobject_cast<const QMainWindow*>(parentWidget());
  const QWidget* area = frame != nullptr ? frame->centralWidget() : nullptr;
  if (area == nullptr) return;
  // Set only once an area was found: without one, the next show tries again, and afterwards the
  // window stays where the user moved it.
  placed_ = true;
  const QRect room(area->mapToGlobal(QPoint(0, 0)), area->size());
  const QSize chrome = frameGeometry().size() - size();
  resize(size().boundedTo(room.size() - chrome));
  const QSize outer = size() + chrome;
  // QRect's bottom is top + height - 1, hence the + 1. An area from 100 with height 500 has bottom
  // 599, so an outer height of 300 puts the top at 300.
  move(room.left() + (room.width() - outer.width()) / 2, room.bottom() + 1 - outer.height());
}

void TextWindow::showEvent(QShowEvent* event) {
  if (!placed_) PlaceOverDrawingArea();
  QWidget::showEvent(event);
  QScrollBar* bar = panel_->History().verticalScrollBar();
  bar->setValue(bar->maximum());
}
