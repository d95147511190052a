#pragma once

#include <cstddef>
#include <cstdint>

// The value a DXF group code carries. Readers choose the node field and, in
// binary files, the width of the value by it; writers choose the width of
// integers by the code.
enum class DxfGroupClass : std::uint8_t {
  kNone,        // no value of its own (ASCII) or not readable (binary)
  kPoint,       // x here, then code+10 with y and optionally code+20 with z
  kReal,
  kAngle,       // a real in degrees in the file, radians in the node
  kBinaryReal,  // elevation and thickness: a double, never a point's coordinate
  kInt16,
  kInt32,
  kInt64,       // its bits in the node's handle field
  kByte,
  kHandle,
  kString,
  kChunk,       // a length-prefixed byte run in binary files, text in ASCII
};

DxfGroupClass ClassifyGroupCode(int code);

// A comment for people reading the file; no record holds one.
inline constexpr int kDxfCommentCode = 999;

// Bytes of an integer value in a binary file: 8 for 64-bit codes, 4 for
// 32-bit codes, 1 for byte codes, 2 for every other code.
std::size_t BinaryIntegerWidth(DxfGroupClass group_class);

// The most bytes a text group keeps: what the file form allows a string,
// what a record's name field holds for the name groups (name, linetype,
// text style, layer), and for the primary text group what a single-line
// text holds. A longer value keeps its first part, so that no file makes
// the reader hold more.
inline constexpr std::size_t kDxfMaxStringBytes = 2049;
inline constexpr std::size_t kDxfMaxNameBytes = 511;
inline constexpr std::size_t kDxfMaxPrimaryTextBytes = 4095;
std::size_t MaxDxfTextBytes(int code);

// Which coordinate of a point the code carries: 0 for x, 1 for y, 2 for z,
// with the point's code (its x code) in pointCode; -1 for a code that
// carries no coordinate.
int CoordinateAxis(int code, int& pointCode);
