#pragma once

#include <cmath>
#include <cstdio>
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

// The library's audit of the file: empty when it finds no error, else its
// messages.
inline std::string AuditErrors(const std::string& path) {
  const CommandResult audit = RunCommand("/usr/bin/python3 '" + LibraryScript() + "' audit '" + path + "'");
  return audit.status == 0 ? std::string() : "audit failed: " + audit.output;
}

// The entities of model space and of each named block as the library
// reads them from a saved file, each list in its order; a block
// reference's attributes and their SEQEND follow it, as the drawing holds
// them.
inline std::string LibraryEntities(const std::string& path) {
  return RunCommand("/usr/bin/python3 -c \"import sys, ezdxf; doc = ezdxf.readfile(sys.argv[1]); "
                    "seq = lambda e: [a.dxftype() for a in e.attribs] + ['SEQEND'] if e.dxftype() == 'INSERT' "
                    "and e.attribs else []; "
                    "print(*(b.name + ':' + ','.join(t for e in b for t in [e.dxftype()] + seq(e)) for b in doc.blocks "
                    "if not b.name.startswith('*') or b.name == '*Model_Space'))\" '" + path + "'")
      .output;
}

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
