#pragma once

#include <span>

#include "commands/command_row.h"

// Commands that report on the drawing or the program without changing the drawing.
std::span<const CommandRow> InquiryCommandRows();

int CmdAbout();
// The help page the build writes, found along the search path, and the
// program's home page, each opened by the desktop's browser.
inline constexpr const char* kHelpFileName = "kovra-help.html";
inline constexpr const char* kHomepageAddress = "https://www.kovra.example/";
int CmdHelp();
int CmdHomepage();
int CmdDistance();
int CmdList();
int CmdId();
int CmdArea();
