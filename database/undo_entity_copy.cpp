#include "database/undo_entity_copy.h"

#include <atomic>

#include "database/entity.h"

namespace {

std::atomic<FcUndoCopyMaker>& InstalledMaker() {
  static std::atomic<FcUndoCopyMaker> maker{nullptr};
  return maker;
}

}  // namespace

void SetUndoCopyMaker(FcUndoCopyMaker maker) { InstalledMaker().store(maker, std::memory_order_release); }

FcEntity* MakeUndoCopy(const FcEntity& entity) {
  const FcUndoCopyMaker maker = InstalledMaker().load(std::memory_order_acquire);
  return maker != nullptr ? maker(entity) : entity.Clone();
}
