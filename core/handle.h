#pragma once

#include <cstdint>

// The identifier of an object, unique within one drawing; 0 means none.
// Compared as unsigned and written in DXF as upper-case hexadecimal.
using FcHandle = std::uint64_t;

// The largest handle seed a file may bring. The handles above it are kept
// in reserve for the objects made after the file was read: more than a
// session can make, so that the seed never runs out and never comes round
// to 0 ("no handle") and the handles already in use. A DXF record whose
// handle reaches it takes a new one; a DWG file is refused.
inline constexpr FcHandle kFcLargestFileHandleSeed = 0xFFFFFFFF00000000ULL;

// A table record read without a handle stands in with one of the reserve
// until every handle of the file is known: the records that name it by
// handle (a layer its linetype) find it meanwhile, and no handle of the file
// can be one of them.
inline bool IsStandInHandle(FcHandle handle) { return handle >= kFcLargestFileHandleSeed; }
