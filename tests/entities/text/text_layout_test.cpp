#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "core/matrix2d.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/text_style.h"
#include "entities/polylines/polyline.h"
#include "entities/text/text.h"
#include "fonts/truetype_outline.h"
#include "tests/support/curve_sink.h"
#include "tests/support/point_expect.h"
#include "tests/support/primitive_sink.h"

namespace {

// Texts in the drawing's standard style, which draws with the program's
// txt.shx: capitals are exactly one height tall.
class TextLayoutTest : public ::testing::Test {
 protected:
  FcText& Make(const std::string& contents, double height = 1.0) {
    texts.emplace_back(std::make_unique<FcText>());
    FcText& text = *texts.back();
    text.SetLayer(graph.GetCurrentLayer());
    text.SetText(contents);
    text.SetHeight(height);
    return text;
  }

  std::vector<PointChain> Layout(FcText& text) {
    FcMatrix2d placement;
    std::vector<PointChain> chains = text.Layout(placement, &graph);
    for (PointChain& chain : chains) chain.Transform(placement);
    return chains;
  }

  FcGraph graph;
  std::vector<std::unique_ptr<FcText>> texts;
};

TEST_F(TextLayoutTest, CapitalsRiseToTheHeightFromTheInsertionPoint) {
  FcText& text = Make("HH", 2.0);
  text.SetInsertionPoint({5, 1});
  ASSERT_EQ(Layout(text).size(), 2u);
  const auto& box = text.GetBox();
  EXPECT_NEAR(box[0].y, 1.0, 1e-9);
  EXPECT_NEAR(box[1].y, 3.0, 1e-9);
  EXPECT_GT(box[3].x, box[0].x + 2.0);
  // Turned a quarter: the box turns about the insertion point.
  text.SetRotation(kHalfPi);
  Layout(text);
  EXPECT_NEAR(text.GetBox()[1].x, 5.0 - 2.0, 1e-9);
}

// Each justification puts its point of the text's box on the alignment
// point, and the insertion point goes to the box's lower-left corner.
// A slant counts modulo half a turn, and one steeper than 85 degrees
// either way, which files and the dialogs may hold, leaves the glyphs
// upright instead of running them off towards infinity.
TEST_F(TextLayoutTest, ObliqueAnglesBeyondAFontsSlantStandUpright) {
  const struct {
    double degrees;
    double leansAs;
  } cases[] = {{90.0, 0.0}, {-90.0, 0.0}, {89.9, 0.0}, {270.0, 0.0}, {345.0, -15.0}, {195.0, 15.0}, {85.0, 85.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    FcText& text = Make("HH");
    text.SetObliqueAngle(c.degrees * kDegToRad);
    Layout(text);
    FcText& reference = Make("HH");
    reference.SetObliqueAngle(c.leansAs * kDegToRad);
    Layout(reference);
    for (int k = 0; k < 4; ++k) ExpectPointNear(text.GetBox()[k], reference.GetBox()[k], 1e-9);
  }
}

TEST_F(TextLayoutTest, JustificationsPlaceTheBoxOnTheAlignmentPoint) {
  struct Case {
    const char* name;
    std::int16_t horizontal;
    std::int16_t vertical;
    double fx;  // fraction of the box width at the alignment point
    double fy;  // of its height; -1 for the baseline
  };
  const Case cases[] = {
      {"center", kTextCenter, kTextBaseline, 0.5, -1}, {"right", kTextRight, kTextBaseline, 1.0, -1},
      {"middle", kTextMiddle, kTextBaseline, 0.5, 0.5}, {"top center", kTextCenter, kTextTop, 0.5, 1.0},
      {"middle right", kTextRight, kTextVerticalMiddle, 1.0, 0.5}, {"bottom center", kTextCenter, kTextBottom, 0.5, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcText& text = Make("Hy", 2.0);
    text.SetHorizontalJustification(c.horizontal);
    text.SetVerticalJustification(c.vertical);
    text.SetAlignmentPoint({10, 20});
    ASSERT_FALSE(Layout(text).empty());
    const auto& box = text.GetBox();
    EXPECT_NEAR(box[0].x + c.fx * (box[3].x - box[0].x), 10.0, 1e-9);
    if (c.fy >= 0.0) {
      EXPECT_NEAR(box[0].y + c.fy * (box[1].y - box[0].y), 20.0, 1e-9);
    }
    // "y" reaches below the baseline, which the baseline cases keep on 20.
    if (c.fy < 0.0) {
      EXPECT_LT(box[0].y, 20.0);
    }
    ExpectPointNear(text.GetInsertionPoint(), box[0], 1e-12);
  }
}

// Aligned text scales its height and fit text its width factor so that
// the glyphs span the baseline; a run without width or a baseline without
// length leaves the text its size.
TEST_F(TextLayoutTest, AlignedAndFitSpanTheirBaseline) {
  struct Case {
    const char* name;
    const char* contents;
    std::int16_t horizontal;
    FcPoint2d alignment;
    bool scaled;
  };
  const Case cases[] = {
      {"aligned", "HH", kTextAligned, {10, 0}, true},
      {"fit", "HH", kTextFit, {10, 0}, true},
      {"aligned, run without width", "|", kTextAligned, {10, 0}, false},
      {"fit, run without width", "|", kTextFit, {10, 0}, false},
      {"aligned, coincident points", "HH", kTextAligned, {0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcText& text = Make(c.contents, 1.0);
    text.SetHorizontalJustification(c.horizontal);
    text.SetAlignmentPoint(c.alignment);
    ASSERT_FALSE(Layout(text).empty());
    const auto& box = text.GetBox();
    for (const FcPoint2d& corner : box) ASSERT_TRUE(std::isfinite(corner.x) && std::isfinite(corner.y));
    EXPECT_GT(text.GetHeight(), 0.0);
    if (!c.scaled) {
      EXPECT_DOUBLE_EQ(text.GetHeight() * text.GetWidthFactor(), 1.0);
      continue;
    }
    EXPECT_NEAR(box[3].x - box[0].x, 10.0, 1e-9);
    if (c.horizontal == kTextFit) {
      EXPECT_DOUBLE_EQ(text.GetHeight(), 1.0);
      EXPECT_NEAR(box[1].y - box[0].y, 1.0, 1e-9);
    } else {
      EXPECT_DOUBLE_EQ(text.GetWidthFactor(), 1.0);
      EXPECT_NEAR(text.GetHeight(), box[1].y - box[0].y, 1e-9);
    }
    // The next layout finds the size already right.
    const double height = text.GetHeight();
    const double width = text.GetWidthFactor();
    Layout(text);
    EXPECT_NEAR(text.GetHeight(), height, 1e-12);
    EXPECT_NEAR(text.GetWidthFactor(), width, 1e-12);
  }
}

// Once laid out, an aligned or fit text lays out to itself: its size
// keeps every digit, or a drawing drawn again, or put back by Undo, would
// save other digits than before.
TEST_F(TextLayoutTest, AlignedAndFitKeepEveryDigitOfTheirSizeOnceLaidOut) {
  const char* const contents[] = {"HH", "Kovra 2", "A longer text, 1:50 (b)"};
  const FcPoint2d alignments[] = {{10, 0}, {350.920885376086, 0}, {123.456, 78.9}, {0.3, -0.7}, {-2e4, 3.1e3}};
  for (const std::int16_t horizontal : {kTextAligned, kTextFit}) {
    for (const char* content : contents) {
      for (const FcPoint2d& alignment : alignments) {
        SCOPED_TRACE(std::string(content) + (horizontal == kTextFit ? ", fit to " : ", aligned to ") +
                     std::to_string(alignment.x) + "," + std::to_string(alignment.y));
        FcText& text = Make(content, 2.5);
        text.SetInsertionPoint({1.25, -3.5});
        text.SetHorizontalJustification(horizontal);
        text.SetAlignmentPoint(alignment);
        Layout(text);
        const double height = text.GetHeight();
        const double width = text.GetWidthFactor();
        for (int again = 0; again < 4; ++again) {
          Layout(text);
          ASSERT_EQ(text.GetHeight(), height);
          ASSERT_EQ(text.GetWidthFactor(), width);
        }
      }
    }
  }
}

TEST_F(TextLayoutTest, UnderlineAndOverlineRunUnderTheirCharacters) {
  FcText& text = Make("%%uab%%u%%ocd", 1.0);
  const std::vector<PointChain> chains = Layout(text);
  std::vector<const PointChain*> lines;
  for (const PointChain& chain : chains) {
    if (chain.PointCount() == 2 && chain.Points()[0].y == chain.Points()[1].y) lines.push_back(&chain);
  }
  ASSERT_EQ(lines.size(), 2u);
  const PointChain& under = *lines[0];
  const PointChain& over = *lines[1];
  EXPECT_LT(under.Points()[0].y, 0.0);
  EXPECT_GT(over.Points()[0].y, 1.0);
  EXPECT_NEAR(under.Points()[0].x, 0.0, 1e-12);
  // The unclosed overline runs from where the underline ended to the end.
  EXPECT_NEAR(over.Points()[0].x, under.Points()[1].x, 1e-12);
  EXPECT_NEAR(over.Points()[1].x, text.GetBox()[3].x, 1e-9);
}

// The lines sit a twentieth of the "j"'s height above and below it, also
// when the first line starts after some characters.
TEST_F(TextLayoutTest, UnderlineAndOverlineSitByTheLetterJ) {
  const std::vector<PointChain> letter = Layout(Make("j", 1.0));
  ASSERT_EQ(letter.size(), 1u);
  FcPoint2d low, high;
  letter[0].GetExtents(low, high);
  const double margin = 0.05 * (high.y - low.y);
  for (const char* contents : {"%%uab%%u%%ocd", "ab%%ucd%%u%%oe"}) {
    SCOPED_TRACE(contents);
    std::vector<double> heights;
    for (const PointChain& chain : Layout(Make(contents, 1.0))) {
      if (chain.PointCount() == 2 && chain.Points()[0].y == chain.Points()[1].y) heights.push_back(chain.Points()[0].y);
    }
    ASSERT_EQ(heights.size(), 2u);
    EXPECT_NEAR(heights[0], low.y - margin, 1e-12);
    EXPECT_NEAR(heights[1], high.y + margin, 1e-12);
  }
}

// A backward or upside-down text is the same text without the flag
// mirrored about its justification point, its lines and scripts with it,
// as other programs show it: a backward right text reads away from its
// point and an upside-down bottom text hangs from it.
TEST_F(TextLayoutTest, FlagsMirrorTheTextAboutItsJustificationPoint) {
  struct Justification {
    const char* name;
    std::int16_t horizontal;
    std::int16_t vertical;
  };
  const Justification justifications[] = {
      {"left", kTextLeft, kTextBaseline},          {"left bottom", kTextLeft, kTextBottom},
      {"center", kTextCenter, kTextBaseline},      {"right", kTextRight, kTextBaseline},
      {"right top", kTextRight, kTextTop},         {"middle", kTextMiddle, kTextBaseline},
      {"center bottom", kTextCenter, kTextBottom}, {"right middle", kTextRight, kTextVerticalMiddle},
  };
  const FcPoint2d at{4, 3};
  const double rotation = 0.3;
  // Points in the frame of the text: along its baseline and up from it,
  // from its justification point.
  const auto inFrame = [&](FcText& text) {
    std::vector<FcPoint2d> points;
    for (const PointChain& chain : Layout(text)) {
      for (const FcPoint2d& p : chain.Points()) {
        const FcPoint2d d{p.x - at.x, p.y - at.y};
        points.push_back({std::round((d.x * std::cos(rotation) + d.y * std::sin(rotation)) * 1e6) / 1e6 + 0.0,
                          std::round((d.y * std::cos(rotation) - d.x * std::sin(rotation)) * 1e6) / 1e6 + 0.0});
      }
    }
    std::ranges::sort(points,
                      [](const FcPoint2d& a, const FcPoint2d& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return points;
  };
  for (const Justification& j : justifications) {
    for (const std::int16_t flags :
         {FcText::kBackward, FcText::kUpsideDown, static_cast<std::int16_t>(FcText::kBackward | FcText::kUpsideDown)}) {
      SCOPED_TRACE(std::string(j.name) + ", flags " + std::to_string(flags));
      const auto make = [&](std::int16_t generation) -> FcText& {
        FcText& text = Make("%%uFg%%u%%ox", 2.0);
        text.SetHorizontalJustification(j.horizontal);
        text.SetVerticalJustification(j.vertical);
        text.SetInsertionPoint(at);
        text.SetAlignmentPoint(at);
        text.SetRotation(rotation);
        text.SetGenerationFlags(generation);
        return text;
      };
      std::vector<FcPoint2d> expected = inFrame(make(0));
      for (FcPoint2d& p : expected) {
        if ((flags & FcText::kBackward) != 0) p.x = -p.x + 0.0;
        if ((flags & FcText::kUpsideDown) != 0) p.y = -p.y + 0.0;
      }
      std::ranges::sort(expected,
                        [](const FcPoint2d& a, const FcPoint2d& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
      EXPECT_EQ(inFrame(make(flags)), expected);
    }
  }
}

TEST_F(TextLayoutTest, EmptyTextDrawsNothingUnlessACaretIsShown) {
  FcText& text = Make("", 1.0);
  CurveSink sink(&graph, 0.0);
  text.Draw(&sink);
  EXPECT_TRUE(sink.polylines.empty());
  text.SetCaret(true);
  text.Draw(&sink);
  EXPECT_FALSE(sink.polylines.empty());
}

TEST_F(TextLayoutTest, QuickTextDrawsTheBoxAndExplodeGivesPolylines) {
  FcText& text = Make("HI", 1.0);
  CurveSink sink(&graph, 0.0);
  text.Draw(&sink);
  // H has three strokes, I one.
  EXPECT_EQ(sink.polylines.size(), 4u);
  graph.GetSysVars().qtextmode = 1;
  CurveSink quick(&graph, 0.0);
  text.Draw(&quick);
  ASSERT_EQ(quick.polylines.size(), 1u);
  EXPECT_TRUE(quick.polylines[0].closed);
  EXPECT_EQ(quick.polylines[0].points.size(), 4u);

  FcEntitySets pieces{16};
  ASSERT_TRUE(text.Explode(pieces));
  ASSERT_EQ(pieces.GetCount(), 4);
  for (int i = 0; i < pieces.GetCount(); ++i) {
    const auto* polyline = dynamic_cast<const FcPolyline*>(pieces.GetAt(i));
    ASSERT_NE(polyline, nullptr);
    EXPECT_EQ(polyline->GetLayer(), graph.GetCurrentLayer());
  }
  pieces.RemoveAll(true);
}

// With MIRRTEXT off a mirrored left text stays readable: it starts at the
// far end of its mirrored box and keeps its direction.
TEST_F(TextLayoutTest, MirrorKeepsTextReadable) {
  graph.GetSysVars().mirrtext = 0;
  FcText& text = Make("HH", 1.0);
  text.SetInsertionPoint({1, 0});
  Layout(text);
  const double width = text.GetBox()[3].x - text.GetBox()[0].x;
  FcMatrix2d mirror;
  MirrorMatrix(0, 0, 0, 1, mirror);
  text.Transform(mirror);
  EXPECT_NEAR(text.GetRotation(), 0.0, 1e-12);
  ExpectPointNear(text.GetInsertionPoint(), {-1 - width, 0}, 1e-9);
  EXPECT_EQ(text.GetGenerationFlags(), 0);
}

// The box is laid out when asked: it follows every change of the text
// without a layout in between, and asking changes nothing, not even the
// height an aligned text settles on when it is laid out.
TEST_F(TextLayoutTest, TheBoxFollowsTheTextWithoutALayout) {
  FcText& text = Make("HH", 2.0);
  text.SetInsertionPoint({5, 1});
  EXPECT_NEAR(text.GetBox()[0].y, 1.0, 1e-9);
  EXPECT_NEAR(text.GetBox()[1].y, 3.0, 1e-9);
  const double width = text.GetBox()[3].x - text.GetBox()[0].x;
  EXPECT_GT(width, 2.0);
  const FcPoint2d corner = text.GetBox()[0];
  text.SetInsertionPoint({-4, 0});
  ExpectPointNear(text.GetBox()[0], {corner.x - 9.0, corner.y - 1.0}, 1e-9);
  text.SetHeight(4.0);
  EXPECT_NEAR(text.GetBox()[3].x - text.GetBox()[0].x, 2.0 * width, 1e-9);

  FcText& aligned = Make("HH", 1.0);
  aligned.SetHorizontalJustification(kTextAligned);
  aligned.SetAlignmentPoint({10, 0});
  EXPECT_NEAR(aligned.GetBox()[3].x - aligned.GetBox()[0].x, 10.0, 1e-9);
  EXPECT_EQ(aligned.GetHeight(), 1.0);
  Layout(aligned);
  EXPECT_NEAR(aligned.GetHeight(), aligned.GetBox()[1].y - aligned.GetBox()[0].y, 1e-9);

  EXPECT_EQ(Make("").GetBox(), (std::array<FcPoint2d, 4>{}));
}

// A text mirrored before it was ever laid out moves by its box as one
// laid out first does.
TEST_F(TextLayoutTest, MirrorOfATextNeverLaidOutMovesByItsBox) {
  graph.GetSysVars().mirrtext = 0;
  FcMatrix2d mirror;
  MirrorMatrix(0, 0, 0, 1, mirror);
  FcText& drawn = Make("HH", 1.0);
  drawn.SetInsertionPoint({1, 0});
  Layout(drawn);
  drawn.Transform(mirror);
  FcText& fresh = Make("HH", 1.0);
  fresh.SetInsertionPoint({1, 0});
  fresh.Transform(mirror);
  ExpectPointNear(fresh.GetInsertionPoint(), drawn.GetInsertionPoint(), 1e-12);
  EXPECT_LT(fresh.GetInsertionPoint().x, -1.5);
}

// A style naming a font file the machine lacks draws with the face of the
// same widths, exactly as a style naming that face's own file; a shape
// font the machine lacks keeps drawing with the program's shape font.
TEST_F(TextLayoutTest, MissingFontsDrawWithTheWidthsOfTheirReplacement) {
  const auto widthWith = [this](const std::string& styleName, const std::string& fontFile) {
    FcTextStyle* style = graph.FindOrCreateTextStyle(styleName);
    style->SetFontFile(fontFile);
    FcText& text = Make("Widths of 0123 MW il", 2.0);
    text.SetStyle(style);
    Layout(text);
    return std::pair(text.GetBox()[3].x - text.GetBox()[0].x, style);
  };
  const struct {
    const char* named;
    const char* replacement;
    const char* face;
  } cases[] = {
      {"arial.ttf", "LiberationSans-Regular.ttf", "Liberation Sans"},
      {"TIMES.TTF", "LiberationSerif-Regular.ttf", "Liberation Serif"},
      {"cour.ttf", "LiberationMono-Regular.ttf", "Liberation Mono"},
      {"no_such_font.ttf", "DejaVuSans.ttf", "DejaVu Sans"},
  };
  std::vector<double> widths;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    const std::string number = std::to_string(widths.size());
    const auto [replacementWidth, replacement] = widthWith("direct " + number, c.replacement);
    if (replacement->GetFaceName() != c.face) GTEST_SKIP() << "the machine lacks " << c.replacement;
    const auto [width, style] = widthWith("named " + number, c.named);
    EXPECT_EQ(style->GetFontFile(), c.named);
    EXPECT_TRUE(style->IsTrueType());
    EXPECT_FALSE(style->IsShx());
    EXPECT_EQ(style->GetFaceName(), c.face);
    EXPECT_NEAR(width, replacementWidth, 1e-9);
    widths.push_back(width);
  }
  // The faces differ, so equal widths above are no accident.
  std::sort(widths.begin(), widths.end());
  EXPECT_EQ(std::adjacent_find(widths.begin(), widths.end()), widths.end());

  const auto [shapeWidth, shapeStyle] = widthWith("shape", "txt.shx");
  const auto [missingWidth, missingStyle] = widthWith("missing shape", "no_such_font.shx");
  EXPECT_TRUE(missingStyle->IsShx());
  EXPECT_EQ(missingStyle->GetFontFile(), "no_such_font.shx");
  EXPECT_EQ(missingStyle->GetFontSlot().GetFontPath(), shapeStyle->GetFontSlot().GetFontPath());
  EXPECT_NEAR(missingWidth, shapeWidth, 1e-9);
}

// Texts of the same characters place the outlines built for the first one:
// no further outline is built from the font file, however many texts and
// threads lay them out, and each laid out text shows the same glyphs.
TEST_F(TextLayoutTest, TrueTypeTextsShareTheOutlinesOfTheirCharacters) {
  FcTextStyle* style = graph.FindOrCreateTextStyle("shared outlines");
  style->SetFontFile("DejaVuSans-BoldOblique.ttf");
  const std::string contents = "Zygote 7 quartz";
  const auto pointsOf = [&](FcText& text) {
    std::size_t points = 0;
    for (const PointChain& chain : Layout(text)) points += chain.Points().size();
    return points;
  };
  const auto makeText = [&] {
    FcText& text = Make(contents, 2.0);
    text.SetStyle(style);
    return &text;
  };
  const std::uint64_t before = TrueTypeOutlineBuildCount();
  const std::size_t firstPoints = pointsOf(*makeText());
  ASSERT_GT(firstPoints, 0u);
  // At most one build per distinct character, the space's measure included.
  EXPECT_LE(TrueTypeOutlineBuildCount() - before, 13u);

  constexpr int kThreads = 4;
  constexpr int kTextsPerThread = 50;
  std::vector<std::vector<FcText*>> perThread(kThreads);
  for (auto& own : perThread) {
    for (int i = 0; i < kTextsPerThread; ++i) own.push_back(makeText());
  }
  const std::uint64_t warm = TrueTypeOutlineBuildCount();
  std::vector<std::size_t> points(kThreads * kTextsPerThread);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kTextsPerThread; ++i) points[t * kTextsPerThread + i] = pointsOf(*perThread[t][i]);
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(TrueTypeOutlineBuildCount(), warm);
  EXPECT_EQ(std::count(points.begin(), points.end(), firstPoints), kThreads * kTextsPerThread);
}

// A character the program's font lacks is drawn from a TrueType face that
// has it, one glyph a character (a double-byte character of an East-Asian
// code page too), as tall as the font's own letters and never as the
// question mark; its outline is lent, as a TrueType text's is.
TEST_F(TextLayoutTest, CharactersTheFontLacksAreDrawnFromAFaceThatHasThem) {
  const struct {
    const char* name;
    int codePage;
    std::string contents;
    std::size_t glyphs;
    // Whether the characters are capitals, as tall as the "H" before them.
    bool capitals;
  } cases[] = {
      {"Cyrillic escapes", 1252, "H\\U+0416\\U+0414", 3, true},
      {"Cyrillic code page", 1251, "H\xc6\xc4", 3, true},
      {"Japanese code page", 932, "H\x93\xfa\x96\x7b", 3, false},
      {"Chinese code page", 936, "H\xd6\xd0", 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    graph.GetSysVars().dwgcodepage = c.codePage;
    FcText& text = Make(c.contents, 10.0);
    const std::vector<PointChain> chains = Layout(text);
    ASSERT_EQ(chains.size(), c.glyphs);
    EXPECT_EQ(chains[0].kind, PointChain::kStrokes);
    double right = 0.0;
    for (std::size_t i = 1; i < chains.size(); ++i) {
      EXPECT_EQ(chains[i].kind, PointChain::kFilled) << i;
      EXPECT_NE(chains[i].Shape(), nullptr) << i;
      FcPoint2d low, high;
      chains[i].GetExtents(low, high);
      EXPECT_GT(low.x, right - 0.5) << i << ": glyphs overlap";
      right = high.x;
      if (c.capitals) {
        EXPECT_NEAR(high.y, 10.0, 0.2) << i;
      }
      EXPECT_GT(high.y, 5.0) << i;
      EXPECT_LT(high.y, 13.0) << i;
    }
  }
}

// A TrueType style's face that lacks a character leaves it to a face that
// has it, as a shape font does: the character is drawn as that face's
// glyph, as tall as a letter of the style, never as the question mark.
TEST_F(TextLayoutTest, CharactersATrueTypeFaceLacksAreDrawnFromAFaceThatHasThem) {
  const struct {
    const char* name;
    int codePage;
    const char* font;
    std::string contents;
  } cases[] = {
      {"Chinese escape", 1252, "DejaVuSans.ttf", "H\\U+4E2D"},
      {"Japanese code page", 932, "DejaVuSans.ttf", "H\x93\xfa"},
      {"Chinese code page", 936, "DejaVuSans.ttf", "H\xd6\xd0"},
      {"Japanese escape of an older file", 1251, "DejaVuSans.ttf", "H\\M+1889F"},
      // A Japanese drawing's face that this machine lacks, which a Latin
      // face stands in for.
      {"Japanese face not installed", 932, "msgothic.ttc", "H\x93\xfa"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    graph.GetSysVars().dwgcodepage = c.codePage;
    FcTextStyle* style = graph.FindOrCreateTextStyle(c.font);
    style->SetFontFile(c.font);
    FcText& text = Make(c.contents, 10.0);
    text.SetStyle(style);
    const std::vector<PointChain> chains = Layout(text);
    ASSERT_EQ(chains.size(), 2u);
    FcPoint2d letterLow, letterHigh, low, high;
    chains[0].GetExtents(letterLow, letterHigh);
    EXPECT_EQ(chains[1].kind, PointChain::kFilled);
    EXPECT_NE(chains[1].Shape(), nullptr);
    chains[1].GetExtents(low, high);
    EXPECT_GT(low.x, letterHigh.x - 0.5) << "the glyphs overlap";
    EXPECT_GT(high.y, 0.5 * letterHigh.y);
    EXPECT_LT(high.y, 1.3 * letterHigh.y);
  }
}

// A blank the fonts have no strokes or outline for, a no-break space
// pasted from a document or a Japanese text's wide space among them,
// leaves a space as the space does, in a shape font and in a TrueType
// face alike: it was drawn as a question mark.
TEST_F(TextLayoutTest, BlanksOtherThanTheSpaceLeaveASpace) {
  FcTextStyle* trueType = graph.FindOrCreateTextStyle("blanks");
  trueType->SetFontFile("DejaVuSans.ttf");
  const struct {
    const char* name;
    int codePage;
    std::string contents;
  } cases[] = {
      {"no-break space", 1252, "A\xA0" "B"},
      {"escaped no-break space", 1251, "A\\U+00A0B"},
      {"en space", 1252, "A\\U+2002B"},
      {"ideographic space", 1252, "A\\U+3000B"},
      {"wide space of the Japanese page", 932, "A\x81\x40" "B"},
  };
  for (FcTextStyle* style : {static_cast<FcTextStyle*>(nullptr), trueType}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (style != nullptr ? " in TrueType" : " in a shape font"));
      graph.GetSysVars().dwgcodepage = c.codePage;
      FcText& blank = Make(c.contents, 10.0);
      FcText& space = Make("A B", 10.0);
      if (style != nullptr) {
        blank.SetStyle(style);
        space.SetStyle(style);
      }
      const std::vector<PointChain> blankChains = Layout(blank);
      const std::vector<PointChain> spaceChains = Layout(space);
      EXPECT_EQ(blankChains.size(), spaceChains.size());
      if (blankChains.size() != spaceChains.size()) continue;
      for (std::size_t i = 0; i < spaceChains.size(); ++i) {
        FcPoint2d blankLow, blankHigh, spaceLow, spaceHigh;
        blankChains[i].GetExtents(blankLow, blankHigh);
        spaceChains[i].GetExtents(spaceLow, spaceHigh);
        ExpectPointNear(blankLow, spaceLow, 1e-9);
        ExpectPointNear(blankHigh, spaceHigh, 1e-9);
      }
    }
  }
}

// An older file's "\M+" escape of a Japanese or Chinese character draws
// that character: in a drawing of its page as the page's own bytes of it
// do, in any other as its "\U+" escape does, never as the escape's digits.
TEST_F(TextLayoutTest, MultibyteEscapesDrawTheCharacterTheyName) {
  const struct {
    int codePage;
    std::string escaped;
    std::string same;
  } cases[] = {
      {932, "H\\M+1889F", "H\x88\x9F"},
      {1252, "H\\M+1889F", "H\\U+4E9C"},
      {1251, "H\\M+5B0A1", "H\\U+554A"},
      {936, "H\\M+5B0A1", "H\xB0\xA1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.escaped + " in " + std::to_string(c.codePage));
    graph.GetSysVars().dwgcodepage = c.codePage;
    const std::vector<PointChain> escaped = Layout(Make(c.escaped, 10.0));
    const std::vector<PointChain> same = Layout(Make(c.same, 10.0));
    ASSERT_EQ(escaped.size(), same.size());
    for (std::size_t i = 0; i < same.size(); ++i) {
      EXPECT_EQ(escaped[i].ContourSizes(), same[i].ContourSizes()) << i;
      ASSERT_EQ(escaped[i].Points().size(), same[i].Points().size()) << i;
      for (std::size_t k = 0; k < same[i].Points().size(); ++k)
        ExpectPointNear(escaped[i].Points()[k], same[i].Points()[k], 1e-9);
    }
  }
}

// Drawn into a sink that keeps placed outlines, the glyphs of a text lend
// their fonts' outlines to the sink: however the text is justified,
// mirrored, lined or turned, no glyph makes a copy of its points.
TEST_F(TextLayoutTest, GlyphsDrawnAsPlacedOutlinesCopyNoPoints) {
  class KeepingSink : public PrimitiveSink {
   public:
    using PrimitiveSink::PrimitiveSink;
    bool KeepsPlacedOutlines() const override { return true; }
    void AddPlacedOutlines(const PointChain* nodes, std::size_t count, FcHandle, int) override {
      for (std::size_t i = 0; i < count; ++i) (nodes[i].PointsLent() ? lent : copied) += 1;
    }
    int lent = 0;
    int copied = 0;
  };
  FcTextStyle* trueType = graph.FindOrCreateTextStyle("lent outlines");
  trueType->SetFontFile("DejaVuSans.ttf");
  const struct {
    const char* name;
    std::int16_t horizontal;
    std::int16_t vertical;
    std::int16_t flags;
    const char* contents;
  } cases[] = {
      {"left", kTextLeft, kTextBaseline, 0, "Lent 42"},
      {"middle", kTextMiddle, kTextBaseline, 0, "Lent 42"},
      {"fit", kTextFit, kTextBaseline, 0, "Lent 42"},
      {"backward, right, top", kTextRight, kTextTop, 2, "Lent 42"},
      {"upside down, centred", kTextCenter, kTextBottom, 4, "Lent 42"},
      {"overlined and underlined", kTextLeft, kTextBaseline, 0, "Lent %%o42 %%u7"},
  };
  for (FcTextStyle* style : {static_cast<FcTextStyle*>(nullptr), trueType}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (style != nullptr ? " in TrueType" : " in a shape font"));
      FcText& text = Make(c.contents, 2.5);
      if (style != nullptr) text.SetStyle(style);
      text.SetHorizontalJustification(c.horizontal);
      text.SetVerticalJustification(c.vertical);
      text.SetGenerationFlags(c.flags);
      text.SetAlignmentPoint({40, 30});
      text.SetRotation(0.7);
      KeepingSink sink(&graph);
      text.Draw(&sink);
      EXPECT_GE(sink.lent, 5);
      EXPECT_EQ(sink.copied, 0);
    }
  }
}

}  // namespace
