#include "database/block_cycles.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "database/block.h"
#include "database/entity.h"
#include "database/entity_sets.h"
#include "database/order_list.h"

namespace {

// One block reference: where it stands in its block and the position of
// the block it names.
struct Reference {
  int entity = 0;
  int target = 0;
};

// Taken in table order, each block loses its references to blocks that
// lead back to it. A block's cycles then pass only through blocks after it
// in the table, by references none of which was cut yet, so a reference
// from block b is cut exactly when its block and b reach one another among
// the blocks from b on. The blocks are therefore added from the last to
// the first, the groups of blocks that reach one another among those added
// so far merged as each block joins, and each block's cut read off as it
// joins. The groups are kept in an order where every reference leads
// forward, so that a block closes a cycle only through groups between the
// ones its references leave and enter, and only those are searched.
class CycleSearch {
 public:
  explicit CycleSearch(std::span<FcBlock* const> blocks)
      : references_(blocks.size()),
        incoming_(blocks.size()),
        group_(blocks.size()),
        place_(blocks.size(), -1),
        forward_(blocks.size()),
        backward_(blocks.size()),
        seenForward_(blocks.size(), 0),
        seenBackward_(blocks.size(), 0) {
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
        references_[b].push_back({i, found->second});
        if (found->second != static_cast<int>(b)) incoming_[static_cast<std::size_t>(found->second)].push_back(static_cast<int>(b));
      }
    }
  }

  std::size_t Work() const { return work_; }

  // The entity positions of each block's references to cut.
  std::vector<std::vector<int>> Cuts() {
    std::vector<std::vector<int>> cuts(references_.size());
    for (int b = static_cast<int>(references_.size()) - 1; b >= 0; --b) {
      Join(b);
      for (const Reference& reference : references_[static_cast<std::size_t>(b)]) {
        if (reference.target == b || (reference.target > b && Group(reference.target) == Group(b))) {
          cuts[static_cast<std::size_t>(b)].push_back(reference.entity);
        }
      }
    }
    return cuts;
  }

 private:
  int Group(int b) {
    int root = b;
    while (group_[static_cast<std::size_t>(root)] != root) root = group_[static_cast<std::size_t>(root)];
    while (group_[static_cast<std::size_t>(b)] != root) b = std::exchange(group_[static_cast<std::size_t>(b)], root);
    return root;
  }

  std::uint64_t Rank(int group) const { return order_.Rank(place_[static_cast<std::size_t>(group)]); }

  // The groups a list of blocks leads to, those of the group itself dropped
  // from the list for good.
  template <class Visit>
  void ForEachOtherGroup(int group, std::vector<int>& blocks, Visit visit) {
    for (std::size_t i = 0; i < blocks.size();) {
      ++work_;
      const int other = Group(blocks[i]);
      if (other == group) {
        blocks[i] = blocks.back();
        blocks.pop_back();
        continue;
      }
      visit(other);
      ++i;
    }
  }

  // Adds the block, with its references to the blocks after it and theirs
  // to it, and merges the groups it closes a cycle with.
  void Join(int b) {
    ++work_;
    group_[static_cast<std::size_t>(b)] = b;
    int last = -1;
    for (const int from : incoming_[static_cast<std::size_t>(b)]) {
      if (from < b) continue;
      ++work_;
      const int other = Group(from);
      forward_[static_cast<std::size_t>(other)].push_back(b);
      backward_[static_cast<std::size_t>(b)].push_back(from);
      if (last < 0 || Rank(other) > Rank(last)) last = other;
    }
    place_[static_cast<std::size_t>(b)] = order_.InsertAfter(last < 0 ? order_.Front() : place_[static_cast<std::size_t>(last)]);
    // The groups the block leads to that stand before it in the order: a
    // cycle runs through them back to a group that leads to the block.
    std::vector<int> behind;
    for (const Reference& reference : references_[static_cast<std::size_t>(b)]) {
      if (reference.target <= b) continue;
      ++work_;
      const int other = Group(reference.target);
      forward_[static_cast<std::size_t>(b)].push_back(reference.target);
      backward_[static_cast<std::size_t>(other)].push_back(b);
      if (Rank(other) < Rank(b)) behind.push_back(other);
    }
    if (behind.empty()) return;
    ++pass_;
    std::uint64_t lowest = Rank(behind.front());
    for (const int group : behind) lowest = std::min(lowest, Rank(group));
    // What leads to the block from as far forward as the lowest of those,
    // and what those lead to up to the block; the groups in both close a
    // cycle with it. The lowest group and the last before the block are
    // searched no further: all beyond them lies outside the range.
    std::vector<int> leading{b};
    seenBackward_[static_cast<std::size_t>(b)] = pass_;
    for (std::size_t i = 0; i < leading.size(); ++i) {
      const int group = leading[i];
      if (group != b && Rank(group) == lowest) continue;
      ForEachOtherGroup(group, backward_[static_cast<std::size_t>(group)], [&](int other) {
        if (seenBackward_[static_cast<std::size_t>(other)] == pass_ || Rank(other) < lowest) return;
        seenBackward_[static_cast<std::size_t>(other)] = pass_;
        leading.push_back(other);
      });
    }
    std::vector<int> led;
    for (const int group : behind) {
      if (seenForward_[static_cast<std::size_t>(group)] == pass_) continue;
      seenForward_[static_cast<std::size_t>(group)] = pass_;
      led.push_back(group);
    }
    for (std::size_t i = 0; i < led.size(); ++i) {
      const int group = led[i];
      if (group == last) continue;
      ForEachOtherGroup(group, forward_[static_cast<std::size_t>(group)], [&](int other) {
        if (seenForward_[static_cast<std::size_t>(other)] == pass_ || Rank(other) >= Rank(b)) return;
        seenForward_[static_cast<std::size_t>(other)] = pass_;
        led.push_back(other);
      });
    }
    Reorder(b, leading, led);
  }

  // Gives the searched groups their places again: those that lead to the
  // block first, then the block with the groups it closes a cycle with,
  // merged into one, then those it leads to, each part in the order it
  // had.
  void Reorder(int b, std::vector<int>& leading, std::vector<int>& led) {
    std::vector<int> places;
    places.reserve(leading.size() + led.size());
    for (const int group : leading) places.push_back(place_[static_cast<std::size_t>(group)]);
    for (const int group : led) {
      if (seenBackward_[static_cast<std::size_t>(group)] != pass_) places.push_back(place_[static_cast<std::size_t>(group)]);
    }
    const auto byRank = [&](int x, int y) { return Rank(x) < Rank(y); };
    std::sort(places.begin(), places.end(), [&](int x, int y) { return order_.Rank(x) < order_.Rank(y); });
    std::vector<int> cycle;
    std::erase_if(led, [&](int group) {
      if (seenBackward_[static_cast<std::size_t>(group)] != pass_) return false;
      cycle.push_back(group);
      return true;
    });
    if (!cycle.empty()) {
      std::erase_if(leading, [&](int group) { return seenForward_[static_cast<std::size_t>(group)] == pass_ || group == b; });
      cycle.push_back(b);
    }
    std::sort(leading.begin(), leading.end(), byRank);
    std::sort(led.begin(), led.end(), byRank);
    std::size_t next = 0;
    for (const int group : leading) place_[static_cast<std::size_t>(group)] = places[next++];
    if (!cycle.empty()) place_[static_cast<std::size_t>(Merge(cycle))] = places[next++];
    for (const int group : led) place_[static_cast<std::size_t>(group)] = places[next++];
    for (; next < places.size(); ++next) order_.Remove(places[next]);
  }

  // One group of them all, holding every list of theirs; the largest
  // lists stay where they are.
  int Merge(const std::vector<int>& groups) {
    int kept = groups.front();
    const auto size = [&](int group) {
      return forward_[static_cast<std::size_t>(group)].size() + backward_[static_cast<std::size_t>(group)].size();
    };
    for (const int group : groups) {
      if (size(group) > size(kept)) kept = group;
    }
    for (const int group : groups) {
      if (group == kept) continue;
      group_[static_cast<std::size_t>(group)] = kept;
      for (auto* lists : {&forward_, &backward_}) {
        std::vector<int>& into = (*lists)[static_cast<std::size_t>(kept)];
        std::vector<int>& from = (*lists)[static_cast<std::size_t>(group)];
        work_ += from.size();
        into.insert(into.end(), from.begin(), from.end());
        std::vector<int>().swap(from);
      }
    }
    return kept;
  }

  std::vector<std::vector<Reference>> references_;
  // The blocks that reference each block, itself left out.
  std::vector<std::vector<int>> incoming_;
  // Each block's group, through the group's first member found.
  std::vector<int> group_;
  // Each group's place in the order.
  std::vector<int> place_;
  // The blocks each group references and those that reference it, among
  // the blocks added; entries within the group are dropped as met.
  std::vector<std::vector<int>> forward_;
  std::vector<std::vector<int>> backward_;
  std::vector<unsigned> seenForward_;
  std::vector<unsigned> seenBackward_;
  unsigned pass_ = 0;
  FcOrderList order_;
  std::size_t work_ = 0;
};

}  // namespace

int RemoveReferencesToItself(FcBlock& block) {
  FcEntitySets& entities = block.GetEntities();
  // Many references name the same few blocks; each is walked once.
  std::unordered_map<const FcBlock*, bool> reachesBack;
  int removed = 0;
  for (int i = entities.GetCount() - 1; i >= 0; --i) {
    const FcBlock* referenced = entities.GetAt(i)->GetReferencedBlock();
    if (referenced == nullptr) continue;
    const auto known = reachesBack.find(referenced);
    const bool cycle = known != reachesBack.end()
                           ? known->second
                           : (reachesBack[referenced] = referenced == &block || referenced->ReachesBlock(&block));
    if (!cycle) continue;
    entities.DeleteSequence(i);
    ++removed;
  }
  return removed;
}

std::size_t RemoveReferenceCycles(std::span<FcBlock* const> blocks) {
  CycleSearch search(blocks);
  std::vector<std::vector<int>> cuts = search.Cuts();
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    std::vector<int>& cut = cuts[b];
    std::sort(cut.begin(), cut.end(), std::greater<>());
    for (const int entity : cut) blocks[b]->GetEntities().DeleteSequence(entity);
  }
  return search.Work();
}
