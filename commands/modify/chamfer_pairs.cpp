/*
 * Chamfers two separate entities by finding the cut points, opening an undo step, drawing the
 * chamfer line and, when TrimMode is 1, trimming both entities back to it. The refusals come
 * before the undo step is opened, so a chamfer that cannot be made changes nothing.
 */
#include "commands/modify/chamfer_pairs.h"

#include "commands/modify/chamfer_points.h"
#include "commands/modify/corner_edges.h"
#include "commands/modify/corner_pieces.h"
#include "commands/modify/corner_trims.h"
#include "commands/modify/polyline_corners.h"
#include "core/geometry_basics.h"
#include "database/graph.h"
#include "database/undo_items.h"
#include "entities/shapes/line.h"
#include "entities/polylines/polyline.h"
#include "platform/frame_link.h"

namespace {

constexpr const char* kChamferUndoName = "Chamfer";

}  // namespace

void ChamferStraightPair(FcGraph& graph, FcEntity& first, const FcPoint2d& firstPick, FcEntity& second,
                         const FcPoint2d& secondPick) {
  StraightCornerEdge a, b;
  if (!StraightEdgeOf(first, firstPick, a) || !StraightEdgeOf(second, secondPick, b)) return;
  ChamferCut cut;
  if (!ChamferPoints(a, b, graph.GetSysVars(), cut)) return;
  CornerUndoStep step(graph, kChamferUndoName);
  AddChamferLine(graph, step.Item(), first, second, cut.onFirst, cut.onSecond);
  // In any other mode the chamfer line is added and both entities keep their full length.
  if (graph.GetSysVars().TrimMode != 1) return;
  TrimStraightEdgeToPoint(first, cut.onFirst, cut.corner, step.Item(), graph);
  TrimStraightEdgeToPoint(second, cut.onSecond, cut.corner, step.Item(), graph);
}

void ChamferLineWithPolyline(FcGraph& graph, FcLine& line, const FcPoint2d& linePick, FcPolyline& polyline,
                             int segment, const FcPoint2d& polylinePick, bool linePickedFirst) {
  StraightCornerEdge lineEdge;
  // The line's edge has to be filled in first, because PolylineEndEdge takes it as input.
  StraightEdgeOf(line, linePick, lineEdge);
  StraightCornerEdge segmentEdge;
  int endVertex = 0;
  if (!PolylineEndEdge(polyline, segment, polylinePick, lineEdge, segmentEdge, endVertex)) {
    PrintMessage("Lines diverge.");
    return;
  }
  ChamferCut cut;
  if (!ChamferPoints(linePickedFirst ? lineEdge : segmentEdge, linePickedFirst ? segmentEdge : lineEdge,
                     graph.GetSysVars(), cut)) {
    return;
  }
  const FcPoint2d& onSegment = linePickedFirst ? cut.onSecond : cut.onFirst;
  const FcPoint2d& onLine = linePickedFirst ? cut.onFirst : cut.onSecond;
  const bool trims = graph.GetSysVars().TrimMode == 1;
  // Tested only when trimming, since without it the polyline's end stays where it is.
  if (trims && LiesBehindStart(segmentEdge, onSegment)) {
    PrintMessage("No intersection can be found between line and polyline line segments.");
    return;
  }
  CornerUndoStep step(graph, kChamferUndoName);
  FcEntSetsUndoItem& item = step.Item();
  if (trims) TrimLineAndPolylineEnd(line, onLine, cut.corner, polyline, endVertex, onSegment, item, graph);
  AddChamferLine(graph, item, line, polyline, cut.onFirst, cut.onSecond);
}
