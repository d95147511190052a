#pragma once

#include <string>

#include "database/entity.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "entities/shapes/line.h"
#include "tests/support/source_paths.h"

// A corpus drawing of three lines, in binary DXF.
inline const std::string kLinesDrawing = KovraCorpusDir() + "/dxf/ezdxf__bin_dxf_r14.dxf";

// The lines in the drawing's current space.
inline int LineCount(FcGraph& drawing) {
  int lines = 0;
  for (const FcEntity* entity : *drawing.GetCurrentEntitySet())
    if (dynamic_cast<const FcLine*>(entity) != nullptr) ++lines;
  return lines;
}
