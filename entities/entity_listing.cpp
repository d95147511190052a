/*
 * Converts world points into the current UCS and turns numbers into text by the drawing's unit
 * settings. Each routine reaches those settings through one lookup, directly or by way of another,
 * so a null graph works throughout. Only points are mapped here; distances, areas and angles are
 * formatted as given.
 */
#include "entities/entity_listing.h"

#include <cmath>

#include "core/angle_format.h"
#include "core/geometry_basics.h"
#include "core/matrix2d.h"
#include "core/value_format.h"
#include "database/entity.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/system_var.h"

namespace {

const FcSystemVar& SettingsOf(const FcGraph* graph) {
  // Static, so the reference returned for a null graph stays valid after the call.
  static const FcSystemVar kNewDrawing;
  return graph != nullptr ? graph->GetSysVars() : kNewDrawing;
}

}  // namespace

FcPoint2d WorldToUcsPoint(const FcPoint2d& point, const FcGraph* graph) {
  FcPoint2d ucs = point;
  TransformPoint(SettingsOf(graph).WorldToUcs, ucs);
  return ucs;
}

FormattedPoint FormatPoint(const FcPoint2d& point, const FcGraph* graph) {
  const FcPoint2d ucs = WorldToUcsPoint(point, graph);
  return {FormatDrawingDistance(ucs.x, graph), FormatDrawingDistance(ucs.y, graph)};
}

std::string FormatDrawingDistance(double value, const FcGraph* graph) {
  const FcSystemVar& vars = SettingsOf(graph);
  return FormatDistance(value, vars.lunits, vars.luprec);
}

std::string FormatDrawingArea(double value, const FcGraph* graph) {
  const FcSystemVar& vars = SettingsOf(graph);
  return FormatArea(value, vars.lunits, vars.luprec);
}

std::string FormatDrawingAngle(double value, const FcGraph* graph) {
  const FcSystemVar& vars = SettingsOf(graph);
  // Precision comes before the value here, unlike in the distance and area calls.
  return FormatAngle(vars.auprec, value, vars.aunits);
}

double UcsDirectionAngle(const FcPoint2d& from, const FcPoint2d& to, const FcGraph* graph) {
  const FcSystemVar& vars = SettingsOf(graph);
  const FcPoint2d a = WorldToUcsPoint(from, graph);
  const FcPoint2d b = WorldToUcsPoint(to, graph);
  double angle = std::atan2(b.y - a.y, b.x - a.x);
  NormalizeAngle(angle);
  angle -= vars.angbase;
  // One added turn is enough only while ANGBASE is at most a full turn. Direction 30 degrees with
  // base 90 gives -60, then 300; clockwise makes it 60.
  if (angle < 0.0) angle += kTwoPi;
  if (vars.angdir == 1) angle = kTwoPi - angle;
  return angle;
}
