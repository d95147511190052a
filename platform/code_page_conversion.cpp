/*
 * Converts text between code pages with UTF-8 as the middle form, and handles the \U+XXXX escapes
 * that stand for letters a page lacks. Both directions look up the encoding name by page number
 * and give ConvertEncoding a handler, which writes a substitute for input that does not convert
 * and returns the length it stands for. The functions that restore escaped letters work on UTF-8
 * alone, except that the one for names runs a trial conversion to learn whether the page has the
 * letter.
 */
#include "platform/code_page_conversion.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/code_pages.h"
#include "core/encoding_conversion.h"
#include "core/text_codes.h"

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
// "\\U+" and four hexadecimal digits.
constexpr std::size_t kLetterEscapeLength = 7;

struct CodePage {
  int number;
  const char* iconv_name;
};

constexpr CodePage kCodePages[] = {
    {874, "CP874"},     {932, "CP932"},   {936, "CP936"},   {949, "CP949"},   {950, "CP950"},
    {1200, "UTF-16LE"}, {1250, "CP1250"}, {1251, "CP1251"}, {1252, "CP1252"}, {1253, "CP1253"},
    {1254, "CP1254"},   {1255, "CP1255"}, {1256, "CP1256"}, {1257, "CP1257"}, {1258, "CP1258"},
    {kUtf8CodePage, "UTF-8"},
};

const CodePage& FindCodePage(int code_page) {
  for (const CodePage& page : kCodePages)
    if (page.number == code_page) return page;
  // The recursion ends after one step because 1252 is in the table; it must stay there.
  return FindCodePage(1252);
}

// The code point of the UTF-8 character that text starts with, when it is
// whole and in the basic plane; nullopt otherwise.
std::optional<char16_t> LeadingBmpCharacter(std::string_view text, std::size_t length) {
  // The text must not be empty and must hold length bytes. Leads 0xC0 and 0xC1 are left out since
  // they could only begin overlong forms. Bytes C3 A9 give 0xC0 | 0x29, which is U+00E9.
  const auto lead = static_cast<unsigned char>(text[0]);
  if (length == 2 && lead >= 0xC2 && lead < 0xE0)
    return static_cast<char16_t>((lead & 0x1F) << 6 | (static_cast<unsigned char>(text[1]) & 0x3F));
  if (length != 3 || lead < 0xE0 || lead >= 0xF0) return std::nullopt;
  const auto value = static_cast<char16_t>((lead & 0x0F) << 12 | (static_cast<unsigned char>(text[1]) & 0x3F) << 6 |
                                           (static_cast<unsigned char>(text[2]) & 0x3F));
  // Below 0x800 the three-byte form is overlong, and 0xD800 to 0xDFFF are surrogate halves, which
  // are no characters by themselves.
  if (value < 0x800 || (value >= 0xD800 && value < 0xE000)) return std::nullopt;
  return value;
}

// The code point of the "\U+XXXX" escape that text starts with, when it
// is one of a letter from U+0080 on.
std::optional<char16_t> LeadingEscapedLetter(std::string_view text) {
  // The size test comes first, so the indexing and the four digits read from offset 3 stay inside
  // the text.
  if (text.size() < kLetterEscapeLength || text[0] != '\\' || (text[1] != 'U' && text[1] != 'u') || text[2] != '+')
    return std::nullopt;
  const std::optional<unsigned> value = FourHexDigitsValue(reinterpret_cast<const unsigned char*>(text.data()) + 3);
  if (!value || *value < 0x80 || (*value >= 0xD800 && *value < 0xE000)) return std::nullopt;
  return static_cast<char16_t>(*value);
}

// Writes two or three bytes and so needs a value from U+0080 up that is no surrogate half, which
// LeadingEscapedLetter ensures.
void AppendUtf8(char16_t value, std::string& out) {
  if (value < 0x800) {
    out += static_cast<char>(0xC0 | value >> 6);
  } else {
    out += static_cast<char>(0xE0 | value >> 12);
    out += static_cast<char>(0x80 | (value >> 6 & 0x3F));
  }
  out += static_cast<char>(0x80 | (value & 0x3F));
}

