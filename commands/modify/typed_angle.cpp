/*
 * Parses the text afresh, with aunits helping to settle the unit, and falls back on the prompt's
 * answer when no finite angle results.
 */
#include "commands/modify/typed_angle.h"

#include <cmath>

#include "core/angle_parse.h"
#include "database/graph.h"

double TypedAngle(const FcGraph& graph, double answer, const std::string& text) {
  double value = 0.0;
  int unit = -1;
  if (!ParseAngle(text, value, unit)) return answer;
  double radians = answer;
  AngleToRadians(value, TypedAngleUnit(unit, graph.GetSysVars().aunits), radians);
  return std::isfinite(radians) ? radians : answer;
}
