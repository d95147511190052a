#include "display/list_blocks.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>

#include "core/address_sanitizer.h"

#if defined(KOVRA_ADDRESS_SANITIZER)
// The sanitizer's own functions; its header does not come with every
// compiler's packages.
extern "C" void __asan_poison_memory_region(const volatile void* address, std::size_t size);
extern "C" void __asan_unpoison_memory_region(const volatile void* address, std::size_t size);
extern "C" void __lsan_register_root_region(const void* address, std::size_t size);
extern "C" void __lsan_unregister_root_region(const void* address, std::size_t size);
#endif

namespace {

// Large enough that a regen takes a block per few thousand primitives,
// small enough that the block each thread is cutting from wastes little.
constexpr std::size_t kBlockBytes = std::size_t{256} << 10;
// Cuts keep pointers and doubles aligned.
constexpr std::size_t kCutStep = 8;
// A larger object would leave too much of a block's end unused.
constexpr std::size_t kLargestCut = 2048;
// The count of a block a thread cuts from: the cuts themselves touch no
// shared counter, and the thread adds what it cut when it stops, so no
// free can bring the count to zero meanwhile.
constexpr std::int64_t kCutterHold = std::int64_t{1} << 40;

// What a block begins with; the cuts follow it.
struct BlockHead {
  // The cuts not yet freed, plus kCutterHold while a thread cuts.
  std::atomic<std::int64_t> holders{0};
  BlockHead* nextSpare = nullptr;
};
constexpr std::size_t kHeadBytes = 16;
static_assert(sizeof(BlockHead) <= kHeadBytes);

// The cuts of a block not cut or already freed are poisoned in a sanitizer
// build, so that a use after free is caught as it is with the heap's own.
void Poison(const void* address, std::size_t size) {
#if defined(KOVRA_ADDRESS_SANITIZER)
  __asan_poison_memory_region(address, size);
#else
  (void)address;
  (void)size;
#endif
}

void Unpoison(const void* address, std::size_t size) {
#if defined(KOVRA_ADDRESS_SANITIZER)
  __asan_unpoison_memory_region(address, size);
#else
  (void)address;
  (void)size;
#endif
}

struct Blocks {
  std::mutex mutex;
  BlockHead* spares = nullptr;
  std::int64_t spareCount = 0;
  std::int64_t made = 0;
  // The stretch of the last mapping not yet made into blocks.
  char* unsliced = nullptr;
  char* unslicedEnd = nullptr;
};

// Never destroyed: a list freed while the program ends still finds it.
Blocks& AllBlocks() {
  static Blocks* blocks = new Blocks;
  return *blocks;
}

// Blocks are sliced from mappings this large, on the boundary of a large
// page and advised to take them, as the heap's own stretches are: a regen
// then faults its list in a few hundred large pages, or in small ones
// while several threads fault together (SmallPagesWhileThreadsFault).
constexpr std::size_t kMappingBytes = std::size_t{32} << 20;
constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;
// The page a spare block keeps when its others go back.
constexpr std::size_t kHeadPage = 4096;

// Maps the next stretch to slice; false when none is left.
bool MapStretch(Blocks& blocks) {
  void* mapped = mmap(nullptr, kMappingBytes + kLargePageBytes, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mapped == MAP_FAILED) return false;
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kLargePageBytes - 1) & ~(kLargePageBytes - 1);
  if (aligned > start) munmap(mapped, aligned - start);
  const std::uintptr_t end = start + kMappingBytes + kLargePageBytes;
  const std::uintptr_t alignedEnd = aligned + kMappingBytes;
  if (end > alignedEnd) munmap(reinterpret_cast<void*>(alignedEnd), end - alignedEnd);
  auto* stretch = reinterpret_cast<char*>(aligned);
  madvise(stretch, kMappingBytes, MADV_HUGEPAGE);
#if defined(KOVRA_ADDRESS_SANITIZER)
  // The leak check reads pointers from the heap and from the regions it is
  // told of: the primitives cut here own arrays of the heap's.
  __lsan_register_root_region(stretch, kMappingBytes);
#endif
  Poison(stretch, kMappingBytes);
  blocks.unsliced = stretch;
  blocks.unslicedEnd = stretch + kMappingBytes;
  return true;
}

