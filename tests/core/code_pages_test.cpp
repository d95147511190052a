#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/code_pages.h"
#include "core/encoding_conversion.h"

TEST(CodePagesTest, NamesAndNumbers) {
  EXPECT_EQ(CodePageName(1251), "ANSI_1251");
  EXPECT_EQ(CodePageName(932), "ANSI_932");
  EXPECT_EQ(CodePageName(437), "ANSI_1252");
  EXPECT_EQ(CodePageFromName("ansi_1251"), 1251);
  EXPECT_EQ(CodePageFromName("ANSI_1200"), 1200);
  EXPECT_EQ(CodePageFromName("ANSI_437"), 1252);
  EXPECT_EQ(CodePageFromName("ANSI_12511"), 1252);
  EXPECT_EQ(CodePageFromName(""), 1252);
  // Older drawings name the East-Asian pages as DOS did; other DOS pages
  // are not among those supported.
  EXPECT_EQ(CodePageFromName("dos932"), 932);
  EXPECT_EQ(CodePageFromName("GB2312"), 936);
  EXPECT_EQ(CodePageFromName("ksc5601"), 949);
  EXPECT_EQ(CodePageFromName("big5"), 950);
  EXPECT_EQ(CodePageFromName("dos850"), 1252);
  for (int page : kSupportedCodePages) {
    EXPECT_EQ(CodePageFromName(CodePageName(page)), page);
  }
}

TEST(CodePagesTest, DrawingFileNumbersAndCharsets) {
  struct Case {
    int page;
    int dwg;
    int charset;
  };
  const Case cases[] = {
      {874, 37, 222},  {932, 38, 128},  {936, 39, 134},  {949, 40, 130},  {950, 41, 136},
      {1200, 43, 0},   {1250, 28, 238}, {1251, 29, 204}, {1252, 30, 0},   {1253, 32, 161},
      {1254, 33, 162}, {1255, 34, 177}, {1256, 35, 178}, {1257, 36, 186}, {437, 30, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodePageToDwgCodePage(c.page), c.dwg) << c.page;
    EXPECT_EQ(CodePageToCharset(c.page), c.charset) << c.page;
    EXPECT_EQ(DwgCodePageToCodePage(c.dwg), c.page == 437 ? 1252 : c.page) << c.dwg;
  }
  // Older numbers of the East-Asian pages, and numbers without a page.
  const int older[][2] = {{24, 950}, {25, 949}, {26, 932}, {31, 936}, {27, 1252}, {0, 1252}, {99, 1252}};
  for (const auto& [dwg, page] : older) {
    EXPECT_EQ(DwgCodePageToCodePage(dwg), page) << dwg;
  }
}

TEST(CodePagesTest, LeadBytes) {
  EXPECT_TRUE(IsCodePageLeadByte(932, 0x81));
  EXPECT_TRUE(IsCodePageLeadByte(932, 0xE0));
  EXPECT_FALSE(IsCodePageLeadByte(932, 0xA1));  // half-width katakana is one byte
  EXPECT_TRUE(IsCodePageLeadByte(936, 0xFE));
  EXPECT_FALSE(IsCodePageLeadByte(949, 0x80));
  EXPECT_FALSE(IsCodePageLeadByte(1252, 0xE9));
}

// A text cut to a number of bytes keeps whole characters only: no half
// of a double-byte character, of an escape, of a UTF-8 character or of a
// UTF-16 surrogate pair.
TEST(CodePagesTest, WholeCharactersWithinALimit) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view text;
    std::size_t limit;
    int page;
    std::size_t length;
  };
  const Case cases[] = {
      {"ab\x82\xA0", 3, 932, 2},
      {"ab\x82\xA0", 4, 932, 4},
      {"ab\x82\xA0", 3, 1252, 3},
      {"a\xB1\xB1", 2, 932, 2},
      {"\x81\x5C\x5C", 2, 932, 2},
      {"\x81\x5C\x5C", 1, 932, 0},
      {"short", 10, 936, 5},
      // Escapes of either case, of a letter and of an East-Asian code,
      // stand whole or go.
      {"ab\\U+03A9c", 5, 1252, 2},
      {"ab\\U+03A9c", 9, 1252, 9},
      {"a\\u+03a9", 7, 1252, 1},
      {"a\\M+18140", 8, 932, 1},
      {"a\\U+03A9", 2, 1251, 1},
      // A backslash with no escape behind it, or the second byte of a
      // double-byte letter, starts none.
      {"a\\U+0G00b", 5, 1252, 5},
      {"\x95\\U+03A9", 4, 932, 4},
      {"ab\xC3\xA9", 3, kUtf8CodePage, 2},
      {"a\xE2\x88\x85" "b", 3, kUtf8CodePage, 1},
      {"a\xE2\x88\x85" "b", 4, kUtf8CodePage, 4},
      {"a\0b\0"sv, 3, 1200, 2},
      {"a\0\x3D\xD8\x00\xDE"sv, 5, 1200, 2},
      {"a\0\x3D\xD8\x00\xDE"sv, 6, 1200, 6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WholeCharactersLength(c.text, c.limit, c.page), c.length) << c.text << " " << c.limit;
    EXPECT_EQ(WholeCharactersWithin(c.text, c.limit, c.page), c.text.substr(0, c.length));
  }
}

