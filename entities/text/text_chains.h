#pragma once

#include <vector>

#include "core/handle.h"
#include "core/matrix2d.h"
#include "core/point2d.h"
#include "fonts/point_chain.h"

class FcEntity;
class FcEntitySets;

// What the text entities do with the glyph chains they lay out.

// The smallest and largest coordinates over the chains from first up to,
// not including, last; false when none of them has a point.
bool ChainExtents(const std::vector<PointChain>& chains, std::size_t first, std::size_t last, FcPoint2d& min,
                  FcPoint2d& max);
void TransformChains(std::vector<PointChain>& chains, std::size_t first, std::size_t last, const FcMatrix2d& m);
// One open polyline per contour, with the entity's linetype, linetype
// scale, colour and layer, added to the set.
void ExplodeTextChains(const std::vector<PointChain>& chains, const FcEntity& source, FcEntitySets& target);
// A chain of one stroke from a to b: one shared outline placed by a
// matrix, as a glyph is, so that a sink keeping placed outlines holds a
// text's bars and strokes beside its glyphs and without points of their
// own.
PointChain StrokeChain(const FcPoint2d& a, const FcPoint2d& b);

// How far a glyph set at the oblique angle (radians) leans: x moves by
// this times y. The angle counts modulo half a turn, so 345 degrees leans
// as -15 does; one steeper than 85 degrees either way is no slant a font
// can take (at 90 the glyphs would run off to infinity), and such glyphs
// stand upright.
double ObliqueShear(double angle);

// Glyphs raised or lowered by the script codes are drawn this much smaller.
constexpr double kTextScriptScale = 0.618;

// An overline or underline being drawn: where it began.
struct TextDecoration {
  bool on = false;
  double startX = 0.0;
};

// Starts the line at x, or ends it there with a stroke at height y.
void ToggleDecoration(TextDecoration& decoration, double x, double y, std::vector<PointChain>& chains);
