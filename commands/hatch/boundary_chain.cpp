/*
 * Turns drawing entities into the loops that bound a hatch. EntityToHatchEdge converts one entity
 * and tells whether the result closes by itself, while GetOpenCurveEnds tells whether it has two
 * free ends to join at. ChainBoundaryLoops uses both: entities with free ends are strung together
 * end to end, and those without become loops of their own when closed. Both functions must judge
 * an entity alike, or a piece would be dropped or chained wrongly.
 */
#include "commands/hatch/boundary_chain.h"

#include <cmath>
#include <vector>

#include "core/arcs.h"
#include "core/bulge_arc.h"
#include "core/geom_segment.h"
#include "core/geometry_basics.h"
#include "core/matrix2d.h"
#include "core/point_ops.h"
#include "database/entity_sets.h"
#include "entities/curves/arc.h"
#include "entities/curves/circle.h"
#include "entities/curves/ellipse.h"
#include "entities/hatch/hatch_loops.h"
#include "entities/shapes/line.h"
#include "entities/text/mtext.h"
#include "entities/polylines/polyline.h"
#include "entities/text/text.h"

namespace {

FcPoint2d At(const PolylineVertex& v) { return {v.x, v.y}; }

std::unique_ptr<FcHatchEdge> SegmentEdge(const PolylineVertex& from, const PolylineVertex& to) {
  BulgeArc arc;
  // A segment whose bulge yields no arc becomes a straight edge.
  if (!BulgeArcOf(At(from), from.bulge, At(to), arc)) return std::make_unique<FcLineEdge>(At(from), At(to));
  if (from.bulge > 0.0) return std::make_unique<FcArcEdge>(arc.centre, arc.radius, arc.startAngle, arc.endAngle, true);
  // A negative bulge runs clockwise, so the angles are swapped and mirrored: 0 and 90 degrees
  // become 270 and 360, with the direction flag false.
  return std::make_unique<FcArcEdge>(arc.centre, arc.radius, kTwoPi - arc.endAngle, kTwoPi - arc.startAngle, false);
}

BoundaryPiece PolylinePiece(const FcPolyline& polyline, std::unique_ptr<FcHatchEdge>& piece) {
  const std::vector<PolylineVertex>& vertices = polyline.GetVertices();
  if (polyline.IsFitted() || vertices.size() < 2) return BoundaryPiece::kNothing;
  auto chain = std::make_unique<FcOtherEdge>();
  // A segment between repeated vertices bounds nothing and would leave the
  // hatch an edge of zero length.
  const auto append = [&chain](const PolylineVertex& from, const PolylineVertex& to) {
    if (IsDifferentPoint(At(from), At(to))) chain->AppendFlattened(SegmentEdge(from, to));
  };
  for (std::size_t i = 0; i + 1 < vertices.size(); ++i) append(vertices[i], vertices[i + 1]);
  if (polyline.IsClosed()) append(vertices.back(), vertices.front());
  // Reached when all vertices coincide; piece is then left as it was.
  if (chain->GetEdges().empty()) return BoundaryPiece::kNothing;
  // A polyline that ends on its first vertex is closed even without the flag, and needs no closing
  // segment. GetOpenCurveEnds compares the same two points.
  const bool closed = polyline.IsClosed() || IsSamePoint(At(vertices.front()), At(vertices.back()));
  piece = std::move(chain);
  return closed ? BoundaryPiece::kClosed : BoundaryPiece::kOpen;
}

// The loop round a text's box, which keeps the hatch's lines off the text.
BoundaryPiece TextBoxPiece(FcEntity& text, std::unique_ptr<FcHatchEdge>& piece) {
  GeomSegmentList sides;
  text.GetBoundarySegments(FcMatrix2d(), sides);
  auto loop = std::make_unique<FcOtherEdge>();
  for (const auto& side : sides) {
    if (side == nullptr || side->type != kGeomSegmentLine || !IsDifferentPoint(side->first, side->second)) continue;
    loop->AppendFlattened(std::make_unique<FcLineEdge>(side->first, side->second));
  }
  if (loop->GetEdges().empty()) return BoundaryPiece::kNothing;
  piece = std::move(loop);
  return BoundaryPiece::kClosed;
}

// Whether next starts where first ends and runs on along the same line.
bool ContinuesAlong(const FcLineEdge& first, const FcLineEdge& next) {
  if (!IsSamePoint(first.GetEnd(), next.GetStart())) return false;
  // The dot product rules out a line that doubles back. After (0,0)-(2,0), the line (2,0)-(5,0)
  // gives 6 and continues it, while (2,0)-(1,0) gives -2 and does not, although it lies on the
  // same line.
  const double dot = (first.GetEnd().x - first.GetStart().x) * (next.GetEnd().x - next.GetStart().x) +
                     (first.GetEnd().y - first.GetStart().y) * (next.GetEnd().y - next.GetStart().y);
  return dot > 0.0 && PointLineDistance(next.GetEnd(), first.GetStart(), first.GetEnd()) <= kTolerance;
}

}  // namespace

