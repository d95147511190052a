#pragma once

#include "fonts/point_chain.h"

// A character that a text's own fonts lack, drawn from the machine's
// TrueType faces: the outline of the face that draws it (the default
// family when it can) as filled rings in glyph units, that face's capital
// "A" 100 tall as a shape font's capitals are, with its advance along x.
// False, with the chain emptied, when no face has an outline for it.
// Safe to call from any thread; outlines are shared as TrueType text's are.
bool GetFallbackGlyph(char32_t character, PointChain& chain, double& advance);
