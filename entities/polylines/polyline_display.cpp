/*
 * Draws a polyline, lists it as text and turns its segments into records for boundaries and object
 * snaps. A segment is straight or an arc given by its bulge; in the listing and in both kinds of
 * record, arcs go through ArcRecord, which gives their centre, radius and angles. The records are
 * built in the polyline's own coordinates and then carried over by the caller's matrix, which an
 * arc record survives only if circles stay circles. A fitted polyline draws and snaps by its fit
 * points, gives no boundary segments, and lists its own vertices.
 */
#include <cmath>
#include <numbers>
#include <string>

#include "core/arcs.h"
#include "core/bulge_arc.h"
#include "core/geometry_basics.h"
#include "core/value_format.h"
#include "database/graph.h"
#include "entities/entity_listing.h"
#include "entities/entity_math.h"
#include "entities/geom_segment_ops.h"
#include "entities/polylines/polyline.h"
#include "platform/frame_link.h"

namespace {

FcPoint2d PointOf(const PolylineVertex& v) { return {v.x, v.y}; }

// The arc of a bulged segment as a record in the polyline's coordinates:
// counter-clockwise, from the vertex to the next for a positive bulge.
bool ArcRecord(const PolylineVertex& a, const PolylineVertex& b, GeomSegment& arc) {
  // A false answer leaves the record untouched, and the callers then pass over the segment. A
  // bulge is the tangent of a quarter of the arc's angle: 1 from (0,0) to (2,0) is a half circle
  // about (1,0) with radius 1.
  BulgeArc bulged;
  if (!BulgeArcOf(PointOf(a), a.bulge, PointOf(b), bulged)) return false;
  arc.type = kGeomSegmentArc;
  arc.centre = bulged.centre;
  arc.radius = bulged.radius;
  arc.startAngle = bulged.startAngle;
  arc.endAngle = bulged.endAngle;
  return true;
}

}  // namespace

// Returns true on both paths, also when nothing is drawn: for a null sink, for fewer than two
// vertices, or when the base class answers false.
bool FcPolyline::Draw(FcDrawSink* sink) {
  if (sink == nullptr || GetVertexCount() < 2 || !FcEntity::Draw(sink)) return true;
  const std::vector<PolylineVertex>& drawn = DrawnVertices();
  sink->AddWidePolyline(drawn.data(), static_cast<int>(drawn.size()), IsClosed(), GetHandle());
  const FcGraph* graph = sink->GetContext().graph;
  const bool frame = graph != nullptr && graph->GetSysVars().splframe != 0;
  // The frame is drawn on top of the curve, from vertices_ and not from DrawnVertices, and only
  // for a spline fit while splframe is on.
  if (frame && (GetFlags() & kPolylineSplineFit) != 0) {
    sink->AddVertexChain(vertices_.data(), GetVertexCount(), IsClosed(), GetHandle(), 0);
  }
  return true;
}

// Works without an owner graph too: the bulge is then printed with precision 4, and the null graph
// is passed on to the formatters.
void FcPolyline::List() {
  FcEntity::List();
  const FcGraph* graph = OwnerGraphOf(*this);
  PrintMessage(IsClosed() ? "  Close" : "  Open");
  const int precision = graph != nullptr ? graph->GetSysVars().luprec : 4;
  double length = 0.0;
  for (int i = 0; i < GetVertexCount(); ++i) {
    const PolylineVertex& v = vertices_[static_cast<std::size_t>(i)];
    const FormattedPoint at = FormatPoint(PointOf(v), graph);
    PrintMessage("  At point: X= " + at.x + "    Y= " + at.y);
    if (v.startWidth > 0.0 || v.endWidth > 0.0) {
      PrintMessage("  Start width " + FormatDrawingDistance(v.startWidth, graph));
      PrintMessage("  End width " + FormatDrawingDistance(v.endWidth, graph));
    }
    const PolylineVertex* end = SegmentEnd(i);
    if (end == nullptr) break;
    // Added before the straight segments are passed over, so that both kinds count. A half circle
    // between points 2 apart adds 3.14159, not 2.
    length += BulgeSegmentLength(PointOf(v), PointOf(*end), v.bulge);
    if (IsStraightSegment(v, PointOf(*end))) continue;
    GeomSegment arc;
    if (!ArcRecord(v, *end, arc)) continue;
    const FormattedPoint centre = FormatPoint(arc.centre, graph);
    PrintMessage("  Bulg " + FormatDecimal(precision, v.bulge));
    PrintMessage("  Center: X= " + centre.x + "    Y= " + centre.y);
    PrintMessage("  Radius " + FormatDrawingDistance(arc.radius, graph));
  }
  PrintMessage("  Length " + FormatDrawingDistance(length, graph));
  PrintMessage("  area " + FormatDrawingArea(GetArea(), graph));
}

