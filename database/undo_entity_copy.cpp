#include "database/undo_entity_copy.h"

#include <atomic>

#include "database/entity.h"

namespace {

constinit std::atomic<FcUndoCopyMaker> installedMaker{nullptr};

}  // namespace

void SetUndoCopyMaker(FcUndoCopyMaker maker) { installedMaker.store(maker, std::memory_order_release); }

FcEntity* MakeUndoCopy(const FcEntity& entity) {
  const FcUndoCopyMaker maker = installedMaker.load(std::memory_order_acquire);
  return maker != nullptr ? maker(entity) : entity.Clone();
}
