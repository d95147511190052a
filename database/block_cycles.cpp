#include "database/block_cycles.h"

#include <algorithm>
#include <span>
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "database/block.h"
#include "database/entity.h"
#include "database/entity_sets.h"
#include "database/layer_handle_drops.h"

namespace {

// A reference from one block to another in the table, by positions.
struct Link {
  int from = 0;
  int to = 0;
  // Where it stands in its block.
  int entity = 0;
};

// Taken in table order, each block loses its references to blocks that
// lead back to it. A block's cycles then pass only through blocks after it
// in the table, by references none of which was cut yet, so a reference
// from block b is cut exactly when its block and b reach one another among
// the blocks from b on. Letting the blocks join from the last to the first
// (block b at step count - 1 - b, bringing its references to and from
// those already there), a reference is cut when its two ends come to reach
// one another at the very step its block joins. That step is found for
// every reference at once by halving the steps: the groups that reach one
// another at the middle step tell which references close a cycle by then
// and which later, each half is searched with the references it holds,
// and the groups found in the first half are merged into single nodes for
// the second. Each reference is searched once per halving it takes part
// in, so the search costs the references times the logarithm of the
// blocks, where searching a group again for each block cut from it cost
// the square of the blocks.
class CycleSearch {
 public:
  explicit CycleSearch(std::span<FcBlock* const> blocks)
      : count_(static_cast<int>(blocks.size())), group_(blocks.size()), node_(blocks.size(), -1) {
    std::unordered_map<const FcBlock*, int> positions;
    positions.reserve(blocks.size());
    for (std::size_t b = 0; b < blocks.size(); ++b) positions.emplace(blocks[b], static_cast<int>(b));
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      const FcEntitySets& entities = blocks[b]->GetEntities();
      for (int i = 0; i < entities.GetCount(); ++i) {
        const FcBlock* referenced = entities.GetAt(i)->GetReferencedBlock();
        if (referenced == nullptr) continue;
        const auto found = positions.find(referenced);
        if (found == positions.end()) continue;
        links_.push_back({static_cast<int>(b), found->second, i});
      }
    }
    for (int b = 0; b < count_; ++b) group_[static_cast<std::size_t>(b)] = b;
    joinedAt_.assign(links_.size(), kNever);
    std::vector<int> all;
    for (std::size_t l = 0; l < links_.size(); ++l) {
      if (links_[l].from != links_[l].to) all.push_back(static_cast<int>(l));
    }
    // Only the references within a group of the whole table can come to
    // close a cycle; for a table without cycles this one walk over every
    // block and reference is all.
    for (int b = 0; b < count_; ++b) Number(b);
    const std::vector<int> whole = Groups(all);
    std::vector<int> closing;
    for (const int l : all) {
      if (whole[Node(links_[static_cast<std::size_t>(l)].from)] == whole[Node(links_[static_cast<std::size_t>(l)].to)]) closing.push_back(l);
    }
    // Ordered by the step both ends are there, which the halving keeps.
    std::vector<int> byStep(static_cast<std::size_t>(count_) + 1, 0);
    for (const int l : closing) ++byStep[static_cast<std::size_t>(Step(l)) + 1];
    for (int step = 0; step < count_; ++step) byStep[static_cast<std::size_t>(step) + 1] += byStep[static_cast<std::size_t>(step)];
    order_.resize(closing.size());
    for (const int l : closing) order_[static_cast<std::size_t>(byStep[static_cast<std::size_t>(Step(l))]++)] = l;
    ForgetNodes();
    if (count_ > 0) Halve(0, count_ - 1, 0, order_.size());
  }

  std::size_t Work() const { return work_; }

  // The entity positions of each block's references to cut.
  std::vector<std::vector<int>> Cuts() const {
    std::vector<std::vector<int>> cuts(static_cast<std::size_t>(count_));
    for (std::size_t l = 0; l < links_.size(); ++l) {
      const Link& link = links_[l];
      if (link.to == link.from || (link.to > link.from && joinedAt_[l] == Step(static_cast<int>(l)))) {
        cuts[static_cast<std::size_t>(link.from)].push_back(link.entity);
      }
    }
    return cuts;
  }

