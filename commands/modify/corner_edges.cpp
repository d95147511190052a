/*
 * Reduces a straight entity to two points and a kind that says how far it extends past them.
 */
#include "commands/modify/corner_edges.h"

#include "entities/shapes/line.h"
#include "entities/curves/ray.h"
#include "entities/curves/xline.h"

bool StraightEdgeOf(const FcEntity& entity, const FcPoint2d& pick, StraightCornerEdge& edge) {
  if (const auto* line = dynamic_cast<const FcLine*>(&entity)) {
    edge = {line->GetStartPoint(), line->GetEndPoint(), CornerEdgeKind::kSegment, pick};
    return true;
  }
  const auto* unbounded = dynamic_cast<const FcUnboundedLine*>(&entity);
  if (unbounded == nullptr) return false;
  const FcPoint2d& base = unbounded->GetBasePoint();
  const CornerEdgeKind kind = dynamic_cast<const FcRay*>(&entity) != nullptr ? CornerEdgeKind::kRay : CornerEdgeKind::kInfinite;
  // The second point is the base moved by the direction: base (1,2) and direction (0,1) give
  // (1,3).
  edge = {base, base + unbounded->GetDirection(), kind, pick};
  return true;
}
