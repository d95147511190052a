#pragma once

#include <memory>

#include "entities/hatch/hatch_loops.h"

// A closed square loop from (x0, y0) to (x1, y1), counter-clockwise.
inline std::unique_ptr<FcPLineEdge> SquareLoop(double x0, double y0, double x1, double y1) {
  auto loop = std::make_unique<FcPLineEdge>();
  loop->AddVertex({x0, y0}, 0);
  loop->AddVertex({x1, y0}, 0);
  loop->AddVertex({x1, y1}, 0);
  loop->AddVertex({x0, y1}, 0);
  loop->SetClosed(true);
  return loop;
}
