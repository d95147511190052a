#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "imaging/dib_layout.h"

// Expands the run-length-compressed rows of a picture of 8 bits a pixel
// (kDibCompressionRle8) or 4 (kDibCompressionRle4) into plain padded rows
// of the layout's width, height and stride, in the order the stream gives
// them. Pixels the stream skips (by a move or an early end of a line or of
// the picture) take the first colour; pixels it places outside the picture
// are dropped, so a stream that overruns its rows or moves past an edge
// gives a clipped picture. A stream that stops before its end mark with
// rows still to fill, or in the middle of a code, gives false with the
// reason; nothing is read past its size bytes.
bool ExpandDibRle(const std::uint8_t* data, std::size_t size, const DibLayout& layout, std::vector<std::uint8_t>* rows,
                  std::string* error);
