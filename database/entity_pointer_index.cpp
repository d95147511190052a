/*
 * Finds an entity by deriving a home slot from its address and stepping forward, past the end to
 * slot 0, until the entity or an empty slot turns up. Look-ups rest on two rules: some slot is
 * always empty, for which Insert grows the table beforehand, and no gap lies between an entity's
 * home and its slot, which Erase restores by moving entries back.
 */
#include "database/entity_pointer_index.h"

#include <algorithm>
#include <new>

#include "core/prime_table_sizes.h"
#include "core/table_home.h"

std::size_t EntityPointerIndex::HomeSlot(const FcEntity* entity) const {
  return TableHome(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(entity)), slots_.size());
}

namespace {

thread_local std::size_t pointerIndexProbes = 0;

}  // namespace

std::size_t EntityPointerIndex::ProbesOnThisThread() { return pointerIndexProbes; }

std::size_t EntityPointerIndex::FindSlot(const FcEntity* entity) const {
  std::size_t slot = HomeSlot(entity);
  std::size_t looked = 1;
  for (; slots_[slot] != nullptr && slots_[slot] != entity; ++looked) slot = NextSlot(slot);
  pointerIndexProbes += looked;
  return slot;
}

std::size_t EntityPointerIndex::NextSlot(std::size_t slot) const { return slot + 1 == slots_.size() ? 0 : slot + 1; }

bool EntityPointerIndex::Contains(const FcEntity* entity) const {
  // A new or cleared index has no slots at all, so the probe must not start.
  if (entity == nullptr || size_ == 0) return false;
  return slots_[FindSlot(entity)] != nullptr;
}

std::size_t EntityPointerIndex::Count(const FcEntity* entity) const {
  if (entity == nullptr || size_ == 0) return 0;
  // Every occurrence lies in the run of full slots from the entity's home.
  std::size_t count = 0;
  for (std::size_t slot = HomeSlot(entity); slots_[slot] != nullptr; slot = NextSlot(slot)) {
    if (slots_[slot] == entity) ++count;
  }
  return count;
}

void EntityPointerIndex::Insert(const FcEntity* entity) {
  if (entity == nullptr) return;
  // At most three quarters full, so that probes stay short.
  if ((size_ + 1) * 4 > slots_.size() * 3) Grow();
  std::size_t slot = HomeSlot(entity);
  std::size_t looked = 1;
  // An equal pointer does not stop the probe, so a duplicate takes a slot of its own.
  for (; slots_[slot] != nullptr; ++looked) slot = NextSlot(slot);
  pointerIndexProbes += looked;
  slots_[slot] = entity;
  ++size_;
}

void EntityPointerIndex::Erase(const FcEntity* entity) {
  if (!Contains(entity)) return;
  std::size_t hole = FindSlot(entity);
  // Entries after the hole move back into it when their probe passes it,
  // so that no probe meets an empty slot before its entity.
  for (std::size_t next = NextSlot(hole); slots_[next] != nullptr; next = NextSlot(next)) {
    const std::size_t home = HomeSlot(slots_[next]);
    // With 11 slots, hole 9 and next 1, an entry whose home is 10, 0 or 1 stays, while one with
    // home 8 moves into the hole.
    const bool homeAfterHole = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
    if (homeAfterHole) continue;
    slots_[hole] = slots_[next];
    hole = next;
  }
  slots_[hole] = nullptr;
  --size_;
}

void EntityPointerIndex::Clear() {
  std::vector<const FcEntity*>().swap(slots_);
  size_ = 0;
}

void EntityPointerIndex::Grow() {
  const auto larger = std::upper_bound(kPrimeTableSizes.begin(), kPrimeTableSizes.end(), slots_.size());
  if (larger == kPrimeTableSizes.end()) throw std::bad_alloc();
  // Allocated before the swap, so a failure leaves the index as it was.
  std::vector<const FcEntity*> old(static_cast<std::size_t>(*larger), nullptr);
  old.swap(slots_);
  // Insert counts the entities again, and the larger table takes them without growing.
  size_ = 0;
  for (const FcEntity* entity : old) {
    if (entity != nullptr) Insert(entity);
  }
}
