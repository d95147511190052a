#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/matrix2d.h"
#include "database/text_style.h"
#include "fonts/point_chain.h"

namespace {

using BoxBits = std::array<std::uint64_t, 4>;

BoxBits Bits(const FcPoint2d& min, const FcPoint2d& max) {
  return {std::bit_cast<std::uint64_t>(min.x), std::bit_cast<std::uint64_t>(min.y),
          std::bit_cast<std::uint64_t>(max.x), std::bit_cast<std::uint64_t>(max.y)};
}

BoxBits ExtentsOf(const PointChain& chain) {
  FcPoint2d min, max;
  chain.GetExtents(min, max);
  return Bits(min, max);
}

// The box a walk through the placed points finds.
BoxBits WalkedExtentsOf(const PointChain& chain) {
  PointChain walked;
  for (const FcPoint2d& p : chain.Points()) walked.AddPoint(0, p.x, p.y);
  return ExtentsOf(walked);
}

FcMatrix2d Matrix(double a, double b, double c, double d, double e, double f) { return {a, b, c, d, e, f}; }

// Zeros of both signs, ties, a number that a small scale takes below the
// smallest double, and digits that every scale rounds.
PointChain MadeOutline() {
  PointChain outline;
  const FcPoint2d points[] = {{0.0, 0.0},       {-0.0, 100.0},       {37.5, -12.25}, {12.3456789, 71.1},
                              {-0.0, -0.0},     {55.5, 100.0},       {1e-300, 3.0},  {-1e-300, -33.333333333},
                              {55.5, -12.25},   {0.1 + 0.2, 1.0 / 3.0}};
  for (const FcPoint2d& p : points) outline.AddPoint(0, p.x, p.y);
  outline.CloseContour();
  outline.MeasureOutline();
  return outline;
}

// Glyphs of a shape font and a TrueType face as text styles hand them out:
// copies of the fonts' shared outlines.
std::vector<PointChain> FontGlyphs() {
  std::vector<PointChain> glyphs;
  FcTextStyle shx;
  shx.SetFontFile("simplex.shx");
  FcTextStyle trueType;
  trueType.SetTrueTypeFace("DejaVu Sans");
  for (const FcTextStyle* style : {&shx, &trueType}) {
    for (const int code : {'A', 'g', '8', '@', '.'}) {
      PointChain glyph;
      style->GetGlyph(glyph, code);
      if (glyph.PointCount() > 0) glyphs.push_back(std::move(glyph));
    }
  }
  return glyphs;
}

// The scales and moves along the axes that a text's layout places its
// glyphs by (a glyph's size and pen, a mirror for backward text, upside
// down, a line moved), and the edges of the numbers.
const FcMatrix2d kAxisMatrices[] = {
    Matrix(1, 0, 0, 0, 1, 0),
    Matrix(0.025 * 0.8, 0, 1234.5678, 0, 0.025, -98.765),
    Matrix(-1, 0, 0, 0, 1, 0),
    Matrix(0.01, 0, 0, 0, -0.01, 7.25),
    Matrix(1, 0, -3.3, 0, 1, 0.1),
    Matrix(-0.37, -0.0, 1e-9, 0.0, -2.5, 0.0),
    Matrix(1e-300, 0, 0, 0, 1e-300, 0),
    Matrix(1e300, 0, 5, 0, 1e-10, -5),
    Matrix(0, 0, 2, 0, 3, 0),
};

TEST(PlacedBoxTest, TheBoxPlacedAlongTheAxesIsTheBoxOfThePlacedPoints) {
  std::vector<PointChain> outlines = FontGlyphs();
  EXPECT_GE(outlines.size(), 8u);
  outlines.push_back(MadeOutline());
  for (std::size_t o = 0; o < outlines.size(); ++o) {
    SCOPED_TRACE("outline " + std::to_string(o));
    EXPECT_TRUE(outlines[o].placedBox.known);
    for (std::size_t m = 0; m < std::size(kAxisMatrices); ++m) {
      SCOPED_TRACE("matrix " + std::to_string(m));
      ASSERT_TRUE(PlacesBoxExactly(kAxisMatrices[m]));
      PointChain once = outlines[o];
      once.Transform(kAxisMatrices[m]);
      EXPECT_TRUE(once.placedBox.known);
      EXPECT_EQ(ExtentsOf(once), WalkedExtentsOf(once));
      // A scale first, as a TrueType style scales its glyphs: a zero of
      // the box is only sure of its sign once the glyph is moved.
      PointChain scaled = outlines[o];
      scaled.Scale(-0.37);
      EXPECT_EQ(ExtentsOf(scaled), WalkedExtentsOf(scaled));
      scaled.Transform(kAxisMatrices[m]);
      EXPECT_TRUE(scaled.placedBox.known && !scaled.placedBox.zeroSignsLoose);
      EXPECT_EQ(ExtentsOf(scaled), WalkedExtentsOf(scaled));
    }
    // One matrix after the other, as a line of a paragraph is moved after
    // its glyphs were placed.
    PointChain placed = outlines[o];
    for (const FcMatrix2d& m : kAxisMatrices) {
      placed.Transform(m);
      EXPECT_EQ(ExtentsOf(placed), WalkedExtentsOf(placed));
    }
  }
}

// Turned, sheared or moved by -0, the points are walked again; so are
// points added by hand.
TEST(PlacedBoxTest, OtherChangesMeasureThePointsAgain) {
  const FcMatrix2d turned = [] {
    FcMatrix2d m;
    RotationMatrix(3, 4, 0.5, m);
    return m;
  }();
  const FcMatrix2d others[] = {turned, Matrix(1, std::tan(0.2), 0, 0, 1, 0), Matrix(2, 0, -0.0, 0, 2, 1),
                               Matrix(2, 0, 1, 0, 2, -0.0), Matrix(NAN, 0, 0, 0, 1, 0)};
  for (std::size_t m = 0; m < std::size(others); ++m) {
    SCOPED_TRACE("matrix " + std::to_string(m));
    EXPECT_FALSE(PlacesBoxExactly(others[m]));
    PointChain chain = MadeOutline();
    chain.Transform(others[m]);
    EXPECT_FALSE(chain.placedBox.known);
    EXPECT_EQ(ExtentsOf(chain), WalkedExtentsOf(chain));
  }
  PointChain grown = MadeOutline();
  grown.AddPoint(0, 500, -500);
  EXPECT_EQ(ExtentsOf(grown), WalkedExtentsOf(grown));
  PointChain unmeasurable;
  unmeasurable.AddPoint(0, 1, INFINITY);
  unmeasurable.MeasureOutline();
  EXPECT_FALSE(unmeasurable.placedBox.known);
}

}  // namespace
