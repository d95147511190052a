#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// True when the path names an existing file that is not a directory.
bool FileExists(const std::string& path);

// True when the path names an existing file whose own permissions forbid
// writing it: no write permission bit is set, or none that lets this user
// write. A file that only its read-only disk keeps from being written is
// not write-protected.
bool IsWriteProtected(const std::string& path);

// The file that a save or export to the path replaces: the file a
// symbolic link at the path leads to, so that the link stays a link; the
// path itself for anything else, a link that leads nowhere among them.
std::string ReplacedFile(const std::string& path);

// True when the two paths name one file, by any spelling or link; where
// either is missing (moved or deleted behind the program's back), when
// they name one place.
bool SameFile(const std::string& a, const std::string& b);

// True when the path names an existing directory; a trailing slash is
// allowed.
bool DirectoryExists(const std::string& path);

// The user's home folder ($HOME), the root folder where none is set.
std::string HomeFolder();

// Where a name typed in a dialog's file box is, as a file dialog reads it:
// the blanks around it dropped, a leading "~" the home folder, and then in
// the folder the dialog shows (PathInFolder).
std::string TypedPathInFolder(std::string_view typed, std::string_view folder);

// The creation time (the last-change time where the file system keeps no
// birth time) and size of an existing file; false for a missing path or a
// directory.
bool GetFileTimeAndSize(const std::string& path, std::chrono::system_clock::time_point* creation_time,
                        std::uint64_t* size);

// Looks for the file in each directory of a list separated by "," or ";",
// in order, and stops at the first empty entry. The name is matched without
// regard to case, since support files are named in any case. True with the
// full path of the first regular file found.
bool FindFileInPathList(const std::string& path_list, std::string* full_path, const std::string& file_name);

// Appends the full path of every regular file of the directory whose name
// matches the mask (with * and ?, without regard to case); with recurse set,
// then searches every subdirectory the same way, depth first.
void FindFilesRecursive(const std::string& directory, const std::string& mask, bool recurse,
                        std::vector<std::string>* paths);

// The next non-empty line of the file: NUL, line feed and carriage return
// end a line and are skipped before one. Empty at the end of the file.
std::string ReadTextLine(std::FILE* file);
