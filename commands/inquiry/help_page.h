#pragma once

#include <string>
#include <vector>

#include "shell/command_aliases.h"
#include "shell/menu_model.h"

// What the help tells of one command; made from the command table, the
// menu file and the alias file, so that it says what the program does.
struct HelpEntry {
  std::string name;
  bool application = false;  // runs without a drawing
  std::vector<std::string> aliases;
  std::vector<std::string> menuPlaces;     // "Draw > Line"
  std::vector<std::string> toolbarPlaces;  // "Draw > Line"
  std::vector<std::string> keys;           // "Ctrl+N"
  std::string help;                        // the status-bar help string
  std::vector<std::string> prompts;        // the prompts shown first
};

// One entry per row of the command table, sorted by name without regard
// to case. A menu item, button or key belongs to the command its macro
// starts (after "^C^C" and "_"); the help string is the one of the first
// such item or button that has one.
std::vector<HelpEntry> HelpEntries(const FcInterface& menus, const AliasTable& aliases);

// The help as one HTML page: a contents list, every command with its
// anchor "cmd-" followed by its name in lower case, and the page on the
// files the program reads and writes (anchor "files").
std::string HelpPageHtml(const std::vector<HelpEntry>& entries);

// The anchor of a command's entry.
std::string HelpAnchor(const std::string& command);
