/*
 * Finds the program's menu file, fills the model from its compiled copy or its text, and renews
 * that copy. LoadProgramMenuFile is the outer path: it locates the file, records the path in the
 * settings and hands it to LoadMenuFile, which picks the source. A copy with a fault is dropped
 * and the text read in its place. Messages gather as lines of one string, so a load that succeeded
 * can still carry one.
 */
#include "shell/menu_file_loading.h"

#include <algorithm>
#include <filesystem>

#include "platform/file_system.h"
#include "platform/program_settings.h"
#include "shell/menu_compiled_file.h"
#include "shell/menu_text_reader.h"

namespace {

// A missing file on either side sets the error and answers false, so a copy whose text is gone is
// not used. Equal times also answer false and the text is read.
bool CompiledIsNewer(const std::string& text_path, const std::string& compiled_path) {
  std::error_code error;
  auto text_time = std::filesystem::last_write_time(text_path, error);
  if (error) return false;
  auto compiled_time = std::filesystem::last_write_time(compiled_path, error);
  return !error && text_time < compiled_time;
}

// A text file that bears its copy's name (or is reached through it) would
// be replaced by the copy compiled from it.
bool IsItsOwnCopy(const std::string& text_path, const std::string& compiled_path) {
  // With no copy on disk yet this answers false, so the first copy can be written.
  std::error_code error;
  return std::filesystem::equivalent(text_path, compiled_path, error);
}

void AddLine(std::string& message, const std::string& line) {
  if (line.empty()) return;
  message += message.empty() ? line : "\n" + line;
}

}  // namespace

std::string CompiledMenuPath(const std::string& text_path) {
  return std::filesystem::path(text_path).replace_extension(".mnp").string();
}

MenuLoadResult LoadMenuFile(FcInterface& menus, const std::string& text_path) {
  MenuLoadResult result;
  menus.Clear();
  std::string compiled_path = CompiledMenuPath(text_path);
  std::string compiled_message;
  if (CompiledIsNewer(text_path, compiled_path)) {
    compiled_message = ReadCompiledMenu(menus, compiled_path);
    if (compiled_message.empty()) {
      result.found = true;
      result.from_compiled = true;
      return result;
    }
    // The failed read may have left part of the copy's menus behind; without this the text would
    // be added to them.
    menus.Clear();
  }
  MenuReadResult read = ReadMenuFile(menus, text_path);
  result.found = read.opened;
  if (!compiled_message.empty()) compiled_message += "; the menus were read from the text file instead";
  result.message = compiled_message;
  AddLine(result.message, read.opened ? read.message : text_path + ": the menu file cannot be read");
  // A file with faults is parsed, and reported, at every start until mended;
  // one that gives nothing to show (not a menu file, maybe) gets no copy.
  if (read.opened && read.message.empty() && HoldsMenus(menus) && !IsItsOwnCopy(text_path, compiled_path))
    WriteCompiledMenu(menus, compiled_path);
  return result;
}

std::string LocateMenuFile(const ProgramSettings& settings) {
  const std::string menuFile = ReadProgramSetting(&ProgramSettings::menu_file_name, settings);
  if (FileExists(menuFile)) return menuFile;
  // Only the file name is searched for, so a setting of "old/base.mnu" whose folder is gone can
  // still find "base.mnu" elsewhere.
  const std::string name = std::filesystem::path(menuFile).filename().string();
  if (name.empty()) return {};
  std::string found;
  // The path list ends at its first empty entry, so each place is asked on its own.
  for (const std::string& places : {ReadProgramSetting(&ProgramSettings::search_path, settings),
                                    settings.program_directory, settings.program_directory + "Support"})
    if (!places.empty() && FindFileInPathList(places, &found, name)) return found;
  return {};
}

bool HoldsMenus(const FcInterface& menus) {
  return !menus.root.children.empty() ||
         std::ranges::any_of(menus.toolbars, [](const FcToolItem& toolbar) { return !toolbar.buttons.empty(); });
}

std::string NoMenusMessage(const std::string& path) {
  return path + ": the file holds no menus and no toolbar buttons";
}

MenuLoadResult LoadProgramMenuFile(FcInterface& menus, ProgramSettings& settings) {
  // Reset before the search, so the ids start again even when no file is found.
  settings.next_menu_command_id = kFirstMenuCommandId;
  const std::string path = LocateMenuFile(settings);
  if (path.empty()) {
    menus.Clear();
    MenuLoadResult result;
    result.message = kMenuFileMissingMessage;
    return result;
  }
  // Stored before loading, so the setting names the located file even if reading it then fails.
  WriteProgramSetting(&ProgramSettings::menu_file_name, path, settings);
  MenuLoadResult result = LoadMenuFile(menus, path);
  if (result.found && !HoldsMenus(menus)) AddLine(result.message, NoMenusMessage(path));
  return result;
}
