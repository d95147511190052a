#include "display/placed_glyphs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>


namespace {

std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

void ExpectOrigins(const FcPlacedGlyphs& glyphs, const std::vector<FcPoint2d>& origins,
                   const std::vector<std::uint32_t>& outlines) {
  ASSERT_EQ(glyphs.Size(), origins.size());
  for (std::size_t i = 0; i < origins.size(); ++i) {
    SCOPED_TRACE("glyph " + std::to_string(i));
    EXPECT_EQ(glyphs.OutlineOf(i), outlines[i % outlines.size()]);
    EXPECT_EQ(Bits(glyphs.OriginOf(i).x), Bits(origins[i].x));
    EXPECT_EQ(Bits(glyphs.OriginOf(i).y), Bits(origins[i].y));
  }
}

// Every origin comes back with the bits it was given, whether the glyphs
// share their line's y or keep their own, whatever the form their numbers
// and coordinates are kept in, with room reserved or grown, and after the
// glyphs are moved on to a slant and back on to a line. A glyph takes 8
// bytes (a 2-byte number, its x in 6) on a line that stands away from the
// origin, more only where a 6-byte difference would not give the bits back.
TEST(PlacedGlyphsTest, OriginsComeBackExactly) {
  const std::vector<std::uint32_t> fewOutlines = {1, 2, 3};
  const struct {
    const char* name;
    std::vector<FcPoint2d> origins;
    std::vector<std::uint32_t> outlines;
    bool ownYs;
    std::size_t bytesPerGlyph;
  } cases[] = {
      {"one line", {{1000.1, 2.7}, {1001.3, 2.7}, {1002.9, 2.7}, {1004.4, 2.7}, {1005.05, 2.7}}, fewOutlines, false, 8},
      {"one line from the origin", {{0.1, 2.7}, {1.3, 2.7}, {2.9, 2.7}, {4.4, 2.7}}, fewOutlines, false, 10},
      {"one line across 0", {{-0.5, 2.7}, {0.5, 2.7}}, fewOutlines, false, 10},
      {"a number past 16 bits", {{1000.1, 2.7}, {1001.3, 2.7}}, {5, 70000}, false, 10},
      {"a second line", {{1000.1, 502.7}, {1001.3, 502.7}, {1000.1, 501.9}, {1001.2, 501.9}}, fewOutlines, true, 14},
      {"a second line far in bits", {{1000.1, 2.7}, {1001.3, 2.7}, {1000.1, 1.9}}, fewOutlines, true, 16},
      {"minus zero", {{0.5, 0.0}, {1.5, 0.0}, {2.5, -0.0}}, fewOutlines, true, 18},
      {"a y rounded apart", {{0.5, 0.3}, {1.5, 0.1 + 0.2}}, fewOutlines, true, 16},
      {"one glyph", {{7.25, -3.5}}, fewOutlines, false, 8},
  };
  for (const auto& c : cases) {
    for (const bool reserved : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (reserved ? ", reserved" : ", grown"));
      FcPlacedGlyphs glyphs;
      if (reserved) glyphs.Reserve(c.origins.size());
      for (std::size_t i = 0; i < c.origins.size(); ++i) glyphs.Add(c.outlines[i % c.outlines.size()], c.origins[i]);
      EXPECT_EQ(glyphs.OwnYs(), c.ownYs);
      EXPECT_EQ(glyphs.BytesPerGlyph(), c.bytesPerGlyph);
      ExpectOrigins(glyphs, c.origins, c.outlines);

      std::vector<FcPoint2d> slanted = c.origins;
      for (std::size_t i = 0; i < slanted.size(); ++i) slanted[i].y += 0.25 * static_cast<double>(i);
      glyphs.MoveOrigins(slanted);
      EXPECT_EQ(glyphs.OwnYs(), slanted.size() > 1);
      ExpectOrigins(glyphs, slanted, c.outlines);

      std::vector<FcPoint2d> level = c.origins;
      for (FcPoint2d& origin : level) origin.y = 4.125;
      glyphs.MoveOrigins(level);
      EXPECT_FALSE(glyphs.OwnYs());
      ExpectOrigins(glyphs, level, c.outlines);
    }
  }
}

}  // namespace
