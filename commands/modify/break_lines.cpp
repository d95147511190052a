/*
 * Breaks lines, rays and construction lines at two points, each first dropped onto the object as a
 * perpendicular foot. A line or ray is changed in place and may gain one extra piece, while a
 * construction line is replaced by two rays. Lines and rays record their undo state before the
 * first change and end in Finish, which adds the extra piece, if there is one, and redraws.
 */
#include <memory>

#include "commands/command_support.h"
#include "commands/modify/break_operations.h"
#include "commands/modify/entity_pieces.h"
#include "core/geometry_basics.h"
#include "core/point_ops.h"
#include "core/vector_products.h"
#include "database/graph.h"
#include "database/undo_items.h"
#include "entities/shapes/line.h"
#include "entities/curves/ray.h"
#include "entities/curves/xline.h"

namespace {

// The foot of p on the line through a and b; a when the line has no
// direction.
FcPoint2d Foot(const FcPoint2d& a, const FcPoint2d& b, const FcPoint2d& p) {
  FcPoint2d foot = a;
  FootOfPerpendicular(a, b, p, foot);
  return foot;
}

// The feet of the two break points on an unbounded line.
struct Feet {
  FcPoint2d base;
  FcPoint2d d;
  FcPoint2d first;
  FcPoint2d second;
};

Feet FeetOn(const FcUnboundedLine& line, const BreakPoints& at) {
  const FcPoint2d base = line.GetBasePoint();
  const FcPoint2d d = line.GetDirection();
  const FcPoint2d ahead{base.x + d.x, base.y + d.y};
  return {base, d, Foot(base, ahead, at.first), Foot(base, ahead, at.second)};
}

// The piece is null when the break only shortened the entity; otherwise its ownership passes to
// AddNewPiece.
void Finish(FcGraph& graph, FcEntSetsUndoItem& undo, FcEntity& entity, std::unique_ptr<FcEntity> piece) {
  AddNewPiece(graph, undo, piece.release());
  graph.RedrawEntity(&entity);
  graph.Redraw();
}

}  // namespace

void BreakLine(FcLine& line, const BreakPoints& at) {
  const FcPoint2d s = line.GetStartPoint();
  const FcPoint2d e = line.GetEndPoint();
  // Points are one within the tolerance of the line's length: by the fixed
  // one, a line a millionth long broke at a tenth of it from an end as at
  // the end.
  const double tolerance = ToleranceForSize(DistanceBetween(s, e), s, e);
  const auto same = [tolerance](const FcPoint2d& p, const FcPoint2d& q) {
    return IsSamePointWithin(p, q, tolerance);
  };
  const auto within = [&](const FcPoint2d& p) { return IsWithinBox(s, e, p, tolerance); };
  if (same(s, e)) return;
  FcPoint2d f1 = Foot(s, e, at.first);
  FcPoint2d f2 = Foot(s, e, at.second);
  // Only the first foot is pulled back to the nearer end. The second stays outside, since its side
  // decides below which part goes.
  if (!within(f1)) f1 = DistanceBetween(f1, s) <= DistanceBetween(f1, e) ? s : e;
  const bool f1AtEnd = same(f1, s) || same(f1, e);
  std::unique_ptr<FcEntity> copy;
  const auto split = [&](const FcPoint2d& endAt, const FcPoint2d& startAt) {
    // Cloned before the line is shortened, so the copy still has the original far end and needs
    // only a new start. If cloning fails, the line keeps both its ends.
    copy.reset(line.Clone());
    if (!copy) {
      PrintMessage(kNoMemoryMessage);
      return;
    }
    line.SetEndPoint(endAt);
    static_cast<FcLine&>(*copy).SetStartPoint(startAt);
  };
  if (same(f1, f2)) {
    if (f1AtEnd) return;
    at.undo.Record(kUndoChanged, &line);
    split(f1, f1);
  } else if (!within(f2)) {
    if (f1AtEnd) return;
    at.undo.Record(kUndoChanged, &line);
    // The second foot lies past one end, so everything from f1 to that end goes. With s at 0, e at
    // 10, f1 at 4 and f2 at 12, the product is 120 and 0 to 4 remains; with f2 at -3 it is
    // negative and 4 to 10 remains.
    if (Dot(e - s, f2 - s) >= 0.0) {
      line.SetEndPoint(f1);
    } else {
      line.SetStartPoint(f1);
    }
  } else {
    at.undo.Record(kUndoChanged, &line);
    // From here f1 is the foot nearer the start, which the tests against s and e rely on. Feet on
    // both ends match no branch and leave the line as it was.
    if (DistanceBetween(f2, s) < DistanceBetween(f1, s)) std::swap(f1, f2);
    const bool fromStart = same(f1, s);
    const bool toEnd = same(f2, e);
    if (fromStart && !toEnd) {
      line.SetStartPoint(f2);
    } else if (toEnd && !fromStart) {
      line.SetEndPoint(f1);
    } else if (!fromStart) {
      split(f1, f2);
    }
  }
  Finish(at.graph, at.undo, line, std::move(copy));
}