// One record for each segment, in vertex order. An append that answers false ends the walk, and
// the records already added stay in the list.
void FcPolyline::GetBoundarySegments(const FcMatrix2d& matrix, GeomSegmentList& segments) {
  if (IsFitted()) return;
  for (int i = 0; i < GetVertexCount(); ++i) {
    const PolylineVertex* end = SegmentEnd(i);
    if (end == nullptr) break;
    const PolylineVertex& v = vertices_[static_cast<std::size_t>(i)];
    if (IsStraightSegment(v, PointOf(*end))) {
      if (!AppendLineSegment(segments, PointOf(v), PointOf(*end), kLineExtentSegment, kSnapTagBoundary, matrix)) {
        return;
      }
      continue;
    }
    GeomSegment arc;
    // Under a matrix that makes ellipses of circles an arc is left out, but the walk goes on, so
    // the straight segments after it are still added.
    if (!KeepsCircles(matrix) || !ArcRecord(v, *end, arc)) continue;
    arc.snapModes = kSnapTagBoundary;
    TransformArcSegment(arc, matrix);
    if (!AppendSegment(segments, arc)) return;
  }
}

// Gives the snap records of one segment, the one that starts at vertex subIndex. The end index
// wraps: of 4 vertices, subIndex 3 pairs vertex 3 with vertex 0. An index out of range adds
// nothing. With a fit at hand subIndex counts fit points, otherwise the polyline's own vertices.
void FcPolyline::GetSnapSegments(int, const FcPoint2d&, int subIndex, const FcMatrix2d& matrix,
                                 GeomSegmentList& segments) {
  if (subIndex < 0) return;
  if (IsFitted() && !fitVertices_.empty()) {
    const auto count = static_cast<int>(fitVertices_.size());
    if (subIndex >= count) return;
    const PolylineVertex& a = fitVertices_[static_cast<std::size_t>(subIndex)];
    const PolylineVertex& b = fitVertices_[static_cast<std::size_t>(subIndex + 1 < count ? subIndex + 1 : 0)];
    AppendLineSegment(segments, PointOf(a), PointOf(b), kLineExtentSegment, kSnapTagBoundedLine, matrix);
    return;
  }
  if (subIndex >= GetVertexCount()) return;
  const PolylineVertex& v = vertices_[static_cast<std::size_t>(subIndex)];
  const PolylineVertex& end = vertices_[static_cast<std::size_t>(subIndex + 1 < GetVertexCount() ? subIndex + 1 : 0)];
  if (IsStraightSegment(v, PointOf(end))) {
    AppendLineSegment(segments, PointOf(v), PointOf(end), kLineExtentSegment, kSnapTagBoundedLine, matrix);
    return;
  }
  GeomSegment arc;
  if (!ArcRecord(v, end, arc)) return;
  // A mirrored block's arc is still an arc; a stretched one is not.
  if (KeepsCircles(matrix)) {
    arc.snapModes = kSnapTagArc;
    TransformArcSegment(arc, matrix);
    AppendSegment(segments, arc);
    return;
  }
  // A matrix that does not keep circles round: the arc's ends, centre and
  // quadrant points, mapped one by one.
  if (!AppendLineSegment(segments, PointOf(v), PointOf(end), kLineExtentSegment, kOsnapEndpoint, matrix)) return;
  GeomSegment point;
  point.type = kGeomSegmentPoint;
  point.snapModes = kOsnapCenter;
  point.point = arc.centre;
  TransformPoint(matrix, point.point);
  if (!AppendSegment(segments, point)) return;
  for (int k = 0; k < 4; ++k) {
    // The angles 0, 90, 180 and 270 degrees are raised by full turns until they reach the arc's
    // start, since its end may lie past 360. For an arc from 300 to 420 degrees, 0 becomes 360 and
    // is kept; 90 becomes 450 and is passed over.
    double angle = k * std::numbers::pi / 2.0;
    while (angle < arc.startAngle) angle += 2.0 * std::numbers::pi;
    if (angle > arc.endAngle) continue;
    point.snapModes = kOsnapQuadrant;
    // Computed on the round arc and mapped afterwards, so the snap falls where the circle's
    // quadrant lands, which need not be an extreme point of the ellipse.
    point.point = {arc.centre.x + arc.radius * std::cos(angle), arc.centre.y + arc.radius * std::sin(angle)};
    TransformPoint(matrix, point.point);
    if (!AppendSegment(segments, point)) return;
  }
}
