#pragma once

#include <cstddef>

// The folders that path-list searches looked in on this thread since it
// started, for tests that bound the searches of an open.
std::size_t FoldersLookedInOnThisThread();
