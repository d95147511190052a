#pragma once

#include <algorithm>
#include <thread>

// The cores the machine reports, at least one.
inline int MachineCores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

// The threads a pass of this many slices draws on: the number requested,
// or as many as the machine has cores for 0, never more than the slices.
inline int SliceThreadCount(int requested, int slices) {
  return std::clamp(requested > 0 ? requested : MachineCores(), 1, std::max(1, slices));
}
