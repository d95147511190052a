/*
 * Moves the ends of lines, rays, construction lines and arcs to where a new arc or line meets
 * them. Lines and arcs change in place, a ray changes in place or gives way to a line, and a
 * construction line gives way to a ray; ReplaceEntity does the exchange and deletes the old
 * object. The ray and construction line functions record and redraw by themselves, while
 * TrimLineToPoint, TrimLineBesideCircle and ReplaceArcEndAngle only set geometry, leaving both to
 * their callers.
 */
#include "commands/modify/corner_trims.h"

#include "commands/command_support.h"
#include "commands/modify/entity_pieces.h"
#include "commands/modify/polyline_corners.h"
#include "core/geometry_basics.h"
#include "core/point_ops.h"
#include "core/vector_products.h"
#include "database/graph.h"
#include "database/undo_items.h"
#include "entities/curves/arc.h"
#include "entities/shapes/line.h"
#include "entities/polylines/polyline.h"
#include "entities/curves/ray.h"
#include "entities/curves/xline.h"

namespace {

// Takes the old entity out of the drawing in favour of the new one, which
// has its properties; both recorded so that Undo brings the old one back.
void ReplaceEntity(FcEntity& old, FcEntity* replacement, FcEntSetsUndoItem& item, FcGraph& graph) {
  if (replacement == nullptr) return;
  TakePropertiesOf(*replacement, old);
  graph.AddEntityKeepLayer(replacement);
  item.Record(kUndoCreated, replacement);
  // Recorded while the old entity is still alive and in the drawing. After the delete below, the
  // caller's reference to it must not be used.
  item.Record(kUndoErased, &old);
  delete graph.RemoveEntity(&old);
  graph.DrawEntity(replacement);
}

void ReplaceRayByLine(FcRay& ray, const FcPoint2d& t, FcEntSetsUndoItem& item, FcGraph& graph) {
  FcLine* line = NewEntityOrReport<FcLine>();
  if (line == nullptr) return;
  line->SetStartPoint(ray.GetBasePoint());
  line->SetEndPoint(t);
  ReplaceEntity(ray, line, item, graph);
}

void MoveRayBase(FcRay& ray, const FcPoint2d& t, FcEntSetsUndoItem& item, FcGraph& graph) {
  item.Record(kUndoChanged, &ray);
  ray.SetBasePoint(t);
  graph.RedrawEntity(&ray);
}

void ReplaceXLineByRay(FcXLine& xline, const FcPoint2d& base, const FcPoint2d& direction, FcEntSetsUndoItem& item,
                       FcGraph& graph) {
  FcRay* ray = NewEntityOrReport<FcRay>();
  if (ray == nullptr) return;
  ray->SetBasePoint(base);
  ray->SetDirection(direction);
  ReplaceEntity(xline, ray, item, graph);
}

}  // namespace

void TrimLineToPoint(FcLine& line, const FcPoint2d& t, const FcPoint2d& corner) {
  const FcPoint2d s = line.GetStartPoint();
  const FcPoint2d e = line.GetEndPoint();
  // On a line from (0,0) to (10,0) with the corner at (8,0), the end is 2 away and the start 8, so
  // the end moves. A tie moves the end too.
  if (IsSamePoint(t, corner)) {
    if (DistanceBetween(e, corner) <= DistanceBetween(s, corner)) {
      line.SetEndPoint(t);
    } else {
      line.SetStartPoint(t);
    }
    return;
  }
  // An end is ahead when it lies on t's side of the corner. With the corner at (0,0) and t at
  // (2,0), a line from (-1,0) to (10,0) gives a = -2 and b = 20, so the start is cut to t. A line
  // from (5,0) to (10,0) gives 10 and 20, and its nearer start is drawn out to t. With neither end
  // ahead the line stays unchanged.
  const FcPoint2d d = t - corner;
  const double a = Dot(s - corner, d);
  const double b = Dot(e - corner, d);
  const bool startAhead = a > kTolerance;
  const bool endAhead = b > kTolerance;
  if (!startAhead && !endAhead) return;
  if (startAhead && endAhead ? a < b : endAhead) {
    line.SetStartPoint(t);
  } else {
    line.SetEndPoint(t);
  }
}

void TrimRayToPoint(const FcPoint2d& t, FcRay& ray, const FcPoint2d& corner, FcEntSetsUndoItem& item,
                    FcGraph& graph) {
  const FcPoint2d& base = ray.GetBasePoint();
  // With base (0,0), direction (1,0) and corner (10,0), a t of (8,0) gives the products 10 and 20,
  // so a line from the base to t remains. A t of (12,0) turns the second into -20, and the base
  // moves there.
  if (Dot(ray.GetDirection(), corner - base) < 0.0 || Dot(base - corner, t - corner) < 0.0) {
    MoveRayBase(ray, t, item, graph);
    return;
  }
  ReplaceRayByLine(ray, t, item, graph);
}

