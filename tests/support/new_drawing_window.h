/*
 * Starts the program on a temporary home directory and feeds its active view synthetic Qt events.
 * TypeLine sends a line's characters and Return through Press, then runs the event loop until the
 * command asks for input or ends. The settings store, window and directory last for one test.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSettings>
#include <memory>
#include <string>

#include "platform/qt/program_settings_store.h"
#include "tests/support/gui_application.h"
#include "tests/support/program_settings_guard.h"
#include "tests/support/temp_dir.h"
#include "window/main_frame.h"
#include "window/program_start.h"

// A new drawing in the program's window, 800 by 600, driven by keys and the
// mouse as the user gives them.
class NewDrawingWindowTest : public testing::Test {
 protected:
  // HOME is set before the store opens and the program starts, so a lookup of it by either finds
  // the temporary directory.
  NewDrawingWindowTest() {
    GuiApplication();
    qputenv("HOME", QByteArray::fromStdString(home_.path()));
    store_ = OpenSettingsStore(home_.path() + "kovra.ini");
    frame_ = StartProgram({}, *store_, home_.path() + "kovra");
    frame_->resize(800, 600);
    frame_->show();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  ~NewDrawingWindowTest() override { frame_.reset(); }

  DrawingView& View() { return *frame_->ActiveView(); }

  // Goes straight to the view, whatever has the focus, and returns once handled; no key release
  // follows.
  void Press(int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&View(), &press);
  }
  // Each character as its own key.
  void Type(const QString& text) {
    for (const QChar ch : text) Press(0, QString(ch));
  }
  void WaitForPromptOrIdle() {
    DrawingView& view = View();
    while (!view.Core().IsWaitingForInput() && view.Core().CommandRuns())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  // Does not stop at a prompt as WaitForPromptOrIdle does, so answer or cancel the command's
  // prompts first.
  void WaitUntilIdle() {
    while (View().Core().CommandRuns()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  void TypeLine(const std::string& line) {
    Type(QString::fromStdString(line));
    Press(Qt::Key_Return);
    WaitForPromptOrIdle();
  }
  void MoveMouse(QPoint pixel) {
    const QPointF at(pixel);
    QMouseEvent move(QEvent::MouseMove, at, View().mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&View(), &move);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }

  // Destroyed in reverse order: the store must outlive the window started with it, and the
  // directory both.
  ProgramSettingsGuard settingsGuard_;
  TempDir home_;
  std::unique_ptr<QSettings> store_;
  std::unique_ptr<MainFrame> frame_;
};
