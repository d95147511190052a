/*
 * Builds prompts that show a default in angle brackets and tells the turning sense of a sweep
 * answer.
 */
#include "commands/draw/curve_prompts.h"

#include "core/angle_parse.h"
#include "database/graph.h"
#include "entities/entity_listing.h"

std::string WithDistanceDefault(const FcGraph& graph, std::string_view prompt, double value) {
  return std::string(prompt) + "<" + FormatDrawingDistance(value, &graph) + ">";
}

std::string WithRadiusDefault(const FcGraph& graph, std::string_view prompt) {
  const double remembered = graph.GetSysVars().circlerad;
  if (remembered <= 0.0) return std::string(prompt);
  return WithDistanceDefault(graph, prompt, remembered);
}

bool IsClockwiseSweep(const FcGraph& graph, const std::string& typed) {
  double value = 0.0;
  int unitCode = -1;
  // Text that is empty or does not parse counts as not negative. With ANGDIR 1, "-90" gives true
  // != true, hence counter-clockwise.
  const bool negative = !typed.empty() && ParseAngle(typed, value, unitCode) && value < 0.0;
  return (graph.GetSysVars().angdir == 1) != negative;
}