TEST(CodePagesTest, ConvertsToUtf16) {
  EXPECT_EQ(CodePageToUtf16("caf\xE9 \x80", 1252), u"caf\u00E9 \u20AC");
  EXPECT_EQ(CodePageToUtf16("\xC4\xE0", 1251), u"\u0414\u0430");
  EXPECT_EQ(CodePageToUtf16("\x82\xA0\xB1", 932), u"\u3042\uFF71");
  // A byte the page leaves undefined stands for itself.
  EXPECT_EQ(CodePageToUtf16("a\x81z", 1252), u"a\u0081z");
  // A lead byte without its trail byte at the end.
  EXPECT_EQ(CodePageToUtf16("a\x82", 932), u"a\u0082");
  // Pages without a converter are read as 1252.
  EXPECT_EQ(CodePageToUtf16("\xE9", 1200), u"\u00E9");
  EXPECT_EQ(CodePageToUtf16("", 1252), u"");
}

// Plain ASCII text, most of a drawing's, converts without a converter on
// the threads that draw it (each kept one of some 28 KB until it ended),
// into what the converter gives the whole text in every page, 932's yen
// and overline bytes too.
TEST(CodePagesTest, AsciiTextConvertsWithoutAConverterOfItsThread) {
  std::string ascii;
  for (int byte = 0; byte < 0x80; ++byte) ascii.push_back(static_cast<char>(byte));
  const auto unconvertible = [](std::string_view, std::string&) { return std::size_t{1}; };
  for (const int page : kSupportedCodePages) {
    SCOPED_TRACE(page);
    const std::optional<std::string> bytes =
        ConvertEncoding(ascii, ("CP" + std::to_string(page)).c_str(), "UTF-16LE", unconvertible);
    std::u16string whole;
    for (std::size_t i = 0; bytes && i + 1 < bytes->size(); i += 2) {
      whole.push_back(static_cast<char16_t>(static_cast<unsigned char>((*bytes)[i]) |
                                            static_cast<unsigned char>((*bytes)[i + 1]) << 8));
    }
    // The page met first on this thread; one the converter lacks is read
    // as 1252.
    const std::u16string first = CodePageToUtf16(ascii, page);
    if (bytes) {
      EXPECT_EQ(first, whole);
    }
    std::u16string drawn;
    int opened = -1;
    std::thread([&] {
      const int before = OpenEncodingConverters();
      drawn = CodePageToUtf16(ascii, page);
      opened = OpenEncodingConverters() - before;
    }).join();
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(drawn, first);
  }
}

// Only text a UTF-8 writer makes counts as UTF-8: the page's own letters,
// cut or overlong forms and surrogates do not, nor does plain ASCII.
TEST(CodePagesTest, TellsUtf8WithLettersFromTextOfAPage) {
  const struct {
    std::string_view text;
    Utf8Form form;
  } cases[] = {
      {"Caf\xC3\xA9 \xCE\xA9", Utf8Form::kUtf8WithLetters},
      {"\xE4\xB8\xAD\xF0\x9F\x98\x80", Utf8Form::kUtf8WithLetters},
      {"plain", Utf8Form::kAscii},
      {"", Utf8Form::kAscii},
      {"Caf\xE9 ", Utf8Form::kNotUtf8},
      {"\xD6\xD0\xCE\xC4", Utf8Form::kNotUtf8},
      {"\xC3", Utf8Form::kNotUtf8},
      {"\xE4\xB8", Utf8Form::kNotUtf8},
      {"\xC0\xAF", Utf8Form::kNotUtf8},
      {"\xE0\x80\xAF", Utf8Form::kNotUtf8},
      {"\xED\xA0\x80", Utf8Form::kNotUtf8},
      {"\xF4\x90\x80\x80", Utf8Form::kNotUtf8},
      {"\xC3\xA9\xFF", Utf8Form::kNotUtf8},
      // A file is looked at eight bytes at a time: letters and bad bytes
      // past the first eight, and a letter across two of those eights.
      {"  0\nSECTION\n  2\nHEADER\n  1\nCaf\xC3\xA9", Utf8Form::kUtf8WithLetters},
      {"0123456\xC3\xA9" "89abcdef", Utf8Form::kUtf8WithLetters},
      {"0123456789abcdef\xE9" "0123456789", Utf8Form::kNotUtf8},
      {"0123456789abcdef\xC3\xA9" "01234\xC3", Utf8Form::kNotUtf8},
      {"0123456789abcdef0123456789", Utf8Form::kAscii},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormAsUtf8(c.text), c.form) << c.text;
    EXPECT_EQ(IsUtf8WithLetters(c.text), c.form == Utf8Form::kUtf8WithLetters) << c.text;
  }
}
