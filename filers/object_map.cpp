#include "filers/object_map.h"

#include <algorithm>
#include <span>
#include <vector>

#include "filers/large_pages.h"
#include "filers/object_map_sort.h"

namespace {

constexpr std::size_t kMinimumCapacity = 1024;
// Below a large page the advice could not take effect.
constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;
// Scratch for putting waiting entries in place: 64 KB, which the heap
// has at hand, where room for all that waited would be megabytes of fresh
// memory in a large drawing's save.
constexpr std::size_t kMergeRoom = 4096;

// The map of a large drawing takes megabytes that nothing has touched
// yet: in small pages their first touch costs a fault every few hundred
// entries.
void AdviseLargePagesFor(std::vector<FcObjectMapEntry>& entries) {
  const std::size_t bytes = entries.capacity() * sizeof(FcObjectMapEntry);
  if (bytes >= kLargePageBytes) AdviseLargePages(entries.data(), bytes);
}

}  // namespace

void FcObjectMap::Reserve(std::size_t n) {
  const std::size_t needed = entries_.size() + n;
  if (needed <= entries_.capacity()) {
    return;
  }
  // Growing by a fixed step would copy the whole map once per step, which
  // for a drawing of a million objects moves gigabytes; doubling keeps the
  // copying linear in the size of the map.
  entries_.reserve(std::max({needed, entries_.capacity() * 2, kMinimumCapacity}));
  AdviseLargePagesFor(entries_);
}

void FcObjectMap::Insert(FcHandle handle, std::int64_t offset) {
  const bool inOrder = ordered_ == entries_.size() && (entries_.empty() || handle > entries_.back().handle);
  entries_.push_back({handle, offset});
  if (inOrder) ordered_ = entries_.size();
}

void FcObjectMap::MergeWaiting() const {
  if (ordered_ == entries_.size()) return;
  std::vector<FcObjectMapEntry> room(std::min(entries_.size(), kMergeRoom));
  const std::span<FcObjectMapEntry> entries(entries_);
  if (ordered_ < entries_.size() / 2) {
    // Mostly waiting (a writer saves the high handles of the model space
    // before the blocks): the few ordered entries are sorted with the rest
    // where the map stands.
    SortLatestFirst(entries, room);
    moveWork_ += entries_.size();
    ordered_ = entries_.size();
    return;
  }
  // The waiting entries are sorted where they wait and merged in: only
  // the ordered entries above the lowest waiting handle move.
  SortLatestFirst(entries.subspan(ordered_), room);
  moveWork_ += MergeLatestFirst(entries, ordered_, room);
  ordered_ = entries_.size();
}

const std::vector<FcObjectMapEntry>& FcObjectMap::Entries() const {
  MergeWaiting();
  return entries_;
}

std::vector<FcObjectMapEntry> FcObjectMap::KeepOnePerHandle(
    const std::function<bool(const FcObjectMapEntry&)>& holdsHandle) {
  MergeWaiting();
  std::vector<FcObjectMapEntry> dropped;
  std::size_t kept = 0;
  for (std::size_t run = 0; run < entries_.size();) {
    std::size_t end = run + 1;
    while (end < entries_.size() && entries_[end].handle == entries_[run].handle) ++end;
    std::size_t chosen = run;
    if (end - run > 1) {
      const auto holding = std::find_if(entries_.begin() + static_cast<std::ptrdiff_t>(run),
                                        entries_.begin() + static_cast<std::ptrdiff_t>(end), holdsHandle);
      if (holding != entries_.begin() + static_cast<std::ptrdiff_t>(end)) {
        chosen = static_cast<std::size_t>(holding - entries_.begin());
      }
      for (std::size_t i = run; i < end; ++i) {
        if (i != chosen) dropped.push_back(entries_[i]);
      }
    }
    entries_[kept++] = entries_[chosen];
    run = end;
  }
  entries_.resize(kept);
  ordered_ = kept;
  lastFound_ = 0;
  return dropped;
}

bool FcObjectMap::IsOnly(std::size_t index) const {
  MergeWaiting();
  const FcHandle handle = entries_[index].handle;
  return (index == 0 || entries_[index - 1].handle != handle) &&
         (index + 1 == entries_.size() || entries_[index + 1].handle != handle);
}

std::int64_t FcObjectMap::Find(FcHandle handle) const {
  const std::size_t index = FindIndex(handle);
  return index == kNotFound ? -1 : entries_[index].offset;
}

std::size_t FcObjectMap::FindIndex(FcHandle handle) const {
  MergeWaiting();
  // A handle that occurs once is the entry the search would find; equal
  // handles are left to the search, which decides between them.
  for (const std::size_t guess : {lastFound_, lastFound_ + 1}) {
    if (guess < entries_.size() && entries_[guess].handle == handle && IsOnly(guess)) {
      lastFound_ = guess;
      return guess;
    }
  }
  std::int64_t low = 0;
  std::int64_t high = static_cast<std::int64_t>(entries_.size()) - 1;
  while (low <= high) {
    const std::int64_t middle = (low + high) / 2;
    const FcObjectMapEntry& entry = entries_[static_cast<std::size_t>(middle)];
    if (entry.handle == handle) {
      lastFound_ = static_cast<std::size_t>(middle);
      return lastFound_;
    }
    if (handle < entry.handle) {
      high = middle - 1;
    } else {
      low = middle + 1;
    }
  }
  return kNotFound;
}
