#pragma once

#include <cmath>
#include <limits>

#include "core/geometry_basics.h"
#include "core/point2d.h"

// Small vector and angle helpers shared by the arc, area and curve code.

inline double DistanceBetween(const FcPoint2d& a, const FcPoint2d& b) {
  double dx = b.x - a.x;
  double dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

inline FcPoint2d MidPoint(const FcPoint2d& a, const FcPoint2d& b) {
  return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5};
}

// The largest coordinate of a and b.
inline double ReachOf(const FcPoint2d& a, const FcPoint2d& b) {
  return std::fmax(std::fmax(std::fabs(a.x), std::fabs(a.y)), std::fmax(std::fabs(b.x), std::fabs(b.y)));
}

// What the rounding of points as far out as a and b lie may move a point
// computed from them: 64 units of the last place of their largest
// coordinate.
inline double RoundingNear(const FcPoint2d& a, const FcPoint2d& b) {
  return 64.0 * std::numeric_limits<double>::epsilon() * ReachOf(a, b);
}

// The tolerance for points of something `size` wide that lies about a and
// b: the fixed tolerance for a unit or more, that part of a smaller size,
// and never below 8 units of the last place of coordinates as far out.
// The fixed tolerance alone is a tenth of a figure a millionth wide,
// within which its corner arcs and the crossings on them run together;
// the 64 units a computed point may move would swallow the corners of a
// figure 5e-6 wide lying 2e7 from the origin.
inline double ToleranceForSize(double size, const FcPoint2d& a, const FcPoint2d& b) {
  return std::fmax(kTolerance * std::fmin(1.0, size), 8.0 * std::numeric_limits<double>::epsilon() * ReachOf(a, b));
}

// Whether both coordinate differences lie within the tolerance given.
inline bool IsSamePointWithin(const FcPoint2d& p, const FcPoint2d& q, double tolerance) {
  return std::fabs(p.x - q.x) <= tolerance && std::fabs(p.y - q.y) <= tolerance;
}

// Whether p lies within the box of a and b widened by the tolerance given.
inline bool IsWithinBox(const FcPoint2d& a, const FcPoint2d& b, const FcPoint2d& p, double tolerance) {
  return std::fmin(a.x, b.x) - tolerance <= p.x && p.x <= std::fmax(a.x, b.x) + tolerance &&
         std::fmin(a.y, b.y) - tolerance <= p.y && p.y <= std::fmax(a.y, b.y) + tolerance;
}

// Direction of the vector from a to b, as atan2 gives it (not normalised).
inline double AngleFromTo(const FcPoint2d& a, const FcPoint2d& b) {
  return std::atan2(b.y - a.y, b.x - a.x);
}

// Normalised angle of p seen from centre.
inline double NormalAngleAbout(const FcPoint2d& centre, const FcPoint2d& p) {
  double angle = AngleFromTo(centre, p);
  NormalizeAngle(angle);
  return angle;
}

inline FcPoint2d PointAtPolar(const FcPoint2d& origin, double distance, double angle) {
  return {origin.x + distance * std::cos(angle), origin.y + distance * std::sin(angle)};
}

// A second point of the line through base along the unit direction, far
// enough from it that the two still give the direction when base lies so far
// out that one unit along the line is lost in rounding.
inline FcPoint2d PointAheadOnLine(const FcPoint2d& base, const FcPoint2d& direction) {
  const double reach = std::fmax(1.0, std::fmax(std::fabs(base.x), std::fabs(base.y)));
  return {base.x + reach * direction.x, base.y + reach * direction.y};
}

// The vector scaled to unit length, or the fallback for one without length
// or not finite. A vector of unit length to its last bits stays as it is:
// dividing it by its length again would move those bits with every open
// and save.
inline FcPoint2d UnitVectorOr(const FcPoint2d& vector, const FcPoint2d& fallback) {
  const double length = std::hypot(vector.x, vector.y);
  if (!(length > 0.0) || !std::isfinite(length)) return fallback;
  if (std::fabs(length - 1.0) <= 4 * std::numeric_limits<double>::epsilon()) return vector;
  return {vector.x / length, vector.y / length};
}

// Raises angle by whole turns until it is no longer below floor. A floor
// that is not finite leaves the angle alone instead of looping for ever.
inline void RaiseAngleTo(double& angle, double floor) {
  if (!std::isfinite(floor)) return;
  while (angle < floor) angle += kTwoPi;
}

// Writes an optional output: callers pass null for what they do not want.
template <class T>
void SetIfWanted(T* out, const T& value) {
  if (out != nullptr) *out = value;
}
