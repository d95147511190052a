#pragma once

#include <cstddef>
#include <span>

#include "filers/object_map.h"

// Ordering object map entries by handle in place, in any scratch room of
// at least one entry: a large drawing's map would otherwise need scratch
// of half its size, memory the save touches fresh. Of entries with equal
// handles the one that stood later comes first, as the map wants its
// later inserts.

// Sorts the entries.
void SortLatestFirst(std::span<FcObjectMapEntry> entries, std::span<FcObjectMapEntry> room);

// Merges the sorted entries before middle with the sorted entries from
// middle on; the number of entries it wrote, for the map's move count.
std::size_t MergeLatestFirst(std::span<FcObjectMapEntry> entries, std::size_t middle,
                             std::span<FcObjectMapEntry> room);
