#pragma once

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/point2d.h"
#include "database/block.h"
#include "database/graph.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

// What the independent DXF library reads from a saved file, and the
// drawing's own side of each comparison, in the same words.

// The library's drawings, written once for the whole test program; empty
// when the library is missing.
inline const std::string& LibraryDrawings() {
  static const TempDir folder;
  static const std::string path = [] {
    const CommandResult written =
        RunCommand("/usr/bin/python3 '" + LibraryScript() + "' write '" + folder.path() + "'");
    return written.status == 0 ? folder.path() : std::string();
  }();
  return path;
}

// The drawings the library writes as other writers shape them (entities
// in named plot styles, texts and annotations naming styles the tables
// lack, an inch drawing with its sheet in the paper limits), written once
// for the whole test program; empty when the library is missing.
inline std::vector<std::string> PeerDrawings() {
  static const TempDir folder;
  static const std::vector<std::string> paths = []() -> std::vector<std::string> {
    const CommandResult written =
        RunCommand("/usr/bin/python3 '" + LibraryScript() + "' peer_drawings '" + folder.path() + "'");
    if (written.status != 0) return {};
    return {folder.path() + "plot_styles.dxf", folder.path() + "unlisted_styles.dxf",
            folder.path() + "inch_sheet.dxf"};
  }();
  return paths;
}

// What the library reads from a saved file: the entities of model space
// and of each named block, each list in its order, a block reference's
// attributes and their SEQEND after it, as the drawing holds them; and its
// audit, empty when it finds no error, else its messages.
struct LibraryReading {
  std::string entities;
  std::string auditErrors;
};

// The library's readings of the files, by path, all read in one process.
inline std::map<std::string, LibraryReading> LibraryReadings(const std::vector<std::string>& paths) {
  std::string command = "/usr/bin/python3 -u '" + LibraryScript() + "' readings";
  for (const std::string& path : paths) command += " '" + path + "'";
  const CommandResult read = RunCommand(command);
  std::map<std::string, LibraryReading> readings;
  LibraryReading* current = nullptr;
  std::istringstream lines(read.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("== ")) {
      current = &readings[line.substr(3)];
    } else if (current == nullptr) {
      continue;
    } else if (line.starts_with("entities ")) {
      current->entities += line.substr(9) + "\n";
    } else if (line.starts_with("error ") || line.starts_with("!! ")) {
      current->auditErrors += (current->auditErrors.empty() ? "audit failed: " : "") + line + "\n";
      if (line.starts_with("!! ")) current->entities += line + "\n";
    } else {
      // Whatever else the library says of a file (a warning) is no entity.
      current->entities += line + "\n";
    }
  }
  for (const std::string& path : paths) {
    if (!readings.contains(path)) readings[path] = {"not read: " + read.output, "not read: " + read.output};
  }
  return readings;
}

inline std::string AuditErrors(const std::string& path) { return LibraryReadings({path}).at(path).auditErrors; }

inline std::string LibraryEntities(const std::string& path) { return LibraryReadings({path}).at(path).entities; }

// Model space's entities, then each named block's, by record name, as
// LibraryEntities gives them.
inline std::string DrawingEntities(const FcGraph& graph) {
  std::string text;
  const FcBlockList& blocks = graph.GetBlockList();
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    const FcBlock* block = blocks.GetAt(i);
    if (block->GetName().starts_with('*') && block->GetName() != "*Model_Space") continue;
    text += (text.empty() ? "" : " ") + block->GetName() + ":";
    for (const FcEntity* entity : block->GetEntities()) {
      text += (text.back() == ':' ? "" : ",") + entity->GetRecordName();
    }
  }
  return text + "\n";
}

// A number as the library script prints it: six decimals at most, no
// trailing zeros, and no sign on a value that rounds to zero.
inline std::string LibraryNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", std::fabs(value) < 5e-7 ? 0.0 : value);
  std::string trimmed = text;
  trimmed.erase(trimmed.find_last_not_of('0') + 1);
  if (trimmed.back() == '.') trimmed.pop_back();
  return trimmed;
}

inline std::string LibraryPoint(const FcPoint2d& point) {
  return LibraryNumber(point.x) + "," + LibraryNumber(point.y);
}
