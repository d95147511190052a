#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/text_style.h"
#include "entities/text/mtext.h"
#include "entities/text/mtext_layout.h"
#include "entities/polylines/polyline.h"
#include "platform/program_settings.h"
#include "tests/fonts/shape_font_builder.h"
#include "tests/support/exploded_contours.h"
#include "tests/support/program_settings_guard.h"
#include "tests/support/temp_dir.h"

namespace {

// A name a multiline text gives its font in, beyond ASCII: the drawing's
// bytes of it and the letters it stands for.
struct NamedInPage {
  int codePage;
  const char* stored;
  const char* letters;
};

// Each page a drawing may be in, a name of its own letters; a letter the
// page lacks comes as its escape.
constexpr NamedInPage kNames[] = {
    {1252, "Schrift \xC4", "Schrift \xC3\x84"},
    {1251, "\xD8\xF0\xE8\xF4\xF2", "\xD0\xA8\xD1\x80\xD0\xB8\xD1\x84\xD1\x82"},
    {1251, "Schrift \\U+00C4", "Schrift \xC3\x84"},
    {932, "\x83\x74\x83\x48\x83\x93\x83\x67", "\xE3\x83\x95\xE3\x82\xA9\xE3\x83\xB3\xE3\x83\x88"},
    {936, "\xD7\xD6\xCC\xE5", "\xE5\xAD\x97\xE4\xBD\x93"},
    {949, "\xB1\xDB\xB2\xC3", "\xEA\xB8\x80\xEA\xBC\xB4"},
    {950, "\xA6\x72\xAB\xAC", "\xE5\xAD\x97\xE5\x9E\x8B"},
};

// Texts one unit high in a drawing of the page, in its standard style
// (a shape font, whose decoder gives letters as Unicode) or in a
// TrueType style (whose decoder gives the page's bytes).
class MTextFontNames {
 public:
  explicit MTextFontNames(int codePage) {
    graph_.GetSysVars().dwgcodepage = codePage;
    trueType_ = graph_.FindOrCreateTextStyle("Outlined");
    trueType_->SetTrueTypeFace("DejaVu Sans");
  }

  double Width(const std::string& contents, bool inTrueTypeStyle) {
    FcMText& text = Make(contents, inTrueTypeStyle);
    std::array<FcPoint2d, 4> box{};
    MTextRenderRequest request;
    request.box = &box;
    RenderMText(text, request);
    return text.GetLaidOutWidth();
  }

  std::vector<std::vector<FcPoint2d>> Contours(const std::string& contents, bool inTrueTypeStyle) {
    return ExplodedContours(Make(contents, inTrueTypeStyle));
  }

 private:
  FcMText& Make(const std::string& contents, bool inTrueTypeStyle) {
    texts_.emplace_back(std::make_unique<FcMText>());
    FcMText& text = *texts_.back();
    text.SetLayer(graph_.GetCurrentLayer());
    text.SetHeight(1.0);
    text.SetContents(contents);
    if (inTrueTypeStyle) text.SetStyle(trueType_);
    return text;
  }

  FcGraph graph_;
  FcTextStyle* trueType_ = nullptr;
  std::vector<std::unique_ptr<FcMText>> texts_;
};

// The faces are named to fontconfig in UTF-8: a face named in the text
// with letters beyond ASCII draws with that face, not with the default one
// that bytes of the drawing's page find. No face of the machine has such a
// name, so a process of its own reads a configuration that gives each name
// to a monospaced face before it looks up any face.
TEST(MTextFontNamesTest, FacesNamedBeyondAsciiAreFound) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::string faults;
        // The folder goes before the process exits, which leaves no scope.
        {
          TempDir dir;
          std::string aliases;
          for (const NamedInPage& name : kNames) {
            aliases += std::string("<alias binding=\"same\"><family>") + name.letters +
                       "</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>\n";
          }
          const std::string configuration =
              dir.Write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig>\n"
                                      "<include>/etc/fonts/fonts.conf</include>\n" +
                                          aliases + "</fontconfig>\n");
          setenv("FONTCONFIG_FILE", configuration.c_str(), 1);
          for (const NamedInPage& name : kNames) {
            for (const bool inTrueTypeStyle : {false, true}) {
              MTextFontNames texts(name.codePage);
              const double named = texts.Width(std::string("\\f") + name.stored + "|b0|i0;iii", inTrueTypeStyle);
              const double mono = texts.Width("\\fDejaVu Sans Mono|b0|i0;iii", inTrueTypeStyle);
              const double plain = texts.Width("\\fDejaVu Sans|b0|i0;iii", inTrueTypeStyle);
              if (mono == plain) faults += "the monospaced face draws as wide as the default one; ";
              if (named != mono) {
                faults += std::string(name.letters) + " in page " + std::to_string(name.codePage) +
                          (inTrueTypeStyle ? " (TrueType style)" : " (shape font style)") + " is " +
                          std::to_string(named) + " wide, the face " + std::to_string(mono) + "; ";
              }
            }
          }
        }
        std::fputs(faults.c_str(), stderr);
        std::exit(faults.empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// A shape font the text names with letters beyond ASCII is the file of
// those letters on the disk.
TEST(MTextFontNamesTest, ShapeFontsNamedBeyondAsciiAreFound) {
  TempDir dir;
  ProgramSettingsGuard guard;
  GetProgramSettings().search_path = dir.path() + ";" + GetProgramSettings().search_path;
  const ShapeFontBuilder::Bytes font = ShapeFontBuilder().Shape('H', {1, 0x64, 2, 0x40}).Regular();
  const std::string bytes(font.begin(), font.end());
  dir.Write("plain.shx", bytes);
  for (const NamedInPage& name : kNames) dir.Write(std::string(name.letters) + ".shx", bytes);
  for (const NamedInPage& name : kNames) {
    for (const bool inTrueTypeStyle : {false, true}) {
      SCOPED_TRACE(std::string(name.letters) + " in page " + std::to_string(name.codePage) +
                   (inTrueTypeStyle ? " (TrueType style)" : " (shape font style)"));
      MTextFontNames texts(name.codePage);
      const auto plain = texts.Contours("\\Fplain.shx;H", inTrueTypeStyle);
      ASSERT_NE(plain, texts.Contours("\\Ftxt.shx;H", inTrueTypeStyle));
      EXPECT_EQ(texts.Contours(std::string("\\F") + name.stored + ".shx;H", inTrueTypeStyle), plain);
    }
  }
}

// Choices a writer gives after a shape font's name leave the font the
// name before them.
TEST(MTextFontNamesTest, ChoicesAfterAShapeFontsNameLeaveItsFont) {
  TempDir dir;
  ProgramSettingsGuard guard;
  GetProgramSettings().search_path = dir.path() + ";" + GetProgramSettings().search_path;
  const ShapeFontBuilder::Bytes font = ShapeFontBuilder().Shape('H', {1, 0x64, 2, 0x40}).Regular();
  dir.Write("plain.shx", std::string(font.begin(), font.end()));
  MTextFontNames texts(1252);
  const auto plain = texts.Contours("\\Fplain.shx;H", false);
  ASSERT_NE(plain, texts.Contours("\\Ftxt.shx;H", false));
  for (const char* code : {"\\Fplain|c0;H", "\\Fplain.shx|c0;H", "{\\Fplain|c0;H}"}) {
    EXPECT_EQ(texts.Contours(code, false), plain) << code;
  }
}

}  // namespace
