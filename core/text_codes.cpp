#include "core/text_codes.h"

#include <cstddef>
#include <string>

#include "core/code_pages.h"

namespace {

struct SymbolCodes {
  std::uint32_t diameter;
  std::uint32_t degree;
  std::uint32_t plusMinus;
  // Added to an escaped character of 0x80 and above.
  std::uint32_t escapeMark;
};

constexpr SymbolCodes kUnicodeSymbols = {216, 176, 177, 0};
constexpr SymbolCodes kOutlinerSymbols = {3, 1, 2, kEscapedCharacterMark};
constexpr unsigned kFirstNonAscii = 0x80;

constexpr std::size_t kPercentLength = 3;
constexpr std::size_t kUnicodeEscapeLength = 7;
constexpr std::size_t kMultibyteEscapeLength = 8;

unsigned ToLower(unsigned unit) { return unit >= 'A' && unit <= 'Z' ? unit + ('a' - 'A') : unit; }

std::uint32_t DoubleByteCode(unsigned char lead, unsigned char trail) {
  return static_cast<std::uint32_t>(lead << 8 | trail);
}

// The code page that the digit after "\M+" names; 0 for the Korean Johab
// page, which cannot be read here, and for any other unit.
int MultibyteEscapePage(unsigned unit) {
  switch (unit) {
    case '1': return 932;
    case '2': return 950;
    case '3': return 949;
    case '5': return 936;
    default: return 0;
  }
}

// Reads "\M+" and its page digit and four hexadecimal digits at units[i]:
// a character of its own page as the drawing's own bytes of it decode, one
// of another page as the letter that page gives it, as a "\U+" escape of
// it would. Returns the units taken, 0 when no such escape starts there.
template <typename Unit>
std::size_t DecodeMultibyteEscape(const Unit* units, std::size_t i, std::size_t n, const SymbolCodes& symbols,
                                  int codePage, std::uint32_t& code) {
  if (n - i < kMultibyteEscapeLength || ToLower(units[i + 1]) != 'm' || static_cast<unsigned>(units[i + 2]) != '+')
    return 0;
  const int page = MultibyteEscapePage(static_cast<unsigned>(units[i + 3]));
  if (page == 0) return 0;
  const std::optional<unsigned> value = FourHexDigitsValue(units + i + 4);
  if (!value) return 0;
  const auto lead = static_cast<unsigned char>(*value >> 8);
  const auto trail = static_cast<unsigned char>(*value & 0xFF);
  if (page == codePage && IsCodePageLeadByte(page, lead)) {
    code = DoubleByteCode(lead, trail);
    return kMultibyteEscapeLength;
  }
  const char bytes[] = {static_cast<char>(lead), static_cast<char>(trail)};
  const std::u16string character =
      CodePageToUtf16(lead == 0 ? std::string_view(bytes + 1, 1) : std::string_view(bytes, 2), page);
  if (character.size() != 1) return 0;
  const unsigned letter = character[0];
  code = letter >= kFirstNonAscii ? letter | symbols.escapeMark : letter;
  return kMultibyteEscapeLength;
}

// Reads the control sequence that starts at units[i], if any. Returns the
// number of units it takes (0 when none starts there) and sets code.
template <typename Unit>
std::size_t DecodeControl(const Unit* units, std::size_t i, std::size_t n, const SymbolCodes& symbols, int codePage,
                          bool decodeV, std::uint32_t& code) {
  const unsigned first = static_cast<unsigned>(units[i]);
  const std::size_t left = n - i;
  if (first == '%' && left >= kPercentLength && static_cast<unsigned>(units[i + 1]) == '%') {
    const unsigned third = static_cast<unsigned>(units[i + 2]);
    switch (ToLower(third)) {
      case 'c': code = symbols.diameter; break;
      case 'd': code = symbols.degree; break;
      case 'p': code = symbols.plusMinus; break;
      case 'o': code = 4; break;
      case 'u': code = 5; break;
      case 'v':
        code = decodeV ? 6 : static_cast<std::uint32_t>(third);
        break;
      case 't': code = 7; break;
      case 'b': code = 8; break;
      default:
        code = static_cast<std::uint32_t>(third);
        break;
    }
    return kPercentLength;
  }
  if (first == '^' && left >= 2 && static_cast<unsigned>(units[i + 1]) == 'J') {
    code = 10;
    return 2;
  }
  if (first == '\\' && left >= kUnicodeEscapeLength && ToLower(units[i + 1]) == 'u' &&
      static_cast<unsigned>(units[i + 2]) == '+') {
    const std::optional<unsigned> value = FourHexDigitsValue(units + i + 3);
    if (!value) return 0;
    code = *value >= kFirstNonAscii ? *value | symbols.escapeMark : *value;
    return kUnicodeEscapeLength;
  }
  if (first == '\\') return DecodeMultibyteEscape(units, i, n, symbols, codePage, code);
  return 0;
}

// Appends the codes of units[0..n): double-byte characters (when a lead
// byte is not the last unit), control sequences, else each unit itself.
template <typename Unit, typename IsLead>
void AppendCodes(const Unit* units, std::size_t n, const SymbolCodes& symbols, int codePage, bool decodeV,
                 IsLead isLead, std::vector<std::uint32_t>& codes) {
  for (std::size_t i = 0; i < n;) {
    if (i + 1 < n && isLead(units[i])) {
      codes.push_back(DoubleByteCode(static_cast<unsigned char>(units[i]),
                                     static_cast<unsigned char>(units[i + 1])));
      i += 2;
      continue;
    }
    std::uint32_t code = 0;
    const std::size_t taken = DecodeControl(units, i, n, symbols, codePage, decodeV, code);
    if (taken > 0) {
      codes.push_back(code);
      i += taken;
      continue;
    }
    codes.push_back(static_cast<std::uint32_t>(units[i]));
    ++i;
  }
}

void AppendConvertedRun(std::string_view run, int codePage, bool decodeV, std::vector<std::uint32_t>& codes) {
  if (run.empty()) {
    return;
  }
  // The thread's runs before lent the room: a drawing's texts are decoded
  // one after the other on each drawing thread.
  thread_local std::u16string units;
  CodePageToUtf16(run, codePage, units);
  AppendCodes(units.data(), units.size(), kUnicodeSymbols, codePage, decodeV,
              [](char16_t) { return false; }, codes);
}

int Terminate(std::vector<std::uint32_t>& codes) {
  const int count = static_cast<int>(codes.size());
  codes.push_back(0);
  return count;
}

}  // namespace

