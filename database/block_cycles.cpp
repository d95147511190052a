#include "database/block_cycles.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "database/block.h"
#include "database/entity.h"
#include "database/entity_sets.h"

namespace {

// One block reference: where it stands in its block and the position of
// the block it names.
struct Reference {
  int entity = 0;
  int target = 0;
  bool cut = false;
};

// The references between the blocks, by their positions in the list. A
// search looks only at the blocks of one scope: the whole list at first,
// then each cycle it cuts.
class ReferenceGraph {
 public:
  explicit ReferenceGraph(std::span<FcBlock* const> blocks)
      : references_(blocks.size()),
        scope_(blocks.size(), 0),
        order_(blocks.size(), -1),
        low_(blocks.size(), 0),
        stacked_(blocks.size(), false) {
    std::unordered_map<const FcBlock*, int> positions;
    positions.reserve(blocks.size());
    for (std::size_t b = 0; b < blocks.size(); ++b) positions.emplace(blocks[b], static_cast<int>(b));
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      const FcEntitySets& entities = blocks[b]->GetEntities();
      for (int i = 0; i < entities.GetCount(); ++i) {
        const FcBlock* referenced = entities.GetAt(i)->GetReferencedBlock();
        if (referenced == nullptr) continue;
        const auto found = positions.find(referenced);
        if (found != positions.end()) references_[b].push_back({i, found->second});
      }
    }
  }

  int Size() const { return static_cast<int>(references_.size()); }
  std::size_t Work() const { return work_; }

  // Puts the blocks into a scope of their own, to be searched apart.
  int NewScope(std::span<const int> blocks) {
    ++scopes_;
    for (const int b : blocks) {
      scope_[b] = scopes_;
      order_[b] = -1;
    }
    return scopes_;
  }

  // The cycles among the blocks of the scope: each group of blocks that
  // reach one another, or a single block that names itself.
  std::vector<std::vector<int>> Cycles(std::span<const int> blocks, int scope) {
    std::vector<std::vector<int>> cycles;
    int next = 0;
    std::vector<int> stack;
    // The blocks being walked, each with the next of its references to look
    // at: a loop instead of recursion, as chains may nest blocks deeper than
    // the stack reaches.
    std::vector<std::pair<int, std::size_t>> walk;
    for (const int start : blocks) {
      if (order_[start] >= 0) continue;
      Enter(start, next, stack, walk);
      while (!walk.empty()) {
        const int b = walk.back().first;
        const std::size_t r = walk.back().second;
        if (r < references_[b].size()) {
          ++walk.back().second;
          const Reference& reference = references_[b][r];
          if (reference.cut || scope_[reference.target] != scope) continue;
          ++work_;
          const int target = reference.target;
          if (order_[target] < 0) {
            Enter(target, next, stack, walk);
          } else if (stacked_[target]) {
            low_[b] = std::min(low_[b], order_[target]);
          }
          continue;
        }
        walk.pop_back();
        if (!walk.empty()) low_[walk.back().first] = std::min(low_[walk.back().first], low_[b]);
        if (low_[b] != order_[b]) continue;
        std::vector<int> group;
        int member = -1;
        while (member != b) {
          member = stack.back();
          stack.pop_back();
          stacked_[member] = false;
          group.push_back(member);
        }
        if (group.size() > 1 || NamesItself(b, scope)) cycles.push_back(std::move(group));
      }
    }
    return cycles;
  }

  // Cuts the block's references to the blocks of the scope: each leads back
  // to it. Their entity positions are added to the list.
  void CutWithin(int b, int scope, std::vector<int>& cutEntities) {
    for (Reference& reference : references_[b]) {
      if (reference.cut || scope_[reference.target] != scope) continue;
      reference.cut = true;
      cutEntities.push_back(reference.entity);
    }
  }

 private:
  void Enter(int b, int& next, std::vector<int>& stack, std::vector<std::pair<int, std::size_t>>& walk) {
    ++work_;
    order_[b] = low_[b] = next++;
    stack.push_back(b);
    stacked_[b] = true;
    walk.emplace_back(b, 0);
  }

  bool NamesItself(int b, int scope) const {
    return std::any_of(references_[b].begin(), references_[b].end(), [&](const Reference& reference) {
      return !reference.cut && reference.target == b && scope_[b] == scope;
    });
  }

  std::vector<std::vector<Reference>> references_;
  std::vector<int> scope_;
  std::vector<int> order_;
  std::vector<int> low_;
  std::vector<bool> stacked_;
  int scopes_ = 0;
  std::size_t work_ = 0;
};

}  // namespace

void RemoveReferencesToItself(FcBlock& block) {
  FcEntitySets& entities = block.GetEntities();
  // Many references name the same few blocks; each is walked once.
  std::unordered_map<const FcBlock*, bool> reachesBack;
  for (int i = entities.GetCount() - 1; i >= 0; --i) {
    const FcBlock* referenced = entities.GetAt(i)->GetReferencedBlock();
    if (referenced == nullptr) continue;
    const auto known = reachesBack.find(referenced);
    const bool cycle = known != reachesBack.end()
                           ? known->second
                           : (reachesBack[referenced] = referenced == &block || referenced->ReachesBlock(&block));
    if (!cycle) continue;
    entities.DeleteSequence(i);
  }
}

std::size_t RemoveReferenceCycles(std::span<FcBlock* const> blocks) {
  ReferenceGraph graph(blocks);
  std::vector<int> all(static_cast<std::size_t>(graph.Size()));
  for (int b = 0; b < graph.Size(); ++b) all[b] = b;
  std::vector<std::vector<int>> cutEntities(blocks.size());
  // Blocks taken in list order, the first block of a cycle is the first its
  // cycle is cut at: every reference it has into the cycle leads back to it.
  // What is left of the cycle may hold smaller ones, searched the same way.
  std::vector<std::pair<std::vector<int>, int>> pending{{std::move(all), 0}};
  while (!pending.empty()) {
    auto [members, scope] = std::move(pending.back());
    pending.pop_back();
    for (std::vector<int>& cycle : graph.Cycles(members, scope)) {
      std::sort(cycle.begin(), cycle.end());
      const int inner = graph.NewScope(cycle);
      graph.CutWithin(cycle.front(), inner, cutEntities[cycle.front()]);
      if (cycle.size() > 1) pending.emplace_back(std::move(cycle), inner);
    }
  }
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    std::vector<int>& cut = cutEntities[b];
    std::sort(cut.begin(), cut.end(), std::greater<>());
    for (const int entity : cut) blocks[b]->GetEntities().DeleteSequence(entity);
  }
  return graph.Work();
}
