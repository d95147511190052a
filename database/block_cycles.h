#pragma once

#include <cstddef>
#include <span>

class FcBlock;

// Deletes the block references in the block whose blocks lead back to it,
// directly or through other blocks, with the sub-entities and SEQEND that
// follow them: drawing the block would otherwise never end.
void RemoveReferencesToItself(FcBlock& block);

// Does for every block, in the order given, what RemoveReferencesToItself
// does for one, in time linear in the blocks and references (a block whose
// cycles are cut is looked at again only within the cycle it was on). The
// blocks and references the search visited.
std::size_t RemoveReferenceCycles(std::span<FcBlock* const> blocks);
