#include "core/code_pages.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "core/encoding_conversion.h"
#include "core/text_codes.h"

namespace {

struct CodePageNumbers {
  int codePage;
  int dwgCodePage;
  int charset;
};

constexpr CodePageNumbers kCodePageNumbers[] = {
    {874, 37, 222},  {932, 38, 128},  {936, 39, 134},  {949, 40, 130},  {950, 41, 136},
    {1200, 43, 0},   {1250, 28, 238}, {1251, 29, 204}, {1253, 32, 161}, {1254, 33, 162},
    {1255, 34, 177}, {1256, 35, 178}, {1257, 36, 186},
};

constexpr int kDefaultDwgCodePage = 30;
constexpr int kDefaultCharset = 0;

const CodePageNumbers* FindNumbers(int codePage) {
  for (const CodePageNumbers& numbers : kCodePageNumbers) {
    if (numbers.codePage == codePage) {
      return &numbers;
    }
  }
  return nullptr;
}

bool IsSupported(int codePage) {
  return std::find(kSupportedCodePages.begin(), kSupportedCodePages.end(), codePage) !=
         kSupportedCodePages.end();
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char p, char q) {
           return std::tolower(static_cast<unsigned char>(p)) ==
                  std::tolower(static_cast<unsigned char>(q));
         });
}

std::string NameOf(int codePage) { return "ANSI_" + std::to_string(codePage); }

// Converted to UTF-16LE bytes; nullopt when iconv lacks the page. A byte
// the page does not define stands for itself.
std::optional<std::string> ToUtf16Bytes(std::string_view text, int codePage) {
  return ConvertEncoding(text, ("CP" + std::to_string(codePage)).c_str(), "UTF-16LE",
                         [](std::string_view rest, std::string& units) {
                           units.push_back(rest.front());
                           units.push_back('\0');
                           return std::size_t{1};
                         });
}

}  // namespace

std::string CodePageName(int codePage) {
  return NameOf(IsSupported(codePage) ? codePage : kDefaultCodePage);
}

// Older drawings name the East-Asian pages by their DOS-era names; they
// are the same pages, and read as the Western one their text would be
// garbled and saved under the Western name.
constexpr struct {
  std::string_view name;
  int codePage;
} kOlderNames[] = {{"DOS932", 932}, {"GB2312", 936}, {"KSC5601", 949}, {"BIG5", 950}};

int CodePageFromName(std::string_view name) {
  for (int codePage : kSupportedCodePages) {
    if (EqualsIgnoringCase(NameOf(codePage), name)) {
      return codePage;
    }
  }
  for (const auto& older : kOlderNames) {
    if (EqualsIgnoringCase(older.name, name)) return older.codePage;
  }
  return kDefaultCodePage;
}

int CodePageToDwgCodePage(int codePage) {
  const CodePageNumbers* numbers = FindNumbers(codePage);
  return numbers != nullptr ? numbers->dwgCodePage : kDefaultDwgCodePage;
}

int DwgCodePageToCodePage(int dwgCodePage) {
  switch (dwgCodePage) {
    case 24:
      return 950;
    case 25:
      return 949;
    case 26:
      return 932;
    case 31:
      return 936;
    default:
      break;
  }
  for (const CodePageNumbers& numbers : kCodePageNumbers) {
    if (numbers.dwgCodePage == dwgCodePage) {
      return numbers.codePage;
    }
  }
  return kDefaultCodePage;
}

int CodePageToCharset(int codePage) {
  const CodePageNumbers* numbers = FindNumbers(codePage);
  return numbers != nullptr ? numbers->charset : kDefaultCharset;
}

int CharsetToCodePage(int charset) {
  for (const CodePageNumbers& numbers : kCodePageNumbers) {
    if (numbers.charset == charset && numbers.charset != kDefaultCharset) return numbers.codePage;
  }
  return kDefaultCodePage;
}

bool IsCodePageLeadByte(int codePage, unsigned char byte) {
  switch (codePage) {
    case 932:
      return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 949:
    case 950:
      return byte >= 0x81 && byte <= 0xFE;
    default:
      return false;
  }
}

namespace {

// The length of the \U+XXXX or \M+nXXXX escape the text starts with; 0
// when it starts with none.
std::size_t EscapeLength(std::string_view text) {
  if (text.size() < 7 || text[0] != '\\' || text[2] != '+') return 0;
  const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(text[1])));
  if (kind == 'U') return FourHexDigitsValue(text.data() + 3) ? 7 : 0;
  if (kind != 'M' || text.size() < 8 || text[3] < '1' || text[3] > '5') return 0;
  return FourHexDigitsValue(text.data() + 4) ? 8 : 0;
}

// The bytes of the UTF-16LE unit or surrogate pair the text starts with.
std::size_t Utf16CharacterLength(std::string_view text) {
  if (text.size() < 2) return text.size();
  const auto high = static_cast<unsigned char>(text[1]);
  const bool pairs = high >= 0xD8 && high < 0xDC && text.size() >= 4 &&
                     (static_cast<unsigned char>(text[3]) & 0xFC) == 0xDC;
  return pairs ? 4 : 2;
}

}  // namespace

