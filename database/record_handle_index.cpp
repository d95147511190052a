#include "database/block_handle_index.h"

#include "database/block.h"

void BlockHandleIndex::Invalidate() {
  valid_ = false;
  first_.clear();
  later_.clear();
}

void BlockHandleIndex::Build(int count, const BlockAt& blockAt) {
  Invalidate();
  first_.reserve(static_cast<std::size_t>(count));
  valid_ = true;
  for (int i = 0; i < count; ++i) Appended(*blockAt(i));
  work_.fetch_add(static_cast<std::size_t>(count), std::memory_order_relaxed);
}

FcBlock* BlockHandleIndex::Find(FcHandle handle) const {
  work_.fetch_add(1, std::memory_order_relaxed);
  const auto hit = first_.find(handle);
  return hit != first_.end() ? hit->second : nullptr;
}

void BlockHandleIndex::Appended(FcBlock& block) {
  if (!valid_) return;
  const auto [held, added] = first_.try_emplace(block.GetHandle(), &block);
  if (!added) ++later_[block.GetHandle()];
}

bool BlockHandleIndex::Release(FcBlock& block, FcHandle handle) {
  const auto held = first_.find(handle);
  const auto shared = later_.find(handle);
  if (shared == later_.end()) {
    if (held != first_.end() && held->second == &block) first_.erase(held);
    return true;
  }
  // Which of the blocks that share the handle comes next is known only by
  // a scan of the table.
  Invalidate();
  return false;
}

void BlockHandleIndex::Removing(FcBlock& block) {
  if (valid_) Release(block, block.GetHandle());
}

void BlockHandleIndex::Reordered() {
  if (valid_ && !later_.empty()) Invalidate();
}

void BlockHandleIndex::HandleChanged(FcBlock& block, FcHandle old) {
  if (!valid_) return;
  const auto held = first_.find(old);
  const bool listed = held != first_.end() && held->second == &block;
  // Without other holders of the old handle every block of the table is
  // found under its handle; one that is not is outside the table.
  if (!listed && later_.find(old) == later_.end()) return;
  if (!Release(block, old)) return;
  if (first_.find(block.GetHandle()) != first_.end()) {
    // Whether the block comes before the one that holds the handle is
    // known only by its position.
    Invalidate();
    return;
  }
  first_.emplace(block.GetHandle(), &block);
}
