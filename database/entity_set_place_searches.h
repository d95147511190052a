#pragma once

#include <cstddef>

// The slots that searches for an entity's place in a set (IndexOf) on this
// thread have looked at since it started: the work they did, for tests
// that bound it.
std::size_t EntitySetsPlaceSearchWork();
