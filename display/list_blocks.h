#pragma once

#include <cstddef>
#include <cstdint>

// A regen makes the groups and primitives of a display list by the hundred
// thousand and the next regen frees them all, yet one at a time the heap
// takes a lock-free but costly path for each, and a large list faults in
// fresh pages it could have taken from the list before. So each thread
// cuts them one after the other from large blocks of its own. Any thread
// may free what any other cut: a block counts what is still cut from it,
// and once all of it is freed and no thread cuts from it any longer it
// waits, faulted in already, to be cut again. A single group freed (an
// entity erased or drawn again) costs its bytes nothing until the rest of
// its block is freed, which a full regen does.
//
// Objects larger than a block's share come from the heap; the caller
// passes the same size to free as it asked for, as sized deletes do.

// Room for size bytes aligned for pointers and doubles; throws
// std::bad_alloc when no memory is left.
void* CutFromListBlock(std::size_t size);
// The same, null when no memory is left.
void* TryCutFromListBlock(std::size_t size) noexcept;
void FreeToListBlock(void* object, std::size_t size) noexcept;

// Gives the pages of the blocks that nothing is cut from back to the
// system: a pass that is done with its list for good (an export) does not
// keep them.
void ReleaseSpareListBlocks();

// What the blocks hold, for tests that count the memory a list takes.
struct ListBlockFigures {
  // Blocks made so far, spare ones too.
  std::int64_t blocks = 0;
  // Blocks that nothing is cut from.
  std::int64_t spareBlocks = 0;
};
ListBlockFigures GetListBlockFigures();
// The bytes of every block.
std::size_t ListBlockBytes();
// The bytes the calling thread has cut so far, freed or not.
std::size_t BytesCutOnThisThread();
