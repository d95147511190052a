#include "export/deflate_workspaces.h"

#include <libdeflate.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

struct CompressorDeleter {
  void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

std::atomic<int> aliveWorkspaces{0};
std::atomic<int> mostAlive{0};

constexpr std::size_t kScratchStep = std::size_t{1} << 16;

}  // namespace

struct FcDeflateWorkspaces::Workspace {
  Workspace() {
    const int now = ++aliveWorkspaces;
    for (int most = mostAlive.load(); now > most && !mostAlive.compare_exchange_weak(most, now);) {
    }
  }
  ~Workspace() { --aliveWorkspaces; }
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor;
  std::unique_ptr<std::uint8_t[]> scratch;
  std::size_t scratchSize = 0;
  // Scratch buffers made since the pool last counted them.
  int scratchesMade = 0;

  // Makes the scratch hold at least n bytes; false when the memory gives up.
  // It grows in whole steps: blocks a few bytes longer than the one before
  // made it move to fresh memory again and again, and only what the
  // compressor writes of it is ever touched.
  bool Reserve(std::size_t n) {
    if (n <= scratchSize) return true;
    scratch.reset();
    scratchSize = 0;
    const std::size_t size = (n + kScratchStep - 1) / kScratchStep * kScratchStep;
    scratch.reset(new (std::nothrow) std::uint8_t[size]);
    if (scratch == nullptr) return false;
    scratchSize = size;
    ++scratchesMade;
    return true;
  }

  // Drawn content compresses to about a fifth: a scratch of half the bound
  // holds nearly every block, and one that does not fit, which the
  // compressor only finds at its end, compresses again into the whole.
  std::size_t FirstScratch(std::size_t n) const {
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), n);
    return std::min(bound, bound / 2 + 64);
  }

  std::size_t Compress(const void* bytes, std::size_t n) {
    return libdeflate_zlib_compress(compressor.get(), bytes, n, scratch.get(), scratchSize);
  }
};

FcDeflateWorkspaces::FcDeflateWorkspaces(int most) : most_(std::max(1, most)) {}

FcDeflateWorkspaces::~FcDeflateWorkspaces() = default;

void FcDeflateWorkspaces::MakeAll(std::size_t blockSize) {
  const std::lock_guard<std::mutex> lock(mutex_);
  while (made_ < most_) {
    auto workspace = std::unique_ptr<Workspace>(new (std::nothrow) Workspace);
    if (workspace == nullptr) return;
    workspace->compressor.reset(libdeflate_alloc_compressor(1));
    if (workspace->compressor == nullptr || !workspace->Reserve(workspace->FirstScratch(blockSize))) return;
    ++made_;
    scratchesMade_ += std::exchange(workspace->scratchesMade, 0);
    idle_.push_back(std::move(workspace));
  }
}

int FcDeflateWorkspaces::Alive() { return aliveWorkspaces; }

int FcDeflateWorkspaces::MostAliveAtOnce() { return mostAlive; }

void FcDeflateWorkspaces::RestartMostAliveAtOnce() { mostAlive = aliveWorkspaces.load(); }

int FcDeflateWorkspaces::Made() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return made_;
}

int FcDeflateWorkspaces::ScratchesMade() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return scratchesMade_;
}

std::unique_ptr<FcDeflateWorkspaces::Workspace> FcDeflateWorkspaces::Take() {
  std::unique_lock<std::mutex> lock(mutex_);
  given_.wait(lock, [this] { return !idle_.empty() || made_ < most_; });
  if (!idle_.empty()) {
    std::unique_ptr<Workspace> workspace = std::move(idle_.back());
    idle_.pop_back();
    return workspace;
  }
  ++made_;
  lock.unlock();
  auto workspace = std::unique_ptr<Workspace>(new (std::nothrow) Workspace);
  if (workspace != nullptr) workspace->compressor.reset(libdeflate_alloc_compressor(1));
  return workspace;
}

void FcDeflateWorkspaces::Give(std::unique_ptr<Workspace> workspace) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (workspace != nullptr) scratchesMade_ += std::exchange(workspace->scratchesMade, 0);
    // One that could not be made leaves its place to the next try.
    if (workspace == nullptr || workspace->compressor == nullptr) {
      --made_;
    } else {
      idle_.push_back(std::move(workspace));
    }
  }
  given_.notify_one();
}

bool FcDeflateWorkspaces::Compress(const void* bytes, std::size_t n,
                                   const std::function<bool(const std::uint8_t*, std::size_t)>& take) {
  std::unique_ptr<Workspace> workspace = Take();
  bool done = false;
  if (workspace != nullptr && workspace->compressor != nullptr) {
    const std::size_t bound = libdeflate_zlib_compress_bound(workspace->compressor.get(), n);
    std::size_t size = workspace->Reserve(workspace->FirstScratch(n)) ? workspace->Compress(bytes, n) : 0;
    if (size == 0 && workspace->scratchSize < bound && workspace->Reserve(bound)) size = workspace->Compress(bytes, n);
    try {
      done = size > 0 && take(workspace->scratch.get(), size);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
  }
  Give(std::move(workspace));
  return done;
}
