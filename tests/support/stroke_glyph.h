#pragma once

#include <memory>

#include "core/point2d.h"
#include "fonts/point_chain.h"

// A glyph outline of one stroke from the origin to the end: where its
// placed points land shows the matrix that placed it.
inline std::shared_ptr<const PointChain> OneStrokeGlyph(const FcPoint2d& end) {
  PointChain glyph;
  glyph.kind = PointChain::kStrokes;
  glyph.AddPoint(0, 0.0, 0.0);
  glyph.AddPoint(PointChain::kCloseContour, end.x, end.y);
  return std::make_shared<const PointChain>(glyph);
}
