#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "entities/polylines/polyline.h"
#include "entities/polylines/polyline_offset_parts.h"

// How far the point lies from the polyline's nearest segment, open or
// closed, arcs included.
inline double DistanceToOutline(const FcPolyline& source, const FcPoint2d& p) {
  double nearest = std::numeric_limits<double>::infinity();
  const std::vector<PolylineVertex>& v = source.GetVertices();
  const std::size_t count = source.IsClosed() ? v.size() : v.size() - 1;
  for (std::size_t k = 0; k < count; ++k) {
    nearest = std::fmin(nearest, DistanceToSegment(v[k], v[(k + 1) % v.size()], p));
  }
  return nearest;
}
