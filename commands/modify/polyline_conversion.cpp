/*
 * Builds polylines that trace a line, an arc or a circle, and swaps such an entity for its
 * polyline in a drawing. The single conversions hand back a new polyline that the caller owns;
 * ReplaceByPolyline passes it on to the drawing and records both halves of the swap for undo.
 */
#include "commands/modify/polyline_conversion.h"

#include <cmath>
#include <new>

#include "commands/modify/entity_pieces.h"
#include "core/geometry_basics.h"
#include "database/graph.h"
#include "database/undo_items.h"
#include "entities/curves/arc.h"
#include "entities/curves/circle.h"
#include "entities/shapes/line.h"
#include "entities/polylines/polyline.h"

namespace {

FcPolyline* NewPolylineLike(const FcEntity& source) {
  auto* polyline = new (std::nothrow) FcPolyline;
  if (polyline == nullptr) return nullptr;
  TakePropertiesOf(*polyline, source);
  return polyline;
}

}  // namespace

FcPolyline* LineToPolyline(const FcLine* line) {
  if (line == nullptr) return nullptr;
  FcPolyline* polyline = NewPolylineLike(*line);
  if (polyline == nullptr) return nullptr;
  polyline->AppendVertex(line->GetStartPoint(), 0.0, 0.0, 0.0);
  polyline->AppendVertex(line->GetEndPoint(), 0.0, 0.0, 0.0);
  return polyline;
}

FcPolyline* ArcToPolyline(const FcArc* arc) {
  if (arc == nullptr) return nullptr;
  double sweep = arc->GetEndAngle() - arc->GetStartAngle();
  // Brings an arc that passes angle 0 to a positive sweep: from 270 to 90 degrees the difference
  // is -180, which becomes 180. Left negative, it would bulge to the wrong side.
  NormalizeAngle(sweep);
  // Equal angles make a full turn, which one bulge cannot carry.
  if (sweep == 0.0) return CircleToPolyline(arc);
  FcPolyline* polyline = NewPolylineLike(*arc);
  if (polyline == nullptr) return nullptr;
  // A bulge is the tangent of a quarter of the sweep: 1 for a half turn, about 0.414 for a quarter
  // turn.
  polyline->AppendVertex(arc->GetStartPoint(), 0.0, 0.0, std::tan(sweep / 4.0));
  polyline->AppendVertex(arc->GetEndPoint(), 0.0, 0.0, 0.0);
  return polyline;
}

FcPolyline* CircleToPolyline(const FcCircle* circle) {
  if (circle == nullptr) return nullptr;
  FcPolyline* polyline = NewPolylineLike(*circle);
  if (polyline == nullptr) return nullptr;
  const FcPoint2d& centre = circle->GetCenter();
  const double r = circle->GetRadius();
  polyline->AppendVertex({centre.x + r, centre.y}, 0.0, 0.0, 1.0);
  polyline->AppendVertex({centre.x - r, centre.y}, 0.0, 0.0, 1.0);
  // The closing segment is the second half circle; left open, only the upper half would be there.
  polyline->SetClosed(true);
  return polyline;
}

FcPolyline* ConvertToPolyline(const FcEntity& entity) {
  switch (entity.GetKind()) {
    case kEntityLine:
      return LineToPolyline(static_cast<const FcLine*>(&entity));
    case kEntityArc:
      return ArcToPolyline(static_cast<const FcArc*>(&entity));
    case kEntityCircle:
      return CircleToPolyline(static_cast<const FcCircle*>(&entity));
    default:
      return nullptr;
  }
}

// Has to name the same kinds as the switch in ConvertToPolyline.
bool IsConvertibleToPolyline(const FcEntity& entity) {
  const EntityKind kind = entity.GetKind();
  return kind == kEntityLine || kind == kEntityArc || kind == kEntityCircle;
}

FcPolyline* ReplaceByPolyline(FcGraph& graph, FcEntity* entity, FcEntSetsUndoItem& undo) {
  if (entity == nullptr) return nullptr;
  // Converting comes first, so a failure leaves both drawing and undo record untouched.
  FcPolyline* polyline = ConvertToPolyline(*entity);
  if (polyline == nullptr) return nullptr;
  // The entity is recorded while it still exists. After the delete the caller's pointer to it must
  // not be used again.
  undo.Record(kUndoErased, entity);
  delete graph.RemoveEntity(entity);
  graph.AddEntityKeepLayer(polyline);
  undo.Record(kUndoCreated, polyline);
  return polyline;
}
