/*
 * Makes a revision cloud from a picked entity: the pick is repeated until an entity yields a path,
 * the path is checked against the point limit, and the cloud built on it is added once the
 * direction question is answered. The sampling step comes from the stored minimum length, whereas
 * the arcs use the lengths scaled for the drawing. The source is erased last, after the cloud has
 * been added, so an earlier exit leaves it in place.
 */
#include "commands/draw/revcloud_object.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/command_support.h"
#include "commands/draw/draw_settings.h"
#include "commands/draw/revcloud_geometry.h"
#include "commands/draw/revcloud_settings.h"
#include "commands/undo_section.h"
#include "core/data_array.h"
#include "core/resbuf.h"
#include "core/splines.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "entities/curves/arc.h"
#include "entities/curves/circle.h"
#include "entities/curves/ellipse.h"
#include "entities/shapes/line.h"
#include "entities/polylines/polyline.h"
#include "entities/curves/spline.h"
#include "platform/frame_link.h"
#include "platform/program_settings.h"
#include "shell/input_request.h"
#include "shell/select_objects.h"

namespace {

constexpr const char* kTooManyPoints = "Can't make the cloud: its path has too many points.";

// The points sampled from one entity and what the cloud builder must know about them. An entity
// with too many points still counts as a successful pick; fits carries that to RevCloudFromObject,
// which ends with a message instead of asking for another pick.
struct CloudPath {
  std::vector<FcPoint2d> points;
  bool closed = false;
  // False when the steps would give too many points.
  bool fits = true;
};

// A spline without control data of its own is walked along the curve it
// draws.
void SplinePath(const FcSPline& spline, double tolerance, CloudPath& path) {
  const std::vector<FcPoint2d>& control = spline.GetControlPoints();
  const std::vector<double>& knots = spline.GetKnots();
  // A cubic has order 4: it needs at least four control points and exactly four more knots than
  // control points, for instance 10 knots for 6 points. Anything else falls through to the curve
  // points below.
  if (control.size() >= 4 && knots.size() == control.size() + 4) {
    std::vector<double> weights = spline.GetWeights();
    // Missing weights are filled with 1, which leaves those control points unweighted.
    weights.resize(control.size(), 1.0);
    FcPoint2dArray curve;
    TessellateNurbs(curve, control, 4, knots, weights, tolerance);
    for (int i = 0; i < curve.count; ++i) path.points.push_back(curve[i]);
    return;
  }
  for (const PolylineVertex& vertex : spline.GetCurvePoints()) path.points.push_back(VertexPoint(vertex));
}

// The path along the entity with s the stored minimum arc length; none for
// kinds that make no cloud.
std::optional<CloudPath> PathAlong(const FcEntity& entity, double s) {
  CloudPath path;
  if (const auto* line = dynamic_cast<const FcLine*>(&entity)) {
    // Two points are enough, since PointsToRevCloud divides a long segment itself.
    path.points = {line->GetStartPoint(), line->GetEndPoint()};
  } else if (const auto* arc = dynamic_cast<const FcArc*>(&entity)) {
    // The sampler walks upwards, so the end must not lie below the start: an arc from 5 to 1 gets
    // the end 1 + 2 pi, about 7.28.
    double end = arc->GetEndAngle();
    while (end < arc->GetStartAngle()) end += kTwoPi;
    path.fits = ArcPointsByStep(arc->GetRadius(), arc->GetStartAngle(), end, 0.02 * s, path.points, arc->GetCenter());
  } else if (const auto* circle = dynamic_cast<const FcCircle*>(&entity)) {
    path.closed = true;
    // Steps are a small fraction of the stored minimum so that the path follows the curve closely:
    // with s = 0.5 a circle is stepped by 0.05 and the other sampled curves use 0.01.
    path.fits = ArcPointsByStep(circle->GetRadius(), 0.0, kTwoPi, 0.1 * s, path.points, circle->GetCenter());
  } else if (const auto* ellipse = dynamic_cast<const FcEllipse*>(&entity)) {
    path.closed = ellipse->IsFull() || ellipse->GetEndAngle() - ellipse->GetStartAngle() >= kTwoPi;
    path.fits = EllipsePointsByStep(ellipse->GetRotation(), ellipse->GetMajorRadius(), ellipse->GetMinorRadius(),
                                    ellipse->GetStartAngle(), ellipse->GetEndAngle(), 0.02 * s,
                                    ellipse->GetCenter(), path.points);
  } else if (const auto* spline = dynamic_cast<const FcSPline*>(&entity)) {
    // A spline's path keeps closed false and fits true. Its size is first checked by
    // RevCloudFitsLimit in RevCloudFromObject.
    SplinePath(*spline, 0.02 * s, path);
  } else if (const auto* polyline = dynamic_cast<const FcPolyline*>(&entity);
             polyline != nullptr && entity.GetKind() == kEntityPolyline) {
    // The cast alone would also accept classes derived from FcPolyline, so the kind is tested as
    // well.
    path.closed = polyline->IsClosed();
    path.fits = PlineToRevCloud(*polyline, path.points, 0.02 * s);
  } else {
    return std::nullopt;
  }
  return path;
}

// The first picked entity that makes a cloud, with its path; none when
// the prompt is answered with anything but a pick.
std::optional<std::pair<FcEntity*, CloudPath>> PickSource(double s) {
  while (true) {
    std::string text;
    FcPoint2d point;
    FcEntity* picked = nullptr;
    if (PickOneObject("Select Object", text, point, picked) != FC_INPUT_OK) return std::nullopt;
    // An accepted prompt without an entity asks again, as does an entity for which PathAlong gives
    // no path.
    if (picked == nullptr) continue;
    if (std::optional<CloudPath> path = PathAlong(*picked, s)) return std::make_pair(picked, std::move(*path));
  }
}

}  // namespace

int RevCloudFromObject(FcUndoSection& section) {
  FcGraph& graph = section.Graph();
  const std::optional<std::pair<FcEntity*, CloudPath>> source =
      PickSource(ReadProgramSetting(&ProgramSettings::rev_cloud).min_arc_length);
  if (!source) return kStatusDone;
  const auto& [entity, path] = *source;
  const RevCloudLengths lengths = CurrentRevCloudLengths(graph);
  // The first test covers the sampling, the second the vertices the cloud would get. Both come
  // before PointsToRevCloud builds anything.
  if (!path.fits || !RevCloudFitsLimit(path.points, lengths.maximum)) {
    PrintMessage(kTooManyPoints);
    return kStatusDone;
  }
  // Calligraphy widens each arc from 0 to a tenth of the longest arc, so a maximum of 5 gives 0.5.
  const double width = lengths.calligraphy ? 0.1 * lengths.maximum : 0.0;
  std::unique_ptr<FcPolyline> cloud =
      PointsToRevCloud(path.points, path.closed, lengths.minimum, lengths.maximum, width);
  // The cloud is still owned here, so a refused direction prompt discards it and leaves the
  // drawing and the source as they were.
  if (!cloud || !AskRevCloudDirection(*cloud)) return kStatusDone;
  PrintMessage("Revision cloud finished.");
  // Ownership passes to the section with this call. When it reports failure the source is kept,
  // whatever the delete setting says.
  if (!section.AddCreated(cloud.release())) return kStatusDone;
  if (!GetDrawCommandSettings().revCloudDeleteSource) return kStatusDone;
  FcEntitySets erased(1);
  erased.Add(entity);
  section.EraseRecorded(erased);
  return kStatusDone;
}
