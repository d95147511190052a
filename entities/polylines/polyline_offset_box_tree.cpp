#include <algorithm>
#include <limits>

#include "entities/polylines/polyline_offset_parts.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr SegmentBounds kNoBox{{kInfinity, kInfinity}, {-kInfinity, -kInfinity}};

void Unite(SegmentBounds& into, const SegmentBounds& box) {
  into.min.x = std::min(into.min.x, box.min.x);
  into.min.y = std::min(into.min.y, box.min.y);
  into.max.x = std::max(into.max.x, box.max.x);
  into.max.y = std::max(into.max.y, box.max.y);
}

}  // namespace

OffsetBoxTree::OffsetBoxTree(const std::vector<SegmentBounds>& boxes) : count_(static_cast<int>(boxes.size())) {
  while (leaves_ < count_) leaves_ *= 2;
  nodes_.assign(2 * static_cast<std::size_t>(leaves_), kNoBox);
  for (int k = 0; k < count_; ++k) nodes_[static_cast<std::size_t>(leaves_ + k)] = boxes[static_cast<std::size_t>(k)];
  for (std::size_t node = static_cast<std::size_t>(leaves_) - 1; node >= 1; --node) {
    nodes_[node] = nodes_[2 * node];
    Unite(nodes_[node], nodes_[2 * node + 1]);
  }
}

int OffsetBoxTree::FirstNear(const SegmentBounds& box, const std::function<bool(int segment)>& meets) const {
  if (count_ == 0) return -1;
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
    if (node.first >= count_) continue;
    ++looked_;
    if (!BoundsOverlap(nodes_[node.index], box)) continue;
    if (node.count == 1) {
      if (meets(node.first)) return node.first;
      continue;
    }
    const int half = node.count / 2;
    pending.push_back({2 * node.index + 1, node.first + half, half});
    pending.push_back({2 * node.index, node.first, half});
  }
  return -1;
}
