// Writes the program's help page at build time from the command table, the
// menu file and the alias file, with the first prompt of every command as
// the command itself shows it:
//
//   kovra_make_help MENU_FILE ALIAS_FILE FONTS_FOLDER OUTPUT
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "commands/command_families.h"
#include "commands/inquiry/help_page.h"
#include "files/drawing_services.h"
#include "platform/program_settings.h"
#include "shell/menu_text_reader.h"
#include "shell/testing/scripted_dialogs.h"
#include "shell/testing/scripted_view.h"

namespace {

// Commands that write files or close the drawing are not run for their
// prompts; nor are the application's own, which run without a drawing.
const std::set<std::string> kNotRun = {"Save", "SaveAs", "QSave", "Close", "Export",
                                       "plot", "print",  "WBlock", "AttExt"};

// The prompt the command shows first, or a note of the dialog it opens.
std::vector<std::string> FirstPrompts(const std::string& command) {
  ScriptedDialogs dialogs;
  ScriptedView script;
  script.Type("_" + command);
  std::vector<std::string> prompts;
  if (script.WaitForPromptOrIdle() && script.IsWaitingForInput()) {
    const std::vector<std::string> shown = script.Frame().Prompts();
    if (!shown.empty() && !shown.back().empty()) prompts.push_back(shown.back());
  }
  if (dialogs.Shown() > 0 && prompts.empty()) prompts.push_back("(opens its dialog)");
  return prompts;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: kovra_make_help MENU_FILE ALIAS_FILE FONTS_FOLDER OUTPUT\n";
    return 2;
  }
  InstallDrawingServices();
  GetProgramSettings().search_path = argv[3];
  FcInterface menus;
  const MenuReadResult read = ReadMenuFile(menus, argv[1]);
  if (!read.opened || !read.message.empty()) {
    std::cerr << "kovra_make_help: " << (read.message.empty() ? std::string(argv[1]) : read.message) << "\n";
    return 1;
  }
  AliasTable aliases;
  LoadAliasFile(aliases, argv[2]);
  if (aliases.entries.empty()) {
    std::cerr << "kovra_make_help: no aliases in " << argv[2] << "\n";
    return 1;
  }
  RegisterAppCommands();
  RegisterDrawCommands();
  std::vector<HelpEntry> entries = HelpEntries(menus, aliases);
  for (HelpEntry& entry : entries) {
    if (entry.application || kNotRun.contains(entry.name)) continue;
    entry.prompts = FirstPrompts(entry.name);
  }
  std::ofstream out(argv[4], std::ios::binary);
  out << HelpPageHtml(entries);
  out.close();
  if (!out) {
    std::cerr << "kovra_make_help: cannot write " << argv[4] << "\n";
    return 1;
  }
  return 0;
}
