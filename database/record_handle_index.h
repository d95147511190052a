#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>

#include "core/handle.h"

class FcObject;

// The handle index of a table (blocks, layers, linetypes, ...): for every
// handle, the record at the first position that holds it. It is kept
// exact as records are appended, removed and given new handles, also when
// records share a handle: a reader gives many records the null handle
// until the whole file is read, then numbers them one by one. Only records
// changing places with a handle shared drop it, and the next look-up
// builds it again.
class RecordHandleIndex {
 public:
  using RecordAt = std::function<FcObject*(int)>;

  bool IsValid() const { return valid_; }
  void Invalidate();
  // Builds the index of count records.
  void Build(int count, const RecordAt& recordAt);
  // The first record with the handle, or null; only for a valid index.
  FcObject* Find(FcHandle handle) const;
  // The record was appended after all others.
  void Appended(FcObject& record);
  // The record is about to leave the table.
  void Removing(FcObject& record);
  // Records changed places.
  void Reordered();
  // The record's handle was old and is now its current one; a record that
  // is not in the table changes nothing.
  void HandleChanged(FcObject& record, FcHandle old);

  // Records visited to build the index and handles looked up, for tests
  // that guard against look-ups that grow with the table.
  std::size_t GetWork() const { return work_.load(std::memory_order_relaxed); }

 private:
  // Records the record, of the rank, under the handle.
  void Hold(FcObject& record, FcHandle handle, std::uint64_t rank);
  // Takes the record off the handle.
  void Release(FcObject& record, FcHandle handle);

  std::unordered_map<FcHandle, FcObject*> first_;
  // Every record of the table, ranked in the order of their positions
  // while orderKnown_ holds; a record appended ranks after all.
  std::unordered_map<const FcObject*, std::uint64_t> rankOf_;
  // For a handle held by more than one record: all of them by rank.
  std::unordered_map<FcHandle, std::map<std::uint64_t, FcObject*>> shared_;
  std::uint64_t nextRank_ = 0;
  bool orderKnown_ = true;
  bool valid_ = false;
  // Counted by every thread that looks up while a drawing is decoded.
  mutable std::atomic<std::size_t> work_{0};
};
