#include "display/large_heap_steps.h"

#include <mutex>

#include "display/list_blocks.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace {

std::mutex& HoldersMutex() {
  static std::mutex mutex;
  return mutex;
}

int heapStepHolders = 0;
int smallPageHolders = 0;
// Large pages were switched off for the process before the first holder.
bool largePagesWereOff = false;

#if defined(__GLIBC__)
// The room the library reserves for each thread's heap, and which it makes
// read-write whole when it makes the heap with this much to spare. A
// thread's heap grows by the block that does not fit, a page at a time
// for small blocks, each step a call into the kernel, and the library
// advises large pages for the heap's first stretch alone: the full mixed
// drawing's regen on two threads faulted its worker's list in 19,000
// small pages and took a quarter longer. Room made read-write costs nothing
// until it is touched, and the main heap's large pages are faulted in as
// its blocks reach them, however far ahead it grows.
constexpr int kGrowthStep = 64 << 20;
// Memory released stays in the heap, faulted in, for the next piece.
constexpr int kTrimThreshold = 256 << 20;
// The library's own defaults.
constexpr int kDefaultTopPad = 128 << 10;
constexpr int kDefaultTrimThreshold = 128 << 10;
#endif

}  // namespace

LargeHeapSteps::LargeHeapSteps() {
  const std::lock_guard<std::mutex> lock(HoldersMutex());
  if (heapStepHolders++ > 0) return;
#if defined(__GLIBC__)
  mallopt(M_TOP_PAD, kGrowthStep);
  mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
#endif
}

LargeHeapSteps::~LargeHeapSteps() {
  const std::lock_guard<std::mutex> lock(HoldersMutex());
  if (--heapStepHolders > 0) return;
#if defined(__GLIBC__)
  mallopt(M_TOP_PAD, kDefaultTopPad);
  mallopt(M_TRIM_THRESHOLD, kDefaultTrimThreshold);
#endif
}

void ReturnFreedHeap() {
  ReleaseSpareListBlocks();
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

SmallPagesWhileThreadsFault::SmallPagesWhileThreadsFault() {
  const std::lock_guard<std::mutex> lock(HoldersMutex());
  if (smallPageHolders++ > 0) return;
#if defined(__linux__)
  largePagesWereOff = prctl(PR_GET_THP_DISABLE, 0, 0, 0, 0) == 1;
  if (!largePagesWereOff) prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
#endif
}

SmallPagesWhileThreadsFault::~SmallPagesWhileThreadsFault() {
  const std::lock_guard<std::mutex> lock(HoldersMutex());
  if (--smallPageHolders > 0) return;
#if defined(__linux__)
  if (!largePagesWereOff) prctl(PR_SET_THP_DISABLE, 0, 0, 0, 0);
#endif
}
