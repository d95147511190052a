/*
 * Checks how shape bytes turn into polylines, an advance and a status. Each test builds a regular
 * font in memory, loads it with LoadBytes and asks for a glyph, so the font reader runs too and no
 * file is needed. Tables of cases cover the drawing codes and the malformed shapes, and separate
 * tests cover shapes that ask for too much work and moves of no length. Expected values are in
 * glyph units, ten to a font unit at the builder's default height.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fonts/shape_info.h"
#include "fonts/shape_interpreter.h"
#include "tests/fonts/shape_font_builder.h"

namespace {

using Bytes = ShapeFontBuilder::Bytes;
// Both numbers fit in one byte, which is how a subshape number stands after code 7 in the cases.
constexpr int kShape = 65;
constexpr int kSubshape = 66;

// One contour as the test expects it: its size and its ends, in glyph
// units (the builder's "above" of 10 font units is 100).
struct ContourExpect {
  int points;
  FcPoint2d first;
  FcPoint2d last;
};

// An empty subshape leaves shape 66 out of the font. The y range covers the whole glyph and tells
// apart arcs with the same ends: the two semicircles share their chord, but one spans -50 to 0 and
// the other 0 to 50.
struct DrawnCase {
  const char* name;
  Bytes shape;
  Bytes subshape;
  std::vector<ContourExpect> contours;
  double advance;
  double minY;
  double maxY;
};

ShapeGlyph GlyphOf(const Bytes& shape, const Bytes& subshape = {}) {
  ShapeFontBuilder builder;
  builder.Shape(kShape, shape);
  if (!subshape.empty()) builder.Shape(kSubshape, subshape);
  CShapeInfo font;
  // A failed load is recorded but does not stop the helper, since the fatal ASSERT macros cannot
  // be used in a function that returns a value.
  EXPECT_TRUE(font.LoadBytes(builder.Regular(), "test.shx", nullptr));
  return font.GetGlyph(kShape, CShapeInfo::kPrimaryPart);
}

// The unit's bytes the given number of times, then the tail's.
Bytes Repeated(const Bytes& unit, int times, const Bytes& tail = {}) {
  Bytes bytes;
  for (int i = 0; i < times; ++i) bytes.insert(bytes.end(), unit.begin(), unit.end());
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

void ExpectPoint(const FcPoint2d& actual, const FcPoint2d& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9);
  EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

TEST(ShapeInterpreterTest, DrawsTheShapeCodes) {
  // Set in an arc's octant byte, this bit turns it clockwise. 0x22 starts at octant 2 and spans
  // two octants, so with radius 5 the pen goes from (0, 0) to (50, -50); the points are expected
  // in the reverse order.
  const std::uint8_t kCw = 0x80;
  // A vector byte holds its length in the high half and its direction in the low half: 0x40 is 4
  // units to the right, 0x44 is 4 up. In the scale case, 4 * 2 gives 80, then 4 * 2 / 4 adds 20,
  // so the advance is 100. In the subshape case the scaled line reaches 40 and the caller's pen-up
  // 0x10 adds 20, so the contour ends at 40 while the advance is 60.
  const DrawnCase cases[] = {
      {"an octant arc with count 0 is a full circle",
       {2, 8, 5, 0, 1, 10, 5, 0x00, 2}, {}, {{61, {50, 0}, {50, 0}}}, 50, -50, 50},
      {"a clockwise quarter from octant 2 is emitted counter-clockwise",
       {10, 5, static_cast<std::uint8_t>(kCw | 0x22)}, {}, {{61, {50, -50}, {0, 0}}}, 50, -50, 0},
      {"bulge 127 is a counter-clockwise semicircle below its chord",
       {12, 10, 0, 127}, {}, {{61, {0, 0}, {100, 0}}}, 100, -50, 0},
      {"bulge -127 is a clockwise semicircle above its chord",
       {12, 10, 0, 0x81}, {}, {{61, {100, 0}, {0, 0}}}, 100, 0, 50},
      {"bulge 0 is a straight two-point piece", {12, 10, 0, 0}, {}, {{2, {0, 0}, {100, 0}}}, 100, 0, 0},
      {"code 14 consumes the vector after it",
       {2, 14, 0x40, 1, 0x40}, {}, {{2, {0, 0}, {40, 0}}}, 40, 0, 0},
      {"a 14 after a 14 is not consumed but consumes the next command",
       {2, 14, 14, 0x40, 0x40, 1, 0x40}, {}, {{2, {40, 0}, {80, 0}}}, 80, 0, 0},
      {"code 14 consumes a whole bulge list up to its end pair",
       {2, 14, 13, 5, 0, 0, 5, 0, 10, 0, 0, 1, 0x40}, {}, {{2, {0, 0}, {40, 0}}}, 40, 0, 0},
      {"code 14 consumes a pen code and a subshape call",
       {2, 14, 1, 0x40, 14, 7, kSubshape, 1, 0x40}, {2, 1, 0x40}, {{2, {40, 0}, {80, 0}}}, 80, 0, 0},
      {"vectors before any pen-down code draw from their first end only",
       {0x40, 0x40, 2}, {}, {{2, {40, 0}, {80, 0}}}, 80, 0, 0},
      {"scale codes multiply and divide the moves after them",
       {2, 4, 2, 1, 0x40, 3, 4, 0x40}, {}, {{3, {0, 0}, {100, 0}}}, 100, 0, 0},
      {"a subshape draws at the caller's scale and leaves the caller's pen up",
       {2, 4, 2, 7, kSubshape, 0x10}, {2, 1, 0x20}, {{2, {0, 0}, {40, 0}}}, 60, 0, 0},
      {"a restored position continues the open polyline without a point",
       {5, 0x40, 6, 0x44}, {}, {{2, {40, 0}, {0, 40}}}, 0, 0, 40},
  };
  for (const DrawnCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ShapeGlyph glyph = GlyphOf(c.shape, c.subshape);
    ASSERT_EQ(glyph.status, ShapeGlyphStatus::kDrawn);
    EXPECT_EQ(glyph.chain.kind, PointChain::kStrokes);
    // Must stop the case on a mismatch, because the loop below indexes the sizes by the expected
    // contours.
    ASSERT_EQ(glyph.chain.ContourCount(), static_cast<int>(c.contours.size()));
    // Contours lie one after another in a single point list, so each one starts at the sum of the
    // sizes before it.
    int start = 0;
    for (std::size_t i = 0; i < c.contours.size(); ++i) {
      const int size = glyph.chain.ContourSizes()[i];
      EXPECT_EQ(size, c.contours[i].points);
      ExpectPoint(glyph.chain.Points()[start], c.contours[i].first);
      ExpectPoint(glyph.chain.Points()[start + size - 1], c.contours[i].last);
      start += size;
    }
    EXPECT_NEAR(glyph.advance, c.advance, 1e-9);
    FcPoint2d min, max;
    glyph.chain.GetExtents(min, max);
    EXPECT_NEAR(min.y, c.minY, 1e-9);
    EXPECT_NEAR(max.y, c.maxY, 1e-9);
  }
}

TEST(ShapeInterpreterTest, FullCircleStaysOnItsRadius) {
  // The pen-up move of 5 to the right puts the centre of the radius 5 circle on the origin, so
  // each point's distance from the origin is the radius, 50.
  const ShapeGlyph glyph = GlyphOf({2, 8, 5, 0, 1, 10, 5, 0x00});
  for (const FcPoint2d& p : glyph.chain.Points()) EXPECT_NEAR(std::hypot(p.x, p.y), 50.0, 1e-9);
}

// Shape bytes that break the format draw nothing instead of reading past
// the shape, dividing by zero, recursing without end or placing points at
// no number.
TEST(ShapeInterpreterTest, MalformedShapesDrawNothing) {
  // The last two rows straddle the largest double, about 1.8e308. 255 to the power 130 is beyond
  // it, so the scale itself overflows; 255 to the power 128 is about 1.09e308 and still finite,
  // but a move of 15 units at that scale is not.
  const struct {
    const char* name;
    Bytes shape;
  } cases[] = {
      {"arguments past the shape's end", {8, 5}},
      {"a code-9 list without its end pair", {9, 1, 1}},
      {"a code-13 list cut inside a triple", {13, 5, 0}},
      {"an arc cut before its octant byte", {10, 5}},
      {"a fractional arc cut short", {11, 0, 0, 0, 5}},
      {"a subshape number cut short", {7}},
      {"a scale divided by 0", {3, 0}},
      {"a scale multiplied by 0", {4, 0}},
      {"a bulge beyond 127", {12, 5, 0, 0x80}},
      {"a subshape that calls itself", {7, kShape}},
      {"a scale multiplied beyond any number", Repeated({4, 255}, 130, {0x10, 0x10})},
      {"moves beyond any number at a finite scale", Repeated({4, 255}, 128, {0xF0, 0xF0, 0xF0})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ShapeGlyph glyph = GlyphOf(c.shape);
    EXPECT_EQ(glyph.status, ShapeGlyphStatus::kDamaged);
    // A damaged glyph gives back no points at all, not the part drawn before the fault.
    EXPECT_EQ(glyph.chain.PointCount(), 0);
  }
}

// Shapes each calling the next one many times would run the last one more
// often than any glyph could be waited for, and a shape as long as a font
// allows, all of circles, would hold more points than a glyph could be
// waited for.
TEST(ShapeInterpreterTest, GlyphsOfEndlessWorkAreDamaged) {
  // 21666 circles of three bytes take 64998 bytes, which still fits the 16-bit size in the index.
  // At the 61 points the full circle above has, they would come to about 1.3 million.
  const ShapeGlyph circles = GlyphOf(Repeated({10, 1, 0x00}, 65000 / 3));
  EXPECT_EQ(circles.status, ShapeGlyphStatus::kDamaged);
  EXPECT_EQ(circles.chain.PointCount(), 0);

  constexpr int kFirst = 100;
  // One below the depth limit, so that the amount of work and not the nesting is what gets
  // refused.
  constexpr int kLevels = kMaxSubshapeDepth - 1;
  ShapeFontBuilder builder;
  // Each level calls the next 40 times, so the shape three levels down would already run 40 * 40 *
  // 40 = 64000 times. The numbers must stay within 255 to fit the byte after code 7.
  for (int level = 0; level < kLevels; ++level)
    builder.Shape(kFirst + level, Repeated({7, static_cast<std::uint8_t>(kFirst + level + 1)}, 40));
  builder.Shape(kFirst + kLevels, {0x10});
  CShapeInfo font;
  ASSERT_TRUE(font.LoadBytes(builder.Regular(), "test.shx", nullptr));
  const ShapeGlyph calls = font.GetGlyph(kFirst, CShapeInfo::kPrimaryPart);
  EXPECT_EQ(calls.status, ShapeGlyphStatus::kDamaged);
  EXPECT_EQ(calls.chain.PointCount(), 0);
}

TEST(ShapeInterpreterTest, ZeroChordBulgeAndZeroRadiusArcMoveNothing) {
  // The bulge has a zero chord and the arc a zero radius, so neither may shift the pen or leave a
  // contour of its own. The two vectors after them then give one contour and an advance of 40 +
  // 40.
  const ShapeGlyph glyph = GlyphOf({12, 0, 0, 64, 10, 0, 0x00, 0x40, 0x40});
  ASSERT_EQ(glyph.status, ShapeGlyphStatus::kDrawn);
  EXPECT_EQ(glyph.chain.ContourCount(), 1);
  EXPECT_NEAR(glyph.advance, 80, 1e-9);
}

}  // namespace
