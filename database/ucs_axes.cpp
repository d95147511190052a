#include "database/ucs_axes.h"

#include <cmath>

#include "core/geometry_basics.h"
#include "core/matrix2d.h"
#include "database/system_var.h"

namespace {

// A direction a file gives is a cosine and a sine worked out to the last
// digit, whose length may be a digit off from one.
constexpr double kUnitTolerance = 1e-12;

bool IsUnitLength(double length) { return std::fabs(length - 1.0) <= kUnitTolerance; }

bool IsNearDirection(const FcPoint2d& a, const FcPoint2d& b) {
  return std::fabs(a.x - b.x) <= kUnitTolerance && std::fabs(a.y - b.y) <= kUnitTolerance;
}

}  // namespace

bool SetUcsAxes(FcSystemVar& vars, const FcPoint2d& origin, const FcPoint2d& xAxis, const FcPoint2d& yAxis) {
  const double length = std::hypot(xAxis.x, xAxis.y);
  // A file can name an x axis of no length; dividing by it would fill the
  // UCS with values that are not numbers.
  if (!(length > 0.0) || !std::isfinite(length) || !std::isfinite(origin.x) || !std::isfinite(origin.y)) {
    return false;
  }
  // The side is judged by the sine of the turn from the x axis to the y
  // axis, so that a frame a fraction of a unit across turns as one a
  // hundred units across does.
  const double yLength = std::hypot(yAxis.x, yAxis.y);
  const double side = yLength > 0.0 ? (xAxis.x * yAxis.y - xAxis.y * yAxis.x) / (length * yLength) : 0.0;
  const bool leftHanded = side < kNegTolerance;
  const FcPoint2d xDir = IsUnitLength(length) ? xAxis : FcPoint2d{xAxis.x / length, xAxis.y / length};
  const FcPoint2d square = leftHanded ? FcPoint2d{xDir.y, -xDir.x} : FcPoint2d{-xDir.y, xDir.x};
  vars.ucsorg = origin;
  vars.ucsxdir = xDir;
  vars.ucsydir = IsUnitLength(yLength) && IsNearDirection(yAxis, square) ? yAxis : square;
  vars.UcsAngle = std::atan2(xDir.y, xDir.x);
  vars.UcsLeftHanded = leftHanded ? 1 : 0;
  vars.UcsToWorld = {vars.ucsxdir.x, vars.ucsydir.x, origin.x, vars.ucsxdir.y, vars.ucsydir.y, origin.y};
  InvertMatrix(vars.UcsToWorld, vars.WorldToUcs);
  vars.UcsIsWorld = origin.x == 0.0 && origin.y == 0.0 && vars.ucsxdir.x == 1.0 && vars.ucsxdir.y == 0.0 &&
                            vars.ucsydir.x == 0.0 && vars.ucsydir.y == 1.0
                        ? 1
                        : 0;
  return true;
}
