#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/code_pages.h"
#include "database/graph.h"
#include "database/shown_text.h"
#include "database/text_style.h"
#include "display/display_surface.h"
#include "display/view_transform.h"
#include "entities/text/mtext.h"
#include "entities/text/text.h"
#include "files/drawing_file.h"
#include "tests/support/inked_near.h"
#include "tests/support/letter_o_curve.h"
#include "tests/support/primitive_sink.h"
#include "tests/support/program_window.h"
#include "tests/support/source_paths.h"

namespace {

// What the texts of a drawing hand a sink that keeps placed outlines: the
// glyphs of their fonts, stroked or filled, each as its font's shared
// outline. A character no font has is drawn as a question mark of loose
// strokes instead.
class GlyphSink : public PrimitiveSink {
 public:
  using PrimitiveSink::PrimitiveSink;
  bool KeepsPlacedOutlines() const override { return true; }
  void AddPlacedOutlines(const PointChain* nodes, std::size_t count, FcHandle, int) override {
    for (std::size_t i = 0; i < count; ++i) (nodes[i].kind == PointChain::kFilled ? filled : stroked) += 1;
  }
  int stroked = 0;
  int filled = 0;
};

struct DrawnGlyphs {
  int stroked = 0;
  int filled = 0;
  // Question marks and any other loose strokes.
  std::size_t loose = 0;
};

DrawnGlyphs GlyphsOf(FcEntity& entity, FcGraph& graph) {
  GlyphSink sink(&graph);
  entity.Draw(&sink);
  return {sink.stroked, sink.filled, sink.polylines.size() + sink.lines.size()};
}

// The printable characters of code page 1252 in that page's bytes, the
// space and the no-break space left out, with the byte of "%" doubled
// into the code that draws it.
std::string PrintableWesternBytes(std::size_t& characters) {
  std::string bytes;
  characters = 0;
  for (int byte = 0x21; byte <= 0xFF; ++byte) {
    const int code = CodePageByteToUtf16(static_cast<unsigned char>(byte), 1252);
    if (code == 0x7F || (code >= 0x80 && code <= 0xA0)) continue;
    bytes += byte == '%' ? std::string("%%%") : std::string(1, static_cast<char>(byte));
    ++characters;
  }
  return bytes;
}

class TextCharactersTest : public ProgramWindowTest {
 protected:
  FcText* AddText(FcGraph& graph, FcTextStyle* style, const std::string& bytes, const FcPoint2d& at,
                  double height) {
    auto* text = new FcText;
    // Without a style of its own, a text takes the drawing's current one.
    if (style != nullptr) text->SetStyle(style);
    text->SetText(bytes);
    text->SetInsertionPoint(at);
    text->SetHeight(height);
    graph.AddEntity(text, false);
    return text;
  }

  FcTextStyle* ShxStyle(FcGraph& graph, const char* name, const char* font) {
    FcTextStyle* style = graph.FindOrCreateTextStyle(name);
    graph.TakeHandle(*style);
    style->SetFontFile(font);
    return style;
  }

