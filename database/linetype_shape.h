#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/handle.h"

class FcFiler;
struct FcResBuf;

// What an element of a complex linetype carries besides its length: a text
// or a shape of a shape file, set along the line at the element. Elements
// of a simple linetype carry nothing (no flags).
struct FcLinetypeShape {
  // The element's flags (DXF group 74).
  static constexpr std::int16_t kAbsoluteRotation = 1;
  static constexpr std::int16_t kText = 2;
  static constexpr std::int16_t kShape = 4;

  std::int16_t flags = 0;
  // The shape's number in its shape file; 0 for a text.
  std::int16_t shapeNumber = 0;
  // The text style of a text, the shape-file style of a shape.
  FcHandle style = 0;
  double scale = 1.0;
  // Radians.
  double rotation = 0.0;
  double xOffset = 0.0;
  double yOffset = 0.0;
  std::string text;

  bool IsPlain() const { return flags == 0; }
  bool HasText() const { return (flags & kText) != 0; }
  bool operator==(const FcLinetypeShape&) const = default;
};

// The groups of an element after its length: 74 the flags and, for a text
// or a shape, what it carries.
void WriteDxfLinetypeShape(FcFiler& filer, const FcLinetypeShape& shape);
// Takes one group of an element's shape; false for a group that is not
// one of them.
bool TakeDxfLinetypeShapeGroup(FcLinetypeShape& shape, const FcResBuf& group);

// The texts of a linetype's elements share one area of fixed size in DWG,
// each ended by a NUL; an element names its text by where it starts.
inline constexpr int kDwgTextAreaBytes = 256;
using FcDwgTextArea = std::array<char, kDwgTextAreaBytes>;

// Lays the text into the area after those laid before (used bytes so far
// in, grown); the text's start. A text that does not fit is cut, and one
// with no room left starts at the last NUL, empty.
int LayDwgText(FcDwgTextArea& area, int& used, const std::string& text);
// The text starting at the offset, up to its NUL or the area's end; empty
// for an offset outside the area.
std::string DwgTextAt(const FcDwgTextArea& area, int offset);
