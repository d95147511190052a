/*
 * Cuts lines, rays and construction lines at the crossings nearest the pick. The crossings are
 * split into side A and side B of the pick, and what lies beyond them on each side is kept. A line
 * stays a line, with a clone when both ends survive; a ray leaves a line before the cut, a shorter
 * ray after it, or both; a construction line is replaced by one or two rays. New pieces are
 * allocated before the drawing changes, so running out of memory leaves it as it was.
 */
#include <memory>
#include <new>

#include "commands/command_support.h"
#include "commands/modify/entity_pieces.h"
#include "commands/modify/crossing_sides.h"
#include "commands/modify/trim_operations.h"
#include "core/extend_edge_list.h"
#include "core/geometry_basics.h"
#include "core/point_ops.h"
#include "core/vector_products.h"
#include "database/graph.h"
#include "database/undo_items.h"
#include "entities/shapes/line.h"
#include "entities/curves/ray.h"
#include "entities/curves/xline.h"

namespace {

// A new line with the properties of the entity it replaces part of.
FcLine* NewLineLike(const FcEntity& model, const FcPoint2d& start, const FcPoint2d& end) {
  FcLine* line = NewEntityOrReport<FcLine>();
  // The caller owns the line, which is not yet in the graph.
  if (line == nullptr) return nullptr;
  TakePropertiesOf(*line, model);
  line->SetStartPoint(start);
  line->SetEndPoint(end);
  return line;
}

// The crossings of the line from p1 through p2 split by the side of the
// pick they lie on, the p1 side first; false when there are none.
bool CrossingsBySide(const EdgePick& pick, const FcPoint2d& p1, const FcPoint2d& p2, ExtendLineKind kind,
                     CrossingSides& sides) {
  FcPoint2dArray crossings;
  if (pick.edges.LineCrossings(p1, p2, kind, pick.extendEdges, crossings) == 0) return false;
  // The sign of the dot product tells the side. With p1 (0,0), p2 (10,0) and the pick at (4,0), a
  // crossing at (1,0) gives 30 and is on the p1 side, one at (7,0) gives -30 and is not. A
  // crossing level with the pick counts as the p1 side.
  const FcPoint2d towardsP1 = p1 - p2;
  sides = NearestCrossingsBySide(
      crossings, pick.point, [&](const FcPoint2d& x) { return Dot(towardsP1, x - pick.point) >= 0.0; });
  return true;
}

}  // namespace

void TrimLine(FcLine& line, const EdgePick& pick) {
  const FcPoint2d start = line.GetStartPoint();
  const FcPoint2d end = line.GetEndPoint();
  CrossingSides sides;
  if (!CrossingsBySide(pick, start, end, kExtendSegment, sides)) return;
  // A crossing at an end cuts nothing off: at it within the tolerance of
  // the line's length, or a line a millionth long kept the tenth of it
  // between an end and a crossing so near.
  const double tolerance = ToleranceForSize(DistanceBetween(start, end), start, end);
  if (sides.hasA && IsSamePointWithin(sides.a, start, tolerance)) sides.hasA = false;
  if (sides.hasB && IsSamePointWithin(sides.b, end, tolerance)) sides.hasB = false;
  if (!sides.hasA && !sides.hasB) return;
  std::unique_ptr<FcLine> copy;
  if (sides.hasA && sides.hasB) {
    // The clone must be taken while the line still has its old end point, which becomes the end of
    // the second piece.
    copy.reset(static_cast<FcLine*>(line.Clone()));
    if (!copy) {
      PrintMessage(kNoMemoryMessage);
      return;
    }
  }
  pick.undo.Record(kUndoChanged, &line);
  if (sides.hasA) line.SetEndPoint(sides.a);
  if (copy) {
    copy->SetStartPoint(sides.b);
    AddNewPiece(pick.graph, pick.undo, copy.release());
  } else if (sides.hasB) {
    line.SetStartPoint(sides.b);
  }
  pick.graph.RedrawEntity(&line);
  pick.graph.Redraw();
}

