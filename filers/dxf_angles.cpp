#include "filers/dxf_angles.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "core/nearby_doubles.h"
#include "core/point2d.h"
#include "filers/dxf_values.h"

namespace {

// Doubles tried on either side of the plain conversion: its rounding and
// the reader's are each half a step, so the degrees that give the angle
// back lie within a step or two of it.
constexpr int kStepsEachSide = 4;

std::size_t ShortestLength(double value) {
  std::string text;
  AppendDxfReal(text, value, kShortestDxfReal);
  return text.size();
}

// Of the plain conversion and the doubles next to it, the one of fewest
// digits (the nearest of those) that the reader turns into the radians;
// none when no double does.
std::optional<double> DegreesGiving(double radians) {
  const double plain = radians * kRadToDeg;
  std::optional<double> best;
  std::size_t bestLength = std::numeric_limits<std::size_t>::max();
  VisitDoublesNear(plain, kStepsEachSide, [&](double candidate) {
    if (DxfRadiansOf(candidate) != radians) return false;
    const std::size_t length = ShortestLength(candidate);
    if (length >= bestLength) return false;
    best = candidate;
    bestLength = length;
    return false;
  });
  return best;
}

}  // namespace

double DxfRadiansOf(double degrees) { return degrees * kDegToRad; }

double DxfDegreesOf(double radians) {
  const double plain = radians * kRadToDeg;
  if (!std::isfinite(plain)) return plain;
  if (const std::optional<double> degrees = DegreesGiving(radians)) return *degrees;
  // Not every double is the reader's radians of some degrees: such an angle
  // is written as the one the reader makes of its plain conversion, so that
  // the next save writes the same degrees again.
  return DegreesGiving(DxfRadiansOf(plain)).value_or(plain);
}
