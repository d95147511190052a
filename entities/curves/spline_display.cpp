/*
 * Turns a spline into what is seen and picked: drawn points, listing text, area, grips and snap
 * points. Drawing by chords and GetGripPoints may compute control points and keep them in the
 * spline, while area, snapping and box-only drawing work on the copy that GetCurveData gives.
 * GetGripPoints and MoveGripPoints share one numbering, fit points first and control points after
 * them, so they must change together. Moving a fit point computes the control data again; moving a
 * control point drops the fit points.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/areas.h"
#include "core/geometry_basics.h"
#include "core/spline_area.h"
#include "core/spline_extremes.h"
#include "core/splines.h"
#include "core/value_format.h"
#include "database/graph.h"
#include "database/system_var.h"
#include "entities/entity_listing.h"
#include "entities/geom_segment_ops.h"
#include "entities/point_segment.h"
#include "entities/curves/spline.h"
#include "platform/frame_link.h"

// Drawing, listing, area, grips and snapping of splines.

namespace {

bool FrameShown(const FcGraph* graph) { return graph != nullptr && graph->GetSysVars().splframe != 0; }

// The weights come in by value, so the caller's own stay as they are.
double AreaAt(const std::vector<FcPoint2d>& control, int order, const std::vector<double>& knots,
              std::vector<double> weights, int steps) {
  FcPoint2dArray points;
  TessellateNurbsFixed(weights, control, order, knots, steps, points);
  return PolygonArea(std::span<const FcPoint2d>(points.data, static_cast<std::size_t>(points.count)));
}

}  // namespace

bool FcSPline::Draw(FcDrawSink* sink) {
  if (sink == nullptr || !FcEntity::Draw(sink)) return true;
  // Extreme points are tried only for a sink that wants a box; when they cannot be found, the
  // chords below serve for the box too.
  if (!sink->GetContext().boxOnly || !DrawExtremePoints(*sink)) {
    // Has to come before the frame is drawn: it also fills in the control points of a fit-point
    // spline that keeps none.
    Tessellate(sink->CurveChordTolerance());
    if (curvePoints_.size() > 1) {
      sink->AddCurve(curvePoints_.data(), static_cast<int>(curvePoints_.size()), false, GetHandle(), 0);
    }
  }
  if (FrameShown(sink->GetContext().graph) && !controlPoints_.empty()) {
    sink->AddPolyline(controlPoints_.data(), static_cast<int>(controlPoints_.size()), false, GetHandle(), 0);
  }
  return true;
}

bool FcSPline::DrawExtremePoints(FcDrawSink& sink) const {
  CurveData data;
  if (!GetCurveData(data)) return false;
  const FcMatrix2d& placed = sink.GetNesting().transform;
  // The world's x and y directions as the spline's own coordinates see them, taken from the rows
  // of the matrix. Unrotated they are (1,0) and (0,1); after a quarter turn with a = 0, b = -1, d
  // = 1, e = 0 they are (0,-1) and (1,0).
  const FcPoint2d axes[2] = {{placed.a, placed.b}, {placed.d, placed.e}};
  FcPoint2dArray points;
  if (!NurbsExtremePoints(data.control, data.order, data.knots, data.weights, axes, points)) return false;
  std::vector<PolylineVertex> vertices(static_cast<std::size_t>(points.count));
  for (int i = 0; i < points.count; ++i) {
    vertices[static_cast<std::size_t>(i)].x = points[i].x;
    vertices[static_cast<std::size_t>(i)].y = points[i].y;
  }
  sink.AddCurve(vertices.data(), points.count, false, GetHandle(), 0);
  return true;
}

double FcSPline::GetArea() const {
  CurveData data;
  if (!GetCurveData(data)) return 0.0;
  double area = 0.0;
  // The sign depends on the direction in which the curve runs, so it is removed.
  if (NurbsSignedArea(data.control, data.order, data.knots, data.weights, area)) return std::fabs(area);
  // A curve with no finite integral (somewhere no weight reaches it) is
  // measured as the outline of its points, as it is drawn.
  const long long spans = static_cast<long long>(data.control.size()) - data.order + 1;
  // Shares the point limit out among the spans: ten control points of order 4 make 10 - 4 + 1 = 7
  // spans, each given a seventh of it, held between 1 and 1000 steps. The inner maximum prevents a
  // division by zero.
  const int steps = static_cast<int>(std::clamp<long long>(kMostNurbsPoints / std::max(spans, 1LL), 1, 1000));
  return AreaAt(data.control, data.order, data.knots, data.weights, steps);
}

void FcSPline::List() {
  RemoveDuplicateFitPoints();
  FcEntity::List();
  const FcGraph* graph = OwnerGraphOf(*this);
  const int precision = graph != nullptr ? graph->GetSysVars().luprec : 4;
  const bool rational = (flags_ & kSplineRational) != 0;
  PrintMessage("    Order : 4");
  PrintMessage(std::string("Properties: Planar, ") + (rational ? "Rational, " : "Non-Rational, ") +
               ((flags_ & kSplinePeriodic) != 0 ? "Periodic" : "Non-Periodic"));
  // A fit-point spline that was never drawn has no knots yet: the listing
  // shows the ones it will be drawn with.
  CurveData data;
  // Without a curve the data stay empty, so the range is left out and the count of control points
  // is 0.
  const bool hasCurve = GetCurveData(data);
  if (hasCurve) {
    PrintMessage("Parametric Range: Start  " + FormatDecimal(precision, data.knots.front()));
    PrintMessage("                    End  " + FormatDecimal(precision, data.knots.back()));
  }
  PrintMessage("Control Points Number: " + std::to_string(data.control.size()));
  PrintMessage("Control Points : ");
  const auto pointLine = [graph](const FcPoint2d& p) {
    const FormattedPoint text = FormatPoint(p, graph);
    PrintMessage("    X = " + text.x + "  , Y = " + text.y);
  };
  for (std::size_t i = 0; i < data.control.size(); ++i) {
    pointLine(data.control[i]);
    if (rational) PrintMessage("    Weight  " + FormatDecimal(precision, data.weights[i]));
  }
  if (fitPoints_.empty()) return;
  PrintMessage("Fit Points Number: " + std::to_string(fitPoints_.size()));
  PrintMessage("User Data: Fit Points");
  for (const FcPoint2d& p : fitPoints_) pointLine(p);
  // A tangent of zero length stands for none given and is not listed.
  if (startTangent_.x != 0.0 || startTangent_.y != 0.0) {
    PrintMessage("Start Tangent");
    pointLine(startTangent_);
  }
  if (endTangent_.x != 0.0 || endTangent_.y != 0.0) {
    PrintMessage("End Tangent");
    pointLine(endTangent_);
  }
}

void FcSPline::GetGripPoints(FcPoint2dArray& points) {
  for (const FcPoint2d& p : fitPoints_) points.Add(p);
  if (!fitPoints_.empty() && !FrameShown(OwnerGraphOf(*this))) return;
  // Control points dropped by an edit are made here, so that the polygon has grips and
  // MoveGripPoints finds as many control points as were offered.
  if (fitPoints_.size() > 1 && controlPoints_.size() <= 1) ComputeControlPoints();
  for (const FcPoint2d& p : controlPoints_) points.Add(p);
}

int FcSPline::MoveGripPoints(const CIntArray& indices, const FcPoint2d& offset) {
  if (offset.x == 0.0 && offset.y == 0.0) return indices.count;
  const int fitCount = static_cast<int>(fitPoints_.size());
  const int controlCount = static_cast<int>(controlPoints_.size());
  if (fitCount == 0 || FrameShown(OwnerGraphOf(*this))) {
    bool moved = false;
    for (int i = 0; i < indices.count; ++i) {
      // Control grips are numbered after the fit points: with four fit points, grip 5 is control
      // point 1.
      const int control = indices[i] - fitCount;
      if (control < 0 || control >= controlCount) continue;
      // The ends of a fit-point spline's polygon are its end fit points.
      if (fitCount > 0 && (control == 0 || control == controlCount - 1)) continue;
      controlPoints_[static_cast<std::size_t>(control)] += offset;
      moved = true;
    }
    if (moved) {
      // A later fit would overwrite the moved control point, so the fit points go and the spline
      // is defined by its control data from now on. The size test below then ends the method.
      ClearFitPoints();
      curvePoints_.clear();
    }
  }
  if (fitPoints_.size() < 2) return indices.count;
  if (fitPoints_.size() == 2 && indices.count == 1) {
    const int index = indices[0];
    if (index != 0 && index != 1) return indices.count;
    FcPoint2d& point = fitPoints_[static_cast<std::size_t>(index)];
    const FcPoint2d before = point;
    point += offset;
    // Two fit points that coincide make no curve, so a move that puts one on the other is undone.
    // When both move together their distance stays, and the general branch takes them.
    if (IsSamePoint(fitPoints_[0], fitPoints_[1])) {
      point = before;
      return indices.count;
    }
  } else {
    bool moved = false;
    for (int i = 0; i < indices.count; ++i) {
      if (indices[i] < 0 || indices[i] >= static_cast<int>(fitPoints_.size())) continue;
      fitPoints_[static_cast<std::size_t>(indices[i])] += offset;
      moved = true;
    }
    if (!moved) return indices.count;
  }
  // A point dropped onto its neighbour is merged first. Then InvalidateCurve discards the old
  // control data, so that a fit that fails cannot leave the earlier curve in place.
  RemoveDuplicateFitPoints();
  InvalidateCurve();
  ComputeControlPoints();
  return indices.count;
}

void FcSPline::GetSnapSegments(int, const FcPoint2d&, int, const FcMatrix2d& matrix, GeomSegmentList& segments) {
  CurveData data;
  if (!GetCurveData(data) || data.control.empty()) return;
  // The curve's own ends: a knot vector that is not clamped starts and
  // ends the curve away from the first and last control points.
  data.weights.resize(data.control.size(), 1.0);
  FcPoint2dArray ends;
  // One step per span is enough, as only the first and last points are used.
  TessellateNurbsFixed(data.weights, data.control, data.order, data.knots, 1, ends);
  if (ends.count == 0) return;
  if (!AppendPointSegment(segments, ends[0], kOsnapEndpoint, matrix)) return;
  // A closed curve ends where it starts, so a second snap point would repeat the first.
  if (!IsClosed()) AppendPointSegment(segments, ends[ends.count - 1], kOsnapEndpoint, matrix);
}
