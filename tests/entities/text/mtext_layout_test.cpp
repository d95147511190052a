#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/text_style.h"
#include "entities/text/mtext.h"
#include "entities/text/mtext_layout.h"
#include "entities/polylines/polyline.h"
#include "platform/program_settings.h"
#include "tests/fonts/shape_font_builder.h"
#include "tests/support/curve_sink.h"
#include "tests/support/exploded_contours.h"
#include "tests/support/point_expect.h"
#include "tests/support/program_settings_guard.h"
#include "tests/support/temp_dir.h"

namespace {

std::string RepeatedText(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Multiline texts one unit high in the standard style (txt.shx, whose
// capitals are exactly the height), top left at the origin.
class MTextLayoutTest : public ::testing::Test {
 protected:
  FcMText& Make(const std::string& contents, double width = 0.0) {
    texts.emplace_back(std::make_unique<FcMText>());
    FcMText& text = *texts.back();
    text.SetLayer(graph.GetCurrentLayer());
    text.SetHeight(1.0);
    text.SetReferenceWidth(width);
    text.SetContents(contents);
    return text;
  }

  std::array<FcPoint2d, 4> Measure(FcMText& text) {
    std::array<FcPoint2d, 4> box{};
    MTextRenderRequest request;
    request.box = &box;
    RenderMText(text, request);
    return box;
  }

  std::vector<std::vector<FcPoint2d>> Contours(FcMText& text) { return ExplodedContours(text); }

  // What drawing the text gave, and the most glyphs its layout held at once.
  struct Drawn {
    std::size_t mostHeld = 0;
    std::vector<CurveSink::Curve> polylines;
  };

  Drawn Draw(FcMText& text) {
    CurveSink sink(&graph, 0.01);
    Drawn drawn;
    MTextRenderRequest request;
    request.sink = &sink;
    request.mostGlyphsHeld = &drawn.mostHeld;
    RenderMText(text, request);
    drawn.polylines = std::move(sink.polylines);
    return drawn;
  }

  FcGraph graph;
  std::vector<std::unique_ptr<FcMText>> texts;
};

// The second baseline lies 5/3 x height x line-spacing factor below the
// bottom of the first line, whose top is at the insertion point.
TEST_F(MTextLayoutTest, ParagraphsAreALineAdvanceApart) {
  for (const double factor : {1.0, 2.0}) {
    SCOPED_TRACE(factor);
    FcMText& text = Make("H\\PH");
    text.SetLineSpacingFactor(factor);
    const auto box = Measure(text);
    EXPECT_NEAR(box[1].y, 0.0, 1e-9);
    EXPECT_NEAR(text.GetLaidOutHeight(), 1.0 + factor * 5.0 / 3.0, 1e-9);
  }
}

TEST_F(MTextLayoutTest, WordsWrapAtTheReferenceWidth) {
  FcMText& word = Make("HHHH");
  Measure(word);
  const double w = word.GetLaidOutWidth();
  struct Case {
    const char* name;
    std::string contents;
    double width;
    int lines;
  };
  const Case cases[] = {
      {"three words in two and a half", "HHHH HHHH HHHH", 2.5 * w, 2},
      {"each word on its own line", "HHHH HHHH HHHH", 1.2 * w, 3},
      {"no width, no wrap", "HHHH HHHH HHHH", 0.0, 1},
      {"a long word runs past the width", "HHHHHHHHHHHH", w, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcMText& text = Make(c.contents, c.width);
    Measure(text);
    // Capitals sit on their baselines, 5/3 apart.
    EXPECT_NEAR(text.GetLaidOutHeight(), 1.0 + (c.lines - 1) * 5.0 / 3.0, 1e-9);
    if (c.width > 0.0 && c.lines > 1) {
      EXPECT_LE(text.GetLaidOutWidth(), c.width);
    }
  }
}

// A line that starts with a space, or with a stack, has nothing before it
// to leave behind: however narrow the text, it does not break there into
// an empty line, and it lays out as it does where nothing wraps.
TEST_F(MTextLayoutTest, NothingWrapsFromTheStartOfALine) {
  for (const char* contents : {" HHHHHHHH", "\\S11111111/2;", "HH\\P HHHHHHHH", "HH\\P\\S1111/2;"}) {
    SCOPED_TRACE(contents);
    FcMText& unwrapped = Make(contents);
    FcMText& narrow = Make(contents, 0.5);
    Measure(unwrapped);
    const auto box = Measure(narrow);
    EXPECT_NEAR(box[1].y, 0.0, 1e-9);
    EXPECT_NEAR(narrow.GetLaidOutHeight(), unwrapped.GetLaidOutHeight(), 1e-9);
  }
}

// A fraction stacks its parts about a bar as wide as the wider part; a
// diagonal fraction draws a slash; without a separator the code is text.
TEST_F(MTextLayoutTest, StackedFractions) {
  const auto isHorizontal = [](const std::vector<FcPoint2d>& c) {
    return c.size() == 2 && std::fabs(c[0].y - c[1].y) < 1e-12 && std::fabs(c[0].x - c[1].x) > 1e-6;
  };
  const auto isSlanted = [](const std::vector<FcPoint2d>& c) {
    return c.size() == 2 && std::fabs(c[0].y - c[1].y) > 1e-6 && std::fabs(c[0].x - c[1].x) > 1e-6;
  };
  const auto fraction = Contours(Make("\\S1/22;"));
  int bars = 0;
  double barY = 0.0;
  for (const auto& contour : fraction) {
    if (!isHorizontal(contour)) continue;
    ++bars;
    barY = contour[0].y;
  }
  ASSERT_EQ(bars, 1);
  int above = 0;
  int below = 0;
  for (const auto& contour : fraction) {
    if (isHorizontal(contour)) continue;
    bool up = true;
    bool down = true;
    for (const FcPoint2d& p : contour) {
      up = up && p.y > barY;
      down = down && p.y < barY;
    }
    above += up ? 1 : 0;
    below += down ? 1 : 0;
  }
  EXPECT_GT(above, 0);
  EXPECT_GT(below, above);

  const auto diagonal = Contours(Make("\\S1#2;"));
  int slashes = 0;
  for (const auto& contour : diagonal) slashes += isSlanted(contour) ? 1 : 0;
  EXPECT_GE(slashes, 1);

  EXPECT_EQ(Contours(Make("\\S12;")).size(), Contours(Make("12;")).size());
}

// A height or width that a code would make too large for any glyph to be
// drawn at is refused: the text keeps the size it had, a later code still
// takes effect, and however often a code multiplies the height, the glyphs
// and the measured size stay numbers.
TEST_F(MTextLayoutTest, CodesDoNotSizeGlyphsBeyondNumbers) {
  std::string multiplied;
  for (int i = 0; i < 40; ++i) multiplied += "\\H1000000000x;";
  const std::string huge(308, '9');
  struct Case {
    std::string coded;
    // Null: only the numbers are checked.
    const char* plain;
  };
  const Case cases[] = {
      {multiplied + "HH", nullptr},
      {"\\H" + huge + ";HH", "HH"},
      {"\\W" + huge + ";HH", "HH"},
      {"{\\H" + huge + ";H}\\H2;H", "H\\H2;H"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coded.substr(0, 20));
    FcMText& coded = Make(c.coded);
    Measure(coded);
    EXPECT_TRUE(std::isfinite(coded.GetLaidOutWidth()) && std::isfinite(coded.GetLaidOutHeight()));
    int beyondNumbers = 0;
    for (const auto& contour : Contours(coded)) {
      for (const FcPoint2d& p : contour) beyondNumbers += std::isfinite(p.x) && std::isfinite(p.y) ? 0 : 1;
    }
    EXPECT_EQ(beyondNumbers, 0);
    if (c.plain == nullptr) continue;
    FcMText& plain = Make(c.plain);
    Measure(plain);
    EXPECT_NEAR(coded.GetLaidOutWidth(), plain.GetLaidOutWidth(), 1e-9);
    EXPECT_NEAR(coded.GetLaidOutHeight(), plain.GetLaidOutHeight(), 1e-9);
  }
}

// Codes that the layout drops or consumes leave the same text as the
// plain characters they stand before.
TEST_F(MTextLayoutTest, CodesTakeTheirArgumentsAndDropTheUnknown) {
  struct Case {
    const char* coded;
    const char* plain;
  };
  const Case cases[] = {
      // Paragraph codes are passed over whole, and so are the codes
      // without argument that the layout does not draw.
      {"\\pxi3;text", "text"},
      {"\\pi-2,l3,t4;text", "text"},
      {"\\pqc;te\\pxqr,i1.5;xt", "text"},
      {"\\Kte\\kxt\\X", "text"},
      {"\\H0;x", "x"},
      {"\\C1;x", "x"},
      {"\\T0.1;x", "x"},
      {"\\Lx\\l", "x"},
      {"{\\A0;x}", "x"},
      {"x}", "x"},
      // A true colour takes its number, and a space that does not break
      // is a space all the same.
      {"\\c16711680;x", "x"},
      {"a\\~b", "a b"},
      // The toggles of over- and underline and of the scripts draw no
      // glyph, nor does a carriage return; a line feed ends the line as
      // the dialog shows it, and a tab is a space.
      {"%%uHH%%U", "HH"},
      {"%%oH%%OH", "HH"},
      {"H%%tH%%bH", "HHH"},
      {"H\r\nH", "H\\PH"},
      {"H\nH", "H\\PH"},
      {"H^JH", "H\\PH"},
      {"H\tH", "H H"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coded);
    FcMText& coded = Make(c.coded);
    FcMText& plain = Make(c.plain);
    Measure(coded);
    Measure(plain);
    EXPECT_NEAR(coded.GetLaidOutWidth(), plain.GetLaidOutWidth(), 1e-9);
    EXPECT_NEAR(coded.GetLaidOutHeight(), plain.GetLaidOutHeight(), 1e-9);
  }
}

// A slant to the left keeps its sign rather than leaving its digits as
// text.
TEST_F(MTextLayoutTest, SlantsToTheLeftKeepTheirSign) {
  const std::vector<std::vector<FcPoint2d>> left = Contours(Make("\\Q-15;x"));
  const std::vector<std::vector<FcPoint2d>> turned = Contours(Make("\\Q345;x"));
  ASSERT_EQ(left.size(), turned.size());
  for (std::size_t k = 0; k < left.size(); ++k) {
    ASSERT_EQ(left[k].size(), turned[k].size());
    for (std::size_t p = 0; p < left[k].size(); ++p) ExpectPointNear(left[k][p], turned[k][p], 1e-9);
  }
}

// A slant of the style or of "\\Q" steeper than 85 degrees either way
// leaves the glyphs upright, as in single-line text.
TEST_F(MTextLayoutTest, SteepSlantsStandUpright) {
  Measure(Make("HH"));
  const double upright = texts.back()->GetLaidOutWidth();
  FcTextStyle* style = graph.FindOrCreateTextStyle("Steep");
  style->SetObliqueAngle(90.0 * kDegToRad);
  for (const char* contents : {"\\Q90;HH", "\\Q-90;HH", "\\Q89.9;HH", "HH"}) {
    SCOPED_TRACE(contents);
    FcMText& text = Make(contents);
    text.SetStyle(style);
    Measure(text);
    EXPECT_NEAR(text.GetLaidOutWidth(), upright, 1e-9);
  }
}

// A shape font named again after a group with a face of its own draws as
// it did before the group, not in that face.
TEST_F(MTextLayoutTest, ShapeFontAfterAFaceDrawsItsOwnGlyphs) {
  const auto inTxt = Contours(Make("{\\fDejaVu Sans;.}H"));
  EXPECT_EQ(Contours(Make("\\Ftxt.shx;{\\fDejaVu Sans;.}H")), inTxt);
  EXPECT_EQ(Contours(Make("\\Ftxt.shx;\\fDejaVu Sans;.\\Ftxt.shx;H")), inTxt);
}

// The style's big font serves double-byte characters after a group with a
// face of its own, under a shape font named in the text as under none.
TEST_F(MTextLayoutTest, ShapeFontAfterAFaceKeepsTheStylesBigFont) {
  graph.GetSysVars().dwgcodepage = 932;
  TempDir dir;
  ProgramSettingsGuard guard;
  GetProgramSettings().search_path = dir.path() + ";" + GetProgramSettings().search_path;
  const ShapeFontBuilder::Bytes big = ShapeFontBuilder().Shape(0x8140, {2, 1, 0x30, 2, 0x30}).Big();
  FcTextStyle* style = graph.FindOrCreateTextStyle("Big");
  style->SetBigFontFile(dir.Write("big.shx", std::string(big.begin(), big.end())));
  const std::string wide = "\x81\x40";
  FcMText& plain = Make("{\\fDejaVu Sans;.}" + wide);
  FcMText& named = Make("\\Ftxt.shx;{\\fDejaVu Sans;.}" + wide);
  plain.SetStyle(style);
  named.SetStyle(style);
  EXPECT_EQ(Contours(named), Contours(plain));
  EXPECT_EQ(Contours(plain).size(), 2u);
}

// A style 0 wide, or of a width that is no number, as a file may give it,
// lays its text out at width 1 instead of every glyph on one spot.
TEST_F(MTextLayoutTest, StylesOfNoWidthLayOutAtWidthOne) {
  Measure(Make("HH"));
  const double upright = texts.back()->GetLaidOutWidth();
  FcTextStyle* style = graph.FindOrCreateTextStyle("NoWidth");
  for (const double factor : {0.0, std::nan("")}) {
    SCOPED_TRACE(factor);
    style->SetWidthFactor(factor);
    FcMText& text = Make("HH");
    text.SetStyle(style);
    Measure(text);
    EXPECT_NEAR(text.GetLaidOutWidth(), upright, 1e-9);
  }
}

// "\\M+" gives the character its digits name: in a drawing of the page
// its first digit names as the drawing's own bytes of it do, in another
// as the "\\U+" escape of that character does, rather than leaving the
// digits as text or taking them as a character of the drawing's page.
TEST_F(MTextLayoutTest, MultibyteCodesDrawTheirCharacter) {
  const struct {
    int codePage;
    const char* coded;
    const char* same;
  } cases[] = {
      {932, "a\\M+18140b", "a\x81\x40" "b"},
      {1252, "a\\M+1889Fb", "a\\U+4E9Cb"},
      {949, "a\\M+1889Fb", "a\\U+4E9Cb"},
      // A character of the drawing's double-byte page in a face or font
      // the text names, drawn from a face that has it where that one
      // lacks it.
      {936, "{\\fDejaVu Sans|b0|i0;H\xd6\xd0}", "{\\fDejaVu Sans|b0|i0;H\\U+4E2D}"},
      {932, "{\\fDejaVu Sans|b0|i0;H\x93\xfa}", "{\\fDejaVu Sans|b0|i0;H\\U+65E5}"},
      {936, "{\\Fsimplex.shx;H\xd6\xd0}", "{\\Fsimplex.shx;H\\U+4E2D}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coded + std::string(" in ") + std::to_string(c.codePage));
    graph.GetSysVars().dwgcodepage = c.codePage;
    FcMText& coded = Make(c.coded);
    FcMText& same = Make(c.same);
    EXPECT_EQ(Contours(coded), Contours(same));
    Measure(coded);
    Measure(same);
    EXPECT_NEAR(coded.GetLaidOutWidth(), same.GetLaidOutWidth(), 1e-9);
  }
}

// East-Asian text has no spaces between its words: it breaks between any
// two of its double-byte characters, never inside one, and loses none.
TEST_F(MTextLayoutTest, DoubleByteTextBreaksBetweenItsCharacters) {
  for (const int codePage : {932, 936}) {
    SCOPED_TRACE(codePage);
    graph.GetSysVars().dwgcodepage = codePage;
    std::string eight;
    for (int i = 0; i < 8; ++i) eight += "\x88\xA0";
    FcMText& unwrapped = Make(eight);
    Measure(unwrapped);
    FcMText& wrapped = Make(eight, 3.5 / 8.0 * unwrapped.GetLaidOutWidth());
    Measure(wrapped);
    EXPECT_LE(wrapped.GetLaidOutWidth(), wrapped.GetReferenceWidth());
    // Three lines: three characters, three and two, as the same
    // characters broken there by hand lie.
    const std::string three = "\x88\xA0\x88\xA0\x88\xA0";
    FcMText& byHand = Make(three + "\\P" + three + "\\P\x88\xA0\x88\xA0");
    Measure(byHand);
    EXPECT_NEAR(wrapped.GetLaidOutHeight(), byHand.GetLaidOutHeight(), 1e-9);
    EXPECT_GT(wrapped.GetLaidOutHeight(), unwrapped.GetLaidOutHeight() + 2.0 * 5.0 / 3.0 - 1e-9);
    EXPECT_EQ(Contours(wrapped).size(), Contours(unwrapped).size());
  }
}

// Words joined by a space that does not break stay on one line however
// narrow the text is, and a column break starts a new line as a paragraph
// does.
TEST_F(MTextLayoutTest, UnbreakableSpacesAndColumnBreaks) {
  FcMText& joined = Make("AAA\\~BBB", 1.0);
  FcMText& spaced = Make("AAA BBB", 1.0);
  FcMText& oneLine = Make("AAA BBB");
  Measure(joined);
  Measure(spaced);
  Measure(oneLine);
  EXPECT_NEAR(joined.GetLaidOutHeight(), oneLine.GetLaidOutHeight(), 1e-9);
  EXPECT_NEAR(joined.GetLaidOutWidth(), oneLine.GetLaidOutWidth(), 1e-9);
  EXPECT_GT(spaced.GetLaidOutHeight(), oneLine.GetLaidOutHeight() + 1.0);

  FcMText& columns = Make("AB\\NCD");
  FcMText& paragraphs = Make("AB\\PCD");
  Measure(columns);
  Measure(paragraphs);
  EXPECT_NEAR(columns.GetLaidOutHeight(), paragraphs.GetLaidOutHeight(), 1e-9);
  EXPECT_NEAR(columns.GetLaidOutWidth(), paragraphs.GetLaidOutWidth(), 1e-9);
}

// "{" saves the format at most eight deep: the ninth saves nothing, so its
// "}" already brings back the state from before the eighth.
TEST_F(MTextLayoutTest, NestingIsLimitedToEightGroups) {
  FcMText& eight = Make("{{{{{{{\\H2;{\\H3;}H");
  FcMText& nine = Make("{{{{{{{{\\H2;{\\H3;}H");
  Measure(eight);
  Measure(nine);
  EXPECT_NEAR(eight.GetLaidOutHeight(), 2.0, 1e-9);
  EXPECT_NEAR(nine.GetLaidOutHeight(), 1.0, 1e-9);
  FcMText& doubled = Make("{\\H2x;H}H");
  Measure(doubled);
  EXPECT_NEAR(doubled.GetLaidOutHeight(), 2.0, 1e-9);
}

// The pen colour of each stroke a drawn text hands the sink.
class PenSink : public CurveSink {
 public:
  using CurveSink::CurveSink;
  void SetPen(const FcPen& pen) override { colour_ = pen.color; }
  void AddPolyline(const FcPoint2d* points, int count, bool closed, FcHandle handle, int part) override {
    CurveSink::AddPolyline(points, count, closed, handle, part);
    colours.push_back(colour_);
  }
  std::vector<std::int16_t> colours;

 private:
  std::int16_t colour_ = -1;
};

// A red text on a green layer, drawn through a block reference of blue:
// "\C0" follows the reference and "\C256" the layer, not the text's own
// red; without a reference ByBlock falls back on the layer.
TEST_F(MTextLayoutTest, ColourCodesByBlockAndByLayer) {
  FcLayer* layer = graph.GetCurrentLayer();
  layer->SetColor(3);
  FcBlock block;
  block.SetByBlockColor(5);
  struct Case {
    const char* contents;
    FcBlock* block;
    std::int16_t colour;
  };
  const Case cases[] = {
      {"\\C0;I", &block, 5}, {"\\C0;I", nullptr, 3}, {"\\C256;I", &block, 3},
      {"\\C1;I", &block, 1}, {"\\C2;I", nullptr, 2}, {"\\C999;I", nullptr, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contents);
    FcMText& text = Make(c.contents);
    text.SetColor(1);
    if (c.block != nullptr) c.block->AddEntity(&text);
    PenSink sink(&graph, 0.01);
    text.Draw(&sink);
    if (c.block != nullptr) c.block->RemoveEntity(&text);
    ASSERT_FALSE(sink.colours.empty());
    for (const std::int16_t colour : sink.colours) EXPECT_EQ(colour, c.colour);
  }
}

TEST_F(MTextLayoutTest, AttachmentPlacesTheBlockAndEmptyTextMeasuresNothing) {
  FcMText& text = Make("HH\\PH");
  text.SetAttachment(kMTextMiddleCenter);
  text.SetInsertionPoint({10, 20});
  const auto box = Measure(text);
  ExpectPointNear({(box[0].x + box[2].x) / 2.0, (box[0].y + box[2].y) / 2.0}, {10, 20}, 1e-9);

  FcMText& empty = Make("");
  std::array<FcPoint2d, 4> untouched{FcPoint2d{7, 7}, FcPoint2d{7, 7}, FcPoint2d{7, 7}, FcPoint2d{7, 7}};
  MTextRenderRequest request;
  request.box = &untouched;
  RenderMText(empty, request);
  ExpectPointNear(untouched[2], {7, 7}, 0.0);
  GeomSegmentList segments;
  empty.GetBoundarySegments(FcMatrix2d{}, segments);
  EXPECT_TRUE(segments.empty());
}

// A long text holds the glyphs of one line at a time, however many lines
// it has: paragraphs or lines wrapped at the width, drawn where they are
// laid out (top left) or measured first and then placed (middle centre,
// bottom right). Placing moves the drawing and changes nothing else.
TEST_F(MTextLayoutTest, ALongTextHoldsTheGlyphsOfOneLineAtATime) {
  std::string tenWords;
  for (int i = 0; i < 10; ++i) tenWords += i == 0 ? "HH" : " HH";
  FcMText& measured = Make(tenWords);
  Measure(measured);
  const double lineWidth = 1.05 * measured.GetLaidOutWidth();
  const auto draw = [&](const std::string& contents, double width, std::uint8_t attachment) {
    FcMText& text = Make(contents, width);
    text.SetAttachment(attachment);
    return Draw(text);
  };
  const struct {
    const char* name;
    std::string shortText;
    std::string longText;
    double width;
  } cases[] = {
      {"paragraphs", RepeatedText(tenWords + "\\P", 10), RepeatedText(tenWords + "\\P", 100), 0.0},
      {"wrapped lines", RepeatedText("HH ", 100), RepeatedText("HH ", 1000), lineWidth},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Drawn shortTopLeft = draw(c.shortText, c.width, kMTextTopLeft);
    for (const std::uint8_t attachment : {kMTextTopLeft, kMTextMiddleCenter, kMTextBottomRight}) {
      SCOPED_TRACE(static_cast<int>(attachment));
      const Drawn shortText = draw(c.shortText, c.width, attachment);
      const Drawn longText = draw(c.longText, c.width, attachment);
      // Twenty glyphs a line, and the word that wraps to the next.
      EXPECT_GE(shortText.mostHeld, 20u);
      EXPECT_LE(shortText.mostHeld, 22u);
      EXPECT_EQ(longText.mostHeld, shortText.mostHeld);
      EXPECT_EQ(longText.polylines.size(), 10 * shortText.polylines.size());
      ASSERT_EQ(shortText.polylines.size(), shortTopLeft.polylines.size());
      ASSERT_FALSE(shortText.polylines.empty());
      const FcPoint2d offset = shortText.polylines[0].points[0] - shortTopLeft.polylines[0].points[0];
      for (std::size_t i = 0; i < shortText.polylines.size(); ++i) {
        ASSERT_EQ(shortText.polylines[i].points.size(), shortTopLeft.polylines[i].points.size());
        for (std::size_t k = 0; k < shortText.polylines[i].points.size(); ++k) {
          ExpectPointNear(shortText.polylines[i].points[k], shortTopLeft.polylines[i].points[k] + offset, 1e-9);
        }
      }
    }
  }
}

// A sink that keeps the outlines glyphs were placed from, as the display
// list does: the colour each placed glyph came in.
class PlacedOutlineSink : public CurveSink {
 public:
  using CurveSink::CurveSink;
  void SetPen(const FcPen& pen) override { colour_ = pen.color; }
  bool KeepsPlacedOutlines() const override { return true; }
  void AddPlacedOutlines(const PointChain*, std::size_t count, FcHandle, int) override {
    placedColours.insert(placedColours.end(), count, colour_);
    ++placedSets;
  }

  std::vector<std::int16_t> placedColours;
  // The calls, each a primitive of the display list.
  int placedSets = 0;

 private:
  std::int16_t colour_ = 0;
};

// Glyphs in colours of their own reach a sink that keeps placed outlines as
// such, in their colours, as glyphs in the entity's colour do: each drawn
// alone kept a copy of its points, about 2 KB a coded letter in the display
// list.
TEST_F(MTextLayoutTest, GlyphsInColoursOfTheirOwnArePlacedOutlines) {
  FcMText& text = Make(RepeatedText("\\C1;H\\C2;I", 50));
  PlacedOutlineSink sink(&graph, 0.01);
  MTextRenderRequest request;
  request.sink = &sink;
  RenderMText(text, request);
  std::vector<std::int16_t> expected;
  for (int i = 0; i < 50; ++i) expected.insert(expected.end(), {1, 2});
  EXPECT_EQ(sink.placedColours, expected);
  EXPECT_TRUE(sink.polylines.empty());
}

// The bars and slashes of stacked fractions are placed outlines like the
// glyphs around them, so that a line of stacks reaches a sink keeping
// placed outlines as one set with no points of its own: each bar drawn as
// its own strokes cut the line into two primitives a fraction, about half
// a kilobyte each in the display list.
TEST_F(MTextLayoutTest, StacksAreOneSetOfPlacedOutlines) {
  const struct {
    const char* piece;
    // Glyphs and strokes.
    std::size_t outlines;
  } cases[] = {{"\\S1/2;", 3}, {"\\S1#2;", 3}, {"\\S1^2;", 2}, {"\\S1/2;ab ", 5}};
  constexpr int kPieces = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.piece);
    FcMText& text = Make(RepeatedText(c.piece, kPieces));
    PlacedOutlineSink sink(&graph, 0.01);
    MTextRenderRequest request;
    request.sink = &sink;
    RenderMText(text, request);
    EXPECT_EQ(sink.placedColours.size(), kPieces * c.outlines);
    EXPECT_EQ(sink.placedSets, 1);
    EXPECT_TRUE(sink.polylines.empty());
  }
}

// A word without a space as long as the text, alone or after a word that
// it wraps away from, or a run of stacks, holds a bounded number of glyphs
// at once, as a text of words does, and draws each glyph where the whole line held at once
// would: every repeat of its piece one advance after the one before, and
// all of them within the box the text measures, whatever moves its
// alignment and placement make.
TEST_F(MTextLayoutTest, ALongWordHoldsABoundedNumberOfGlyphs) {
  const std::size_t prefixStrokes = Draw(Make("HH")).polylines.size();
  ASSERT_GT(prefixStrokes, 0u);
  // Both texts hold more glyphs than a layout keeps at once, the longer
  // enough that it lets go of them again and again.
  constexpr int kShorter = 600;
  constexpr int kLonger = 1500;
  const struct {
    const char* name;
    std::string prefix;
    std::string piece;
    double width;
  } cases[] = {
      {"letters", "", "HI", 0.0},
      {"letters past the width", "", "HI", 10.0},
      {"letters after a word", "HH ", "HI", 10.0},
      {"coloured letters", "", "\\C1;H\\C2;I", 0.0},
      {"coloured letters after a word", "HH ", "\\C1;H\\C2;I", 10.0},
      {"stacked fractions", "", "\\S1/2;", 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::uint8_t attachment : {kMTextTopLeft, kMTextMiddleCenter, kMTextBottomRight}) {
      SCOPED_TRACE(static_cast<int>(attachment));
      const auto make = [&](int pieces) -> FcMText& {
        FcMText& text = Make(c.prefix + RepeatedText(c.piece, pieces), c.width);
        text.SetAttachment(attachment);
        return text;
      };
      const Drawn shorter = Draw(make(kShorter));
      FcMText& longText = make(kLonger);
      const Drawn longer = Draw(longText);
      EXPECT_EQ(longer.mostHeld, shorter.mostHeld);
      const std::size_t skipped = c.prefix.empty() ? 0 : prefixStrokes;
      const std::size_t perPiece = (shorter.polylines.size() - skipped) / kShorter;
      ASSERT_GT(perPiece, 0u);
      ASSERT_EQ(longer.polylines.size(), skipped + kLonger * perPiece);
      const FcPoint2d advance = longer.polylines[skipped + perPiece].points[0] - longer.polylines[skipped].points[0];
      const auto box = Measure(longText);
      for (std::size_t i = skipped; i < longer.polylines.size(); ++i) {
        const std::vector<FcPoint2d>& points = longer.polylines[i].points;
        for (const FcPoint2d& p : points) {
          ASSERT_GE(p.x, box[0].x - 1e-6);
          ASSERT_LE(p.x, box[2].x + 1e-6);
          ASSERT_GE(p.y, box[0].y - 1e-6);
          ASSERT_LE(p.y, box[2].y + 1e-6);
        }
        if (i + perPiece >= longer.polylines.size()) continue;
        const std::vector<FcPoint2d>& next = longer.polylines[i + perPiece].points;
        ASSERT_EQ(next.size(), points.size()) << i;
        for (std::size_t k = 0; k < points.size(); ++k) ExpectPointNear(next[k], points[k] + advance, 1e-6);
      }
    }
  }
}

}  // namespace
