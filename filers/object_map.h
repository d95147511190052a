#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/handle.h"

// One object of a DWG file: where its record (its MS size) starts.
struct FcObjectMapEntry {
  FcHandle handle = 0;
  std::int64_t offset = 0;
};

// Handle to file offset of every object of a DWG file, kept in ascending
// order of handle so that lookups are binary searches. Equal handles may
// occur; an insert never merges them.
class FcObjectMap {
 public:
  // Makes room for at least n more entries; the room at least doubles
  // whenever it grows.
  void Reserve(std::size_t n);
  // Adds an entry in handle order. An entry out of order waits at the end
  // until the map is next read, when all that waited are sorted and merged
  // in at once: inserting each into the middle would move the map once per
  // entry.
  void Insert(FcHandle handle, std::int64_t offset);
  // The offset of an entry with that handle, or -1.
  std::int64_t Find(FcHandle handle) const;
  // The index in Entries() of the entry Find takes, or kNotFound.
  static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);
  std::size_t FindIndex(FcHandle handle) const;

  const std::vector<FcObjectMapEntry>& Entries() const;
  // Keeps one entry of each handle listed more than once: the first, from
  // the latest listed on, whose record holdsHandle finds to be the
  // object's, else the latest listed. The entries dropped, in handle
  // order. Entries without equal neighbours are not asked about.
  std::vector<FcObjectMapEntry> KeepOnePerHandle(const std::function<bool(const FcObjectMapEntry&)>& holdsHandle);
  // An entry whose handle no neighbour shares.
  bool IsOnly(std::size_t index) const;

  // Entries moved to put out-of-order inserts in place, for tests that
  // guard against inserts that grow with the map.
  std::size_t GetMoveWork() const { return moveWork_; }

 private:
  void MergeWaiting() const;

  mutable std::vector<FcObjectMapEntry> entries_;
  // The entries before this index are in order; the others waited, in the
  // order inserted.
  mutable std::size_t ordered_ = 0;
  mutable std::size_t moveWork_ = 0;
  // Where the last lookup ended: readers mostly ask for that entry or the
  // one after it next. Only a hint, checked before it is used.
  mutable std::size_t lastFound_ = 0;
};
