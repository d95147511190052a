#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The Windows code pages that drawing files name in $DWGCODEPAGE, in the
// order in which names are matched.
inline constexpr std::array<int, 14> kSupportedCodePages = {
    1200, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 874, 932, 936, 949, 950};

inline constexpr int kDefaultCodePage = 1252;
// Texts in UTF-16LE, two bytes a unit.
inline constexpr int kUtf16CodePage = 1200;
// Not a page of drawings: text that is UTF-8 already (paths, settings,
// the menu file), for WholeCharactersLength.
inline constexpr int kUtf8CodePage = 65001;

// "ANSI_<page>" for a supported page, else "ANSI_1252".
std::string CodePageName(int codePage);
// The supported page whose name matches without regard to case (the
// DOS-era names of the East-Asian pages too), else 1252.
int CodePageFromName(std::string_view name);

// The code-page numbers of the drawing-file header.
int CodePageToDwgCodePage(int codePage);
int DwgCodePageToCodePage(int dwgCodePage);

// The font character set that goes with a code page (0 for Western).
int CodePageToCharset(int codePage);
// The code page of a font character set; the Western page for the Western,
// default and symbol sets and for any set not known.
int CharsetToCodePage(int charset);

// True when the byte starts a double-byte character of the code page.
bool IsCodePageLeadByte(int codePage, unsigned char byte);
// The length of the first whole characters of the text that fit in limit
// bytes: wherever a text is cut to a length, it is cut there, so that it
// never ends in half a double-byte character of the page, half a UTF-16
// surrogate pair (page 1200) or half a UTF-8 character (kUtf8CodePage),
// nor inside a \U+XXXX or \M+nXXXX escape, which would read as other
// characters.
std::size_t WholeCharactersLength(std::string_view text, std::size_t limit, int codePage);
// The text so cut.
std::string_view WholeCharactersWithin(std::string_view text, std::size_t limit, int codePage);
// The bytes of the one character, or whole escape, that a non-empty text
// starts with, as WholeCharactersLength steps over them; a lead byte at
// the end stands alone.
std::size_t CharacterLength(std::string_view text, int codePage);
// The bytes of the UTF-8 character a non-empty text starts with, as far
// as its lead byte promises them and continuation bytes follow; a stray
// byte stands alone.
std::size_t Utf8CharacterLength(std::string_view text);
// What bytes are taken for: ASCII alone, well-formed UTF-8 holding a
// character beyond ASCII, or neither.
enum class Utf8Form { kAscii, kUtf8WithLetters, kNotUtf8 };
Utf8Form FormAsUtf8(std::string_view bytes);
// True when the bytes are well-formed UTF-8 holding a character beyond
// ASCII. Text of a single- or double-byte page almost never is: a letter
// of such a page followed by a space or another letter breaks the form.
inline bool IsUtf8WithLetters(std::string_view bytes) { return FormAsUtf8(bytes) == Utf8Form::kUtf8WithLetters; }

// Converts text in the code page to UTF-16. A byte that the code page does
// not define stands for itself, and a page that cannot be converted is read
// as 1252, so that no text is lost on the way to a font.
// Text of plain ASCII, most of a drawing's, converts without a converter.
std::u16string CodePageToUtf16(std::string_view text, int codePage);
// The same into units, whose room serves the next text.
void CodePageToUtf16(std::string_view text, int codePage, std::u16string& units);

// The UTF-16 unit of one byte of the code page standing alone, as
// CodePageToUtf16 gives it; no converter is opened after the first call
// for the page.
char16_t CodePageByteToUtf16(unsigned char byte, int codePage);
