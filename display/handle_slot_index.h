#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/handle.h"
#include "core/table_home.h"

// Entity handle to display-list slot, in one open-addressed table of
// 8-byte entries: a regen of half a million entities fills it without an
// allocation per entity, and clearing it frees one block.
//
// An entry keeps half of its handle's mixed bits (every bit of the handle
// mixed in, as the other indexes mix their keys) and the slot; the entry's
// home comes from the same half. The list knows the whole handle of each
// slot: the functions that look a handle up ask it, through holds(slot,
// handle), only of an entry whose half is the handle's, so that a probe
// past other handles reads no group. An entry whose slot no longer holds
// its handle is found by no handle. An entry that kept the low half of the
// handle itself sent handles alike in that half, which a writer numbering
// in the high half gives, all to one home and one cluster that every set
// and look-up walked.
class HandleSlotIndex {
 public:
  // The slot of the handle, or -1.
  template <typename Holds>
  int Find(FcHandle handle, const Holds& holds) const {
    if (size_ == 0) return -1;
    return entries_[Locate(handle, holds)].slot;
  }
  // Sets the handle's slot, adding the handle when it is not there. Raises
  // std::bad_alloc when the table cannot grow.
  template <typename Holds>
  void Set(FcHandle handle, int slot, const Holds& holds) {
    if (slot < 0) return;
    GrowForOneMore();
    Entry& entry = entries_[Locate(handle, holds)];
    if (entry.slot < 0) ++size_;
    entry = {MixedHalf(handle), slot};
  }
  // Nothing when the handle is not there.
  template <typename Holds>
  void Erase(FcHandle handle, const Holds& holds) {
    if (size_ != 0) EraseAt(Locate(handle, holds));
  }
  // Empties the index and gives its memory back.
  void Clear();
  // Empties the index but keeps its memory for the handles that follow.
  void Empty();
  // Makes room for count handles without growing on the way.
  void Reserve(std::size_t count);
  std::size_t Size() const { return size_; }
  // The times any index of the process grew while it held handles, each
  // moving every entry: a list sized ahead from the entities it draws
  // grows none.
  static std::size_t Growths();
  // The entries that look-ups on this thread have looked at since it
  // started: the work they did, for tests that bound it.
  static std::size_t ProbesOnThisThread() { return probes_; }

 private:
  struct Entry {
    std::uint32_t mixed = 0;
    // -1 marks an empty entry.
    std::int32_t slot = -1;
  };

  static std::uint32_t MixedHalf(FcHandle handle) { return static_cast<std::uint32_t>(MixedKey(handle) >> 32); }
  std::size_t HomeOf(std::uint32_t mixed) const { return mixed % entries_.size(); }
  std::size_t Next(std::size_t position) const { return position + 1 == entries_.size() ? 0 : position + 1; }
  // The entry holding the handle, or the empty entry where its probe ends.
  template <typename Holds>
  std::size_t Locate(FcHandle handle, const Holds& holds) const {
    const std::uint32_t mixed = MixedHalf(handle);
    std::size_t position = HomeOf(mixed);
    for (std::size_t looked = 1;; ++looked, position = Next(position)) {
      const Entry& entry = entries_[position];
      if (entry.slot < 0 || (entry.mixed == mixed && holds(entry.slot, handle))) {
        probes_ += looked;
        return position;
      }
    }
  }
  void GrowForOneMore();
  // Empties the entry, if it is in use, and closes the gap in the probes.
  void EraseAt(std::size_t hole);
  void Rehash(std::size_t capacity);

  // A prime in size, at most three quarters full.
  std::vector<Entry> entries_;
  std::size_t size_ = 0;
  static inline thread_local std::size_t probes_ = 0;
};