// Merges runs of straight edges that continue one another, so that a side split by extra vertices
// becomes one edge. The loop's contents are rebuilt from copies.
void JoinCollinearLineEdges(FcOtherEdge& loop) {
  std::vector<std::unique_ptr<FcHatchEdge>> kept;
  for (const auto& edge : loop.GetEdges()) {
    const auto* line = dynamic_cast<const FcLineEdge*>(edge.get());
    // The comparison is with the last kept edge, which may itself be merged already, so a run of
    // any length shrinks to one edge.
    const auto* last = kept.empty() ? nullptr : dynamic_cast<const FcLineEdge*>(kept.back().get());
    if (line != nullptr && last != nullptr && ContinuesAlong(*last, *line)) {
      kept.back() = std::make_unique<FcLineEdge>(last->GetStart(), line->GetEnd());
      continue;
    }
    // Cloned because the loop still owns its edges until RemoveAll below.
    kept.push_back(edge->Clone());
  }
  // The loop may start in the middle of a side, so its last edge can run on into its first. A
  // square begun at a side's midpoint has five edges here and leaves with four.
  if (kept.size() > 2) {
    const auto* first = dynamic_cast<const FcLineEdge*>(kept.front().get());
    const auto* last = dynamic_cast<const FcLineEdge*>(kept.back().get());
    if (first != nullptr && last != nullptr && ContinuesAlong(*last, *first)) {
      kept.front() = std::make_unique<FcLineEdge>(last->GetStart(), first->GetEnd());
      kept.pop_back();
    }
  }
  loop.RemoveAll();
  for (auto& edge : kept) loop.AppendFlattened(std::move(edge));
}

// Writes piece only when the result is not kNothing. Each closed result is an FcOtherEdge, even
// for a single circle, and ChainBoundaryLoops relies on this when it casts the piece to join its
// edges.
BoundaryPiece EntityToHatchEdge(FcEntity& entity, std::unique_ptr<FcHatchEdge>& piece) {
  if (const auto* line = dynamic_cast<const FcLine*>(&entity)) {
    piece = std::make_unique<FcLineEdge>(line->GetStartPoint(), line->GetEndPoint());
    return BoundaryPiece::kOpen;
  }
  if (const auto* arc = dynamic_cast<const FcArc*>(&entity)) {
    piece = std::make_unique<FcArcEdge>(arc->GetCenter(), arc->GetRadius(), arc->GetStartAngle(), arc->GetEndAngle(), true);
    return BoundaryPiece::kOpen;
  }
  if (const auto* circle = dynamic_cast<const FcCircle*>(&entity)) {
    auto loop = std::make_unique<FcOtherEdge>();
    loop->AppendFlattened(std::make_unique<FcArcEdge>(circle->GetCenter(), circle->GetRadius(), 0.0, kTwoPi, true));
    piece = std::move(loop);
    return BoundaryPiece::kClosed;
  }
  if (const auto* ellipse = dynamic_cast<const FcEllipse*>(&entity)) {
    // A full ellipse is given the range 0 to a full turn, whatever angles it stores.
    const bool full = ellipse->IsFull();
    auto edge = std::make_unique<FcEllipseEdge>(ellipse->GetCenter(), ellipse->GetMajorAxis(), ellipse->GetRadiusRatio(),
                                                full ? 0.0 : ellipse->GetStartAngle(),
                                                full ? kTwoPi : ellipse->GetEndAngle(), true);
    if (!full) {
      piece = std::move(edge);
      return BoundaryPiece::kOpen;
    }
    auto loop = std::make_unique<FcOtherEdge>();
    loop->AppendFlattened(std::move(edge));
    piece = std::move(loop);
    return BoundaryPiece::kClosed;
  }
  if (const auto* polyline = dynamic_cast<const FcPolyline*>(&entity)) return PolylinePiece(*polyline, piece);
  if (dynamic_cast<FcText*>(&entity) != nullptr || dynamic_cast<FcMText*>(&entity) != nullptr) {
    return TextBoxPiece(entity, piece);
  }
  return BoundaryPiece::kNothing;
}

