#pragma once

#include <cstdint>

// Lineweights in hundredths of a millimetre, as DXF group 370 holds them,
// with -1 for "ByLayer", -2 for "ByBlock" and -3 for the default. A DWG
// record keeps them as a five-bit index into the standard widths instead.
std::int16_t LineweightFromDwgIndex(int index);
// The index of the standard width nearest the lineweight.
int DwgIndexOfLineweight(std::int16_t lineweight);
