/*
 * Rounds the corner between two separate entities with an arc of the drawing's fillet radius. Each
 * function turns its entities and picks into corner edges, lets a geometry routine place the arc,
 * and opens an undo step once the place is known. It then adds the arc and, in Trim mode, cuts the
 * entities back to the points where the arc touches them. Those points come back in the edges'
 * pick fields, which hold the user's picks before the call and the tangent points after it.
 */
#include "commands/modify/fillet_pairs.h"

#include "commands/modify/corner_edges.h"
#include "commands/modify/corner_pieces.h"
#include "commands/modify/corner_trims.h"
#include "commands/modify/polyline_corners.h"
#include "core/corner_fillets.h"
#include "core/geometry_basics.h"
#include "core/point_ops.h"
#include "database/graph.h"
#include "database/undo_items.h"
#include "entities/curves/arc.h"
#include "entities/shapes/line.h"
#include "entities/polylines/polyline.h"
#include "entities/curves/ray.h"
#include "entities/curves/xline.h"
#include "platform/frame_link.h"

namespace {

constexpr const char* kFilletUndoName = "Fillet";

bool Trims(const FcGraph& graph) { return graph.GetSysVars().TrimMode == 1; }

FcPoint2d Foot(const FcPoint2d& p1, const FcPoint2d& p2, const FcPoint2d& p) {
  // Starts as p itself, which remains the answer if no foot is written.
  FcPoint2d foot = p;
  FootOfPerpendicular(p1, p2, p, foot);
  return foot;
}

CircularCornerEdge CircularEdgeOf(const FcCircle& circle, const FcPoint2d& pick) {
  return {circle.GetCenter(), circle.GetRadius(), pick};
}

}  // namespace

void FilletStraightPair(FcGraph& graph, FcEntity& first, const FcPoint2d& firstPick, FcEntity& second,
                        const FcPoint2d& secondPick) {
  StraightCornerEdge a, b;
  if (!StraightEdgeOf(first, firstPick, a) || !StraightEdgeOf(second, secondPick, b)) return;
  FcPoint2d corner;
  FilletArcPlace place;
  if (!FilletLineLine(a, b, graph.GetSysVars().filletrad, corner, place)) {
    PrintMessage(kInvalidFilletRadius);
    return;
  }
  // Opened only after the fillet is known to fit, so a refusal adds no undo step.
  CornerUndoStep step(graph, kFilletUndoName);
  AddFilletArc(graph, step.Item(), first, second, place);
  if (!Trims(graph)) return;
  TrimStraightEdgeToPoint(first, a.pick, corner, step.Item(), graph);
  TrimStraightEdgeToPoint(second, b.pick, corner, step.Item(), graph);
}

void FilletStraightWithRound(FcGraph& graph, FcEntity& straight, const FcPoint2d& straightPick, FcEntity& round,
                             const FcPoint2d& roundPick) {
  // An arc passes as an FcCircle too; an entity of another kind would throw std::bad_cast here.
  auto& circle = dynamic_cast<FcCircle&>(round);
  StraightCornerEdge line;
  if (!StraightEdgeOf(straight, straightPick, line)) return;
  CircularCornerEdge edge = CircularEdgeOf(circle, roundPick);
  FilletArcPlace place;
  bool startsAtLine = false;
  if (!FilletLineArc(line, edge, graph.GetSysVars().filletrad, place, startsAtLine)) {
    PrintMessage(kInvalidFilletRadius);
    return;
  }
  CornerUndoStep step(graph, kFilletUndoName);
  FcEntSetsUndoItem& item = step.Item();
  AddFilletArc(graph, item, straight, round, place);
  if (!Trims(graph)) return;
  TangentLeave leave{line.pick, {}, place.centre, edge.pick};
  const FcPoint2d foot = Foot(line.p1, line.p2, edge.pick);
  // The direction runs along the line from the foot of the round's tangent point to the line's own
  // tangent point: with tangent points (3,2) and (5,0) on a line along the x axis, the foot is
  // (3,0) and away is (2,0). When foot and tangent point coincide there is no direction, so the
  // user's original pick, still in straightPick, gives it.
  leave.away = IsSamePoint(leave.t, foot) ? straightPick - leave.t : leave.t - foot;
  if (auto* asLine = dynamic_cast<FcLine*>(&straight)) {
    item.Record(kUndoChanged, asLine);
    TrimLineBesideCircle(*asLine, leave);
    graph.RedrawEntity(asLine);
  } else if (auto* ray = dynamic_cast<FcRay*>(&straight)) {
    TrimRayBesideCircle(*ray, leave, item, graph);
  } else if (auto* xline = dynamic_cast<FcXLine*>(&straight)) {
    XLineBesideCircleToRay(*xline, leave, item, graph);
  }
  // A full circle has no end to trim and stays whole.
  if (auto* arc = dynamic_cast<FcArc*>(&round)) {
    item.Record(kUndoChanged, arc);
    // Tells on which side of the arc the fillet lies: with an arc radius of 10, a fillet centre 12
    // away is outside and one 8 away is inside.
    const bool outside = DistanceBetween(place.centre, arc->GetCenter()) >= arc->GetRadius();
    ReplaceArcEndAngle(*arc, edge.pick, !startsAtLine, outside);
    graph.RedrawEntity(arc);
  }
}