void BreakRay(FcRay& ray, const BreakPoints& at) {
  const Feet feet = FeetOn(ray, at);
  const FcPoint2d& base = feet.base;
  const FcPoint2d& d = feet.d;
  FcPoint2d f1 = feet.first;
  const FcPoint2d f2 = feet.second;
  if (Dot(f1 - base, d) < 0.0) f1 = base;
  const bool f2OnRay = Dot(f2 - base, d) >= 0.0;
  // With the first foot at the base, the ray can only lose its beginning, so a second foot at or
  // behind the base removes nothing.
  if (IsSamePoint(f1, base)) {
    if (!IsDifferentPoint(f2, f1) || !f2OnRay) return;
    at.undo.Record(kUndoChanged, &ray);
    ray.SetBasePoint(f2);
    Finish(at.graph, at.undo, ray, nullptr);
    return;
  }
  at.undo.Record(kUndoChanged, &ray);
  if (!f2OnRay) {
    ray.SetBasePoint(f1);
    Finish(at.graph, at.undo, ray, nullptr);
    return;
  }
  const bool f1Nearer = DistanceBetween(f1, base) <= DistanceBetween(f2, base);
  const FcPoint2d nearer = f1Nearer ? f1 : f2;
  std::unique_ptr<FcLine> line(NewEntityOrReport<FcLine>());
  if (!line) return;
  TakePropertiesOf(*line, ray);
  line->SetStartPoint(base);
  line->SetEndPoint(nearer);
  // The ray restarts at the farther foot. With feet 3 and 7 from the base, the line covers 0 to 3
  // and the ray goes on from 7; with one common foot, both meet there.
  ray.SetBasePoint(IsSamePoint(f1, f2) ? f1 : f1Nearer ? f2 : f1);
  Finish(at.graph, at.undo, ray, std::move(line));
}

void BreakXLine(FcXLine& line, const BreakPoints& at) {
  const Feet feet = FeetOn(line, at);
  const FcPoint2d& d = feet.d;
  FcPoint2d low = feet.first;
  FcPoint2d high = feet.second;
  const bool onePoint = IsSamePoint(low, high);
  // Orders the feet along d. With d = (1, 0) and feet at x = 7 and x = 2, they swap, so one ray
  // runs back from 2 and the other ahead from 7.
  if (!onePoint && Dot(high - low, d) < 0.0) std::swap(low, high);
  std::unique_ptr<FcRay> rays[2] = {std::unique_ptr<FcRay>(NewEntityOrReport<FcRay>()),
                                    std::unique_ptr<FcRay>(NewEntityOrReport<FcRay>())};
  // Both rays must exist before the line is taken out, so running out of memory leaves the drawing
  // unchanged.
  if (!rays[0] || !rays[1]) return;
  const FcPoint2d back{-d.x, -d.y};
  for (auto& ray : rays) TakePropertiesOf(*ray, line);
  rays[0]->SetBasePoint(low);
  rays[0]->SetDirection(onePoint ? d : back);
  rays[1]->SetBasePoint(high);
  rays[1]->SetDirection(onePoint ? back : d);
  TakeOutErased(at.graph, at.undo, line);
  // The caller's reference is dead from here on; the rays took their properties from the line
  // earlier.
  delete &line;
  for (auto& ray : rays) AddNewPiece(at.graph, at.undo, ray.release());
  at.graph.Redraw();
}
