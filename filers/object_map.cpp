#include "filers/object_map.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr std::size_t kMinimumCapacity = 1024;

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
}

void FcObjectMap::Insert(FcHandle handle, std::int64_t offset) {
  const bool inOrder = ordered_ == entries_.size() && (entries_.empty() || handle > entries_.back().handle);
  entries_.push_back({handle, offset});
  if (inOrder) ordered_ = entries_.size();
}

void FcObjectMap::MergeWaiting() const {
  if (ordered_ == entries_.size()) return;
  const auto byHandle = [](const FcObjectMapEntry& a, const FcObjectMapEntry& b) { return a.handle < b.handle; };
  // An entry lands before every entry of an equal handle inserted earlier:
  // the waiting ones are reversed before a stable sort, and they come first
  // in the merge, which keeps its first range ahead on ties.
  const auto waiting = entries_.begin() + static_cast<std::ptrdiff_t>(ordered_);
  std::reverse(waiting, entries_.end());
  std::stable_sort(waiting, entries_.end(), byHandle);
  std::vector<FcObjectMapEntry> merged;
  merged.reserve(entries_.capacity());
  std::merge(waiting, entries_.end(), entries_.begin(), waiting, std::back_inserter(merged), byHandle);
  moveWork_ += merged.size();
  entries_.swap(merged);
  ordered_ = entries_.size();
}

const std::vector<FcObjectMapEntry>& FcObjectMap::Entries() const {
  MergeWaiting();
  return entries_;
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
