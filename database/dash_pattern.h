#pragma once

#include <array>
#include <cstdint>

// The lengths of a linetype's dashes (positive), gaps (negative) and dots
// (0), in drawing units, apart from the linetype's record: what is dashed
// by it later (the display list's dashed lines and rays) keeps its own
// pattern, as the record may be changed or freed meanwhile (an undo that
// replaces the drawing's records frees the ones it replaced).
struct FcDashPattern {
  static constexpr int kMaxElements = 15;

  bool operator==(const FcDashPattern&) const = default;

  int elementCount = 0;
  // Sum of the absolute lengths.
  double patternLength = 0.0;
  std::array<double, kMaxElements> elements{};
};