void FilletRoundPair(FcGraph& graph, FcEntity& first, const FcPoint2d& firstPick, FcEntity& second,
                     const FcPoint2d& secondPick) {
  // The arc's pick chooses between the two places where the fillet fits.
  const bool exchange = dynamic_cast<FcArc*>(&first) == nullptr && dynamic_cast<FcArc*>(&second) != nullptr;
  FcEntity& one = exchange ? second : first;
  FcEntity& two = exchange ? first : second;
  // Each pick must follow its own entity through the exchange.
  CircularCornerEdge a = CircularEdgeOf(dynamic_cast<FcCircle&>(one), exchange ? secondPick : firstPick);
  CircularCornerEdge b = CircularEdgeOf(dynamic_cast<FcCircle&>(two), exchange ? firstPick : secondPick);
  FilletArcPlace place;
  bool firstToSecond = false;
  if (!FilletArcArc(a, b, graph.GetSysVars().filletrad, place, firstToSecond)) return;
  CornerUndoStep step(graph, kFilletUndoName);
  FcEntSetsUndoItem& item = step.Item();
  AddFilletArc(graph, item, one, two, place);
  if (!Trims(graph)) return;
  // A full circle is skipped here as well. The fillet starts at one entity and ends at the other,
  // so the two calls below pass opposite flags; firstToSecond refers to the order after the
  // exchange.
  const auto trimArc = [&](FcEntity& entity, const FcPoint2d& tangent, bool filletStartsHere) {
    auto* arc = dynamic_cast<FcArc*>(&entity);
    if (arc == nullptr) return;
    item.Record(kUndoChanged, arc);
    ReplaceArcEndAngle(*arc, tangent, filletStartsHere, true);
    graph.RedrawEntity(arc);
  };
  trimArc(one, a.pick, firstToSecond);
  trimArc(two, b.pick, !firstToSecond);
}

void FilletLineWithPolyline(FcGraph& graph, FcLine& line, const FcPoint2d& linePick, FcPolyline& polyline,
                            int segment, const FcPoint2d& polylinePick) {
  StraightCornerEdge lineEdge;
  if (!StraightEdgeOf(line, linePick, lineEdge)) return;
  StraightCornerEdge segmentEdge;
  int endVertex = 0;
  if (!PolylineEndEdge(polyline, segment, polylinePick, lineEdge, segmentEdge, endVertex)) {
    PrintMessage("Lines diverge.");
    return;
  }
  FcPoint2d corner;
  FilletArcPlace place;
  if (!FilletLineLine(segmentEdge, lineEdge, graph.GetSysVars().filletrad, corner, place)) {
    PrintMessage(kInvalidFilletRadius);
    return;
  }
  // Tested before the undo step opens, so that this refusal changes nothing. Without trimming the
  // segment is not cut and the test does not apply.
  if (Trims(graph) && LiesBehindStart(segmentEdge, segmentEdge.pick)) {
    PrintMessage(kInvalidFilletRadius);
    return;
  }
  CornerUndoStep step(graph, kFilletUndoName);
  FcEntSetsUndoItem& item = step.Item();
  if (Trims(graph)) {
    TrimLineAndPolylineEnd(line, lineEdge.pick, corner, polyline, endVertex, segmentEdge.pick, item, graph);
  }
  AddFilletArc(graph, item, polyline, line, place);
}
