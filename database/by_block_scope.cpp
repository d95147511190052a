/*
 * Keeps a linked stack of scopes per thread: the constructor pushes, the destructor pops, and Find
 * walks from the newest scope outwards.
 */
#include "database/by_block_scope.h"

#include "database/block.h"

namespace {

thread_local const FcByBlockScope* innermost = nullptr;

}  // namespace

FcByBlockScope::FcByBlockScope(const FcBlock& block)
    : block_(block), color_(block.GetByBlockColor()), linetype_(block.GetByBlockLinetype()), outer_(innermost) {
  innermost = this;
}

// Scopes must end in the reverse order of their creation, or innermost would point to one already
// gone.
FcByBlockScope::~FcByBlockScope() { innermost = outer_; }

void FcByBlockScope::SetLinetype(FcLineType* linetype) {
  if (linetype_ == LinetypeByBlock()) return;
  linetype_ = linetype;
}

const FcByBlockScope* FcByBlockScope::Find(const FcBlock& block) {
  for (const FcByBlockScope* scope = innermost; scope != nullptr; scope = scope->outer_) {
    if (&scope->block_ == &block) return scope;
  }
  return nullptr;
}
