#pragma once

#include <string>
#include <vector>

#include "shell/command_aliases.h"

// The pieces of typed input a queue holds, in order.
using Pieces = std::vector<std::string>;

inline Pieces QueueContents(const CommandQueue& queue) { return Pieces(queue.begin(), queue.end()); }
