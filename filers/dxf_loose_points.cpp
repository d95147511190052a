/*
 * Joins coordinates that arrive as separate groups, in any order, into points. Begin starts an
 * empty run, Add and AddNumber file each coordinate under its point code and axis, and End matches
 * the nth x, y and z of a code. PointAt finds points only after End, under the position of their
 * earliest coordinate.
 */
#include "filers/dxf_loose_points.h"

#include <algorithm>

#include "filers/dxf_values.h"

void FcLoosePoints::Begin(std::int64_t start) {
  Clear();
  start_ = start;
}

void FcLoosePoints::Add(std::int64_t position, int pointCode, int axis, std::string_view value) {
  coordinates_[pointCode][axis].push_back({position, value});
}

void FcLoosePoints::AddNumber(std::int64_t position, int pointCode, int axis, double value) {
  coordinates_[pointCode][axis].push_back({position, {}, value, true});
}

void FcLoosePoints::End(std::int64_t end) {
  end_ = end;
  for (const auto& [code, axes] : coordinates_) {
    // The longest axis decides, so a coordinate without partners still makes a point, with whole
    // false unless both x and y were read.
    const std::size_t count = std::max({axes[0].size(), axes[1].size(), axes[2].size()});
    for (std::size_t n = 0; n < count; ++n) {
      Point point;
      point.code = code;
      std::int64_t first = end;
      double* fields[] = {&point.x, &point.y, &point.z};
      bool read[] = {false, false, false};
      for (int axis = 0; axis < 3; ++axis) {
        if (n >= axes[axis].size()) continue;
        const Coordinate& coordinate = axes[axis][n];
        first = std::min(first, coordinate.position);
        *fields[axis] = coordinate.number;
        read[axis] = coordinate.isNumber || ParseDxfReal(coordinate.value, *fields[axis]);
      }
      point.hasZ = read[2];
      if (!point.hasZ) point.z = 0.0;
      point.whole = read[0] && read[1];
      for (int axis = 0; axis < 3; ++axis) {
        // With x at position 100 and y at 110, the point is stored under 100 and 110 is marked as
        // taken.
        if (n < axes[axis].size() && axes[axis][n].position != first) taken_.insert(axes[axis][n].position);
      }
      points_[first] = point;
    }
  }
  coordinates_.clear();
}

void FcLoosePoints::Clear() {
  start_ = 0;
  end_ = 0;
  coordinates_.clear();
  points_.clear();
  taken_.clear();
}

const FcLoosePoints::Point* FcLoosePoints::PointAt(std::int64_t position) const {
  const auto found = points_.find(position);
  return found != points_.end() ? &found->second : nullptr;
}
