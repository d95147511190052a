#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "core/code_pages.h"
#include "database/text_style.h"
#include "fonts/shape_info.h"
#include "platform/file_system.h"
#include "tests/support/letter_o_curve.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_dir.h"
#include "tests/support/whole_file.h"

namespace {

const std::string kFontsDir = KovraSourceDir() + "/Fonts/";

// The fonts in the tree are what the tool makes of the Hershey data.
TEST(ProgramFontsTest, CommittedFontsAreTheToolsOutput) {
  const std::string hershey = "/usr/share/hershey-fonts/futural.jhf";
  if (!FileExists(hershey)) GTEST_SKIP() << "the Hershey font data is not installed";
  TempDir dir;
  const std::string command =
      "/usr/bin/python3 " + KovraSourceDir() + "/scripts/make_shx_fonts.py " + dir.path() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const char* name : {"txt.shx", "simplex.shx"}) {
    EXPECT_EQ(ReadWholeFile(dir.path() + name), ReadWholeFile(kFontsDir + name)) << name;
  }
}

// The Unicode numbers of the printable characters of the Latin code pages
// but the space and the no-break space: the shapes the program's fonts
// hold for text in those pages.
std::vector<int> PrintableCharacters() {
  std::vector<int> codes;
  for (int codePage : {1250, 1252, 1254, 1257}) {
    for (int byte = 0x21; byte <= 0xFF; ++byte) {
      const int code = CodePageByteToUtf16(static_cast<unsigned char>(byte), codePage);
      // A byte a page leaves undefined stands for a control code.
      if (code == 0x7F || (code >= 0x80 && code <= 0xA0)) continue;
      if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    }
  }
  return codes;
}

// The program's own fonts draw every printable character of the Latin
// code pages and the three signs of the text codes, and their capitals
// are 100 tall.
TEST(ProgramFontsTest, DrawEveryPrintableCharacterAndTheSigns) {
  const std::vector<int> codes = PrintableCharacters();
  ASSERT_EQ(codes.size(), 94u + 205u);
  for (const char* name : {"txt.shx", "simplex.shx"}) {
    SCOPED_TRACE(name);
    CShapeInfo font;
    int kind = 0;
    ASSERT_TRUE(font.Load(kFontsDir + name, &kind));
    EXPECT_EQ(kind, CShapeInfo::kProbePrimary);
    for (int code : codes) {
      const ShapeGlyph glyph = font.GetGlyph(code, CShapeInfo::kPrimaryPart);
      EXPECT_EQ(glyph.status, ShapeGlyphStatus::kDrawn) << code;
      EXPECT_GT(glyph.chain.PointCount(), 1) << code;
      EXPECT_GT(glyph.advance, 0.0) << code;
    }
    for (int code : {176, 177, 216}) EXPECT_GT(font.GetGlyph(code, CShapeInfo::kPrimaryPart).chain.PointCount(), 1);
    FcPoint2d min, max;
    font.GetGlyph('A', CShapeInfo::kPrimaryPart).chain.GetExtents(min, max);
    EXPECT_NEAR(max.y, 100.0, 1e-9);
    EXPECT_NEAR(min.y, 0.0, 1e-9);
  }
}

// An accented letter is the font's own letter, unchanged and as wide,
// with its accent above it (or, for a cedilla, below the baseline).
TEST(ProgramFontsTest, AccentedLettersAreTheirLetterWithTheAccentAboveIt) {
  const struct {
    int code;
    int base;
    bool above;
  } cases[] = {{0xE9, 'e', true},  {0xC9, 'E', true}, {0xF1, 'n', true},  {0xD6, 'O', true},
               {0xFC, 'u', true},  {0xC5, 'A', true}, {0x161, 's', true}, {0x17D, 'Z', true},
               {0xFF, 'y', true},  {0x151, 'o', true}, {0x10D, 'c', true}, {0x13A, 'l', true},
               {0xE7, 'c', false}, {0xC7, 'C', false}, {0x105, 'a', false}};
  for (const char* name : {"txt.shx", "simplex.shx"}) {
    CShapeInfo font;
    int kind = 0;
    ASSERT_TRUE(font.Load(kFontsDir + name, &kind));
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(name) + " code " + std::to_string(c.code));
      const ShapeGlyph letter = font.GetGlyph(c.base, CShapeInfo::kPrimaryPart);
      const ShapeGlyph accented = font.GetGlyph(c.code, CShapeInfo::kPrimaryPart);
      EXPECT_NEAR(accented.advance, letter.advance, 1e-9);
      const std::vector<int>& letterSizes = letter.chain.ContourSizes();
      const std::vector<int>& sizes = accented.chain.ContourSizes();
      ASSERT_GT(sizes.size(), letterSizes.size());
      EXPECT_TRUE(std::equal(letterSizes.begin(), letterSizes.end(), sizes.begin()));
      const std::vector<FcPoint2d>& letterPoints = letter.chain.Points();
      const std::vector<FcPoint2d>& points = accented.chain.Points();
      ASSERT_GT(points.size(), letterPoints.size());
      EXPECT_TRUE(std::equal(letterPoints.begin(), letterPoints.end(), points.begin()));
      FcPoint2d low, high;
      letter.chain.GetExtents(low, high);
      for (std::size_t i = letterPoints.size(); i < points.size(); ++i) {
        if (c.above) {
          EXPECT_GT(points[i].y, high.y) << i;
        } else {
          EXPECT_LT(points[i].y, 0.1) << i;
        }
        EXPECT_GT(points[i].x, low.x - 10.0) << i;
        EXPECT_LT(points[i].x, high.x + 10.0) << i;
      }
    }
  }
}

