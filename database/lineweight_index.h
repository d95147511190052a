#pragma once

#include <cstdint>

// Lineweights in hundredths of a millimetre, as DXF group 370 holds them,
// with -1 for "ByLayer", -2 for "ByBlock" and -3 for the default. A DWG
// record keeps them as a five-bit index into the standard widths instead.
inline constexpr std::int16_t kLineweightByLayer = -1;
inline constexpr std::int16_t kLineweightByBlock = -2;
inline constexpr std::int16_t kLineweightDefault = -3;

// Whether a value read from a file is one of the above or a width the
// standard widths reach (up to 2.11 mm).
bool IsLineweight(int value);
std::int16_t LineweightFromDwgIndex(int index);
// The index of the standard width nearest the lineweight.
int DwgIndexOfLineweight(std::int16_t lineweight);
