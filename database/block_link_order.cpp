#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "database/block.h"
#include "database/entity.h"
#include "database/entity_sets.h"

bool FcBlockList::AcceptLink(FcBlock& holder, FcBlock& drawn, bool mayRefuse) {
  if (&drawn == &holder) {
    if (!mayRefuse) linkOrder_ = LinkOrder::kToBuild;
    return false;
  }
  if (linkOrder_ == LinkOrder::kToBuild) BuildLinkOrder();
  // A block of no table, or one of another drawing, has no place.
  if (linkOrder_ == LinkOrder::kCyclic || holder.linkPlace_ < 0 || drawn.linkPlace_ < 0) {
    return !drawn.ReachesBlock(&holder);
  }
  const std::uint64_t limit = linkPlaces_.Rank(holder.linkPlace_);
  if (linkPlaces_.Rank(drawn.linkPlace_) > limit) return true;
  // Only the blocks the link reaches that stand before its holder may lead
  // back to it; beyond the holder, every link leads further away.
  ++linkSearches_;
  std::vector<FcBlock*> reached{&drawn};
  drawn.linkSearch_ = linkSearches_;
  for (std::size_t i = 0; i < reached.size(); ++i) {
    const FcBlock& block = *reached[i];
    for (const FcEntity* entity : block.GetEntities()) {
      ++linkCheckWork_;
      FcBlock* next = entity != nullptr ? block.BlockDrawnBy(*entity) : nullptr;
      if (next == nullptr) continue;
      if (next == &holder) {
        if (!mayRefuse) linkOrder_ = LinkOrder::kToBuild;
        return false;
      }
      if (next->linkPlace_ < 0 || next->linkSearch_ == linkSearches_ || linkPlaces_.Rank(next->linkPlace_) > limit) {
        continue;
      }
      next->linkSearch_ = linkSearches_;
      reached.push_back(next);
    }
  }
  // They move, in the order they had, to right after the holder: what
  // leads to them stands before their old places and so before the
  // holder, and what they lead to outside them stands after it.
  std::sort(reached.begin(), reached.end(), [&](const FcBlock* a, const FcBlock* b) {
    return linkPlaces_.Rank(a->linkPlace_) < linkPlaces_.Rank(b->linkPlace_);
  });
  int after = holder.linkPlace_;
  for (FcBlock* block : reached) {
    linkPlaces_.Remove(block->linkPlace_);
    block->linkPlace_ = linkPlaces_.InsertAfter(after);
    after = block->linkPlace_;
  }
  return true;
}

void FcBlockList::BuildLinkOrder() {
  linkPlaces_ = FcOrderList();
  std::unordered_map<const FcBlock*, int> positions;
  positions.reserve(static_cast<std::size_t>(records_.count));
  for (int b = 0; b < records_.count; ++b) {
    positions.emplace(records_[b], b);
    records_[b]->linkPlace_ = -1;
  }
  // A walk from every block in turn, from a list rather than the stack,
  // each block with the next of its entities to look at; the blocks in the
  // order they are finished have every link leading backward.
  enum class Walked : unsigned char { kNot, kOnPath, kDone };
  std::vector<Walked> walked(static_cast<std::size_t>(records_.count), Walked::kNot);
  std::vector<int> finished;
  finished.reserve(static_cast<std::size_t>(records_.count));
  std::vector<std::pair<int, int>> path;
  bool cyclic = false;
  for (int start = 0; start < records_.count; ++start) {
    if (walked[static_cast<std::size_t>(start)] != Walked::kNot) continue;
    walked[static_cast<std::size_t>(start)] = Walked::kOnPath;
    path.emplace_back(start, 0);
    while (!path.empty()) {
      const int b = path.back().first;
      const FcEntitySets& entities = records_[b]->GetEntities();
      const int next = path.back().second++;
      if (next >= entities.GetCount()) {
        walked[static_cast<std::size_t>(b)] = Walked::kDone;
        finished.push_back(b);
        path.pop_back();
        continue;
      }
      ++linkCheckWork_;
      const FcBlock* drawn = records_[b]->BlockDrawnBy(*entities.GetAt(next));
      if (drawn == nullptr) continue;
      const auto found = positions.find(drawn);
      if (found == positions.end()) continue;
      const Walked state = walked[static_cast<std::size_t>(found->second)];
      if (state == Walked::kOnPath) cyclic = true;
      if (state != Walked::kNot) continue;
      walked[static_cast<std::size_t>(found->second)] = Walked::kOnPath;
      path.emplace_back(found->second, 0);
    }
  }
  if (cyclic) {
    linkOrder_ = LinkOrder::kCyclic;
    return;
  }
  int after = linkPlaces_.Front();
  for (auto b = finished.rbegin(); b != finished.rend(); ++b) {
    after = linkPlaces_.InsertAfter(after);
    records_[*b]->linkPlace_ = after;
  }
  linkOrder_ = LinkOrder::kKept;
}
