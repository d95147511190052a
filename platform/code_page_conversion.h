#pragma once

#include <string>
#include <string_view>

// Text of a drawing is kept as bytes in a Windows code page (1250 to 1258,
// 874, 932, 936, 949, 950, or 1200 for UTF-16LE) and turned into UTF-8
// only where it leaves the drawing side. An unknown code page is taken as
// 1252. Bytes that do not decode become U+FFFD. A character the code page
// cannot hold becomes the escape \U+XXXX that the drawing's text keeps
// and shows as the character; one beyond the basic plane, which no escape
// holds, and input that is not UTF-8 become "?". Neither stops the
// conversion.
std::string CodePageToUtf8(std::string_view bytes, int code_page);
std::string Utf8ToCodePage(std::string_view utf8, int code_page);

// The escape that the text decoders and other programs read as the
// character: "\U+" and four hexadecimal digits.
std::string UnicodeEscape(char16_t value);

// UTF-8 text with each \U+XXXX escape of a character from U+0080 on, as
// Utf8ToCodePage makes them, turned back into that character, for a
// person to read and edit; Utf8ToCodePage escapes it again where the page
// lacks it. An escape of an ASCII character or of half a surrogate pair
// stays as written.
std::string Utf8WithEscapedLetters(std::string_view utf8);
// The same for a name, which must find its record again when typed back
// as shown: only escapes of letters the page lacks turn into the letters,
// which Utf8ToCodePage escapes again (names match without regard to the
// case of the escape's digits); a letter the page holds, kept as an escape
// by another program, stays as it is written.
std::string Utf8WithEscapedLetters(std::string_view utf8, int code_page);

// The bytes of one code page as the bytes of another, through UTF-8 (a
// character the other cannot hold becomes its escape); text of plain ASCII
// comes back as it is, as every code page but UTF-16 holds it alike.
std::string TranscodeText(std::string_view bytes, int from_code_page, int to_code_page);
