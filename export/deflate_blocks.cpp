/*
 * Compresses each block through a workspace and keeps the result in memory or appends it to the
 * spill file, in the order of the calls.
 */
#include "export/deflate_blocks.h"

#include <utility>

FcDeflateBlocks::FcDeflateBlocks(std::shared_ptr<FcSpillFile> spill, std::shared_ptr<FcDeflateWorkspaces> workspaces)
    : spill_(std::move(spill)), workspaces_(std::move(workspaces)) {}

bool FcDeflateBlocks::AddBlock(const void* bytes, std::size_t n) {
  if (failed_) return false;
  if (n == 0) return true;
  if (workspaces_ == nullptr) workspaces_ = std::make_shared<FcDeflateWorkspaces>(1);
  const bool added = workspaces_->Compress(bytes, n, [this](const std::uint8_t* compressed, std::size_t size) {
    if (spill_ == nullptr) {
      blocks_.emplace_back(compressed, compressed + size);
      return true;
    }
    FcSpillExtent at;
    if (!spill_->Append(compressed, size, at)) return false;
    spilled_.push_back(at);
    return true;
  });
  // One failed block ends the whole sequence, since a later one would follow a gap. The input size
  // grows only after a block is stored.
  if (!added) {
    failed_ = true;
    return false;
  }
  inputSize_ += n;
  return true;
}
