#include "platform/usable_cores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

int UsableCores() {
  cpu_set_t mask;
  CPU_ZERO(&mask);
  if (sched_getaffinity(0, sizeof(mask), &mask) == 0) return std::max(1, CPU_COUNT(&mask));
  // A machine with more cores than the mask can hold: its own count.
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}
