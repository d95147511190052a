#pragma once

#include <cstddef>
#include <span>

class FcBlock;

// Deletes the entities of the block that draw a block leading back to it,
// directly or through other blocks (those FcBlock::MayHold refuses), with
// the sub-entities and SEQEND that follow them: drawing the block would
// otherwise never end. How many went.
int RemoveReferencesToItself(FcBlock& block);

// Does for every block, in the order given, what RemoveReferencesToItself
// does for one, in time in proportion to the references times the
// logarithm of the blocks: the step at which each reference comes to close
// a cycle, as the blocks join from the last to the first, is found for all
// of them at once by halving the steps. The groups and references the
// search visited.
std::size_t RemoveReferenceCycles(std::span<FcBlock* const> blocks);
