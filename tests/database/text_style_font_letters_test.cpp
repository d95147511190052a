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
#include "platform/recording_frame_link.h"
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

}  // namespace
