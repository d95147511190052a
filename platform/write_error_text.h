#pragma once

#include <string>

// What the errno of a failed create, write or rename of a file means to
// the user, in words for the command history ("there is no space left on
// the disk").
std::string WriteErrorText(int error);
