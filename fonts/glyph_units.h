#pragma once

// Shape-font points are kept with 1.0 as the cap height; glyphs are emitted
// in glyph units, 100 to the cap height.
inline constexpr double kGlyphUnits = 100.0;
