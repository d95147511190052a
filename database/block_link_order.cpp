#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "database/block.h"
#include "database/entity.h"
#include "database/entity_sets.h"
#include "database/record_name_index.h"

bool FcBlockList::AcceptLink(FcBlock& holder, FcBlock& drawn, bool mayRefuse) {
  if (&drawn == &holder) {
    if (!mayRefuse) DropLinkOrder();
    return false;
  }
  if (linkOrder_ == LinkOrder::kToBuild) BuildLinkOrder();
  const int holderPlace = LinkPlaceOf(holder);
  const int drawnPlace = LinkPlaceOf(drawn);
  if (linkOrder_ == LinkOrder::kCyclic || holderPlace < 0 || drawnPlace < 0) return !drawn.ReachesBlock(&holder);
  const std::uint64_t limit = linkPlaces_.Rank(holderPlace);
  if (linkPlaces_.Rank(drawnPlace) > limit) return true;
  // Only the blocks the link reaches that stand before its holder may lead
  // back to it; beyond the holder, every link leads further away.
  std::vector<std::pair<FcBlock*, int>> reached{{&drawn, drawnPlace}};
  std::unordered_set<const FcBlock*> seen{&drawn};
  for (std::size_t i = 0; i < reached.size(); ++i) {
    const FcBlock& block = *reached[i].first;
    for (const FcEntity* entity : block.GetEntities()) {
      ++linkCheckWork_;
      FcBlock* next = entity != nullptr ? block.BlockDrawnBy(*entity) : nullptr;
      if (next == nullptr) continue;
      if (next == &holder) {
        if (!mayRefuse) DropLinkOrder();
        return false;
      }
      const int place = LinkPlaceOf(*next);
      if (place < 0 || linkPlaces_.Rank(place) > limit || !seen.insert(next).second) continue;
      reached.emplace_back(next, place);
    }
  }
  // They move, in the order they had, to right after the holder: what
  // leads to them stands before their old places and so before the
  // holder, and what they lead to outside them stands after it.
  std::sort(reached.begin(), reached.end(),
            [&](const auto& a, const auto& b) { return linkPlaces_.Rank(a.second) < linkPlaces_.Rank(b.second); });
  int after = holderPlace;
  for (const auto& [block, place] : reached) {
    ClearLinkPlace(*block);
    after = PlaceLinkAfter(*block, after);
  }
  return true;
}

void FcBlockList::BuildLinkOrder() {
  DropLinkOrder();
  std::unordered_map<const FcBlock*, int> positions;
  positions.reserve(static_cast<std::size_t>(records_.count));
  for (int b = 0; b < records_.count; ++b) positions.emplace(records_[b], b);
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
      NoteDrawer(*records_[b], *entities.GetAt(next));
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
    DropLinkOrder();
    linkOrder_ = LinkOrder::kCyclic;
    return;
  }
  linkOrder_ = LinkOrder::kKept;
  int after = linkPlaces_.Front();
  for (auto b = finished.rbegin(); b != finished.rend(); ++b) after = PlaceLinkAfter(*records_[*b], after);
}

void FcBlockList::NoteLink(FcBlock& holder, const FcEntity& entity) {
  if (linkOrder_ != LinkOrder::kKept) return;
  NoteDrawer(holder, entity);
  if (FcBlock* drawn = holder.BlockDrawnBy(entity)) AcceptLink(holder, *drawn, false);
}

void FcBlockList::NoteDrawer(FcBlock& holder, const FcEntity& entity) {
  if (const FcHandle handle = entity.GetReferencedBlockHandle(); handle != 0) {
    drawersByHandle_[handle].insert(&holder);
    return;
  }
  const std::string_view name = entity.GetReferencedBlockName();
  if (!name.empty()) drawersByName_[FoldedName(name, GetNamesCodePage())].insert(&holder);
}

void FcBlockList::LinkItsDrawers(FcBlock& block) {
  if (linkOrder_ != LinkOrder::kKept) return;
  // Taking a link may drop the order, and the lists with it.
  std::vector<FcBlock*> holders;
  const auto byHandle = drawersByHandle_.find(block.GetHandle());
  if (byHandle != drawersByHandle_.end() && FindByHandle(block.GetHandle()) == &block) {
    holders.assign(byHandle->second.begin(), byHandle->second.end());
  }
  const auto byName = drawersByName_.find(FoldedName(block.GetName(), GetNamesCodePage()));
  if (byName != drawersByName_.end() && FindByName(block.GetName()) == &block) {
    holders.insert(holders.end(), byName->second.begin(), byName->second.end());
  }
  for (FcBlock* holder : holders) {
    if (linkOrder_ != LinkOrder::kKept) return;
    // Only a block with a place is one of the table's.
    if (linkPlaceOf_.contains(holder)) AcceptLink(*holder, block, false);
  }
}

std::vector<const FcBlock*> FcBlockList::GetKeptLinkOrder() const {
  if (linkOrder_ != LinkOrder::kKept) return {};
  std::vector<std::pair<std::uint64_t, const FcBlock*>> ranked;
  ranked.reserve(linkPlaceOf_.size());
  for (const auto& [block, place] : linkPlaceOf_) ranked.emplace_back(linkPlaces_.Rank(place), block);
  std::sort(ranked.begin(), ranked.end());
  std::vector<const FcBlock*> order;
  order.reserve(ranked.size());
  for (const auto& entry : ranked) order.push_back(entry.second);
  return order;
}

void FcBlockList::DropLinkOrder() {
  linkOrder_ = LinkOrder::kToBuild;
  // The work of the order dropped stays counted.
  linkCheckWork_ += linkPlaces_.GetWork();
  linkPlaces_ = FcOrderList();
  linkPlaceOf_.clear();
  drawersByHandle_.clear();
  drawersByName_.clear();
}

int FcBlockList::LinkPlaceOf(const FcBlock& block) const {
  const auto found = linkPlaceOf_.find(&block);
  return found != linkPlaceOf_.end() ? found->second : -1;
}

int FcBlockList::PlaceLinkAfter(FcBlock& block, int place) {
  const int made = linkPlaces_.InsertAfter(place);
  linkPlaceOf_[&block] = made;
  return made;
}

void FcBlockList::ClearLinkPlace(const FcBlock& block) {
  const auto found = linkPlaceOf_.find(&block);
  if (found == linkPlaceOf_.end()) return;
  linkPlaces_.Remove(found->second);
  linkPlaceOf_.erase(found);
}
