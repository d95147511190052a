/*
 * Keeps a binary tree of bounding boxes over the segments of a polyline, so that the first segment
 * near a given box is found without testing them one by one, and beside it a list of source
 * vertices by segment number. Refresh brings the tree up to date from a given segment on and has
 * to follow a change to the polyline before FirstNear is asked again. Boxes in the tree are only
 * widened until it is rebuilt, so they may be too large for the present segments.
 */
#include <algorithm>
#include <limits>

#include "entities/polylines/polyline.h"
#include "entities/polylines/polyline_offset_parts.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Inside out, so that the first box united with it replaces it whole.
constexpr SegmentBounds kNoBox{{kInfinity, kInfinity}, {-kInfinity, -kInfinity}};

SegmentBounds SegmentBox(const FcPolyline& result, int segment) {
  const PolylineVertex& a = *result.GetVertex(segment);
  const PolylineVertex& b = *result.GetVertex(segment + 1);
  return LooseSegmentBounds(VertexPoint(a), a.bulge, VertexPoint(b));
}

void Unite(SegmentBounds& into, const SegmentBounds& box) {
  into.min.x = std::min(into.min.x, box.min.x);
  into.min.y = std::min(into.min.y, box.min.y);
  into.max.x = std::max(into.max.x, box.max.x);
  into.max.y = std::max(into.max.y, box.max.y);
}

}  // namespace

void OffsetChain::Refresh(int first) {
  const int segments = result_.GetVertexCount() - 1;
  if (segments > leaves_) Grow(segments);
  for (int k = std::max(first, 0); k < segments; ++k) Widen(k, SegmentBox(result_, k));
}

void OffsetChain::Grow(int segments) {
  // Twice as many leaves, so that a growing chain is gone over again only
  // a few times in all.
  int leaves = std::max(leaves_, 64);
  while (leaves < segments) leaves *= 2;
  leaves_ = leaves;
  // The root is node 1 and node n has children 2n and 2n + 1; node 0 stays unused. For 200
  // segments leaves goes 64, 128, 256, and segment 0 sits at node 256.
  nodes_.assign(2 * static_cast<std::size_t>(leaves), kNoBox);
  const int existing = std::min(segments, result_.GetVertexCount() - 1);
  for (int k = 0; k < existing; ++k) Widen(k, SegmentBox(result_, k));
}

void OffsetChain::Widen(int segment, const SegmentBounds& box) {
  // With 64 leaves, segment 5 widens nodes 69, 34, 17, 8, 4, 2 and 1, so each ancestor still
  // encloses it.
  for (std::size_t node = static_cast<std::size_t>(leaves_ + segment); node >= 1; node /= 2) Unite(nodes_[node], box);
}

int OffsetChain::FirstNear(const SegmentBounds& box, int from, const std::function<bool(int segment)>& meets) const {
  const int segments = result_.GetVertexCount() - 1;
  if (leaves_ == 0 || from >= segments) return -1;
  struct Node {
    std::size_t index;
    int first;
    int count;
  };
  // Depth first, the left child first, so that the segments come in order.
  std::vector<Node> pending{{1, 0, leaves_}};
  while (!pending.empty()) {
    const Node node = pending.back();
    pending.pop_back();
    // Segment `from` itself is still looked at: with from 10, a node over 8 and 9 is skipped, one
    // over 8 to 11 is not.
    if (node.first + node.count <= from || node.first >= segments) continue;
    ++looked_;
    if (!BoundsOverlap(nodes_[node.index], box)) continue;
    if (node.count == 1) {
      // The leaf's box may still hold an earlier shape of the segment, so the present one is
      // measured before the costlier `meets` is asked.
      if (BoundsOverlap(SegmentBox(result_, node.first), box) && meets(node.first)) return node.first;
      continue;
    }
    const int half = node.count / 2;
    // The stack gives back the last pushed first, hence right before left.
    pending.push_back({2 * node.index + 1, node.first + half, half});
    pending.push_back({2 * node.index, node.first, half});
  }
  return -1;
}

void OffsetChain::MarkJoin(int segment, const FcPoint2d& sourceVertex) {
  if (segment < 0) return;
  if (static_cast<std::size_t>(segment) >= joins_.size()) joins_.resize(static_cast<std::size_t>(segment) + 1);
  joins_[static_cast<std::size_t>(segment)] = sourceVertex;
}

std::optional<FcPoint2d> OffsetChain::JoinAt(int segment) const {
  if (segment < 0 || static_cast<std::size_t>(segment) >= joins_.size()) return std::nullopt;
  return joins_[static_cast<std::size_t>(segment)];
}

void OffsetChain::ForgetJoinsFrom(int first) {
  // Joins before `first` stay; a negative `first` forgets nothing.
  if (first >= 0 && static_cast<std::size_t>(first) < joins_.size()) joins_.resize(static_cast<std::size_t>(first));
}
