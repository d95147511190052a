#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "database/graph.h"
#include "database/text_style.h"
#include "entities/text/text.h"
#include "platform/code_page_conversion.h"
#include "platform/frame_link.h"
#include "platform/program_settings.h"
#include "platform/recording_frame_link.h"
#include "tests/fonts/shape_font_builder.h"
#include "tests/support/program_settings_guard.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_dir.h"

// A style names its font file in the drawing's code page, as the file it
// came from does; the disk names the font in UTF-8. The font beside the
// drawing must be found under the letters of its name, and listed with
// them.

namespace {

TEST(TextStyleFontLettersTest, AFontNamedWithLettersOfTheDrawingsPageIsFoundAndListedAsThoseLetters) {
  const TempDir folder;
  const std::string font = "Schrift é Ω";
  std::filesystem::copy_file(KovraSourceDir() + "/Fonts/simplex.shx", folder.path() + font + ".shx");
  RecordingFrameLink link;
  SetFrameLink(&link);
  for (const int page : {1252, 936, 1251}) {
    SCOPED_TRACE(page);
    FcGraph graph;
    graph.GetSysVars().SetCodePage(page);
    graph.GetSysVars().SetDwgPrefix(folder.path());
    FcTextStyle* style = graph.GetTextStyleList().CreateStyle();
    ASSERT_NE(style, nullptr);
    style->SetName("Letters");
    style->SetFontFile(Utf8ToCodePage(font, page));
    EXPECT_EQ(style->GetFontSlot().GetFontPath(), folder.path() + font + ".shx");
    EXPECT_EQ(style->GetFontFile(), Utf8ToCodePage(font + ".shx", page));
    auto* text = new FcText;
    text->SetText("x");
    graph.AddEntity(text, false);
    text->SetStyle(style);
    link.Clear();
    text->List();
    const std::vector<std::string> lines = link.HistoryLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  Font file = " + font + ".shx"), lines.end());
  }
  SetFrameLink(nullptr);
}

// A big font named with such letters is found along the search path under
// them, and kept in the drawing's page.
TEST(TextStyleFontLettersTest, ABigFontNamedWithLettersOfTheDrawingsPageIsFound) {
  const TempDir folder;
  ProgramSettingsGuard guard;
  GetProgramSettings().search_path = folder.path() + ";" + GetProgramSettings().search_path;
  const ShapeFontBuilder::Bytes big = ShapeFontBuilder().Shape(0x8140, {2, 1, 0x30, 2, 0x30}).Big();
  const struct {
    int page;
    const char* font;
  } cases[] = {
      {1252, "Gro\xC3\x9F"}, {1251, "\xD0\xA8\xD1\x80"}, {936, "\xE5\xAD\x97 big"}, {932, "\xE3\x83\x95 big"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.font);
    const std::string font = c.font;
    folder.Write(font + ".shx", std::string(big.begin(), big.end()));
    FcGraph graph;
    graph.GetSysVars().SetCodePage(c.page);
    FcTextStyle* style = graph.GetTextStyleList().CreateStyle();
    ASSERT_NE(style, nullptr);
    style->SetName("Wide");
    style->SetBigFontFile(Utf8ToCodePage(font, c.page));
    EXPECT_EQ(style->GetBigFontSlot().GetBigFontPath(), folder.path() + font + ".shx");
    EXPECT_EQ(style->GetBigFontFile(), Utf8ToCodePage(font + ".shx", c.page));
  }
}

}  // namespace