  // Saves the drawing and opens it in the main window, the program's
  // fonts beside it, where a drawing's fonts are looked for first.
  DrawingView& Show(FcGraph& graph, const std::string& name) {
    for (const char* font : {"txt.shx", "simplex.shx"}) CopyFile(KovraSourceDir() + "/Fonts/" + font, font);
    const std::string path = home_.path() + name;
    EXPECT_EQ(SaveDrawing(graph, path, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
    MainFrame& frame = Start({QString::fromStdString(path)});
    frame.resize(1000, 700);
    ProcessPending();
    return *frame.ActiveView();
  }

  template <typename Visit>
  static void ForEachText(DrawingView& view, Visit visit) {
    for (FcEntity* entity : *view.Drawing().GetCurrentEntitySet()) {
      if (dynamic_cast<FcText*>(entity) != nullptr || dynamic_cast<FcMText*>(entity) != nullptr) visit(*entity);
    }
  }
};

// Every printable character of the Western code page is drawn by each of
// the program's fonts from its own strokes, none as the question mark of
// a character the font lacks, and a Cyrillic character escaped in a
// paragraph is drawn from a TrueType face.
TEST_F(TextCharactersTest, EveryWesternCharacterDrawsInEachShippedFont) {
  std::size_t characters = 0;
  const std::string all = PrintableWesternBytes(characters);
  const std::size_t half = all.size() / 2;
  FcGraph graph;
  double y = 60.0;
  const char* const fonts[][2] = {{"Txt", "txt.shx"}, {"Simplex", "simplex.shx"}};
  for (const auto& font : fonts) {
    FcTextStyle* style = ShxStyle(graph, font[0], font[1]);
    AddText(graph, style, all.substr(0, half), {0, y}, 3.0);
    AddText(graph, style, all.substr(half), {0, y - 6}, 3.0);
    y -= 14.0;
  }
  auto* paragraph = new FcMText;
  paragraph->SetStyle(graph.GetTextStyleList().Find("Txt"));
  paragraph->SetContents("\\U+0416\\U+0438\\U+0432\\U+043E\\U+0439 \\U+0422\\U+0435\\U+043A\\U+0441\\U+0442");
  paragraph->SetInsertionPoint({0, y});
  paragraph->SetHeight(5.0);
  graph.AddEntity(paragraph, false);
  DrawingView& view = Show(graph, "characters.dxf");
  int stroked = 0;
  int filled = 0;
  ForEachText(view, [&](FcEntity& text) {
    const DrawnGlyphs glyphs = GlyphsOf(text, view.Drawing());
    EXPECT_EQ(glyphs.loose, 0u) << "a question mark or loose strokes in text " << text.GetHandle();
    stroked += glyphs.stroked;
    filled += glyphs.filled;
  });
  EXPECT_EQ(stroked, static_cast<int>(2 * characters));
  EXPECT_EQ(filled, 10);
  KeepPicture(*frame_, QStringLiteral("western_characters.png"));
}

// German and French labels in the program's fonts, drawn with every
// letter, in the main window for a person to look at.
TEST_F(TextCharactersTest, GermanAndFrenchLabelsDrawEveryLetter) {
  FcGraph graph;
  FcTextStyle* simplex = ShxStyle(graph, "Simplex", "simplex.shx");
  const struct {
    FcTextStyle* style;
    const char* label;
  } labels[] = {
      {nullptr, "Ma\xc3\x9f""e und Gr\xc3\xb6\xc3\x9f""e: \xc3\xb8 20, L\xc3\xa4nge 1,5 m, F\xc3\xbc\xc3\x9f""e"},
      {simplex, "Stra\xc3\x9f""enbr\xc3\xbc""cke \xc3\x84u\xc3\x9f""ere \xc3\x96""ffnung \xe2\x80\x93 12 \xe2\x82\xac"},
      {nullptr, "Fa\xc3\xa7""ade \xc3\xa0 l'\xc3\xa9""chelle \xc2\xab \xc5\x93uvre \xc2\xbb, \xc3\xa9l\xc3\xa8ve"},
      {simplex, "No\xc3\xabl, c\xc5\x93ur, d\xc3\xa9j\xc3\xa0 fa\xc3\xae""tre, \xc3\x89TAGE \xc3\x8e""LE \xc3\x87""A"},
  };
  double y = 40.0;
  for (const auto& label : labels) {
    AddText(graph, label.style, StoredText(graph, label.label), {0, y}, 4.0);
    y -= 9.0;
  }
  DrawingView& view = Show(graph, "labels.dxf");
  int texts = 0;
  ForEachText(view, [&](FcEntity& text) {
    ++texts;
    const DrawnGlyphs glyphs = GlyphsOf(text, view.Drawing());
    EXPECT_EQ(glyphs.loose, 0u) << "a question mark in text " << text.GetHandle();
    EXPECT_EQ(glyphs.filled, 0) << "a letter not from the font in text " << text.GetHandle();
  });
  EXPECT_EQ(texts, 4);
  KeepPicture(*frame_, QStringLiteral("labels_german_french.png"));
}

// German and French labels typed into the main window as a user types
// them: each is kept as typed, and every letter beyond ASCII in them is
// drawn on the screen as a picture of its own, not as the picture of a
// question mark drawn at the same place.
TEST_F(TextCharactersTest, LabelsTypedInTheMainWindowShowNoQuestionMark) {
  FcGraph graph;
  DrawingView& view = Show(graph, "typed_labels.dxf");
  for (const char* line : {"zoom", "0,0", "200,140"}) TypeLine(view, line);
  const std::string labels[] = {"Maße", "Größe", "ø 20", "Ça déjà vu", "œuvre €"};
  TypeLine(view, "dtext");
  for (const char* line : {"10,120", "10", "0"}) TypeLine(view, line);
  for (const std::string& label : labels) TypeLine(view, label);
  TypeLine(view, "");
  ProcessUntil([&] { return !view.Core().CommandRuns(); });
  ProcessPending();
  std::vector<std::string> kept;
  ForEachText(view, [&](FcEntity& entity) { kept.push_back(ShownText(view.Drawing(), static_cast<FcText&>(entity).GetText())); });
  EXPECT_EQ(kept, std::vector<std::string>(std::begin(labels), std::end(labels)));
  KeepPicture(*frame_, QStringLiteral("labels_typed_german_french.png"));

  // One character at a time, at one place away from the labels, taken
  // back after its picture.
  const QRect cell = QRect(OnScreen(view, {145, 125}), OnScreen(view, {165, 105})).normalized();
  const auto pictureOf = [&](const std::string& character) {
    for (const char* line : {"dtext", "150,110", "", ""}) TypeLine(view, line);
    TypeLine(view, character);
    TypeLine(view, "");
    ProcessUntil([&] { return !view.Core().CommandRuns(); });
    ProcessPending();
    const QImage picture = view.grab().toImage().copy(cell);
    TypeLine(view, "undo");
    ProcessUntil([&] { return !view.Core().CommandRuns(); });
    return picture;
  };
  const QImage questionMark = pictureOf("?");
  const QImage blank = view.grab().toImage().copy(cell);
  ASSERT_NE(questionMark, blank) << "the question mark is drawn in the cell";
  for (const char* character : {"ß", "ö", "ø", "Ç", "é", "à", "œ", "€"}) {
    const QImage picture = pictureOf(character);
    EXPECT_NE(picture, blank) << character << " is drawn";
    EXPECT_NE(picture, questionMark) << character << " is drawn as a question mark";
  }
}

// The pixel rows of the highest and the lowest ink within a rectangle of
// a picture; -1 for none.
struct InkRows {
  int top = -1;
  int bottom = -1;
};

InkRows InkRowsIn(const QImage& shown, const QRect& area, QRgb background) {
  InkRows rows;
  const QRect inside = area.intersected(shown.rect());
  for (int row = inside.top(); row <= inside.bottom(); ++row) {
    for (int column = inside.left(); column <= inside.right(); ++column) {
      if (shown.pixel(column, row) == background) continue;
      if (rows.top < 0) rows.top = row;
      rows.bottom = row;
      break;
    }
  }
  return rows;
}

// In each shipped font the capital Ø stands as tall as O, and the code
// that gives the diameter sign draws that same letter, while the small ø
// stays as low as o; both cross their round with the stroke, which leaves
// no hole at its middle and reaches below the baseline.
TEST_F(TextCharactersTest, CapitalOWithStrokeStandsAtCapHeightAndTheSmallOneAtXHeight) {
  // At a height of 21 a unit of the drawing is a unit of the fonts.
  constexpr double kHeight = 21.0;
  FcGraph graph;
  graph.GetSysVars().ucsicon = 0;
  const struct {
    const char* utf8;
    // The middle of the letter's round, in font units from its place.
    FcPoint2d middle;
  } letters[] = {{"O", {11, 10.5}}, {"\xc3\x98", {11, 10.5}}, {"%%c", {11, 10.5}},
                 {"o", {9.5, 7}},    {"\xc3\xb8", {9.5, 7}}};
  const char* const fonts[][2] = {{"Txt", "txt.shx"}, {"Simplex", "simplex.shx"}};
  const auto placeOf = [](std::size_t font, std::size_t letter) {
    return FcPoint2d{30.0 * static_cast<double>(letter), -40.0 * static_cast<double>(font)};
  };
  for (std::size_t font = 0; font < std::size(fonts); ++font) {
    FcTextStyle* style = ShxStyle(graph, fonts[font][0], fonts[font][1]);
    for (std::size_t letter = 0; letter < std::size(letters); ++letter)
      AddText(graph, style, StoredText(graph, letters[letter].utf8), placeOf(font, letter), kHeight);
  }
  DrawingView& view = Show(graph, "o_with_stroke.dxf");
  for (const char* line : {"zoom", "-10,-55", "150,35"}) TypeLine(view, line);
  ProcessUntil([&] { return !view.Core().CommandRuns(); });
  ProcessPending();
  const QImage shown = view.grab().toImage();
  const QRgb background = shown.pixel(0, 0);
  const double unit = view.Surface().GetView()->WorldLengthToDevice(1.0);
  ASSERT_GE(unit, 4.0) << "a unit of the font spans a few pixels";

  for (std::size_t font = 0; font < std::size(fonts); ++font) {
    SCOPED_TRACE(fonts[font][1]);
    std::vector<InkRows> rows;
    std::vector<bool> holed;
    for (std::size_t letter = 0; letter < std::size(letters); ++letter) {
      const FcPoint2d at = placeOf(font, letter);
      rows.push_back(InkRowsIn(shown, QRect(OnScreen(view, {at.x - 3, at.y + 27}), OnScreen(view, {at.x + 25, at.y - 8})),
                               background));
      const FcPoint2d middle{at.x + letters[letter].middle.x, at.y + letters[letter].middle.y};
      holed.push_back(!InkedNear(shown, OnScreen(view, middle), background));
    }
    const InkRows& capitalO = rows[0];
    const InkRows& smallO = rows[3];
    const int baseline = OnScreen(view, placeOf(font, 0)).y();
    EXPECT_EQ(holed, (std::vector<bool>{true, false, false, true, false}));
    for (std::size_t stroked : {1u, 2u, 4u}) {
      SCOPED_TRACE(letters[stroked].utf8);
      const InkRows& base = stroked == 4 ? smallO : capitalO;
      // The stroke may run past the round by a unit, no more (and a
      // pixel either way where the rows fall).
      EXPECT_GE(base.top - rows[stroked].top, 0);
      EXPECT_LE(base.top - rows[stroked].top, unit + 2);
      EXPECT_GT(rows[stroked].bottom, baseline + 1);
    }
    // The x-height lies 7 units below the cap height.
    EXPECT_GT(rows[4].top - capitalO.top, 4 * unit);
    EXPECT_NEAR(rows[1].top, rows[2].top, 1);
    EXPECT_NEAR(rows[1].bottom, rows[2].bottom, 1);
  }
  KeepPicture(*frame_, QStringLiteral("o_with_stroke_capital_and_small.png"));
}

// The letter O of the program's font, 200 pixels tall in the window, is
// round: every point of the curve it was drawn from has ink within a
// pixel, and no ink of it lies further off the curve.
TEST_F(TextCharactersTest, ALetterOTwoHundredPixelsTallIsRound) {
  constexpr double kHeight = 10.0;
  FcGraph graph;
  graph.GetSysVars().ucsicon = 0;
  AddText(graph, nullptr, "O", {0, 0}, kHeight);
  DrawingView& view = Show(graph, "letter_o.dxf");
  // A window around the letter at 200 pixels to its height.
  const double perPixel = kHeight / 200.0;
  const FcPoint2d centre{11.0 * kHeight / 21.0, kHeight / 2.0};
  TypeLine(view, "zoom");
  TypeLine(view, std::to_string(centre.x - view.width() * perPixel / 2) + "," +
                     std::to_string(centre.y - view.height() * perPixel / 2));
  TypeLine(view, std::to_string(centre.x + view.width() * perPixel / 2) + "," +
                     std::to_string(centre.y + view.height() * perPixel / 2));
  ProcessUntil([&] { return !view.Core().CommandRuns(); });
  ProcessPending();
  const FcViewTransform& transform = *view.Surface().GetView();
  ASSERT_NEAR(transform.WorldLengthToDevice(kHeight), 200.0, 10.0);
  const QImage shown = view.grab().toImage();
  const QRgb background = shown.pixel(0, 0);

  std::vector<FcPoint2d> curve;
  int missed = 0;
  for (const FcPoint2d& p : LetterOCurve(32)) {
    std::int32_t x = 0, y = 0;
    transform.WorldToDevice(p.x * kHeight / 21.0, p.y * kHeight / 21.0, &x, &y);
    curve.push_back({static_cast<double>(x), static_cast<double>(view.height() - y)});
    if (!InkedNear(shown, QPoint(x, view.height() - y), background)) ++missed;
  }
  EXPECT_EQ(missed, 0);
  curve.push_back(curve.front());
  // The ink about the letter's box.
  std::int32_t left = 0, bottom = 0, right = 0, top = 0;
  transform.WorldToDevice(-kHeight / 2, -kHeight / 2, &left, &bottom);
  transform.WorldToDevice(1.5 * kHeight, 1.5 * kHeight, &right, &top);
  int inked = 0;
  int astray = 0;
  for (int row = std::max(0, view.height() - top); row < std::min(shown.height(), view.height() - bottom); ++row) {
    for (int column = std::max(0, left); column < std::min(shown.width(), right); ++column) {
      if (shown.pixel(column, row) == background) continue;
      ++inked;
      if (DistanceToPolyline({static_cast<double>(column), static_cast<double>(row)}, curve) > 1.5) ++astray;
    }
  }
  EXPECT_GT(inked, 400);
  EXPECT_EQ(astray, 0);
  KeepPicture(*frame_, QStringLiteral("letter_o_200_pixels.png"));
}

}  // namespace
