#include "core/extrusion_plane.h"

#include <array>
#include <cmath>

namespace {

using Vector = std::array<double, 3>;

Vector Cross(const Vector& u, const Vector& v) {
  return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

bool Normalize(Vector& v) {
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (!std::isfinite(length) || length == 0.0) return false;
  for (double& component : v) component /= length;
  return true;
}

}  // namespace

bool PlanViewMatrix(const double (&normal)[3], double elevation, FcMatrix2d& out) {
  Vector n = {normal[0], normal[1], normal[2]};
  if (!std::isfinite(elevation) || !Normalize(n)) return false;
  if (n[0] == 0.0 && n[1] == 0.0 && n[2] > 0.0) return false;
  // The threshold below which the normal counts as near the z axis is the
  // one every writer of such planes uses; a different one puts the axes
  // elsewhere.
  constexpr double kNearZ = 1.0 / 64.0;
  const bool nearZ = std::fabs(n[0]) < kNearZ && std::fabs(n[1]) < kNearZ;
  Vector xAxis = Cross(nearZ ? Vector{0.0, 1.0, 0.0} : Vector{0.0, 0.0, 1.0}, n);
  if (!Normalize(xAxis)) return false;
  const Vector yAxis = Cross(n, xAxis);
  out = {xAxis[0], yAxis[0], elevation * n[0], xAxis[1], yAxis[1], elevation * n[1]};
  return true;
}
