#pragma once

#include <cmath>

#include "core/point2d.h"

// The vertices of the chords of a circle or arc: segments steps of step
// radians from the start angle, each vertex at the angle the steps added up
// to. A full circle ends on its first vertex, placed at angle 0 exactly.
// Every maker of chords goes through here, so that chords made again later
// are the very ones made first. visit(x, y) sees each vertex in order.
template <typename Visit>
void ForEachChordVertex(const FcPoint2d& centre, double radius, double startAngle, double step, int segments,
                        bool full, Visit visit) {
  double angle = startAngle;
  for (int i = 0; i < segments; ++i) {
    visit(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
    angle += step;
  }
  if (full) {
    visit(centre.x + radius, centre.y);
  } else {
    visit(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
  }
}
