#include "database/undo_entity_places.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "database/entity.h"
#include "database/entity_sets.h"
#include "database/graph.h"

namespace {

const FcEntitySets* CurrentSpaceOf(const FcEntity& entity) {
  const FcGraph* graph = OwnerGraphOf(entity);
  return graph != nullptr ? graph->GetCurrentEntitySet() : nullptr;
}

FcHandle HandleBefore(const FcEntitySets& space, int index) {
  const FcEntity* before = space.GetAt(index - 1);
  return before != nullptr ? before->GetHandle() : 0;
}

// Lays the returning entities out: the list's own entities in order, each
// followed by the entities that come back after it, each of those followed
// by its own followers. Walked with a stack of its own: one erasure of a
// long run of the list makes a chain as long.
class ReturnLayout {
 public:
  ReturnLayout(const FcEntitySets& space, std::vector<FcReturningEntity>& returning, FcReturnOrder order)
      : space_(space), returning_(returning), laid_(returning.size(), false) {
    std::unordered_set<FcHandle> present;
    present.reserve(static_cast<std::size_t>(space.GetCount()) + returning.size());
    for (const FcEntity* entity : space) present.insert(entity->GetHandle());
    for (std::size_t i = 0; i < returning.size(); ++i) {
      present.insert(returning[i].entity->GetHandle());
      returningByHandle_.emplace(returning[i].entity->GetHandle(), i);
    }
    for (std::size_t i = 0; i < returning.size(); ++i) {
      const std::optional<FcHandle>& after = returning[i].after;
      if (after.has_value() && (*after == 0 || present.contains(*after))) followers_[*after].push_back(i);
    }
    for (auto& [after, list] : followers_) {
      std::stable_sort(list.begin(), list.end(), [&](std::size_t a, std::size_t b) {
        return order == FcReturnOrder::kEarliestFirst ? returning[a].placedAt < returning[b].placedAt
                                                      : returning[a].placedAt > returning[b].placedAt;
      });
    }
  }

  // Each returning entity with its index in the list that results.
  std::vector<std::pair<int, FcEntity*>> Places() {
    LayFollowersOf(0);
    for (const FcEntity* entity : space_) {
      ++next_;
      LayFollowersOf(entity->GetHandle());
    }
    for (std::size_t i = 0; i < returning_.size(); ++i) {
      if (!laid_[i]) LayFrom(FirstOfChain(i));
    }
    return std::move(placed_);
  }

 private:
  // The entity that the chain of returning followers up to this one starts
  // with: the one that is not put back after another returning entity.
  std::size_t FirstOfChain(std::size_t i) const {
    for (std::size_t steps = 0; steps < returning_.size(); ++steps) {
      const std::optional<FcHandle>& after = returning_[i].after;
      if (!after.has_value()) return i;
      const auto found = returningByHandle_.find(*after);
      if (found == returningByHandle_.end() || laid_[found->second]) return i;
      i = found->second;
    }
    return i;
  }

  void LayFollowersOf(FcHandle handle) {
    const auto found = followers_.find(handle);
    if (found == followers_.end()) return;
    for (const std::size_t i : found->second) LayFrom(i);
  }

  void LayFrom(std::size_t first) {
    std::vector<std::size_t> stack{first};
    while (!stack.empty()) {
      const std::size_t i = stack.back();
      stack.pop_back();
      if (laid_[i]) continue;
      laid_[i] = true;
      placed_.emplace_back(next_++, returning_[i].entity);
      const auto found = followers_.find(returning_[i].entity->GetHandle());
      if (found == followers_.end()) continue;
      stack.insert(stack.end(), found->second.rbegin(), found->second.rend());
    }
  }

  const FcEntitySets& space_;
  std::vector<FcReturningEntity>& returning_;
  std::unordered_map<FcHandle, std::vector<std::size_t>> followers_;
  std::unordered_map<FcHandle, std::size_t> returningByHandle_;
  std::vector<bool> laid_;
  std::vector<std::pair<int, FcEntity*>> placed_;
  int next_ = 0;
};

}  // namespace

std::optional<FcHandle> PlaceInList(const FcEntity& entity) {
  const FcEntitySets* space = CurrentSpaceOf(entity);
  if (space == nullptr) return std::nullopt;
  const int index = space->IndexOf(&entity);
  if (index < 0) return std::nullopt;
  return HandleBefore(*space, index);
}

std::vector<std::optional<FcHandle>> PlacesInList(const FcEntitySets& set) {
  std::vector<std::optional<FcHandle>> places(static_cast<std::size_t>(set.GetCount()));
  const FcEntitySets* space = nullptr;
  std::unordered_map<const FcEntity*, std::size_t> wanted;
  wanted.reserve(places.size());
  for (int i = 0; i < set.GetCount(); ++i) {
    const FcEntity* entity = set.GetAt(i);
    if (entity == nullptr) continue;
    if (space == nullptr) space = CurrentSpaceOf(*entity);
    wanted.emplace(entity, static_cast<std::size_t>(i));
  }
  if (space == nullptr) return places;
  for (int i = 0; i < space->GetCount(); ++i) {
    const auto found = wanted.find(space->GetAt(i));
    if (found != wanted.end()) places[found->second] = HandleBefore(*space, i);
  }
  return places;
}

bool PutBackInPlace(FcEntitySets& space, std::vector<FcReturningEntity> returning, FcReturnOrder order) {
  if (returning.empty()) return true;
  const std::vector<std::pair<int, FcEntity*>> places = ReturnLayout(space, returning, order).Places();
  // The list is laid anew in one pass: putting each entity in on its own
  // would move the rest of a large list once per entity.
  FcEntitySets laid(space.GetGrowthStep());
  laid.SetOwnerBlock(space.GetOwnerBlock());
  if (laid.Reserve(space.GetCount() + static_cast<int>(places.size()) + 1)) {
    std::size_t next = 0;
    for (int own = 0; own < space.GetCount() || next < places.size();) {
      const bool returns = next < places.size() && (places[next].first == laid.GetCount() || own == space.GetCount());
      laid.AddNew(returns ? places[next++].second : space.GetAt(own++));
    }
    space.TakeFrom(laid);
    return true;
  }
  for (const FcReturningEntity& each : returning) space.Add(each.entity);
  return false;
}
