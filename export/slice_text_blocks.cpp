/*
 * Keeps a mutex-guarded pool of reserved strings, moved out by Take and back in by Give, with a
 * count of those made.
 */
#include "export/slice_text_blocks.h"

#include <utility>

std::string FcSliceTextBlocks::Make() {
  std::string text;
  text.reserve(size_);
  return text;
}

void FcSliceTextBlocks::AddOneUpTo(int most) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (made_ >= most) return;
  idle_.push_back(Make());
  ++made_;
}

std::string FcSliceTextBlocks::Take() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!idle_.empty()) {
      std::string text = std::move(idle_.back());
      idle_.pop_back();
      return text;
    }
    // Counted under the lock, but allocated after its release, so other threads do not wait for
    // the allocation.
    ++made_;
  }
  return Make();
}

void FcSliceTextBlocks::Give(std::string&& text) {
  if (text.capacity() < size_) return;
  text.clear();
  const std::lock_guard<std::mutex> lock(mutex_);
  idle_.push_back(std::move(text));
}

int FcSliceTextBlocks::Made() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return made_;
}
