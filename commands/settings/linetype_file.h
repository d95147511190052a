#pragma once

#include <string>

#include "database/linetype.h"

inline constexpr const char* kLinetypeFile = "kovra.lin";

// The program's own linetype file, beside the program or in its Support
// folder, where the program's other data files are. False when there is
// none.
bool FindProgramLinetypeFile(std::string& path);

// What the user is told of a line of a linetype file that held no linetype.
std::string PassedOverLinetypeLine(const FcLinetypeFileLine& line);
