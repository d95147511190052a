#include "database/layer_members.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

thread_local std::size_t handleRemovalWork = 0;

// Lists up to this length are searched however often removals walk them,
// and a list is indexed only once this many removals have walked it.
constexpr int kLongestSearched = 64;
constexpr int kFewestWalksIndexed = 4;

}  // namespace

std::size_t LayerHandleRemovalWork() { return handleRemovalWork; }

const CDataArray<FcHandle>& FcLayerMembers::Handles() const {
  if (stale_ > 0) Shed();
  return handles_;
}

void FcLayerMembers::Add(FcHandle handle) {
  handles_.Add(handle);
  if (indexed_) ++index_[handle].live;
}

void FcLayerMembers::Remove(FcHandle handle) {
  if (!indexed_) {
    Walked(static_cast<std::size_t>(std::max(handles_.count, 0)));
    handles_.Remove(handle);
    return;
  }
  ++handleRemovalWork;
  const auto found = index_.find(handle);
  if (found != index_.end()) MarkStale(found->second, found->second.live);
}

void FcLayerMembers::RemoveLast(FcHandle handle) {
  if (indexed_) {
    ++handleRemovalWork;
    const auto found = index_.find(handle);
    if (found != index_.end()) MarkStale(found->second, std::min(found->second.live, 1));
    return;
  }
  FcHandle* const first = handles_.items;
  FcHandle* const last = first + std::max(handles_.count, 0);
  const auto at = std::find(std::make_reverse_iterator(last), std::make_reverse_iterator(first), handle);
  Walked(static_cast<std::size_t>(at - std::make_reverse_iterator(last)));
  if (at == std::make_reverse_iterator(first)) return;
  std::copy(at.base(), last, at.base() - 1);
  --handles_.count;
}

void FcLayerMembers::RemoveEach(const std::unordered_set<FcHandle>& handles) {
  if (handles.empty() || handles_.count <= 0) return;
  if (indexed_) {
    for (const FcHandle handle : handles) RemoveLast(handle);
    return;
  }
  FcHandle* const first = handles_.items;
  FcHandle* const last = first + handles_.count;
  // Looked for from the end, where the entities a step made or put back
  // are listed, until each is found: an undo of a step costs what the step
  // holds, however long the list.
  std::unordered_set<FcHandle> missing = handles;
  std::vector<FcHandle*> found;
  std::size_t walked = 0;
  for (FcHandle* at = last; at != first && !missing.empty();) {
    --at;
    ++walked;
    if (missing.erase(*at) != 0) found.push_back(at);
  }
  if (found.empty()) {
    Walked(walked);
    return;
  }
  // Found from the end: the last one found stands first.
  FcHandle* kept = found.back();
  for (FcHandle* at = found.back(); at != last; ++at) {
    ++walked;
    if (!found.empty() && at == found.back()) {
      found.pop_back();
      continue;
    }
    *kept++ = *at;
  }
  handles_.count = static_cast<int>(kept - first);
  Walked(walked);
}

void FcLayerMembers::ReleaseSpare() {
  if (stale_ > 0) Shed();
  handles_.ReleaseSpare();
}

void FcLayerMembers::Walked(std::size_t slots) {
  handleRemovalWork += slots;
  walked_ += slots;
  ++walks_;
  // One removal of many entities walks the list once or twice over, and
  // leaves no index behind.
  if (walks_ >= kFewestWalksIndexed && handles_.count > kLongestSearched &&
      walked_ > 2 * static_cast<std::size_t>(handles_.count)) {
    BuildIndex();
  }
}

void FcLayerMembers::BuildIndex() {
  index_.reserve(static_cast<std::size_t>(handles_.count));
  for (int i = 0; i < handles_.count; ++i) ++index_[handles_.items[i]].live;
  handleRemovalWork += static_cast<std::size_t>(handles_.count);
  indexed_ = true;
}

void FcLayerMembers::MarkStale(Entries& entries, int count) {
  if (count <= 0) return;
  entries.live -= count;
  entries.stale += count;
  stale_ += count;
  if (2 * stale_ > handles_.count) Shed();
}

void FcLayerMembers::Shed() const {
  FcHandle* kept = handles_.items;
  for (int i = 0; i < handles_.count; ++i) {
    const FcHandle handle = handles_.items[i];
    const auto found = index_.find(handle);
    if (found != index_.end() && found->second.stale > 0) {
      --found->second.stale;
      if (found->second.stale == 0 && found->second.live == 0) index_.erase(found);
      continue;
    }
    *kept++ = handle;
  }
  handleRemovalWork += static_cast<std::size_t>(handles_.count);
  handles_.count = static_cast<int>(kept - handles_.items);
  stale_ = 0;
}
