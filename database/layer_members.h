#pragma once

#include <cstddef>
#include <unordered_map>
#include <unordered_set>

#include "core/data_array.h"
#include "core/handle.h"

// The slots of layers' entity lists that removals on this thread have
// looked at since it started: the work they did, for tests that bound it.
std::size_t LayerHandleRemovalWork();

// The handles of the entities on a layer, in the order they came. A handle
// may stand more than once; removing it takes out every entry.
//
// A short list, or one that removals seldom walk, is searched. Once
// several removals have walked a list twice over, it keeps an index of how many of
// its entries each handle has: a removal then only marks the entries
// stale, and the list sheds them in one pass once they are half of it, or
// before anyone reads it. Rebuilding a block of each of thousands of
// dimensions took each of its entities off a layer whose whole list a
// removal walked, and a handle that was not on it walked the list to its
// end.
class FcLayerMembers {
 public:
  // The list without stale entries.
  const CDataArray<FcHandle>& Handles() const;
  // The entries that are not stale, without reading the list.
  int Count() const { return handles_.count - stale_; }

  void Add(FcHandle handle);
  // Every entry of the handle.
  void Remove(FcHandle handle);
  // The last entry of the handle.
  void RemoveLast(FcHandle handle);
  // One entry of each handle, as RemoveLast of each in turn.
  void RemoveEach(const std::unordered_set<FcHandle>& handles);
  // Gives back the room the list grew by beyond its entries.
  void ReleaseSpare();

 private:
  struct Entries {
    int live = 0;
    // Stale entries stand before every live one of their handle: a removal
    // makes every entry there is stale, and later ones are appended.
    int stale = 0;
  };

  // Counts a removal's walk of the list, and builds the index once several
  // walks have passed over the list twice.
  void Walked(std::size_t slots);
  void BuildIndex();
  void MarkStale(Entries& entries, int count);
  // Drops the stale entries in one pass, keeping the order of the others.
  void Shed() const;

  mutable CDataArray<FcHandle> handles_;
  mutable std::unordered_map<FcHandle, Entries> index_;
  mutable int stale_ = 0;
  bool indexed_ = false;
  std::size_t walked_ = 0;
  int walks_ = 0;
};
