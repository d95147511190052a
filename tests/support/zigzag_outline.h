#pragma once

#include <cstddef>
#include <vector>

#include "core/polyline_vertex.h"

// An open zigzag from (0, 0) to (teeth, 0) through (k, -1) and (k, 1) in
// turn, whose closing chord crosses every tooth but the first and the
// last: cut at its crossings it makes teeth - 3 triangles of 1/2 and one
// of 3/4 at each end, 1.5 + 0.5 * (teeth - 3) in all.
inline std::vector<PolylineVertex> ZigzagOutline(int teeth) {
  std::vector<PolylineVertex> vertices(static_cast<std::size_t>(teeth) + 1);
  for (int k = 1; k < teeth; ++k) {
    vertices[static_cast<std::size_t>(k)].x = k;
    vertices[static_cast<std::size_t>(k)].y = k % 2 == 0 ? 1.0 : -1.0;
  }
  vertices.back().x = teeth;
  return vertices;
}
