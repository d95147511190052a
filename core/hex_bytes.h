#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Binary chunks as ASCII DXF files carry them and as the drawing keeps
// them: two hexadecimal digits per byte.

// The most bytes one chunk holds: binary DXF files and DWG extended data
// give its length in one byte.
inline constexpr std::size_t kMaxChunkBytes = 255;

// The bytes as upper-case digits.
std::string HexText(const void* bytes, std::size_t count);

// The bytes the digits stand for, at most maxBytes of them: one per pair of
// digits of either case, up to the first pair that is not two digits.
std::string BytesOfHex(std::string_view text, std::size_t maxBytes);
