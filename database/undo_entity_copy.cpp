#include "database/undo_entity_copy.h"

#include <atomic>

#include "database/entity.h"
#include "database/owned_copies.h"

namespace {

constinit std::atomic<FcUndoTieKeeper> installedKeeper{nullptr};

void KeepTies(const FcEntity& source, FcEntity& target) {
  const FcUndoTieKeeper keeper = installedKeeper.load(std::memory_order_acquire);
  if (keeper != nullptr) keeper(source, target);
}

}  // namespace

void SetUndoTieKeeper(FcUndoTieKeeper keeper) { installedKeeper.store(keeper, std::memory_order_release); }

FcEntity* MakeUndoCopy(const FcEntity& entity) {
  FcEntity* copy = entity.Clone();
  if (copy == nullptr) return nullptr;
  KeepTies(entity, *copy);
  GiveWholeExtDictionary(entity, *copy);
  return copy;
}

void RestoreFromUndoCopy(FcEntity& entity, const FcEntity& copy) {
  entity.Copy(&copy);
  KeepTies(copy, entity);
}