// The O keeps the smooth curve its strokes were drawn from: 200 pixels
// tall, no point of the drawn letter is half a pixel off that curve, nor
// any point of the curve half a pixel off the letter.
TEST(ProgramFontsTest, LetterOIsRoundAtTwoHundredPixels) {
  // The O stands 21 font units, 100 glyph units, tall.
  constexpr double kPixelsPerUnit = 200.0 / 21.0;
  constexpr double kPixelsPerGlyphUnit = 200.0 / 100.0;
  std::vector<FcPoint2d> curve = LetterOCurve(64);
  for (FcPoint2d& p : curve) p = {p.x * kPixelsPerUnit, p.y * kPixelsPerUnit};
  std::vector<FcPoint2d> closedCurve = curve;
  closedCurve.push_back(curve.front());
  for (const char* name : {"txt.shx", "simplex.shx"}) {
    SCOPED_TRACE(name);
    CShapeInfo font;
    int kind = 0;
    ASSERT_TRUE(font.Load(kFontsDir + name, &kind));
    const ShapeGlyph o = font.GetGlyph('O', CShapeInfo::kPrimaryPart);
    ASSERT_EQ(o.chain.ContourCount(), 1);
    std::vector<FcPoint2d> drawn;
    for (const FcPoint2d& p : o.chain.Points()) drawn.push_back({p.x * kPixelsPerGlyphUnit, p.y * kPixelsPerGlyphUnit});
    double worstOff = 0.0, worstMissed = 0.0;
    for (const FcPoint2d& p : drawn) worstOff = std::max(worstOff, DistanceToPolyline(p, closedCurve));
    for (const FcPoint2d& p : curve) worstMissed = std::max(worstMissed, DistanceToPolyline(p, drawn));
    EXPECT_LE(worstOff, 0.5);
    EXPECT_LE(worstMissed, 0.5);
  }
}

TEST(ProgramFontsTest, NewStyleDrawsWithTxt) {
  FcTextStyle style;
  EXPECT_TRUE(style.IsShx());
  EXPECT_EQ(style.GetFontSlot().GetFontPath(), kFontsDir + "txt.shx");
  PointChain chain;
  FcPoint2d origin, advance;
  style.GetShxGlyph(chain, origin, 'H', advance);
  EXPECT_EQ(chain.kind, PointChain::kStrokes);
  EXPECT_EQ(chain.ContourCount(), 3);
  EXPECT_GT(advance.x, 0.0);
}

// Glyphs of both font kinds come out alike when the command thread and the
// window thread ask for them at once.
TEST(ProgramFontsTest, GlyphsAreTheSameFromSeveralThreadsAtOnce) {
  FcTextStyle shx;
  FcTextStyle trueType;
  trueType.SetTrueTypeFace("DejaVu Sans");
  const auto signature = [](const FcTextStyle& style, int code) {
    PointChain chain;
    const double advance = style.GetGlyph(chain, code);
    return std::vector<double>{advance, static_cast<double>(chain.PointCount()),
                               chain.Points().empty() ? 0.0 : chain.Points().back().x};
  };
  std::vector<std::vector<double>> expected;
  for (int code = 33; code < 127; ++code) {
    expected.push_back(signature(shx, code));
    expected.push_back(signature(trueType, code));
  }
  std::vector<int> mismatches(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      FcTextStyle ownShx;
      for (int round = 0; round < 3; ++round) {
        for (int code = 126; code >= 33; --code) {
          const std::size_t at = 2 * static_cast<std::size_t>(code - 33);
          if (signature(t % 2 == 0 ? shx : ownShx, code) != expected[at]) ++mismatches[t];
          if (signature(trueType, code) != expected[at + 1]) ++mismatches[t];
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace
