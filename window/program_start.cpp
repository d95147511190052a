#include "window/program_start.h"

#include <QApplication>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "commands/command_families.h"
#include "platform/file_system.h"
#include "platform/program_settings.h"
#include "platform/qt/program_settings_store.h"
#include "shell/command_aliases.h"
#include "window/drawn_icons.h"
#include "window/main_frame.h"
#include "window/window_placement.h"
#include "window/window_services.h"

bool IsDrawingFile(const QString& path) {
  const QFileInfo file(path);
  const QString extension = file.suffix().toLower();
  if (extension != QLatin1String("dwg") && extension != QLatin1String("dxf")) return false;
  return file.exists() && !file.isDir();
}

QStringList DrawingArguments(const QStringList& arguments) {
  QStringList drawings;
  for (const QString& argument : arguments) {
    if (argument.isEmpty()) break;
    // The drawing's folder is part of its name from now on, whatever
    // folder the program moves to; and a name alone might otherwise be
    // taken for a path written with backslashes. Open reads a drawing by
    // its contents, whatever its name, and says why one cannot be read:
    // one passed over here for its name was lost without a word.
    drawings.push_back(QFileInfo(argument).absoluteFilePath());
  }
  return drawings;
}

bool EndProgram(QSettings& store) { return SaveSettings(GetProgramSettings(), store); }

std::unique_ptr<MainFrame> StartProgram(const QStringList& arguments, QSettings& store,
                                        const std::string& programPath, UserQuestions* questions) {
  InstallWindowServices();
  ProgramSettings& settings = GetProgramSettings();
  LoadSettings(&settings, store, programPath);
  static std::once_flag registered;
  std::call_once(registered, [&settings] {
    RegisterAppCommands();
    RegisterDrawCommands();
    const std::string aliases = settings.program_directory + "CmdAlias.txt";
    if (FileExists(aliases)) LoadAliasFile(ProgramAliases(), aliases);
  });

  // The desktop entry of the same name gives the desktop the program's icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("kovra"));
  QApplication::setWindowIcon(ProgramIcon());
  auto frame = std::make_unique<MainFrame>();
  if (questions != nullptr) frame->SetQuestions(questions);
  frame->SetSettingsStore(&store);
  RestoreWindowPlacement(store, kMainWindowPlacementEntry, *frame);
  // Shown before the drawings are read: a box about one of them stands
  // over the program, and what the user types meanwhile waits for the
  // program instead of going to whichever window had the keys.
  frame->show();
  bool opened = frame->RecoverAutosavedDrawings();
  const std::vector<DrawingView*> recovered = frame->Views();
  for (const QString& argument : DrawingArguments(arguments)) {
    const std::string path = argument.toStdString();
    // A drawing named here that was just taken back from its safety copy
    // is open as the user asked: saying it is open already would read as
    // a fault.
    if (std::ranges::find(recovered, frame->ViewOfFile(path)) != recovered.end()) continue;
    if (frame->OpenDrawingWindow(path) != nullptr) opened = true;
  }
  if (!opened) frame->NewDrawingWindow();
  return frame;
}
