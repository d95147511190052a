#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/graph.h"
#include "files/drawing_file.h"

// Opens the text as a drawing file's bytes into the drawing.
inline FcOpenResult OpenText(FcGraph& graph, const std::string& text) {
  std::uint8_t skipped = 0;
  return OpenDrawingFromMemory(graph, std::vector<char>(text.begin(), text.end()), &skipped);
}
