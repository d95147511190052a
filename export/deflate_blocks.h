#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "export/deflate_workspaces.h"
#include "export/spill_file.h"

// Blocks of bytes, each compressed whole into a complete zlib stream of its
// own with libdeflate's fastest level: whole buffers compress several times
// faster than zlib's streaming at its own fastest level, and into fewer
// bytes. The compressors and scratch buffers come from workspaces that the
// blocks of a large export's slices share (by default, one of their own).
//
// With a spill file the compressed blocks go there as they are made and
// only their extents stay in memory: the blocks of a large export wait for
// the end of the drawing before they can be written to the output.
class FcDeflateBlocks {
 public:
  explicit FcDeflateBlocks(std::shared_ptr<FcSpillFile> spill = nullptr,
                           std::shared_ptr<FcDeflateWorkspaces> workspaces = nullptr);
  FcDeflateBlocks(const FcDeflateBlocks&) = delete;
  FcDeflateBlocks& operator=(const FcDeflateBlocks&) = delete;

  // Compresses the bytes as the next block; an empty block adds nothing.
  // False, and failed from then on, when the compressor or the memory
  // gives up.
  bool AddBlock(const void* bytes, std::size_t n);

  // No more blocks come: the workspaces shared with other blocks go when
  // the last of those lets go (a block added later compresses with one of
  // its own).
  void LetGoOfWorkspaces() { workspaces_.reset(); }

  bool Failed() const { return failed_; }
  // The bytes added so far.
  std::uint64_t InputSize() const { return inputSize_; }
  // The blocks kept in memory, in order; the caller may take them away.
  std::vector<std::vector<std::uint8_t>>& Blocks() { return blocks_; }
  // With a spill file, where the blocks lie in it, in order.
  const std::vector<FcSpillExtent>& SpilledBlocks() const { return spilled_; }
  const std::shared_ptr<FcSpillFile>& Spill() const { return spill_; }

 private:
  std::shared_ptr<FcSpillFile> spill_;
  std::shared_ptr<FcDeflateWorkspaces> workspaces_;
  std::vector<std::vector<std::uint8_t>> blocks_;
  std::vector<FcSpillExtent> spilled_;
  std::uint64_t inputSize_ = 0;
  bool failed_ = false;
};
