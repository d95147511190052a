#pragma once

#include <atomic>
#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/handle.h"
#include "database/record_name_index.h"

class FcObject;
struct FcDictionaryEntry;

// The look-ups of a large dictionary's entries: by name, folded as
// EqualsNoCase folds it; by the handle an entry without its object awaits;
// by the object an entry holds; and the entries that hold dictionaries. It is kept as entries are
// appended and take their objects, which is how a reader fills a
// dictionary of thousands of records; any other change drops it, and the
// owner builds it again.
class DictionaryEntryIndex {
 public:
  // Smaller dictionaries, most of them extension dictionaries of an entry
  // or two, are scanned rather than indexed.
  static constexpr std::size_t kFewestIndexed = 16;

  bool IsValid() const { return valid_; }
  void Invalidate();
  void Build(const std::vector<FcDictionaryEntry>& entries);
  // The first position with the name, -1 for none; only for a valid index
  // and a non-empty name.
  int FindName(std::string_view name) const;
  // The first position of an entry without object that awaits the handle,
  // -1 for none; only for a valid index.
  int FindAwaiting(FcHandle handle) const;
  // The position of the entry holding the object, -1 for none; only for a
  // valid index.
  int FindHolding(const FcObject* object) const;
  // The first position of an entry whose object had the handle when it was
  // noted, -1 for none; only for a valid index. The object may have taken
  // another handle since: the owner checks a hit, and looks through its
  // entries on a miss.
  int FindHeldHandle(FcHandle handle) const;
  // The positions of the entries that hold dictionaries, in order.
  const std::vector<int>& GetNested() const { return nested_; }
  // The last of the entries was appended.
  void Appended(const std::vector<FcDictionaryEntry>& entries);
  // The entry at the position took its object; it was the first awaiting
  // its handle, or held no handle yet.
  void Linked(int position, const FcDictionaryEntry& entry);

  // Entries visited by builds and by scans of the owner, for tests that
  // guard against look-ups that grow with the dictionary.
  std::size_t GetWork() const { return work_.load(std::memory_order_relaxed); }
  void CountScanned(std::size_t entries) const { work_.fetch_add(entries, std::memory_order_relaxed); }

 private:
  void Note(int position, const FcDictionaryEntry& entry);
  void NoteHeld(int position, const FcObject& object);

  RecordNameIndex names_;
  // Positions in order.
  std::unordered_map<FcHandle, std::vector<int>> awaiting_;
  std::unordered_map<const FcObject*, int> holding_;
  std::unordered_map<FcHandle, int> heldHandles_;
  std::vector<int> nested_;
  bool valid_ = false;
  // Scans count from any thread that reads the drawing.
  mutable std::atomic<std::size_t> work_{0};
};