// The text with each escape of a letter that `turns` accepts written as
// the letter.
template <typename Turns>
std::string WithLettersForEscapes(std::string_view utf8, Turns turns) {
  std::string out;
  // Enough for the whole result: seven bytes of escape shrink to at most three, and all other
  // bytes are copied one for one.
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<char16_t> letter = LeadingEscapedLetter(utf8.substr(i));
    if (!letter || !turns(*letter)) {
      out += utf8[i++];
      continue;
    }
    AppendUtf8(*letter, out);
    i += kLetterEscapeLength;
  }
  return out;
}

}  // namespace

std::string Utf8WithEscapedLetters(std::string_view utf8) {
  return WithLettersForEscapes(utf8, [](char16_t) { return true; });
}

std::string Utf8WithEscapedLetters(std::string_view utf8, int code_page) {
  return WithLettersForEscapes(utf8, [code_page](char16_t letter) {
    std::string alone;
    AppendUtf8(letter, alone);
    // The letter is converted alone; if an escape comes back, the page lacks it. For 1252, U+0416
    // comes back as an escape and is turned into the letter, while U+00E9 becomes the byte E9 and
    // its escape stays.
    return LeadingEscapedLetter(Utf8ToCodePage(alone, code_page)).has_value();
  });
}

std::string CodePageToUtf8(std::string_view bytes, int code_page) {
  const CodePage& page = FindCodePage(code_page);
  // In UTF-16 a bad unit is passed over as two bytes; a single byte would put the rest of the text
  // out of step.
  const std::size_t unit = page.number == kUtf16CodePage ? 2 : 1;
  std::optional<std::string> utf8 =
      ConvertEncoding(bytes, page.iconv_name, "UTF-8", [unit](std::string_view, std::string& output) {
        output += kReplacementCharacter;
        return unit;
      });
  // When the conversion gives no result at all, the input bytes are returned unchanged.
  return utf8 ? std::move(*utf8) : std::string(bytes);
}

std::string Utf8ToCodePage(std::string_view utf8, int code_page) {
  const CodePage& page = FindCodePage(code_page);
  using namespace std::string_view_literals;
  // The sv literal keeps the zero byte, which a plain C string would lose, so UTF-16 output gets a
  // whole two-byte unit.
  const std::string_view question_mark = page.number == kUtf16CodePage ? "?\0"sv : "?"sv;
  std::optional<std::string> bytes =
      ConvertEncoding(utf8, "UTF-8", page.iconv_name, [question_mark](std::string_view rest, std::string& output) {
        const std::size_t length = Utf8CharacterLength(rest);
        const std::optional<char16_t> character = LeadingBmpCharacter(rest, length);
        output += character ? UnicodeEscape(*character) : std::string(question_mark);
        return length;
      });
  return bytes ? std::move(*bytes) : std::string(utf8);
}

std::string TranscodeText(std::string_view bytes, int from_code_page, int to_code_page) {
  // Bytes below 0x80 prove plain ASCII only outside UTF-16, where "A" is 41 00, so the shortcut is
  // closed when either side is UTF-16.
  const bool ascii =
      std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  const bool wide = from_code_page == kUtf16CodePage || to_code_page == kUtf16CodePage;
  if (from_code_page == to_code_page || (ascii && !wide)) return std::string(bytes);
  return Utf8ToCodePage(CodePageToUtf8(bytes, from_code_page), to_code_page);
}

std::string UnicodeEscape(char16_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string escape = "\\U+";
  // Goes from the highest four bits down and keeps leading zeros: 0x20AC gives 20AC and 0xE9 gives
  // 00E9, so the escape has the seven characters LeadingEscapedLetter expects.
  for (int shift = 12; shift >= 0; shift -= 4) escape += kDigits[(value >> shift) & 0xF];
  return escape;
}
