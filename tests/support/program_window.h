#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPoint>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/point2d.h"
#include "display/display_surface.h"
#include "display/view_transform.h"
#include "platform/qt/program_settings_store.h"
#include "tests/support/data_home_scope.h"
#include "tests/support/gui_application.h"
#include "tests/support/kept_picture.h"
#include "tests/support/program_settings_guard.h"
#include "tests/support/scripted_questions.h"
#include "tests/support/temp_dir.h"
#include "window/main_frame.h"
#include "window/program_start.h"

// The program started with the arguments in a temporary home with its own
// settings file and data folder; every wait runs the event loop until the
// command thread has reported what the test waits for, without a clock.
class ProgramWindowTest : public testing::Test {
 protected:
  ProgramWindowTest() {
    GuiApplication();
    qputenv("HOME", QByteArray::fromStdString(home_.path()));
    store_ = OpenSettingsStore(home_.path() + "kovra.ini");
  }
  ~ProgramWindowTest() override { frame_.reset(); }

  MainFrame& Start(const QStringList& arguments) {
    // The questions are in place before the start asks any (a recovery).
    frame_ = StartProgram(arguments, *store_, home_.path() + "kovra", &questions_);
    frame_->show();
    ProcessPending();
    return *frame_;
  }

  // The folder of the safety copies of untitled drawings: the user's data
  // folder of the program, in the temporary home.
  std::string AutosaveFolder() const { return home_.path() + "data/Stonebay/KOVRA 2/"; }

  // A copy of the file under the name in the temporary home.
  std::string CopyFile(const std::string& from, const std::string& name) {
    const std::string path = home_.path() + name;
    std::filesystem::copy_file(from, path);
    // The corpus is write-protected; the copy is the user's own drawing.
    std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    return path;
  }

  static void ProcessPending() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  template <typename Done>
  static void ProcessUntil(Done done) {
    while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }

  static void WaitForPromptOrIdle(DrawingView& view) {
    ProcessUntil([&] { return view.Core().IsWaitingForInput() || !view.Core().CommandRuns(); });
  }

  static void Press(QWidget& widget, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &press);
  }

  // Types the line, in UTF-8, into the view and presses Enter, then waits
  // until the command asks again or has finished.
  static void TypeLine(DrawingView& view, const std::string& line) {
    for (QChar ch : QString::fromStdString(line)) Press(view, 0, QString(ch));
    Press(view, Qt::Key_Return);
    WaitForPromptOrIdle(view);
  }

  // Where the drawing's point lies in a picture of the view.
  static QPoint OnScreen(DrawingView& view, const FcPoint2d& world) {
    std::int32_t x = 0;
    std::int32_t y = 0;
    view.Surface().GetView()->WorldToDevice(world.x, world.y, &x, &y);
    return {x, view.height() - y};
  }

  ProgramSettingsGuard settingsGuard_;
  TempDir home_;
  DataHomeScope dataHome_{home_.path() + "data"};
  std::unique_ptr<QSettings> store_;
  ScriptedQuestions questions_;
  std::unique_ptr<MainFrame> frame_;
};
