#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/text_codes.h"

namespace {

using Codes = std::vector<std::uint32_t>;
using Decoder = int (*)(std::string_view, int, bool, Codes&);

// Runs a decoder and checks the count against the terminating 0.
Codes Decode(Decoder decoder, std::string_view text, int page = 1252, bool decodeV = false) {
  Codes codes{99, 99};
  const int count = decoder(text, page, decodeV, codes);
  EXPECT_EQ(static_cast<int>(codes.size()), count + 1) << text;
  EXPECT_EQ(codes.back(), 0) << text;
  codes.pop_back();
  return codes;
}

struct CodeCase {
  const char* text;
  Codes shx;       // for SHX styles: UTF-16 with 216, 176, 177
  Codes trueType;  // for TrueType styles: bytes with 3, 1, 2
};

}  // namespace

TEST(TextCodesTest, ControlSequencesOfBothDecoders) {
  const CodeCase cases[] = {
      {"30%%d", {51, 48, 176}, {51, 48, 1}},
      {"%%C%%P%%D", {216, 177, 176}, {3, 2, 1}},
      {"%%%%%o%%U%%t%%B", {37, 4, 5, 7, 8}, {37, 4, 5, 7, 8}},
      {"%%x", {120}, {120}},
      {"%%v", {118}, {118}},                // without the flag %%v is an ordinary "v"
      {"a%%", {97, 37, 37}, {97, 37, 37}},  // too short for a sequence
      {"A^JB", {65, 10, 66}, {65, 10, 66}},
      {"^j^", {94, 106, 94}, {94, 106, 94}},
      // An escape of 0x80 and above is marked for TrueType styles: the bare
      // number is a byte of the code page there.
      {"\\U+00B0", {176}, {kEscapedCharacterMark | 176}},
      {"\\u+20ac!", {0x20AC, 33}, {kEscapedCharacterMark | 0x20AC, 33}},
      {"\\U+0041", {65}, {65}},
      {"\\U+00G0", {92, 85, 43, 48, 48, 71, 48}, {92, 85, 43, 48, 48, 71, 48}},
      {"\\U+00B", {92, 85, 43, 48, 48, 66}, {92, 85, 43, 48, 48, 66}},
      {"", {}, {}},
  };
  for (const CodeCase& c : cases) {
    EXPECT_EQ(Decode(DecodeTextForShx, c.text), c.shx) << c.text;
    EXPECT_EQ(Decode(DecodeTextControlCodes, c.text), c.shx) << c.text;
    EXPECT_EQ(Decode(DecodeTextForTrueType, c.text), c.trueType) << c.text;
  }
  EXPECT_EQ(Decode(DecodeTextForShx, "%%v", 1252, true), Codes{6});
  EXPECT_EQ(Decode(DecodeTextForTrueType, "%%V", 1252, true), Codes{6});
}

TEST(TextCodesTest, CodePagesAndDoubleByteCharacters) {
  // Single bytes: converted for SHX styles, kept for TrueType styles.
  EXPECT_EQ(Decode(DecodeTextForShx, "\x80\xE9", 1252), (Codes{0x20AC, 0xE9}));
  EXPECT_EQ(Decode(DecodeTextForTrueType, "\x80\xE9", 1252), (Codes{0x80, 0xE9}));
  EXPECT_EQ(Decode(DecodeTextForShx, "\xC4", 1251), Codes{0x0414});
  // An escaped letter the page lacks next to the page's byte of its number.
  EXPECT_EQ(Decode(DecodeTextForShx, "\\U+00E9\xE9", 1251), (Codes{0xE9, 0x0439}));
  EXPECT_EQ(Decode(DecodeTextForTrueType, "\\U+00E9\xE9", 1251), (Codes{kEscapedCharacterMark | 0xE9, 0xE9}));

  // Shift-JIS: a pair whose trail byte is a backslash stays one character,
  // and the single-byte katakana between pairs is converted.
  const std::string text = "\x95\x5C\xB1%%d\x82";
  EXPECT_EQ(Decode(DecodeTextForShx, text, 932), (Codes{0x955C, 0xFF71, 176, 0x82}));
  EXPECT_EQ(Decode(DecodeTextForTrueType, text, 932), (Codes{0x955C, 0xB1, 1, 0x82}));
  // In a single-byte page the same two bytes are two characters.
  EXPECT_EQ(Decode(DecodeTextForTrueType, "\x95\x5C", 1252), (Codes{0x95, 0x5C}));
}

// "\M+" with a digit naming an East-Asian code page (1 Japanese, 2
// Traditional Chinese, 3 Korean, 5 Simplified Chinese) and the four
// hexadecimal digits of a character of that page, as older files keep
// such text: in a drawing of that page it is the page's own double-byte
// character, in any other the character the page gives it. A page that
// cannot be read, digits that are not hexadecimal or a short sequence
// leave the text as written.
TEST(TextCodesTest, MultibyteEscapesGiveTheCharacterOfTheirPage) {
  const Codes literal = {92, 77, 43, 52, 66, 48, 65, 49};  // "\M+4B0A1"
  const struct {
    const char* text;
    int page;
    Codes shx;
    Codes trueType;
  } cases[] = {
      {"\\M+1889F", 932, {0x889F}, {0x889F}},
      {"\\M+1889F", 1252, {0x4E9C}, {kEscapedCharacterMark | 0x4E9C}},
      {"a\\m+1889Fb", 1251, {97, 0x4E9C, 98}, {97, kEscapedCharacterMark | 0x4E9C, 98}},
      {"\\M+2A440", 936, {0x4E00}, {kEscapedCharacterMark | 0x4E00}},
      {"\\M+3B0A1", 932, {0xAC00}, {kEscapedCharacterMark | 0xAC00}},
      {"\\M+5B0A1", 936, {0xB0A1}, {0xB0A1}},
      {"\\M+5B0A1", 1252, {0x554A}, {kEscapedCharacterMark | 0x554A}},
      {"\\M+4B0A1", 1252, literal, literal},
      {"\\M+9B0A1", 1252, {92, 77, 43, 57, 66, 48, 65, 49}, {92, 77, 43, 57, 66, 48, 65, 49}},
      {"\\M+1889", 1252, {92, 77, 43, 49, 56, 56, 57}, {92, 77, 43, 49, 56, 56, 57}},
      {"\\M+1889G", 1252, {92, 77, 43, 49, 56, 56, 57, 71}, {92, 77, 43, 49, 56, 56, 57, 71}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.page));
    EXPECT_EQ(Decode(DecodeTextForShx, c.text, c.page), c.shx);
    EXPECT_EQ(Decode(DecodeTextForTrueType, c.text, c.page), c.trueType);
  }
}
