#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/handle.h"

class FcEntity;
class FcEntitySets;

// The place of an entity in its drawing's current space: the handle of the
// entity before it, 0 at the start; none when the list does not hold it.
std::optional<FcHandle> PlaceInList(const FcEntity& entity);
// The same for each entity of the set, in one pass over the list.
std::vector<std::optional<FcHandle>> PlacesInList(const FcEntitySets& set);

// An entity coming back into the list, with the place it had.
struct FcReturningEntity {
  FcEntity* entity = nullptr;
  std::optional<FcHandle> after;
  std::uint64_t placedAt = 0;
};

// Which of the entities that came back after the same one goes first.
enum class FcReturnOrder {
  // Undo: the places were taken one after the other as the entities left,
  // so the earliest taken is nearest.
  kEarliestFirst,
  // Redo: the places were taken as the entities came, each right behind
  // its neighbour, so the latest taken is nearest.
  kLatestFirst,
};

// Puts the entities into the list, each right after the entity it followed
// (which may be one of them); one whose place is unknown or whose neighbour
// is gone goes at the end, with those that followed it. False when the
// memory cannot be had, and then they are appended.
bool PutBackInPlace(FcEntitySets& space, std::vector<FcReturningEntity> returning, FcReturnOrder order);
