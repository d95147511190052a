#include "export/deflate_blocks.h"

#include <libdeflate.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

struct CompressorDeleter {
  void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

// The compressor and the scratch buffer of the blocks compressed on one
// thread, whichever FcDeflateBlocks they belong to: a large export
// compresses hundreds of blocks on each of its threads, and making them
// afresh for each slice faulted in megabytes of fresh memory every time.
struct Workspace {
  std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor;
  std::unique_ptr<std::uint8_t[]> scratch;
  std::size_t scratchSize = 0;
};

thread_local Workspace workspace;

}  // namespace

bool FcDeflateBlocks::AddBlock(const void* bytes, std::size_t n) {
  if (failed_) return false;
  if (n == 0) return true;
  if (workspace.compressor == nullptr) workspace.compressor.reset(libdeflate_alloc_compressor(1));
  if (workspace.compressor == nullptr) {
    failed_ = true;
    return false;
  }
  try {
    const std::size_t bound = libdeflate_zlib_compress_bound(workspace.compressor.get(), n);
    if (bound > workspace.scratchSize) {
      workspace.scratch.reset();
      workspace.scratchSize = 0;
      workspace.scratch.reset(new std::uint8_t[bound]);
      workspace.scratchSize = bound;
    }
    const std::size_t size = libdeflate_zlib_compress(workspace.compressor.get(), bytes, n, workspace.scratch.get(),
                                                      workspace.scratchSize);
    if (size == 0) {
      failed_ = true;
      return false;
    }
    if (spill_ == nullptr) {
      blocks_.emplace_back(workspace.scratch.get(), workspace.scratch.get() + size);
    } else {
      FcSpillExtent at;
      if (!spill_->Append(workspace.scratch.get(), size, at)) {
        failed_ = true;
        return false;
      }
      spilled_.push_back(at);
    }
  } catch (const std::bad_alloc&) {
    failed_ = true;
    return false;
  } catch (const std::length_error&) {
    failed_ = true;
    return false;
  }
  inputSize_ += n;
  return true;
}
