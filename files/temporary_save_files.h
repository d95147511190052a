#pragma once

#include <string>

// The temporary files a save writes beside its target before it puts them
// in the target's place: ".<name>.kovra-<process>-<number>" in the
// target's folder, with at most the first 64 bytes of the target's name.

// A fresh name beside the path, unique within this process.
std::string TemporaryPathBeside(const std::string& path);

// Removes the temporary files in the folder that a save of a process that
// no longer runs left behind (a save killed half-way); files of running
// processes, this one included, stay. An empty folder means the current
// one. The number of files removed.
int RemoveStaleTemporaryFiles(const std::string& folder);
