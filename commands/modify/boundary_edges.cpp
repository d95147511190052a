/*
 * Breaks an entity down into straight and circular edges for an FcExtendEdgeList.
 * BuildExtendEdgeList chooses by the entity's kind, and the other helpers reduce each shape to
 * calls of AddStraight and AddCircular, which create the edges and hand their ownership to the
 * list.
 */
#include "commands/modify/boundary_edges.h"

#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "core/arcs.h"
#include "core/bulge_arc.h"
#include "core/extend_edge_list.h"
#include "core/geometry_basics.h"
#include "core/point_ops.h"
#include "database/entity.h"
#include "entities/curves/arc.h"
#include "entities/curves/circle.h"
#include "entities/shapes/line.h"
#include "entities/text/mtext.h"
#include "entities/polylines/polyline.h"
#include "entities/curves/ray.h"
#include "entities/text/text.h"
#include "entities/curves/xline.h"

namespace {

void AddStraight(FcExtendEdgeList& list, const FcPoint2d& p1, const FcPoint2d& p2, ExtendLineKind kind) {
  // The nothrow form gives null when memory runs out, so the pointer passed to Add can be empty.
  list.Add(std::unique_ptr<FcExtendEdge>(new (std::nothrow) FcExtendLineEdge(p1, p2, kind)));
}

void AddCircular(FcExtendEdgeList& list, const FcPoint2d& centre, double radius, double start, double end,
                 bool fullCircle) {
  list.Add(std::unique_ptr<FcExtendEdge>(new (std::nothrow) FcExtendArcEdge(centre, radius, start, end, fullCircle)));
}

// The second point serves to give the direction, and kind tells how far the edge reaches. Base (2,
// 3) with direction (1, 0) gives the points (2, 3) and (3, 3).
void AddUnbounded(FcExtendEdgeList& list, const FcUnboundedLine& line, ExtendLineKind kind) {
  const FcPoint2d& base = line.GetBasePoint();
  const FcPoint2d& d = line.GetDirection();
  AddStraight(list, base, {base.x + d.x, base.y + d.y}, kind);
}

template <typename Corners>
void AddFrame(FcExtendEdgeList& list, const Corners& corners) {
  // The remainder joins the last corner to the first: i = 3 gives the side from corner 3 to corner
  // 0. The corners must therefore come in order around the frame.
  for (std::size_t i = 0; i < 4; ++i) AddStraight(list, corners[i], corners[(i + 1) % 4], kExtendSegment);
}

// The bulge of v shapes the segment from v to w; that of w belongs to the segment after it.
void AddPolylineSegment(FcExtendEdgeList& list, const PolylineVertex& v, const PolylineVertex& w) {
  if (IsStraightSegment(v, VertexPoint(w))) {
    AddStraight(list, VertexPoint(v), VertexPoint(w), kExtendSegment);
    return;
  }
  BulgeArc arc;
  // A segment whose arc can't be worked out adds no edge.
  if (!BulgeArcOf(VertexPoint(v), v.bulge, VertexPoint(w), arc)) return;
  AddCircular(list, arc.centre, arc.radius, arc.startAngle, arc.endAngle, false);
}

void AddPolyline(FcExtendEdgeList& list, const FcPolyline& polyline) {
  // A fitted polyline without fitted points falls through to its own vertices.
  if (polyline.IsFitted() && !polyline.GetFitVertices().empty()) {
    const std::vector<PolylineVertex>& fit = polyline.GetFitVertices();
    for (std::size_t i = 0; i + 1 < fit.size(); ++i) {
      AddStraight(list, VertexPoint(fit[i]), VertexPoint(fit[i + 1]), kExtendSegment);
    }
    // The closing side is added only if the fitted points don't already end where they began,
    // which avoids an edge without length.
    if (polyline.IsClosed() && fit.size() > 1 && IsDifferentPoint(VertexPoint(fit.back()), VertexPoint(fit.front()))) {
      AddStraight(list, VertexPoint(fit.back()), VertexPoint(fit.front()), kExtendSegment);
    }
    return;
  }
  const std::vector<PolylineVertex>& vertices = polyline.GetVertices();
  // Comparing i + 1 with the size, rather than i with size - 1, keeps the unsigned value from
  // wrapping round when there are no vertices.
  for (std::size_t i = 0; i + 1 < vertices.size(); ++i) AddPolylineSegment(list, vertices[i], vertices[i + 1]);
  if (polyline.IsClosed() && vertices.size() > 1) AddPolylineSegment(list, vertices.back(), vertices.front());
}

void AddMText(FcExtendEdgeList& list, FcMText& text) {
  GeomSegmentList sides;
  text.GetBoundarySegments(FcMatrix2d(), sides);
  for (const auto& side : sides) {
    // Empty pointers and sides that aren't lines are skipped.
    if (side && side->type == kGeomSegmentLine) AddStraight(list, side->first, side->second, kExtendSegment);
  }
}

}  // namespace

// The casts rely on GetKind naming the real class, so a new case needs the matching type. True
// means that the kind is handled, not that an edge was added: a polyline with one vertex gives
// true and no edge.
bool BuildExtendEdgeList(FcEntity& entity, FcExtendEdgeList& list) {
  switch (entity.GetKind()) {
    case kEntityLine: {
      const auto& line = static_cast<const FcLine&>(entity);
      AddStraight(list, line.GetStartPoint(), line.GetEndPoint(), kExtendSegment);
      return true;
    }
    case kEntityCircle: {
      const auto& circle = static_cast<const FcCircle&>(entity);
      // The last argument marks a full circle, which has no ends; arcs pass false with their own
      // angles.
      AddCircular(list, circle.GetCenter(), circle.GetRadius(), 0.0, kTwoPi, true);
      return true;
    }
    case kEntityArc: {
      const auto& arc = static_cast<const FcArc&>(entity);
      AddCircular(list, arc.GetCenter(), arc.GetRadius(), arc.GetStartAngle(), arc.GetEndAngle(), false);
      return true;
    }
    case kEntityText:
      AddFrame(list, static_cast<const FcText&>(entity).GetBox());
      return true;
    case kEntityRay:
      AddUnbounded(list, static_cast<const FcRay&>(entity), kExtendRay);
      return true;
    case kEntityXLine:
      AddUnbounded(list, static_cast<const FcXLine&>(entity), kExtendInfinite);
      return true;
    case kEntityMText:
      // AddMText takes a text that isn't const, which is why the entity is passed in without
      // const.
      AddMText(list, static_cast<FcMText&>(entity));
      return true;
    case kEntityPolyline:
      AddPolyline(list, static_cast<const FcPolyline&>(entity));
      return true;
    default:
      return false;
  }
}
