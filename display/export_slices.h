#pragma once

#include <algorithm>
#include <cstddef>

// A list is cut into slices of this many groups, whatever the machine, so
// that the file is the same on every machine and with any number of
// threads; fewer groups cost more in making the slice's device than their
// drawing and compression on another thread save.
inline constexpr int kGroupsPerExportSlice = 8192;

// The slices an export of a list of this many groups draws.
inline int ExportSliceCount(int groups) {
  return std::max(1, (groups + kGroupsPerExportSlice - 1) / kGroupsPerExportSlice);
}

// The first group of the slice-th of sliceCount slices of a list of total
// groups.
inline std::size_t ExportSliceStart(std::size_t total, std::size_t slice, std::size_t sliceCount) {
  return total * slice / sliceCount;
}
