#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <unordered_map>

#include "core/handle.h"

class FcBlock;

// The handle index of the block table: for every handle, the block at the
// first position that holds it. It is kept
// exact as blocks are appended, removed and given new handles; a change it
// cannot follow in place (the order of blocks that share a handle) drops
// it, and the next look-up builds it again.
class BlockHandleIndex {
 public:
  using BlockAt = std::function<FcBlock*(int)>;

  bool IsValid() const { return valid_; }
  void Invalidate();
  // Builds the index of count blocks.
  void Build(int count, const BlockAt& blockAt);
  // The first block with the handle, or null; only for a valid index.
  FcBlock* Find(FcHandle handle) const;
  // The block was appended after all others.
  void Appended(FcBlock& block);
  // The block is about to leave the table.
  void Removing(FcBlock& block);
  // Blocks changed places.
  void Reordered();
  // The block's handle was old and is now its current one; a block that
  // is not in the table changes nothing.
  void HandleChanged(FcBlock& block, FcHandle old);

  // Blocks visited to build the index and handles looked up, for tests
  // that guard against look-ups that grow with the table.
  std::size_t GetWork() const { return work_.load(std::memory_order_relaxed); }

 private:
  // Takes the handle off the block that holds it first; false when
  // another block holds it too and the index was dropped.
  bool Release(FcBlock& block, FcHandle handle);

  std::unordered_map<FcHandle, FcBlock*> first_;
  // For a handle held by more than one block: how many after the first.
  std::unordered_map<FcHandle, int> later_;
  bool valid_ = false;
  // Counted by every thread that looks up while a drawing is decoded.
  mutable std::atomic<std::size_t> work_{0};
};