void XLineToRayAtPoint(const FcPoint2d& t, FcXLine& xline, const FcPoint2d& corner, FcEntSetsUndoItem& item,
                       FcGraph& graph) {
  // When t is the corner their difference has no direction, hence the fallback to the line's own.
  ReplaceXLineByRay(xline, t, IsSamePoint(t, corner) ? xline.GetDirection() : t - corner, item, graph);
}

void TrimLineBesideCircle(FcLine& line, const TangentLeave& leave) {
  const FcPoint2d s = line.GetStartPoint();
  const FcPoint2d e = line.GetEndPoint();
  const FcPoint2d& t = leave.t;
  if (IsSamePoint(leave.filletCentre, t)) {
    // Without an arc there is no side of it to go by: the end away from the
    // picked part goes.
    if (Dot(s - t, leave.away) <= Dot(e - t, leave.away)) {
      line.SetStartPoint(t);
    } else {
      line.SetEndPoint(t);
    }
    return;
  }
  // The line through the fillet centre and t divides the edge at t, and the end on the circle
  // tangent's side of it is the one to move. If neither end is there, the nearer one moves, or the
  // end point on a tie.
  const auto side = [&](const FcPoint2d& p) { return Orientation3(leave.filletCentre, p, t); };
  const int arcSide = side(leave.circleTangent);
  if (side(s) == arcSide) {
    line.SetStartPoint(t);
  } else if (side(e) == arcSide) {
    line.SetEndPoint(t);
  } else if (DistanceBetween(e, t) > DistanceBetween(s, t)) {
    line.SetStartPoint(t);
  } else {
    line.SetEndPoint(t);
  }
}

void TrimRayBesideCircle(FcRay& ray, const TangentLeave& leave, FcEntSetsUndoItem& item, FcGraph& graph) {
  const FcPoint2d& base = ray.GetBasePoint();
  // The kept part holds the base only if t is not behind the base and away points back towards it.
  // A t behind the base draws the ray out instead.
  if (Dot(ray.GetDirection(), leave.t - base) >= 0.0 && Dot(leave.away, leave.t - base) < 0.0) {
    ReplaceRayByLine(ray, leave.t, item, graph);
    return;
  }
  MoveRayBase(ray, leave.t, item, graph);
}

void XLineBesideCircleToRay(FcXLine& xline, const TangentLeave& leave, FcEntSetsUndoItem& item, FcGraph& graph) {
  const FcPoint2d& d = xline.GetDirection();
  // The shift relies on d having unit length. With d (1,0), base (10,0) and t (4,0), the base
  // becomes (-2,0), so t minus base runs along d and its product with away tells whether the ray
  // takes d or -d.
  FcPoint2d base = xline.GetBasePoint();
  // A base behind t is moved back far enough that t lies ahead of it.
  if (Dot(d, leave.t - base) < 0.0) base = base - 2.0 * DistanceBetween(base, leave.t) * d;
  ReplaceXLineByRay(xline, leave.t, Dot(leave.away, leave.t - base) >= 0.0 ? d : -d, item, graph);
}

void ReplaceArcEndAngle(FcArc& arc, const FcPoint2d& tangent, bool filletStartsHere, bool filletOutside) {
  const double angle = NormalAngleAbout(arc.GetCenter(), tangent);
  // A fillet that starts here outside the circle, or ends here inside it, moves the arc's start;
  // the other two pairings move its end.
  if (filletStartsHere == filletOutside) {
    arc.SetStartAngle(angle);
  } else {
    arc.SetEndAngle(angle);
  }
}

void TrimStraightEdgeToPoint(FcEntity& edge, const FcPoint2d& t, const FcPoint2d& corner, FcEntSetsUndoItem& item,
                             FcGraph& graph) {
  // Only the line is recorded and redrawn here, as the other helpers do that themselves. They may
  // also delete the edge, so the caller must not use it afterwards.
  if (auto* line = dynamic_cast<FcLine*>(&edge)) {
    item.Record(kUndoChanged, line);
    TrimLineToPoint(*line, t, corner);
    graph.RedrawEntity(line);
  } else if (auto* ray = dynamic_cast<FcRay*>(&edge)) {
    TrimRayToPoint(t, *ray, corner, item, graph);
  } else if (auto* xline = dynamic_cast<FcXLine*>(&edge)) {
    XLineToRayAtPoint(t, *xline, corner, item, graph);
  }
}

void TrimLineAndPolylineEnd(FcLine& line, const FcPoint2d& t, const FcPoint2d& corner, FcPolyline& polyline,
                            int endVertex, const FcPoint2d& endPoint, FcEntSetsUndoItem& item, FcGraph& graph) {
  item.Record(kUndoChanged, &line);
  item.Record(kUndoChanged, &polyline);
  MoveVertex(polyline, endVertex, endPoint);
  TrimLineToPoint(line, t, corner);
  graph.RedrawEntity(&line);
  graph.RedrawEntity(&polyline);
}