 private:
  static constexpr int kNever = -1;

  // The step at which both ends of the link are there.
  int Step(int l) const {
    const Link& link = links_[static_cast<std::size_t>(l)];
    return count_ - 1 - std::min(link.from, link.to);
  }

  int Group(int b) {
    int root = b;
    while (group_[static_cast<std::size_t>(root)] != root) root = group_[static_cast<std::size_t>(root)];
    while (group_[static_cast<std::size_t>(b)] != root) b = std::exchange(group_[static_cast<std::size_t>(b)], root);
    return root;
  }

  // The node of the last Groups call that stands for the block's group.
  std::size_t Node(int b) { return static_cast<std::size_t>(node_[static_cast<std::size_t>(Group(b))]); }

  // The links' ends taken as whole groups, numbered in node_ with those
  // numbered before (read through Node until ForgetNodes): the number of
  // each node's set of nodes that reach one another through the links.
  std::vector<int> Groups(std::span<const int> links) {
    for (const int l : links) {
      Number(links_[static_cast<std::size_t>(l)].from);
      Number(links_[static_cast<std::size_t>(l)].to);
    }
    const std::size_t nodes = touched_.size();
    std::vector<int> first(nodes + 1, 0);
    for (const int l : links) ++first[Node(links_[static_cast<std::size_t>(l)].from) + 1];
    for (std::size_t n = 0; n < nodes; ++n) first[n + 1] += first[n];
    std::vector<int> next(first.begin(), first.end() - 1);
    std::vector<int> targets(links.size());
    for (const int l : links) {
      targets[static_cast<std::size_t>(next[Node(links_[static_cast<std::size_t>(l)].from)]++)] =
          static_cast<int>(Node(links_[static_cast<std::size_t>(l)].to));
    }
    return StronglyConnected(first, targets);
  }

  // Gives the block's group a node for the next Groups call.
  void Number(int b) {
    const int group = Group(b);
    if (node_[static_cast<std::size_t>(group)] >= 0) return;
    node_[static_cast<std::size_t>(group)] = static_cast<int>(touched_.size());
    touched_.push_back(group);
  }

  void ForgetNodes() {
    for (const int group : touched_) node_[static_cast<std::size_t>(group)] = -1;
    touched_.clear();
  }

  // The sets of nodes that reach one another, by a depth-first walk kept
  // on a list of its own so that a deep graph does not exhaust the stack.
  std::vector<int> StronglyConnected(const std::vector<int>& first, const std::vector<int>& targets) {
    const std::size_t nodes = first.size() - 1;
    std::vector<int> index(nodes, -1);
    std::vector<int> low(nodes, 0);
    std::vector<int> set(nodes, -1);
    std::vector<int> nextEdge(nodes, 0);
    std::vector<int> held;
    std::vector<int> path;
    int visited = 0;
    int sets = 0;
    for (std::size_t root = 0; root < nodes; ++root) {
      if (index[root] >= 0) continue;
      const auto enter = [&](int n) {
        ++work_;
        index[static_cast<std::size_t>(n)] = low[static_cast<std::size_t>(n)] = visited++;
        nextEdge[static_cast<std::size_t>(n)] = first[static_cast<std::size_t>(n)];
        held.push_back(n);
        path.push_back(n);
      };
      enter(static_cast<int>(root));
      while (!path.empty()) {
        const int n = path.back();
        const std::size_t at = static_cast<std::size_t>(n);
        if (nextEdge[at] < first[at + 1]) {
          ++work_;
          const int to = targets[static_cast<std::size_t>(nextEdge[at]++)];
          const std::size_t toAt = static_cast<std::size_t>(to);
          if (index[toAt] < 0) {
            enter(to);
          } else if (set[toAt] < 0) {
            low[at] = std::min(low[at], index[toAt]);
          }
          continue;
        }
        path.pop_back();
        if (!path.empty()) {
          const std::size_t parent = static_cast<std::size_t>(path.back());
          low[parent] = std::min(low[parent], low[at]);
        }
        if (low[at] != index[at]) continue;
        int member = -1;
        do {
          member = held.back();
          held.pop_back();
          set[static_cast<std::size_t>(member)] = sets;
        } while (member != n);
        ++sets;
      }
    }
    return set;
  }

