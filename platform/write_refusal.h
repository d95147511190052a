#pragma once

#include <string>

// Why a file cannot be written at the path, in words for the command
// history, when it can be told before writing: the file's own permissions,
// a read-only disk, or a folder this user may not write in. Empty when
// nothing seen stands in the way (a missing folder is left for the write
// to report).
std::string WriteRefusal(const std::string& path);
