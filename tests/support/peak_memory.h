#pragma once

#include <sys/resource.h>

// The most memory the process has held so far, in kilobytes.
inline long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}
