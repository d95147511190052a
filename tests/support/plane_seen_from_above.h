#pragma once

#include <array>
#include <cmath>

#include "core/point2d.h"

// A plane named as files name it, by its normal and its elevation, with
// its axes by the arbitrary-axis rule worked out here on its own, apart
// from the reader's: the x axis is world y crossed with the normal where
// the normal lies within 1/64 of the z axis in x and y, world z crossed
// with it otherwise; the y axis is the normal crossed with the x axis.
class PlaneSeenFromAbove {
 public:
  using Vector = std::array<double, 3>;

  PlaneSeenFromAbove(const Vector& normal, double elevation) : given_(normal), elevation_(elevation) {
    normal_ = Unit(normal);
    const bool nearZ = std::fabs(normal_[0]) < 1.0 / 64.0 && std::fabs(normal_[1]) < 1.0 / 64.0;
    x_ = Unit(Cross(nearZ ? Vector{0, 1, 0} : Vector{0, 0, 1}, normal_));
    y_ = Cross(normal_, x_);
  }

  // The normal as given, of any length, and as a unit vector.
  const Vector& Given() const { return given_; }
  const Vector& Normal() const { return normal_; }
  double Elevation() const { return elevation_; }

  // Where the plane's point (u, v) lies seen from above.
  FcPoint2d Seen(const FcPoint2d& p) const {
    return {p.x * x_[0] + p.y * y_[0] + elevation_ * normal_[0], p.x * x_[1] + p.y * y_[1] + elevation_ * normal_[1]};
  }
  // Where the plane's direction (u, v) points seen from above.
  FcPoint2d SeenDirection(const FcPoint2d& d) const { return {d.x * x_[0] + d.y * y_[0], d.x * x_[1] + d.y * y_[1]}; }
  // The plane's point seen at p from above; the plane must not stand on
  // edge.
  FcPoint2d InPlane(const FcPoint2d& p) const {
    const double px = p.x - elevation_ * normal_[0];
    const double py = p.y - elevation_ * normal_[1];
    const double det = x_[0] * y_[1] - y_[0] * x_[1];
    return {(px * y_[1] - py * y_[0]) / det, (x_[0] * py - x_[1] * px) / det};
  }
  // Whether the plane is seen from below.
  bool Mirrors() const { return normal_[2] < 0.0; }

 private:
  static Vector Cross(const Vector& u, const Vector& v) {
    return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  }
  static Vector Unit(const Vector& v) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return {v[0] / length, v[1] / length, v[2] / length};
  }

  Vector given_;
  Vector normal_;
  Vector x_;
  Vector y_;
  double elevation_;
};
