#include <QApplication>
#include <QSettings>
#include <cstdio>

#include "platform/large_page_heap.h"
#include "platform/qt/program_settings_store.h"
#include "shell/printer.h"
#include "window/main_frame.h"
#include "window/program_start.h"
#include "window/qt_printer.h"

int main(int argc, char** argv) {
  RestartWithLargePageHeap(argv);
  QApplication application(argc, argv);
  std::unique_ptr<QSettings> store = OpenSettingsStore();
  SetPrinter(std::make_shared<QtPrinter>());
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  std::unique_ptr<MainFrame> frame =
      StartProgram(arguments, *store, QApplication::applicationFilePath().toStdString());
  const int result = QApplication::exec();
  frame.reset();
  SetPrinter(nullptr);
  // No window is left to show it in: the settings keep their file as it
  // was, and the terminal, if any, is told.
  if (!EndProgram(*store)) {
    std::fprintf(stderr, "The settings could not be saved to %s.\n", qPrintable(store->fileName()));
  }
  return result;
}
