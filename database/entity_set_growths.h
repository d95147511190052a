#pragma once

#include <cstddef>

// The times any entity set of the process moved its entities to a larger
// array as entities were added to it: a set sized ahead from the count a
// file gives grows seldom, if at all.
std::size_t EntitySetsGrowths();
