/*
 * Writes raw bytes as pairs of upper-case hexadecimal digits and reads such pairs back, so text
 * made by the first function returns the same bytes from the second within maxBytes.
 */
#include "core/hex_bytes.h"

#include "core/text_codes.h"

std::string HexText(const void* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const auto* byte = static_cast<const unsigned char*>(bytes);
  std::string text;
  text.reserve(2 * count);
  for (std::size_t i = 0; i < count; ++i) {
    text += kDigits[byte[i] >> 4];
    text += kDigits[byte[i] & 0x0F];
  }
  return text;
}

std::string BytesOfHex(std::string_view text, std::size_t maxBytes) {
  std::string bytes;
  // A last digit without a partner is dropped: "4A7" gives the one byte 0x4A.
  for (std::size_t i = 0; i + 1 < text.size() && bytes.size() < maxBytes; i += 2) {
    const int high = HexValue(static_cast<unsigned char>(text[i]));
    const int low = HexValue(static_cast<unsigned char>(text[i + 1]));
    if (high < 0 || low < 0) break;
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}
