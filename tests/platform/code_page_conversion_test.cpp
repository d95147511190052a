#include "platform/code_page_conversion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(CodePageConversion, RoundTripsEachCodePage) {
  struct Case {
    int code_page;
    std::string bytes;
    std::string utf8;
  } cases[] = {
      {1252, "caf\xE9 \x80", "café €"},
      {1250, "\x8A", "Š"},
      {1251, "\xC0\xE1", "Аб"},
      {1253, "\xE1", "α"},
      {1254, "\xF0", "ğ"},
      {1255, "\xE0", "א"},
      {1256, "\xC7", "ا"},
      {1257, "\xE0", "ą"},
      {874, "\xA1", "ก"},
      {932, "\x82\xA0", "あ"},
      {936, "\xD6\xD0", "中"},
      {949, "\xB0\xA1", "가"},
      {950, "\xA4\x40", "一"},
      {1200, "A\0\xAC\x20"s, "A€"},
      {437, "\xE9", "é"},  // unknown pages read as 1252
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodePageToUtf8(c.bytes, c.code_page), c.utf8) << c.code_page;
    EXPECT_EQ(Utf8ToCodePage(c.utf8, c.code_page), c.bytes) << c.code_page;
  }
}

TEST(CodePageConversion, BadInputIsReplacedNotFatal) {
  struct Case {
    int code_page;
    bool to_utf8;
    std::string input;
    std::string output;
  } cases[] = {
      {1252, true, "a\x81z", "a\uFFFDz"},       // a byte the page leaves undefined
      {932, true, "a\x82", "a\uFFFD"},          // a lead byte without its trail byte
      {1200, true, "A\0\x00\xD8"s, "A\uFFFD"},  // an unpaired surrogate
      {1252, false, "a\xFF\xFEz", "a??z"},      // bytes that are not UTF-8
      {1252, false, "a\xE3\x81z", "a?z"},       // a cut UTF-8 character
      {1252, false, "aあz", "a\\U+3042z"},      // a character the page lacks
      {1251, false, "éЖ", "\\U+00E9\xC6"},     {932, false, "a€", "a\\U+20AC"},
      {1252, false, "a\U0001F600z", "a?z"},  // beyond the basic plane
      {1200, false, "あ\xFF", "\x42\x30?\0"s}, {1252, true, "", ""},
  };
  for (const Case& c : cases) {
    std::string output = c.to_utf8 ? CodePageToUtf8(c.input, c.code_page) : Utf8ToCodePage(c.input, c.code_page);
    EXPECT_EQ(output, c.output) << c.code_page << " " << c.to_utf8;
  }
}

// The escapes a drawing keeps for letters its page lacks read as those
// letters where a person edits the text, and go back as the same bytes.
TEST(CodePageConversion, EscapedLettersReadAsTheLettersAndGoBackAsEscapes) {
  struct Case {
    std::string utf8;
    std::string shown;
  } cases[] = {
      {"\\U+0416\\u+0434 \\U+2205 20", "Жд ∅ 20"},
      {"\\U+00E9t\\U+00e9", "été"},
      // Neither an ASCII character nor half a surrogate pair is a letter,
      // nor an escape cut short or with a digit that is not hexadecimal.
      {"\\U+0041 \\U+005C \\U+D800", "\\U+0041 \\U+005C \\U+D800"},
      {"\\U+04G6 \\U+041", "\\U+04G6 \\U+041"},
      {"\\\\U+0416", "\\Ж"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8WithEscapedLetters(c.utf8), c.shown) << c.utf8;
  }
  EXPECT_EQ(Utf8ToCodePage(Utf8WithEscapedLetters("\\U+0416 \\U+2205"), 1252), "\\U+0416 \\U+2205");
}

// A name shows the escapes of letters its page lacks as the letters, in
// either case of digits, which typed back become the escapes again (names
// match without regard to case); an escape of a letter the page holds
// stays, as the letter typed back would be other bytes.
TEST(CodePageConversion, NamesShowTheLettersTheirPageLacks) {
  struct Case {
    int page;
    std::string utf8;
    std::string shown;
    std::string typed_back;
  } cases[] = {
      {1252, "L_\\U+03A9\\u+0142", "L_Ωł", "L_\\U+03A9\\U+0142"},
      {1252, "L_\\U+03a9", "L_Ω", "L_\\U+03A9"},
      {1252, "L_\\U+00E9", "L_\\U+00E9", "L_\\U+00E9"},
      {1251, "L_\\U+00E9 \\U+0416", "L_é \\U+0416", "L_\\U+00E9 \\U+0416"},
      {932, "\\U+00E9", "é", "\\U+00E9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8WithEscapedLetters(c.utf8, c.page), c.shown) << c.page << " " << c.utf8;
    EXPECT_EQ(Utf8ToCodePage(c.shown, c.page), c.typed_back) << c.page << " " << c.utf8;
  }
}

TEST(CodePageConversion, LongTextConvertsWhole) {
  std::string bytes(20000, '\xE9');
  std::string utf8 = CodePageToUtf8(bytes, 1252);
  EXPECT_EQ(utf8.size(), 40000u);
  EXPECT_EQ(Utf8ToCodePage(utf8, 1252), bytes);
}

}  // namespace
