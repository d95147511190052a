#include "display/placed_glyphs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "fonts/point_chain.h"

namespace {

std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

void ExpectOrigins(const FcPlacedGlyphs& glyphs, const std::vector<FcPoint2d>& origins,
                   const std::vector<PointChain>& outlines) {
  ASSERT_EQ(glyphs.Size(), origins.size());
  for (std::size_t i = 0; i < origins.size(); ++i) {
    SCOPED_TRACE("glyph " + std::to_string(i));
    EXPECT_EQ(glyphs.OutlineOf(i), &outlines[i % outlines.size()]);
    EXPECT_EQ(Bits(glyphs.OriginOf(i).x), Bits(origins[i].x));
    EXPECT_EQ(Bits(glyphs.OriginOf(i).y), Bits(origins[i].y));
  }
}

// Every origin comes back with the bits it was given, whether the glyphs
// share their line's y or keep their own, with room reserved or grown, and
// after the glyphs are moved on to a slant and back on to a line.
TEST(PlacedGlyphsTest, OriginsComeBackExactly) {
  const std::vector<PointChain> outlines(3);
  const struct {
    const char* name;
    std::vector<FcPoint2d> origins;
    bool ownYs;
  } cases[] = {
      {"one line", {{0.1, 2.7}, {1.3, 2.7}, {2.9, 2.7}, {4.4, 2.7}, {5.05, 2.7}}, false},
      {"a second line", {{0.1, 2.7}, {1.3, 2.7}, {2.9, 2.7}, {0.1, 1.9}, {1.2, 1.9}}, true},
      {"minus zero", {{0.5, 0.0}, {1.5, 0.0}, {2.5, -0.0}}, true},
      {"a y rounded apart", {{0.5, 0.3}, {1.5, 0.1 + 0.2}}, true},
      {"one glyph", {{7.25, -3.5}}, false},
  };
  for (const auto& c : cases) {
    for (const bool reserved : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (reserved ? ", reserved" : ", grown"));
      FcPlacedGlyphs glyphs;
      if (reserved) glyphs.Reserve(c.origins.size());
      for (std::size_t i = 0; i < c.origins.size(); ++i) glyphs.Add(&outlines[i % outlines.size()], c.origins[i]);
      EXPECT_EQ(glyphs.OwnYs(), c.ownYs);
      ExpectOrigins(glyphs, c.origins, outlines);

      std::vector<FcPoint2d> slanted = c.origins;
      for (std::size_t i = 0; i < slanted.size(); ++i) slanted[i].y += 0.25 * static_cast<double>(i);
      glyphs.MoveOrigins(slanted);
      EXPECT_EQ(glyphs.OwnYs(), slanted.size() > 1);
      ExpectOrigins(glyphs, slanted, outlines);

      std::vector<FcPoint2d> level = c.origins;
      for (FcPoint2d& origin : level) origin.y = 4.125;
      glyphs.MoveOrigins(level);
      EXPECT_FALSE(glyphs.OwnYs());
      ExpectOrigins(glyphs, level, outlines);
    }
  }
}

}  // namespace
