/*
 * Moves one end of a line or arc, or the base of a ray, to the boundary met beyond it. The three
 * functions first ask pick.edges for the meeting point and return with nothing recorded when there
 * is none. They then record the entity, change it and redraw, in that order. An arc that reaches
 * its own other end goes to CloseArc instead.
 */
#include <cmath>
#include <memory>

#include "commands/command_support.h"
#include "commands/modify/entity_pieces.h"
#include "commands/modify/extend_operations.h"
#include "core/arcs.h"
#include "core/extend_edge_list.h"
#include "core/geometry_basics.h"
#include "core/point_ops.h"
#include "database/graph.h"
#include "database/undo_items.h"
#include "entities/curves/arc.h"
#include "entities/curves/circle.h"
#include "entities/shapes/line.h"
#include "entities/curves/ray.h"

namespace {

// The arc met its own other end: it becomes a circle, drawn like a new
// entity with the current properties.
void CloseArc(FcArc& arc, const EdgePick& pick) {
  std::unique_ptr<FcCircle> circle(NewEntityOrReport<FcCircle>());
  if (!circle) return;
  circle->SetCenter(arc.GetCenter());
  circle->SetRadius(arc.GetRadius());
  TakePropertiesOf(*circle, arc);
  // The properties were copied above, while the arc still existed. After the delete the caller's
  // reference is dead, so ExtendArc returns at once.
  TakeOutErased(pick.graph, pick.undo, arc);
  delete &arc;
  FcCircle* added = circle.release();
  pick.graph.AddEntity(added, true);
  pick.undo.Record(kUndoCreated, added);
  pick.graph.Redraw();
}

void ShowExtended(FcEntity& entity, const EdgePick& pick) {
  pick.graph.RedrawEntity(&entity);
  pick.graph.Redraw();
}

double Normalized(double angle) {
  NormalizeAngle(angle);
  return angle;
}

}  // namespace

void ExtendLine(FcLine& line, const EdgePick& pick) {
  const FcPoint2d start = line.GetStartPoint();
  const FcPoint2d end = line.GetEndPoint();
  const bool startMoves = DistanceBetween(end, pick.point) > DistanceBetween(start, pick.point);
  FcPoint2d hit;
  if (!pick.edges.NearestLineExtension(startMoves ? end : start, startMoves ? start : end, pick.extendEdges, hit)) {
    return;
  }
  pick.undo.Record(kUndoChanged, &line);
  if (startMoves) {
    line.SetStartPoint(hit);
  } else {
    line.SetEndPoint(hit);
  }
  ShowExtended(line, pick);
}

void ExtendArc(FcArc& arc, const EdgePick& pick) {
  const double s = arc.GetStartAngle();
  const double e = arc.GetEndAngle();
  // Lifted to the start angle or above, so that it compares with the middle of the sweep: on an
  // arc from 1 to 3, a pick at 1.5 lies below 2 and moves the start.
  double p = NormalAngleAbout(arc.GetCenter(), pick.point);
  while (p < s) p += kTwoPi;
  const bool startMoves = p < (s + e) / 2.0;
  FcPoint2d hit;
  if (!pick.edges.NearestArcExtension(arc.GetCenter(), arc.GetRadius(), startMoves ? e : s, startMoves ? s : e,
                                      !startMoves, pick.extendEdges, hit)) {
    return;
  }
  const double a = NormalAngleAbout(arc.GetCenter(), hit);
  // The hit's angle is a normalised one, so the other end must be normalised too before they are
  // compared.
  const double otherEnd = Normalized(startMoves ? e : s);
  if (IsSameAngleWithin(a, otherEnd, ArcAngleTolerance(arc.GetCenter(), arc.GetRadius(), e - s))) {
    CloseArc(arc, pick);
    return;
  }
  pick.undo.Record(kUndoChanged, &arc);
  if (startMoves) {
    arc.SetStartAngle(a);
  } else {
    arc.SetEndAngle(a);
  }
  ShowExtended(arc, pick);
}

void ExtendRay(FcRay& ray, const EdgePick& pick) {
  const FcPoint2d base = ray.GetBasePoint();
  const FcPoint2d& d = ray.GetDirection();
  FcPoint2d hit;
  // The ray is searched as a line with its base as the moving end: base (5,0) and direction (1,0)
  // give a line from (6,0) through (5,0), on towards smaller x.
  if (!pick.edges.NearestLineExtension({base.x + d.x, base.y + d.y}, base, pick.extendEdges, hit)) return;
  pick.undo.Record(kUndoChanged, &ray);
  ray.SetBasePoint(hit);
  ShowExtended(ray, pick);
}
