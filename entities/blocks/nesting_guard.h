#pragma once

#include "entities/blocks/insert.h"

// Counts the blocks an entity kind is walking into on this thread, so that
// a chain of blocks that reaches itself, or is merely deeper than the
// stack, ends instead of exhausting it. Each kind counts on its own: a
// reference's outermost draw starts its draw allowance whatever holds it.
template <class Kind>
class FcNestingGuard {
 public:
  FcNestingGuard() { ++depth_; }
  ~FcNestingGuard() { --depth_; }
  FcNestingGuard(const FcNestingGuard&) = delete;
  FcNestingGuard& operator=(const FcNestingGuard&) = delete;
  bool TooDeep() const { return depth_ > kMaxInsertNesting; }
  bool Outermost() const { return depth_ == 1; }

 private:
  inline static thread_local int depth_ = 0;
};
