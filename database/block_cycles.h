#pragma once

#include <cstddef>
#include <span>

class FcBlock;

// Deletes the block references in the block whose blocks lead back to it,
// directly or through other blocks, with the sub-entities and SEQEND that
// follow them: drawing the block would otherwise never end. How many went.
int RemoveReferencesToItself(FcBlock& block);

// Does for every block, in the order given, what RemoveReferencesToItself
// does for one, in one pass over the blocks and references: a block's
// cycles are sought only among the groups of blocks that its references
// skip over in an order kept as the blocks join. The blocks, references
// and list entries the search visited.
std::size_t RemoveReferenceCycles(std::span<FcBlock* const> blocks);