void TrimRay(FcRay& ray, const EdgePick& pick) {
  const FcPoint2d base = ray.GetBasePoint();
  const FcPoint2d& d = ray.GetDirection();
  const FcPoint2d ahead{base.x + d.x, base.y + d.y};
  CrossingSides sides;
  if (!CrossingsBySide(pick, base, ahead, kExtendRay, sides)) return;
  // A cut at the base would leave a line of no length before the pick, so it counts as no cut.
  if (sides.hasA && IsSamePoint(sides.a, base)) sides.hasA = false;
  if (!sides.hasA) {
    if (!sides.hasB) return;
    pick.undo.Record(kUndoChanged, &ray);
    ray.SetBasePoint(sides.b);
    pick.graph.RedrawEntity(&ray);
    pick.graph.Redraw();
    return;
  }
  FcLine* line = NewLineLike(ray, base, sides.a);
  if (line == nullptr) return;
  // With no crossing beyond the pick the endless part goes, and only the line from the base to A
  // remains in place of the ray.
  if (!sides.hasB) {
    AddNewPiece(pick.graph, pick.undo, line);
    TakeOutErased(pick.graph, pick.undo, ray);
    delete &ray;
    pick.graph.Redraw();
    return;
  }
  pick.undo.Record(kUndoChanged, &ray);
  ray.SetBasePoint(sides.b);
  AddNewPiece(pick.graph, pick.undo, line);
  pick.graph.RedrawEntity(&ray);
  pick.graph.Redraw();
}

void TrimXLine(FcXLine& line, const EdgePick& pick) {
  const FcPoint2d base = line.GetBasePoint();
  const FcPoint2d& d = line.GetDirection();
  FcPoint2dArray crossings;
  if (pick.edges.LineCrossings(base, {base.x + d.x, base.y + d.y}, kExtendInfinite, pick.extendEdges, crossings) ==
      0) {
    return;
  }
  FcPoint2d foot = base;
  FootOfPerpendicular(base, {base.x + d.x, base.y + d.y}, pick.point, foot);
  // Points along the line from the pick towards the base. When the pick is level with the base
  // that difference vanishes and could neither sort the crossings nor direct a ray, so the
  // reversed direction stands in. With base (0,0), direction (1,0) and pick (5,1), the foot is
  // (5,0) and the A ray runs along (-5,0).
  const FcPoint2d away = IsSamePoint(foot, base) ? FcPoint2d{-d.x, -d.y} : base - foot;
  const CrossingSides sides = NearestCrossingsBySide(
      crossings, pick.point, [&](const FcPoint2d& x) { return Dot(x - pick.point, away) >= 0.0; });
  std::unique_ptr<FcRay> rays[2];
  const bool has[2] = {sides.hasA, sides.hasB};
  const FcPoint2d at[2] = {sides.a, sides.b};
  for (int i = 0; i < 2; ++i) {
    if (!has[i]) continue;
    rays[i].reset(NewEntityOrReport<FcRay>());
    // A ray already built for the other side is freed by its pointer, and the line stays
    // untouched.
    if (!rays[i]) return;
    TakePropertiesOf(*rays[i], line);
    rays[i]->SetBasePoint(at[i]);
    rays[i]->SetDirection(i == 0 ? away : FcPoint2d{-away.x, -away.y});
  }
  if (!rays[0] && !rays[1]) return;
  // From here until the pointers are released below there must be no early return, as they would
  // delete rays the graph already holds.
  for (auto& ray : rays) {
    if (ray) pick.graph.AddEntityKeepLayer(ray.get());
  }
  TakeOutErased(pick.graph, pick.undo, line);
  for (auto& ray : rays) {
    if (!ray) continue;
    pick.undo.Record(kUndoCreated, ray.get());
    pick.graph.DrawEntity(ray.release());
  }
  delete &line;
  pick.graph.Redraw();
}
