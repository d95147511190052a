#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/point2d.h"

// The letter O of the program's fonts as its designer drew it: the closed
// centripetal Catmull-Rom curve through the points of the Hershey simplex
// roman "O", in font units (21 to the cap height, x from the glyph's
// origin). Each span between two points is sampled `samples` times.
inline std::vector<FcPoint2d> LetterOCurve(int samples) {
  static constexpr std::array<FcPoint2d, 20> kPoints = {{{9, 21}, {7, 20}, {5, 18}, {4, 16}, {3, 13},
                                                         {3, 8},  {4, 5},  {5, 3},  {7, 1},  {9, 0},
                                                         {13, 0}, {15, 1}, {17, 3}, {18, 5}, {19, 8},
                                                         {19, 13}, {18, 16}, {17, 18}, {15, 20}, {13, 21}}};
  const auto knot = [](double previous, const FcPoint2d& a, const FcPoint2d& b) {
    return previous + std::sqrt(std::hypot(b.x - a.x, b.y - a.y));
  };
  std::vector<FcPoint2d> curve;
  const std::size_t n = kPoints.size();
  for (std::size_t i = 0; i < n; ++i) {
    const FcPoint2d& p0 = kPoints[(i + n - 1) % n];
    const FcPoint2d& p1 = kPoints[i];
    const FcPoint2d& p2 = kPoints[(i + 1) % n];
    const FcPoint2d& p3 = kPoints[(i + 2) % n];
    const double t0 = 0.0, t1 = knot(t0, p0, p1), t2 = knot(t1, p1, p2), t3 = knot(t2, p2, p3);
    for (int k = 0; k < samples; ++k) {
      const double u = t1 + (t2 - t1) * k / samples;
      const auto mix = [u](const FcPoint2d& a, const FcPoint2d& b, double ta, double tb) {
        return FcPoint2d{((tb - u) * a.x + (u - ta) * b.x) / (tb - ta), ((tb - u) * a.y + (u - ta) * b.y) / (tb - ta)};
      };
      const FcPoint2d a1 = mix(p0, p1, t0, t1), a2 = mix(p1, p2, t1, t2), a3 = mix(p2, p3, t2, t3);
      curve.push_back(mix(mix(a1, a2, t0, t2), mix(a2, a3, t1, t3), t1, t2));
    }
  }
  return curve;
}

// The distance from the point to the nearest segment of the polyline.
inline double DistanceToPolyline(const FcPoint2d& p, const std::vector<FcPoint2d>& polyline) {
  double nearest = INFINITY;
  for (std::size_t i = 0; i + 1 < polyline.size(); ++i) {
    const FcPoint2d& a = polyline[i];
    const FcPoint2d& b = polyline[i + 1];
    const double dx = b.x - a.x, dy = b.y - a.y, length = dx * dx + dy * dy;
    const double t = length > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0) : 0.0;
    nearest = std::min(nearest, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
  }
  return nearest;
}
