#pragma once

#include <cstdio>
#include <string>

#include "tests/support/source_paths.h"

// A shell command's exit status and its output, standard error included.
struct CommandResult {
  int status = -1;
  std::string output;
};

inline CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) result.output += buffer;
  result.status = pclose(pipe);
  return result;
}

// What a Python script given the file's path prints, with its exit code.
inline CommandResult RunPython(const std::string& script, const std::string& path) {
  return RunCommand("/usr/bin/python3 -c \"" + script + "\" '" + path + "'");
}

// The script of drawings and readings made with the independent DXF
// library.
inline std::string LibraryScript() { return KovraSourceDir() + "/tests/files/ezdxf_drawings.py"; }