int HexValue(unsigned unit) {
  if (unit >= '0' && unit <= '9') {
    return static_cast<int>(unit - '0');
  }
  const unsigned lower = ToLower(unit);
  if (lower >= 'a' && lower <= 'f') {
    return static_cast<int>(lower - 'a' + 10);
  }
  return -1;
}

int DecodeTextControlCodes(std::string_view text, int codePage, bool decodeV, std::vector<std::uint32_t>& codes) {
  codes.clear();
  AppendConvertedRun(text, codePage, decodeV, codes);
  return Terminate(codes);
}

int DecodeTextForShx(std::string_view text, int codePage, bool decodeV, std::vector<std::uint32_t>& codes) {
  codes.clear();
  codes.reserve(text.size() + 1);
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (i + 1 < text.size() && IsCodePageLeadByte(codePage, byte)) {
      AppendConvertedRun(text.substr(runStart, i - runStart), codePage, decodeV, codes);
      codes.push_back(DoubleByteCode(byte, static_cast<unsigned char>(text[i + 1])));
      i += 2;
      runStart = i;
      continue;
    }
    ++i;
  }
  AppendConvertedRun(text.substr(runStart), codePage, decodeV, codes);
  return Terminate(codes);
}

int DecodeTextForTrueType(std::string_view text, int codePage, bool decodeV, std::vector<std::uint32_t>& codes) {
  codes.clear();
  codes.reserve(text.size() + 1);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  AppendCodes(bytes, text.size(), kOutlinerSymbols, codePage, decodeV,
              [codePage](unsigned char byte) { return IsCodePageLeadByte(codePage, byte); }, codes);
  return Terminate(codes);
}
