#include "display/large_heap_steps.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/address_sanitizer.h"

#if defined(__GLIBC__) && !defined(KOVRA_ADDRESS_SANITIZER)
// The C library's own allocator, whose heaps for threads the holders set
// up; the sanitizer puts its own in front of it and takes the settings.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void __libc_free(void* block);
#endif

namespace {

bool LargePagesOff() { return prctl(PR_GET_THP_DISABLE, 0, 0, 0, 0) == 1; }

// The process's large-page setting is switched off while any holder lives
// and comes back as it was, also when it was off before: it must not stay
// changed for the rest of the run, nor for the programs started later.
TEST(SmallPagesWhileThreadsFault, PutsBackWhatTheProcessHad) {
  const bool original = LargePagesOff();
  for (const bool offBefore : {false, true}) {
    SCOPED_TRACE(offBefore);
    prctl(PR_SET_THP_DISABLE, offBefore ? 1 : 0, 0, 0, 0);
    {
      const SmallPagesWhileThreadsFault outer;
      EXPECT_TRUE(LargePagesOff());
      { const SmallPagesWhileThreadsFault inner; }
      EXPECT_TRUE(LargePagesOff()) << "the inner holder ended the outer one's setting";
    }
    EXPECT_EQ(LargePagesOff(), offBefore);
  }
  prctl(PR_SET_THP_DISABLE, original ? 1 : 0, 0, 0, 0);
}

#if defined(__GLIBC__) && !defined(KOVRA_ADDRESS_SANITIZER)
// The end of the mapping that holds the address, from the process's map.
std::uintptr_t MappingEndOf(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR, &start, &end) == 2 && start <= at && at < end) return end;
  }
  return 0;
}

// How often the heap of a new thread grew while the thread filled 16 MB of
// it with blocks the size of a display list's primitives, as a regen's
// worker does.
int ThreadHeapGrowths() {
  constexpr int kBlocks = 1 << 18;
  constexpr std::size_t kBlockBytes = 64;
  constexpr int kBlocksPerLook = 1024;
  int growths = 0;
  std::thread([&growths] {
    std::vector<void*> blocks;
    blocks.reserve(kBlocks);
    std::uintptr_t end = 0;
    for (int i = 0; i < kBlocks; ++i) {
      blocks.push_back(__libc_malloc(kBlockBytes));
      if (i % kBlocksPerLook != 0) continue;
      const std::uintptr_t now = MappingEndOf(blocks.back());
      if (end != 0 && now != end) ++growths;
      end = now;
    }
    for (void* block : blocks) __libc_free(block);
  }).join();
  return growths;
}
#endif

// A thread's heap that the library makes while a holder lives is
// read-write whole from its first block: the heap never grows a page at a
// time, each step a call into the kernel and outside the stretch the
// library advises large pages for. It runs in a process of its own: the
// library hands a new thread a heap that an ended thread left, where
// there is one, before it makes one.
TEST(LargeHeapSteps, AThreadHeapMadeMeanwhileIsNotGrownStepByStep) {
#if defined(__GLIBC__) && !defined(KOVRA_ADDRESS_SANITIZER)
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const LargeHeapSteps heapSteps;
        std::fprintf(stderr, "the thread's heap grew %d times", ThreadHeapGrowths());
        std::exit(0);
      },
      testing::ExitedWithCode(0), "grew 0 times");
#else
  GTEST_SKIP() << "the sanitizer's allocator takes the heap settings, and other C libraries grow their heaps their own way";
#endif
}

}  // namespace
