#include "platform/usable_cores.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <thread>
#include <vector>

namespace {

// The cores a thread narrowed to the first `keep` of its own may use, as
// UsableCores sees them from that thread.
int UsableWhenPinnedTo(int keep) {
  int seen = 0;
  std::thread pinned([&] {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    ASSERT_EQ(sched_getaffinity(0, sizeof(mask), &mask), 0);
    cpu_set_t narrowed;
    CPU_ZERO(&narrowed);
    for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < keep; ++cpu) {
      if (!CPU_ISSET(cpu, &mask)) continue;
      CPU_SET(cpu, &narrowed);
      ++kept;
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof(narrowed), &narrowed), 0);
    seen = UsableCores();
  });
  pinned.join();
  return seen;
}

TEST(UsableCores, FollowTheAffinityMaskNotTheMachine) {
  const int all = UsableCores();
  ASSERT_GE(all, 1);
  EXPECT_EQ(UsableWhenPinnedTo(1), 1);
  if (all >= 2) {
    EXPECT_EQ(UsableWhenPinnedTo(2), 2);
  }
}

}  // namespace
