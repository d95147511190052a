#include "core/extrusion_plane.h"

#include <array>
#include <cmath>

#include "core/resbuf.h"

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

// The plane's unit normal and axes in the world; false for the drawing's
// own plane and for a normal that names none.
struct PlaneAxes {
  Vector normal;
  Vector x;
  Vector y;
};

bool AxesOf(const double (&normal)[3], PlaneAxes& axes) {
  axes.normal = {normal[0], normal[1], normal[2]};
  Vector& n = axes.normal;
  if (!Normalize(n)) return false;
  if (n[0] == 0.0 && n[1] == 0.0 && n[2] > 0.0) return false;
  // The threshold below which the normal counts as near the z axis is the
  // one every writer of such planes uses; a different one puts the axes
  // elsewhere.
  constexpr double kNearZ = 1.0 / 64.0;
  const bool nearZ = std::fabs(n[0]) < kNearZ && std::fabs(n[1]) < kNearZ;
  axes.x = Cross(nearZ ? Vector{0.0, 1.0, 0.0} : Vector{0.0, 0.0, 1.0}, n);
  if (!Normalize(axes.x)) return false;
  axes.y = Cross(n, axes.x);
  return true;
}

}  // namespace

bool PlanViewMatrix(const double (&normal)[3], double elevation, FcMatrix2d& out) {
  PlaneAxes axes;
  if (!std::isfinite(elevation) || !AxesOf(normal, axes)) return false;
  const Vector& n = axes.normal;
  out = {axes.x[0], axes.y[0], elevation * n[0], axes.x[1], axes.y[1], elevation * n[1]};
  return true;
}

void TakeExtrusionGroup(const FcResBuf& group, double (&normal)[3]) {
  normal[0] = group.x;
  normal[1] = group.y;
  normal[2] = group.z;
}

bool PlanViewMirrors(const FcMatrix2d& plan) { return plan.a * plan.e - plan.b * plan.d < 0.0; }

bool PlanViewTurnOf(const double (&normal)[3], double angle, PlanViewTurn& out) {
  PlaneAxes axes;
  if (!std::isfinite(angle) || !AxesOf(normal, axes)) return false;
  const double cosine = std::cos(angle);
  const double sine = std::sin(angle);
  Vector direction;
  for (int k = 0; k < 3; ++k) direction[k] = cosine * axes.x[k] + sine * axes.y[k];
  // A unit direction keeps of its length what it does not climb.
  const double along = std::sqrt(1.0 - std::fmin(direction[2] * direction[2], 1.0));
  if (along == 0.0) return false;
  const double sign = axes.normal[2] < 0.0 ? -1.0 : 1.0;
  // The turn from the plane's angle (negated where the view mirrors) to
  // the direction seen from above is taken apart from that angle: it is
  // exactly 0 for the mirror, which then keeps the file's angle but for
  // its sign.
  const double seenX = sign * direction[0];
  const double seenY = sign * direction[1];
  const double fromX = cosine;
  const double fromY = sign * sine;
  out.angle = sign * angle + std::atan2(fromX * seenY - fromY * seenX, fromX * seenX + fromY * seenY);
  out.mirrors = sign < 0.0;
  out.along = along;
  out.across = std::fabs(axes.normal[2]) / along;
  return true;
}
