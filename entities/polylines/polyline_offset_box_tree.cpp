/*
 * Answers which segments lie near a box or a point without testing them all, through a binary tree
 * of bounding boxes stored in one array. The constructor puts the segment boxes in the leaves and
 * unites them upwards; the searches then walk down from the root and pass over a subtree whose box
 * rules it out. The exact test of a segment is left to the caller's function, which runs only at
 * leaves. Results are segment indices, or -1 when nothing is found.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "entities/polylines/polyline_offset_parts.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Turned inside out, so uniting it with a real box yields that box unchanged; unused leaves rely
// on this.
constexpr SegmentBounds kNoBox{{kInfinity, kInfinity}, {-kInfinity, -kInfinity}};

void Unite(SegmentBounds& into, const SegmentBounds& box) {
  into.min.x = std::min(into.min.x, box.min.x);
  into.min.y = std::min(into.min.y, box.min.y);
  into.max.x = std::max(into.max.x, box.max.x);
  into.max.y = std::max(into.max.y, box.max.y);
}

// A node of the tree: its index, and the run of segments under it.
struct Node {
  std::size_t index;
  int first;
  int count;
};

}  // namespace

// Is 0 inside the box. For a box from (0, 0) to (2, 1) and the point (5, 5) the gaps are 3 and 4,
// the result 5.
double BoxGap(const SegmentBounds& box, const FcPoint2d& p) {
  const double dx = std::fmax(std::fmax(box.min.x - p.x, p.x - box.max.x), 0.0);
  const double dy = std::fmax(std::fmax(box.min.y - p.y, p.y - box.max.y), 0.0);
  return std::hypot(dx, dy);
}

OffsetBoxTree::OffsetBoxTree(const std::vector<SegmentBounds>& boxes) : count_(static_cast<int>(boxes.size())) {
  while (leaves_ < count_) leaves_ *= 2;
  // The root is node 1, the children of node i are 2i and 2i + 1, and segment k sits at leaves_ +
  // k. Slot 0 stays unused.
  nodes_.assign(2 * static_cast<std::size_t>(leaves_), kNoBox);
  for (int k = 0; k < count_; ++k) nodes_[static_cast<std::size_t>(leaves_ + k)] = boxes[static_cast<std::size_t>(k)];
  // Runs from the last inner node down to the root, so that both children are complete before they
  // are united.
  for (std::size_t node = static_cast<std::size_t>(leaves_) - 1; node >= 1; --node) {
    nodes_[node] = nodes_[2 * node];
    Unite(nodes_[node], nodes_[2 * node + 1]);
  }
}

// The function reaches must accept a box whenever it accepts one inside it, or segments below a
// refused node are missed.
int OffsetBoxTree::First(const std::function<bool(const SegmentBounds& box)>& reaches,
                         const std::function<bool(int segment)>& meets) const {
  if (count_ == 0) return -1;
  // Depth first, the left child first, so that the segments come in order.
  std::vector<Node> pending{{1, 0, leaves_}};
  while (!pending.empty()) {
    const Node node = pending.back();
    pending.pop_back();
    // A run starting at or past count_ holds only padding, and meets must not be called with such
    // an index.
    if (node.first >= count_) continue;
    if (!reaches(nodes_[node.index])) continue;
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

int OffsetBoxTree::FirstNear(const SegmentBounds& box, const std::function<bool(int segment)>& meets) const {
  return First([&](const SegmentBounds& node) { return BoundsOverlap(node, box); }, meets);
}

int OffsetBoxTree::FirstWithin(const FcPoint2d& p, double reach, const std::function<bool(int segment)>& meets) const {
  return First([&](const SegmentBounds& node) { return BoxGap(node, p) <= reach; }, meets);
}

// Depth first, the nearer child first, passing over what lies farther than
// the nearest found so far.
int OffsetBoxTree::Nearest(const FcPoint2d& p, const std::function<double(int segment, double least)>& distance) const {
  int nearest = -1;
  double least = kInfinity;
  if (count_ == 0) return nearest;
  std::vector<std::pair<double, Node>> pending{{BoxGap(nodes_[1], p), {1, 0, leaves_}}};
  while (!pending.empty()) {
    const auto [gap, node] = pending.back();
    pending.pop_back();
    // Tested again on leaving the stack, as least may have shrunk since the push. An equal gap is
    // still followed, because it may hold a segment at the same distance with a lower index.
    if (node.first >= count_ || gap > least) continue;
    if (node.count == 1) {
      // The least so far is passed along so that the function can give up early on a farther
      // segment.
      const double d = distance(node.first, least);
      // The nearer child goes first, so indices come out of order; on a tie the lower one wins, as
      // 3 replaces 7.
      if (d < least || (d == least && node.first < nearest)) {
        least = d;
        nearest = node.first;
      }
      continue;
    }
    const int half = node.count / 2;
    const Node left{2 * node.index, node.first, half};
    const Node right{2 * node.index + 1, node.first + half, half};
    const double leftGap = BoxGap(nodes_[left.index], p);
    const double rightGap = BoxGap(nodes_[right.index], p);
    // The child pushed last is visited first, and finding a small distance early rules out more of
    // the rest.
    if (leftGap <= rightGap) {
      pending.push_back({rightGap, right});
      pending.push_back({leftGap, left});
    } else {
      pending.push_back({leftGap, left});
      pending.push_back({rightGap, right});
    }
  }
  return nearest;
}