std::size_t CharacterLength(std::string_view text, int codePage) {
  if (codePage == kUtf16CodePage) return Utf16CharacterLength(text);
  if (const std::size_t escape = EscapeLength(text)) return escape;
  if (codePage == kUtf8CodePage) return Utf8CharacterLength(text);
  return IsCodePageLeadByte(codePage, static_cast<unsigned char>(text[0])) && text.size() > 1 ? 2 : 1;
}

std::size_t WholeCharactersLength(std::string_view text, std::size_t limit, int codePage) {
  if (text.size() <= limit) return text.size();
  std::size_t length = 0;
  while (length < limit) {
    const std::size_t step = CharacterLength(text.substr(length), codePage);
    if (length + step > limit) break;
    length += step;
  }
  return length;
}

std::size_t Utf8CharacterLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t promised = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  std::size_t length = 1;
  while (length < promised && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
    ++length;
  return length;
}

namespace {

// Where the first byte beyond ASCII lies at or after from: a drawing's file
// is tens of megabytes of ASCII, looked at eight bytes at a time.
std::size_t NextByteBeyondAscii(std::string_view bytes, std::size_t from) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  while (bytes.size() - from >= sizeof(std::uint64_t)) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + from, sizeof word);
    if ((word & kHighBits) != 0) break;
    from += sizeof word;
  }
  while (from < bytes.size() && static_cast<unsigned char>(bytes[from]) < 0x80) ++from;
  return from;
}

}  // namespace

Utf8Form FormAsUtf8(std::string_view bytes) {
  bool letters = false;
  std::size_t i = 0;
  while ((i = NextByteBeyondAscii(bytes, i)) < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    // Overlong forms, surrogates and code points past U+10FFFF are not
    // UTF-8 that a writer makes.
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return Utf8Form::kNotUtf8;
    }
    if (bytes.size() - i < length) return Utf8Form::kNotUtf8;
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    if (second < low || second > high) return Utf8Form::kNotUtf8;
    for (std::size_t k = 2; k < length; ++k) {
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return Utf8Form::kNotUtf8;
    }
    letters = true;
    i += length;
  }
  return letters ? Utf8Form::kUtf8WithLetters : Utf8Form::kAscii;
}

std::string_view WholeCharactersWithin(std::string_view text, std::size_t limit, int codePage) {
  return text.substr(0, WholeCharactersLength(text, limit, codePage));
}

namespace {

std::u16string ConvertedToUtf16(std::string_view text, int codePage) {
  std::optional<std::string> units = ToUtf16Bytes(text, codePage);
  if (!units) units = ToUtf16Bytes(text, kDefaultCodePage);
  std::u16string result;
  if (!units) {
    for (char byte : text) result.push_back(static_cast<unsigned char>(byte));
    return result;
  }
  result.reserve(units->size() / 2);
  for (std::size_t i = 0; i + 1 < units->size(); i += 2) {
    result.push_back(static_cast<char16_t>(static_cast<unsigned char>((*units)[i]) |
                                           static_cast<unsigned char>((*units)[i + 1]) << 8));
  }
  return result;
}

using ByteUnits = std::array<char16_t, 256>;

// Made once for the process and never freed: text converted on every
// drawing thread made each thread open a converter of its own, some 28 KB
// held until the thread ended (an export's eight slice threads held a
// quarter of a megabyte of them at its peak).
const ByteUnits& ByteUnitsOf(int codePage) {
  thread_local int lastCodePage = 0;
  thread_local const ByteUnits* last = nullptr;
  if (last != nullptr && lastCodePage == codePage) return *last;
  static std::mutex mutex;
  // Its nodes stay where they are made.
  static std::map<int, ByteUnits> tables;
  const std::lock_guard<std::mutex> lock(mutex);
  auto [table, added] = tables.try_emplace(codePage);
  if (added) {
    for (std::size_t byte = 0; byte < table->second.size(); ++byte) {
      const std::u16string units = ConvertedToUtf16(std::string(1, static_cast<char>(byte)), codePage);
      table->second[byte] = units.empty() ? static_cast<char16_t>(byte) : units.front();
    }
  }
  lastCodePage = codePage;
  last = &table->second;
  return *last;
}

}  // namespace

std::u16string CodePageToUtf16(std::string_view text, int codePage) {
  std::u16string units;
  CodePageToUtf16(text, codePage, units);
  return units;
}

void CodePageToUtf16(std::string_view text, int codePage, std::u16string& units) {
  // An ASCII byte neither starts a double-byte character nor combines with
  // another, so that such text converts byte by byte as it does whole.
  if (!std::all_of(text.begin(), text.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; })) {
    units = ConvertedToUtf16(text, codePage);
    return;
  }
  const ByteUnits& unitOfByte = ByteUnitsOf(codePage);
  units.clear();
  units.reserve(text.size());
  for (const char byte : text) units.push_back(unitOfByte[static_cast<unsigned char>(byte)]);
}

char16_t CodePageByteToUtf16(unsigned char byte, int codePage) { return ByteUnitsOf(codePage)[byte]; }
