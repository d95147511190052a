#include "filers/object_map.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "filers/large_pages.h"

namespace {

constexpr std::size_t kMinimumCapacity = 1024;
// Below a large page the advice could not take effect.
constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;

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
  const auto byHandle = [](const FcObjectMapEntry& a, const FcObjectMapEntry& b) { return a.handle < b.handle; };
  // An entry lands before every entry of an equal handle inserted earlier:
  // entries are reversed before a stable sort, and on a tie the merge puts
  // the ordered entry behind the waiting ones.
  if (ordered_ < entries_.size() / 2) {
    // Mostly waiting (a writer saves the high handles of the model space
    // before the blocks): a copy of the waiting ones would take as much
    // fresh memory as the map, so the map is sorted where it stands.
    std::reverse(entries_.begin(), entries_.end());
    std::stable_sort(entries_.begin(), entries_.end(), byHandle);
    moveWork_ += entries_.size();
    ordered_ = entries_.size();
    return;
  }
  const auto waitingStart = entries_.begin() + static_cast<std::ptrdiff_t>(ordered_);
  std::vector<FcObjectMapEntry> waiting;
  waiting.reserve(entries_.size() - ordered_);
  AdviseLargePagesFor(waiting);
  waiting.assign(waitingStart, entries_.end());
  std::reverse(waiting.begin(), waiting.end());
  std::stable_sort(waiting.begin(), waiting.end(), byHandle);
  // Merged from the back into the map itself: only the waiting entries
  // need room of their own, and the ordered entries below the smallest
  // waiting handle stay where they are.
  std::size_t ordered = ordered_;
  std::size_t to = entries_.size();
  for (std::size_t left = waiting.size(); left > 0;) {
    if (ordered > 0 && !(entries_[ordered - 1].handle < waiting[left - 1].handle)) {
      entries_[--to] = entries_[--ordered];
    } else {
      entries_[--to] = waiting[--left];
    }
    ++moveWork_;
  }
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
