#pragma once

#include <QImage>
#include <QPoint>

#include "core/point2d.h"

// Whether the pixel or one of its neighbours differs from the background:
// a one-pixel line may land a pixel off its exact place.
inline bool InkedNear(const QImage& image, QPoint at, QRgb background) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (image.pixel(at + QPoint(dx, dy)) != background) return true;
  return false;
}

// A drawing point a test looks at, whether it must show ink there, and what lies there.
struct Probe {
  FcPoint2d point;
  bool inked;
  const char* what;
};
