#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>

#include "core/address_sanitizer.h"

#if defined(KOVRA_ADDRESS_SANITIZER)
// The sanitizer's allocator hooks; its header does not come with every
// compiler's packages.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void* block);
#else
#include <malloc.h>
#endif

// The heap a test's objects hold, counted in bytes as the C library's
// chunks take them, for tests that hold what many objects keep each to a
// bound.

#if defined(KOVRA_ADDRESS_SANITIZER)
namespace heap_bytes_detail {
// The C library holds each block in a chunk of the bytes asked for and an
// 8-byte header, rounded up to 16 bytes and 32 at least; the sanitizer's
// own count is of the bytes asked for alone. Counted as the chunks the
// blocks take, the sanitizer build holds the objects to the same bounds
// as every other build. A block older than the hooks is taken off as it
// is freed, as the C library's count takes it off: only differences are
// read, and they wrap back.
inline std::size_t ChunkOf(std::size_t asked) { return std::max<std::size_t>(32, (asked + 8 + 15) & ~std::size_t{15}); }
inline std::atomic<std::size_t> chunkBytes{0};
// The count at StartHeapPeak, and the most it has risen above that since.
inline std::atomic<std::size_t> peakBase{0};
inline std::atomic<std::ptrdiff_t> peakAbove{0};
inline void CountMalloc(const volatile void*, std::size_t asked) {
  const std::size_t now = chunkBytes += ChunkOf(asked);
  const auto above = static_cast<std::ptrdiff_t>(now - peakBase);
  std::ptrdiff_t peak = peakAbove;
  while (above > peak && !peakAbove.compare_exchange_weak(peak, above)) {
  }
}
inline void CountFree(const volatile void* block) { chunkBytes -= ChunkOf(__sanitizer_get_allocated_size(block)); }
}  // namespace heap_bytes_detail
#endif

// True once the heap is counted.
inline bool CountingHeap() {
#if defined(KOVRA_ADDRESS_SANITIZER)
  static const bool installed =
      __sanitizer_install_malloc_and_free_hooks(heap_bytes_detail::CountMalloc, heap_bytes_detail::CountFree) != 0;
  return installed;
#else
  return true;
#endif
}

// True where the heap's high-water mark is counted too.
inline bool CountingHeapPeak() {
#if defined(KOVRA_ADDRESS_SANITIZER)
  return CountingHeap();
#else
  return false;
#endif
}

// Starts counting the most bytes the heap holds above what it holds now;
// HeapPeakSinceStart reads it.
inline void StartHeapPeak() {
#if defined(KOVRA_ADDRESS_SANITIZER)
  heap_bytes_detail::peakBase = heap_bytes_detail::chunkBytes.load();
  heap_bytes_detail::peakAbove = 0;
#endif
}

inline std::size_t HeapPeakSinceStart() {
#if defined(KOVRA_ADDRESS_SANITIZER)
  return static_cast<std::size_t>(heap_bytes_detail::peakAbove.load());
#else
  return 0;
#endif
}

// Only the difference of two readings tells anything.
inline std::size_t HeapBytesInUse() {
#if defined(KOVRA_ADDRESS_SANITIZER)
  return heap_bytes_detail::chunkBytes;
#else
  return mallinfo2().uordblks;
#endif
}
