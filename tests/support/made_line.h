#pragma once

#include "core/point2d.h"
#include "entities/shapes/line.h"

// A line outside any drawing.
inline FcLine MakeLine(FcPoint2d start, FcPoint2d end) {
  FcLine line;
  line.SetStartPoint(start);
  line.SetEndPoint(end);
  return line;
}
