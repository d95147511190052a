#pragma once

#include <cstddef>
#include <cstdint>

// What a filer carries. The drawing keeps the kind it was read from, so that
// saving writes the same form again.
enum class FcFileKind : std::int32_t {
  kDwg = 0,
  kAsciiDxf = 1,  // also any plain text read line by line
  kBinaryDxf = 2,
  kText = 4,      // plain text output
};

// A binary DXF file begins with its sentinel: the text, 0x1A and its NUL.
inline constexpr std::size_t kBinaryDxfSentinelSize = 22;
