/*
 * Reads a typed point in one of two forms and reports whether it was marked as relative. The list
 * separator is looked for first, so a text with both it and '<' is taken as a coordinate pair. A
 * relative point comes back as the bare offset; adding the last point is left to the caller.
 */
#include "core/point_parse.h"

#include <cmath>

#include "core/angle_parse.h"
#include "core/number_separators.h"
#include "core/value_parse.h"

int ParsePointText(std::string_view text, double& x, double& y, const UnitSettings& units) {
  int kind = 1;
  if (!text.empty() && text.front() == '@') {
    kind = 2;
    text.remove_prefix(1);
  }

  const std::size_t list = text.find(GetNumberSeparators().list);
  if (list != std::string_view::npos) {
    // Locals keep x and y untouched when the first half parses and the second does not.
    double px = 0.0;
    double py = 0.0;
    if (!ParseDistance(text.substr(0, list), px) || !ParseDistance(text.substr(list + 1), py)) {
      return 0;
    }
    x = px;
    y = py;
    return kind;
  }

  const std::size_t polar = text.find('<');
  if (polar == std::string_view::npos) return 0;
  double distance = 0.0;
  double angle = 0.0;
  int code = -1;
  if (!ParseDistance(text.substr(0, polar), distance) ||
      !ParseAngle(text.substr(polar + 1), angle, code)) {
    return 0;
  }
  AngleToRadians(angle, TypedAngleUnit(code, units.aunits), angle);
  // ANGDIR turns the angle the other way round from ANGBASE, not from 0.
  angle = units.angdir == 1 ? units.angbase - angle : units.angbase + angle;
  // Example: "@2<30" in degrees, with a base of 90 degrees and clockwise angles, points at 60
  // degrees, so x is 1 and y about 1.73.
  x = std::cos(angle) * distance;
  y = std::sin(angle) * distance;
  return kind;
}
