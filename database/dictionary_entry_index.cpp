/*
 * Keeps positions in a dictionary's entry vector, not pointers, because the vector may move its
 * entries as it grows. Build fills the look-ups from scratch; from then on Appended and Linked
 * keep them in step while entries are added and take their objects. A removal or reordering shifts
 * positions, so it calls for Invalidate, after which both updates do nothing until the next Build.
 */
#include "database/dictionary_entry_index.h"

#include <algorithm>

#include "core/code_pages.h"
#include "database/dictionary.h"

void DictionaryEntryIndex::Invalidate() {
  valid_ = false;
  names_.Invalidate();
  awaiting_.clear();
  holding_.clear();
  heldHandles_.clear();
  nested_.clear();
}

void DictionaryEntryIndex::Build(const std::vector<FcDictionaryEntry>& entries) {
  Invalidate();
  const int count = static_cast<int>(entries.size());
  names_.Build(count, kDefaultCodePage, [&entries](int i) {
    return std::string_view(entries[static_cast<std::size_t>(i)].name);
  });
  for (int i = 0; i < count; ++i) Note(i, entries[static_cast<std::size_t>(i)]);
  valid_ = true;
  CountScanned(entries.size());
}

void DictionaryEntryIndex::Note(int position, const FcDictionaryEntry& entry) {
  if (entry.object == nullptr) {
    // Build and Appended come here in rising position order, so the front of the list is the first
    // entry awaiting the handle.
    awaiting_[entry.handle].push_back(position);
    return;
  }
  NoteHeld(position, *entry.object);
  if (dynamic_cast<const FcDictionary*>(entry.object) != nullptr) nested_.push_back(position);
}

void DictionaryEntryIndex::NoteHeld(int position, const FcObject& object) {
  holding_.emplace(&object, position);
  const auto [held, added] = heldHandles_.emplace(object.GetHandle(), position);
  // Linking can happen out of order. Entries noted at 7 and then at 3 under one handle leave 3,
  // the one a scan from the start would meet first.
  if (!added && position < held->second) held->second = position;
}

int DictionaryEntryIndex::FindName(std::string_view name) const { return names_.Find(name); }

int DictionaryEntryIndex::FindHeldHandle(FcHandle handle) const {
  const auto hit = heldHandles_.find(handle);
  return hit != heldHandles_.end() ? hit->second : -1;
}

int DictionaryEntryIndex::FindHolding(const FcObject* object) const {
  const auto hit = holding_.find(object);
  return hit != holding_.end() ? hit->second : -1;
}

int DictionaryEntryIndex::FindAwaiting(FcHandle handle) const {
  const auto hit = awaiting_.find(handle);
  return hit != awaiting_.end() ? hit->second.front() : -1;
}

void DictionaryEntryIndex::Appended(const std::vector<FcDictionaryEntry>& entries) {
  if (!valid_) return;
  const int position = static_cast<int>(entries.size()) - 1;
  names_.Appended(position, entries.back().name);
  Note(position, entries.back());
}

void DictionaryEntryIndex::Linked(int position, const FcDictionaryEntry& entry) {
  if (!valid_) return;
  const auto awaited = awaiting_.find(entry.handle);
  if (awaited != awaiting_.end()) {
    std::vector<int>& positions = awaited->second;
    positions.erase(std::remove(positions.begin(), positions.end(), position), positions.end());
    // FindAwaiting takes front() of whatever list it finds, so an emptied list must not stay in
    // the map.
    if (positions.empty()) awaiting_.erase(awaited);
  }
  NoteHeld(position, *entry.object);
  if (dynamic_cast<const FcDictionary*>(entry.object) == nullptr) return;
  // Inserting at the lower bound keeps the positions sorted: 5 added to 2, 9 gives 2, 5, 9.
  nested_.insert(std::lower_bound(nested_.begin(), nested_.end(), position), position);
}