  // The links order_[begin, end) come to close a cycle at a step from
  // firstStep to lastStep, and the groups hold all that closed before
  // firstStep. The range is ordered by the step at which each link is
  // there, those carried over from an earlier half (there at every step of
  // this range) first.
  void Halve(int firstStep, int lastStep, std::size_t begin, std::size_t end) {
    if (begin == end) return;
    if (firstStep == lastStep) {
      for (std::size_t k = begin; k < end; ++k) {
        ++work_;
        const int l = order_[k];
        joinedAt_[static_cast<std::size_t>(l)] = firstStep;
        const Link& link = links_[static_cast<std::size_t>(l)];
        group_[static_cast<std::size_t>(Group(link.from))] = Group(link.to);
      }
      return;
    }
    const int middle = firstStep + (lastStep - firstStep) / 2;
    std::size_t there = begin;
    while (there < end && Step(order_[there]) <= middle) ++there;
    std::size_t closed = begin;
    if (there > begin) {
      const std::span<const int> links(order_.data() + begin, there - begin);
      const std::vector<int> sets = Groups(links);
      const auto closesByMiddle = [&](int l) {
        const Link& link = links_[static_cast<std::size_t>(l)];
        return sets[Node(link.from)] == sets[Node(link.to)];
      };
      // Kept in order, so that the first half's range stays ordered by step.
      const auto first = order_.begin() + static_cast<std::ptrdiff_t>(begin);
      closed = static_cast<std::size_t>(std::stable_partition(first, first + static_cast<std::ptrdiff_t>(there - begin), closesByMiddle) - order_.begin());
      ForgetNodes();
    }
    Halve(firstStep, middle, begin, closed);
    Halve(middle + 1, lastStep, closed, end);
  }

  int count_ = 0;
  std::vector<Link> links_;
  // Each block's group, through another of its members.
  std::vector<int> group_;
  // The step at which each link's ends came to reach one another.
  std::vector<int> joinedAt_;
  // The links that can close a cycle, as the halving arranges them.
  std::vector<int> order_;
  std::vector<int> node_;
  // The groups numbered in node_.
  std::vector<int> touched_;
  std::size_t work_ = 0;
};

}  // namespace

int RemoveReferencesToItself(FcBlock& block) {
  FcEntitySets& entities = block.GetEntities();
  FcLayerHandleDrops drops;
  // Many references name the same few blocks; each is walked once.
  std::unordered_map<const FcBlock*, bool> reachesBack;
  int removed = 0;
  for (int i = entities.GetCount() - 1; i >= 0; --i) {
    const FcEntity& entity = *entities.GetAt(i);
    const FcBlock* referenced = block.BlockDrawnBy(entity);
    if (referenced == nullptr) continue;
    // The same check as every reference about to join a block: one it
    // would refuse is one this block may not keep.
    const auto known = reachesBack.find(referenced);
    const bool cycle =
        known != reachesBack.end() ? known->second : (reachesBack[referenced] = !block.MayHold(entity));
    if (!cycle) continue;
    entities.DeleteSequence(i, drops);
    ++removed;
  }
  return removed;
}

std::size_t RemoveReferenceCycles(std::span<FcBlock* const> blocks) {
  CycleSearch search(blocks);
  std::vector<std::vector<int>> cuts = search.Cuts();
  // The references cut all leave their layers in one walk of each list.
  FcLayerHandleDrops drops;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    std::vector<int>& cut = cuts[b];
    std::sort(cut.begin(), cut.end(), std::greater<>());
    for (const int entity : cut) blocks[b]->GetEntities().DeleteSequence(entity, drops);
  }
  return search.Work();
}