// False covers both closed curves and entities that are no curve at all; the caller tells them
// apart through EntityToHatchEdge. The points are written only when the answer is true.
bool GetOpenCurveEnds(const FcEntity& entity, FcPoint2d& start, FcPoint2d& end) {
  if (const auto* line = dynamic_cast<const FcLine*>(&entity)) {
    start = line->GetStartPoint();
    end = line->GetEndPoint();
    return true;
  }
  if (const auto* arc = dynamic_cast<const FcArc*>(&entity)) {
    start = arc->GetStartPoint();
    end = arc->GetEndPoint();
    return true;
  }
  if (const auto* ellipse = dynamic_cast<const FcEllipse*>(&entity)) {
    if (ellipse->IsFull()) return false;
    start = ellipse->GetPointAtAngle(ellipse->GetStartAngle());
    end = ellipse->GetPointAtAngle(ellipse->GetEndAngle());
    return true;
  }
  if (const auto* polyline = dynamic_cast<const FcPolyline*>(&entity)) {
    const std::vector<PolylineVertex>& vertices = polyline->GetVertices();
    if (polyline->IsClosed() || polyline->IsFitted() || vertices.size() < 2) return false;
    if (!IsDifferentPoint(At(vertices.front()), At(vertices.back()))) return false;
    start = At(vertices.front());
    end = At(vertices.back());
    return true;
  }
  return false;
}

void ChainBoundaryLoops(FcEntitySets& entities, const FcEntitySets& found, FcHatchEdgeList& loops) {
  // The work is done on a copy of the list, since entities is emptied at once. Each entity leaves
  // the copy when it is used or dropped, which ends the outer loop.
  std::vector<FcEntity*> left(entities.begin(), entities.end());
  entities.RemoveAll(false);
  while (!left.empty()) {
    FcEntity* entity = left.front();
    left.erase(left.begin());
    std::unique_ptr<FcHatchEdge> piece;
    FcPoint2d chainStart;
    FcPoint2d chainEnd;
    if (!GetOpenCurveEnds(*entity, chainStart, chainEnd)) {
      // Without free ends, only a closed piece can bound anything; the rest is dropped.
      if (EntityToHatchEdge(*entity, piece) != BoundaryPiece::kClosed) continue;
      auto* loop = dynamic_cast<FcOtherEdge*>(piece.get());
      // Collinear edges are joined only for entities that are in found; other closed entities keep
      // their edges as converted.
      if (loop != nullptr && found.Contains(entity)) JoinCollinearLineEdges(*loop);
      loops.Append(std::move(piece));
      continue;
    }
    auto chain = std::make_unique<FcOtherEdge>();
    if (EntityToHatchEdge(*entity, piece) != BoundaryPiece::kNothing) chain->AppendFlattened(std::move(piece));
    // Each join moves an end of the chain, so an entity passed over earlier may fit now. With the
    // chain ending at (1,0), a line (2,0)-(3,0) must wait until (1,0)-(2,0) has been added. The
    // passes stop when one joins nothing.
    for (bool matched = true; matched;) {
      matched = false;
      // Going backwards, erasing an entry shifts only those already visited.
      for (int i = static_cast<int>(left.size()) - 1; i >= 0; --i) {
        FcPoint2d start;
        FcPoint2d end;
        FcEntity* other = left[static_cast<std::size_t>(i)];
        if (!GetOpenCurveEnds(*other, start, end) || EntityToHatchEdge(*other, piece) == BoundaryPiece::kNothing) continue;
        // The chain runs from chainStart to chainEnd, and each piece must run the same way. One
        // that starts at chainStart points away from it, so it is reversed before it goes in
        // front: for a chain from (0,0), the line (0,0)-(0,3) becomes (0,3)-(0,0) and chainStart
        // moves to (0,3).
        if (IsSamePoint(start, chainStart)) {
          piece->Reverse();
          chain->PrependFlattened(std::move(piece));
          chainStart = end;
        } else if (IsSamePoint(end, chainStart)) {
          chain->PrependFlattened(std::move(piece));
          chainStart = start;
        } else if (IsSamePoint(start, chainEnd)) {
          chain->AppendFlattened(std::move(piece));
          chainEnd = end;
        } else if (IsSamePoint(end, chainEnd)) {
          // The mirrored case: a piece that ends where the chain ends is turned round, and its
          // start becomes the new chain end.
          piece->Reverse();
          chain->AppendFlattened(std::move(piece));
          chainEnd = start;
        } else {
          continue;
        }
        left.erase(left.begin() + i);
        matched = true;
      }
    }
    // Chains are appended whether or not their ends meet; only an empty one is left out.
    if (!chain->GetEdges().empty()) loops.Append(std::move(chain));
  }
}
