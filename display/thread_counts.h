#pragma once

#include <algorithm>
#include <cstddef>

#include "platform/usable_cores.h"

// The threads a pass of this many slices draws on: the number requested,
// or as many as the process may use cores for 0, never more than the slices.
inline int SliceThreadCount(int requested, int slices) {
  return std::clamp(requested > 0 ? requested : UsableCores(), 1, std::max(1, slices));
}

// A pass over the list on several threads takes it in runs of this many
// groups, in turn, so that a thread the machine keeps waiting leaves its
// share to the others.
inline constexpr std::size_t kGroupsPerRun = 2048;

// The threads a full redraw of this many groups converts and paints on: the
// number requested, or for 0 as many as the process may use cores, with at
// least this many groups each (fewer convert faster than a thread starts).
inline constexpr int kGroupsPerRedrawThread = 16384;
inline int RedrawThreadCount(int requested, int groups) {
  return requested > 0 ? requested : std::min(UsableCores(), groups / kGroupsPerRedrawThread);
}
