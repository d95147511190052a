#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "database/graph.h"
#include "database/text_style.h"
#include "entities/text/mtext.h"
#include "entities/text/mtext_layout.h"
#include "platform/program_settings.h"
#include "tests/fonts/shape_font_builder.h"
#include "tests/support/exploded_contours.h"
#include "tests/support/program_settings_guard.h"
#include "tests/support/temp_dir.h"

namespace {

// A shape font whose "H" is one stroke and the advance given.
std::string FontOfAdvance(std::uint8_t advance) {
  const ShapeFontBuilder::Bytes font = ShapeFontBuilder().Shape('H', {1, 0x64, 2, advance}).Regular();
  return {font.begin(), font.end()};
}

// A text that switches 500 times round a narrow and a wide shape font, a
// face, and a shape font no folder has: with the standard style's own
// font, four fonts to look for.
std::string Switching() {
  std::string contents;
  for (int i = 0; i < 500; ++i) contents += "\\Fnarrow.shx;H\\fDejaVu Sans|b1|i0;H\\Fwide;H\\Fmissing|c0;H";
  return contents;
}
constexpr std::uint64_t kFontsOfSwitching = 4;

// Multiline texts one unit high in the standard style of a drawing whose
// search path starts with a folder of its own shape fonts.
class MTextFontLookupsTest : public ::testing::Test {
 protected:
  MTextFontLookupsTest() {
    GetProgramSettings().search_path = fonts.path() + ";" + GetProgramSettings().search_path;
    fonts.Write("narrow.shx", FontOfAdvance(0x40));
    fonts.Write("wide.shx", FontOfAdvance(0x80));
  }

  FcMText& Make(FcGraph& in, const std::string& contents) {
    texts.emplace_back(std::make_unique<FcMText>());
    FcMText& text = *texts.back();
    text.SetLayer(in.GetCurrentLayer());
    text.SetHeight(1.0);
    text.SetContents(contents);
    return text;
  }

  double Width(FcMText& text) {
    std::array<FcPoint2d, 4> box{};
    MTextRenderRequest request;
    request.box = &box;
    RenderMText(text, request);
    return text.GetLaidOutWidth();
  }

  // The fonts drawing the text looked for, and what it drew.
  std::uint64_t SearchesToDraw(FcMText& text, std::vector<std::vector<FcPoint2d>>* drawn = nullptr) {
    const std::uint64_t before = FontSearchCount();
    const auto contours = ExplodedContours(text);
    if (drawn != nullptr) *drawn = contours;
    return FontSearchCount() - before;
  }

  ProgramSettingsGuard guard;
  TempDir fonts;
  FcGraph graph;
  std::vector<std::unique_ptr<FcMText>> texts;
};

// A drawing looks for each font its texts switch to once, however often
// they switch to it and however often they are drawn; another drawing
// looks for its own.
TEST_F(MTextFontLookupsTest, EachFontIsLookedForOncePerDrawing) {
  FcMText& text = Make(graph, Switching());
  std::vector<std::vector<FcPoint2d>> first, again;
  EXPECT_EQ(SearchesToDraw(text, &first), kFontsOfSwitching);
  EXPECT_EQ(SearchesToDraw(text, &again), 0u);
  EXPECT_EQ(again, first);
  EXPECT_EQ(SearchesToDraw(Make(graph, Switching())), 0u);
  FcGraph other;
  EXPECT_EQ(SearchesToDraw(Make(other, Switching())), kFontsOfSwitching);
}

// A font put where fonts are looked for after a text missed it is found
// once the search path or a style's font changes: the drawing then looks
// for every font again.
TEST_F(MTextFontLookupsTest, FontsAreLookedForAgainAfterTheSearchPathOrAStylesFontChanges) {
  struct Case {
    const char* font;
    std::function<void(FcGraph&, const TempDir&)> change;
  };
  const Case cases[] = {
      {"late_path",
       [](FcGraph&, const TempDir& more) {
         WriteProgramSetting(&ProgramSettings::search_path,
                             more.path() + ";" + ReadProgramSetting(&ProgramSettings::search_path));
       }},
      {"late_style", [](FcGraph& drawing, const TempDir&) {
         drawing.FindOrCreateTextStyle("Other")->SetFontFile("simplex.shx");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    FcGraph drawing;
    TempDir more;
    FcMText& late = Make(drawing, Switching() + "\\F" + c.font + ";H");
    std::vector<std::vector<FcPoint2d>> missing, unchanged, found;
    const std::uint64_t first = SearchesToDraw(late, &missing);
    EXPECT_EQ(first, kFontsOfSwitching + 1);
    fonts.Write(std::string(c.font) + ".shx", FontOfAdvance(0x80));
    EXPECT_EQ(SearchesToDraw(late, &unchanged), 0u);
    c.change(drawing, more);
    EXPECT_EQ(SearchesToDraw(late, &found), first);
    const auto inWide = ExplodedContours(Make(drawing, Switching() + "\\Fwide.shx;H"));
    EXPECT_NE(missing, inWide);
    EXPECT_EQ(found, inWide);
  }
}

// Threads drawing texts of one drawing at once share what it found: each
// font is looked for once, and every text draws as one drawn alone.
TEST_F(MTextFontLookupsTest, ThreadsDrawingAtOnceLookForEachFontOnce) {
  // The style's record is found by its handle through an index that the
  // first text drawn builds.
  Width(Make(graph, "H"));
  constexpr int kThreads = 4;
  std::vector<FcMText*> drawn;
  for (int i = 0; i < kThreads; ++i) drawn.push_back(&Make(graph, Switching()));
  std::vector<double> widths(kThreads);
  const std::uint64_t before = FontSearchCount();
  {
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i) threads.emplace_back([&, i] { widths[i] = Width(*drawn[i]); });
  }
  EXPECT_EQ(FontSearchCount() - before, kFontsOfSwitching);
  FcGraph alone;
  const double width = Width(Make(alone, Switching()));
  for (const double each : widths) EXPECT_DOUBLE_EQ(each, width);
}

}  // namespace