BlockHead* TakeBlock() {
  Blocks& blocks = AllBlocks();
  const std::lock_guard<std::mutex> lock(blocks.mutex);
  if (blocks.spares != nullptr) {
    BlockHead* block = blocks.spares;
    blocks.spares = block->nextSpare;
    --blocks.spareCount;
    return block;
  }
  if (blocks.unsliced == blocks.unslicedEnd && !MapStretch(blocks)) return nullptr;
  char* start = blocks.unsliced;
  blocks.unsliced += kBlockBytes;
  ++blocks.made;
  Unpoison(start, kHeadBytes);
  return new (start) BlockHead;
}

void GiveBack(BlockHead* block) {
  Blocks& blocks = AllBlocks();
  const std::lock_guard<std::mutex> lock(blocks.mutex);
  block->nextSpare = blocks.spares;
  blocks.spares = block;
  ++blocks.spareCount;
}

// Adds to the block's count and gives the block back when that leaves
// nothing holding it.
void ChangeHolders(BlockHead* block, std::int64_t change) {
  if (block->holders.fetch_add(change, std::memory_order_acq_rel) + change == 0) GiveBack(block);
}

// The block a thread cuts from.
struct Cutter {
  BlockHead* block = nullptr;
  char* next = nullptr;
  char* end = nullptr;
  std::int64_t cuts = 0;
  std::size_t bytesCut = 0;

  Cutter() = default;
  Cutter(const Cutter&) = delete;
  Cutter& operator=(const Cutter&) = delete;
  ~Cutter() { Stop(); }

  void Stop() {
    if (block == nullptr) return;
    ChangeHolders(block, cuts - kCutterHold);
    block = nullptr;
    next = end = nullptr;
    cuts = 0;
  }

  bool Start() {
    block = TakeBlock();
    if (block == nullptr) return false;
    block->holders.store(kCutterHold, std::memory_order_relaxed);
    next = reinterpret_cast<char*>(block) + kHeadBytes;
    end = reinterpret_cast<char*>(block) + kBlockBytes;
    return true;
  }
};

thread_local Cutter cutter;

std::size_t CutSize(std::size_t size) { return (std::max<std::size_t>(size, 1) + kCutStep - 1) & ~(kCutStep - 1); }

}  // namespace

void* TryCutFromListBlock(std::size_t size) noexcept {
  const std::size_t bytes = CutSize(size);
  if (bytes > kLargestCut) return ::operator new(bytes, std::nothrow);
  if (cutter.block == nullptr || static_cast<std::size_t>(cutter.end - cutter.next) < bytes) {
    cutter.Stop();
    if (!cutter.Start()) return nullptr;
  }
  char* cut = cutter.next;
  cutter.next += bytes;
  ++cutter.cuts;
  cutter.bytesCut += bytes;
  Unpoison(cut, bytes);
  return cut;
}

void* CutFromListBlock(std::size_t size) {
  void* cut = TryCutFromListBlock(size);
  if (cut == nullptr) throw std::bad_alloc();
  return cut;
}

void FreeToListBlock(void* object, std::size_t size) noexcept {
  if (object == nullptr) return;
  const std::size_t bytes = CutSize(size);
  if (bytes > kLargestCut) {
    ::operator delete(object);
    return;
  }
  Poison(object, bytes);
  ChangeHolders(reinterpret_cast<BlockHead*>(reinterpret_cast<std::uintptr_t>(object) & ~(kBlockBytes - 1)), -1);
}

void ReleaseSpareListBlocks() {
  Blocks& blocks = AllBlocks();
  const std::lock_guard<std::mutex> lock(blocks.mutex);
  // The pages go back to the system but the first, which holds the head:
  // the addresses stay, and fault in afresh when the block is cut again.
  for (BlockHead* block = blocks.spares; block != nullptr; block = block->nextSpare) {
    madvise(reinterpret_cast<char*>(block) + kHeadPage, kBlockBytes - kHeadPage, MADV_DONTNEED);
  }
}

ListBlockFigures GetListBlockFigures() {
  Blocks& blocks = AllBlocks();
  const std::lock_guard<std::mutex> lock(blocks.mutex);
  return {blocks.made, blocks.spareCount};
}

std::size_t ListBlockBytes() { return kBlockBytes; }

std::size_t BytesCutOnThisThread() { return cutter.bytesCut; }
