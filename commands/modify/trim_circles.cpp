/*
 * Cuts a circle or an arc at its crossings with the cutting edges, working in angles about the
 * center. Each trim collects the crossings, shifts their angles by whole turns so that they
 * compare directly with the pick's angle, and takes the nearest one on either side. A circle is
 * replaced by a new arc, while an arc is changed in place, with a clone for the second piece when
 * the cut falls in its middle.
 */
#include <cmath>
#include <memory>

#include "commands/command_support.h"
#include "commands/modify/entity_pieces.h"
#include "commands/modify/trim_operations.h"
#include "core/arcs.h"
#include "core/extend_edge_list.h"
#include "core/geometry_basics.h"
#include "core/point_ops.h"
#include "database/graph.h"
#include "database/undo_items.h"
#include "entities/curves/arc.h"
#include "entities/curves/circle.h"

void TrimCircle(FcCircle& circle, const EdgePick& pick) {
  FcPoint2dArray crossings;
  if (pick.edges.ArcCrossings(circle.GetCenter(), circle.GetRadius(), 0.0, kTwoPi, pick.extendEdges, crossings) < 2) {
    return;
  }
  const double p = NormalAngleAbout(circle.GetCenter(), pick.point);
  double lo = 0.0;
  double hi = 0.0;
  for (int i = 0; i < crossings.count; ++i) {
    // Every angle is lifted to the pick's or above, so the lowest and highest bound the part
    // without the pick. With the pick at 90 degrees and crossings at 30 and 180, 30 becomes 390
    // and the arc kept runs from 180 to 390.
    double a = NormalAngleAbout(circle.GetCenter(), crossings[i]);
    while (a < p) a += kTwoPi;
    if (i == 0 || a < lo) lo = a;
    if (i == 0 || a > hi) hi = a;
  }
  // Crossings that all fall on one point leave no arc to keep.
  if (hi - lo <= ArcAngleTolerance(circle.GetCenter(), circle.GetRadius(), kTwoPi)) return;
  std::unique_ptr<FcArc> arc(NewEntityOrReport<FcArc>());
  if (!arc) return;
  TakePropertiesOf(*arc, circle);
  arc->SetCenter(circle.GetCenter());
  arc->SetRadius(circle.GetRadius());
  TakeOutErased(pick.graph, pick.undo, circle);
  arc->SetStartAngle(lo);
  arc->SetEndAngle(hi);
  AddNewPiece(pick.graph, pick.undo, arc.release());
  pick.graph.Redraw();
  // The caller's reference is dead from here on.
  delete &circle;
}

void TrimArc(FcArc& arc, const EdgePick& pick) {
  const double s = arc.GetStartAngle();
  const double e = arc.GetEndAngle();
  const double tolerance = ArcAngleTolerance(arc.GetCenter(), arc.GetRadius(), e - s);
  FcPoint2dArray crossings;
  if (pick.edges.ArcCrossings(arc.GetCenter(), arc.GetRadius(), s, e, pick.extendEdges, crossings) == 0) return;
  // The pick is counted upwards from the start angle: on an arc starting at 300 degrees, a pick at
  // 20 becomes 380.
  double p = NormalAngleAbout(arc.GetCenter(), pick.point);
  while (p < s) p += kTwoPi;
  bool hasA = false;
  bool hasB = false;
  double a = 0.0;
  double b = 0.0;
  for (int i = 0; i < crossings.count; ++i) {
    double angle = NormalAngleAbout(arc.GetCenter(), crossings[i]);
    // A crossing at the start point computed a hair before it is the start.
    while (angle < s - tolerance) angle += kTwoPi;
    if (angle < p) {
      // A ends as the highest crossing below the pick, B as the lowest at or above it. For an arc
      // from 0 to 180 degrees picked at 90, crossings at 30, 60 and 120 give A 60 and B 120.
      if (!hasA || angle > a) a = angle;
      hasA = true;
    } else {
      if (!hasB || angle < b) b = angle;
      hasB = true;
    }
  }
  // A cut at the arc's own end would leave nothing there, and an end angle
  // set there would wrap the arc round into nearly a whole circle.
  if (hasA && std::fabs(a - s) <= tolerance) hasA = false;
  if (hasB && std::fabs(b - e) <= tolerance) hasB = false;
  if (!hasA && !hasB) return;
  std::unique_ptr<FcArc> copy;
  if (hasA && hasB) {
    // Cloned before the arc is touched: the copy needs the old end angle, and a failed clone must
    // leave the arc and the undo item as they were.
    copy.reset(static_cast<FcArc*>(arc.Clone()));
    if (!copy) {
      PrintMessage(kNoMemoryMessage);
      return;
    }
  }
  pick.undo.Record(kUndoChanged, &arc);
  if (hasA) arc.SetEndAngle(a);
  if (copy) {
    copy->SetStartAngle(b);
    AddNewPiece(pick.graph, pick.undo, copy.release());
  } else if (hasB) {
    arc.SetStartAngle(b);
  }
  pick.graph.RedrawEntity(&arc);
  pick.graph.Redraw();
}
