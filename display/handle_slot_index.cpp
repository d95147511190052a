#include "display/handle_slot_index.h"

#include <algorithm>
#include <atomic>
#include <new>

#include "core/prime_table_sizes.h"

namespace {

// The smallest table that holds count entries at most three quarters full.
std::size_t CapacityFor(std::size_t count) {
  const std::uint64_t needed = static_cast<std::uint64_t>(count) + count / 3 + 1;
  const auto size = std::lower_bound(kPrimeTableSizes.begin(), kPrimeTableSizes.end(), needed);
  if (size == kPrimeTableSizes.end()) throw std::bad_alloc();
  return static_cast<std::size_t>(*size);
}

std::atomic<std::size_t> growths{0};

}  // namespace

std::size_t HandleSlotIndex::Growths() { return growths.load(std::memory_order_relaxed); }

void HandleSlotIndex::GrowForOneMore() {
  if (entries_.empty() || (size_ + 1) * 4 > entries_.size() * 3) Rehash(CapacityFor(size_ + 1));
}

void HandleSlotIndex::EraseAt(std::size_t hole) {
  if (entries_[hole].slot < 0) return;
  // Entries after the hole move back into it when their probe passes it,
  // so that no probe meets an empty entry before its handle.
  for (std::size_t next = Next(hole); entries_[next].slot >= 0; next = Next(next)) {
    const std::size_t home = HomeOf(entries_[next].mixed);
    const bool homeAfterHole = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
    if (homeAfterHole) continue;
    entries_[hole] = entries_[next];
    hole = next;
  }
  entries_[hole] = Entry{};
  --size_;
}

void HandleSlotIndex::Clear() {
  std::vector<Entry>().swap(entries_);
  size_ = 0;
}

void HandleSlotIndex::Empty() {
  if (size_ == 0) return;
  std::fill(entries_.begin(), entries_.end(), Entry{});
  size_ = 0;
}

void HandleSlotIndex::Reserve(std::size_t count) {
  if (CapacityFor(count) > entries_.size()) Rehash(CapacityFor(count));
}

void HandleSlotIndex::Rehash(std::size_t capacity) {
  if (size_ > 0) growths.fetch_add(1, std::memory_order_relaxed);
  std::vector<Entry> old(capacity);
  old.swap(entries_);
  // The entries are distinct: each goes to the first empty entry of its probe.
  for (const Entry& entry : old) {
    if (entry.slot < 0) continue;
    std::size_t position = HomeOf(entry.mixed);
    while (entries_[position].slot >= 0) position = Next(position);
    entries_[position] = entry;
  }
}
