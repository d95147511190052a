#pragma once

#include <cmath>
#include <limits>

// Calls visit with the value and then with the doubles on either side of
// it, nearest first, up to steps on each side, until visit returns true.
// A conversion whose plain inverse rounds finds among them the value that
// converts back to the very same double.
template <typename Visit>
void VisitDoublesNear(double value, int steps, Visit visit) {
  if (visit(value)) return;
  double below = value;
  double above = value;
  for (int step = 0; step < steps; ++step) {
    below = std::nextafter(below, -std::numeric_limits<double>::infinity());
    above = std::nextafter(above, std::numeric_limits<double>::infinity());
    if (visit(below) || visit(above)) return;
  }
}
