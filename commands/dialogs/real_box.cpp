#include "commands/dialogs/real_box.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "core/number_separators.h"
#include "core/value_parse.h"

namespace {

// Room for any double in full, fixed, with the decimals a box shows.
using RealText = std::array<char, 400>;

std::string Shown(const RealText& buffer, std::to_chars_result result) {
  std::string text(buffer.data(), static_cast<const char*>(result.ptr));
  std::replace(text.begin(), text.end(), '.', GetNumberSeparators().decimal);
  return text;
}

}  // namespace

std::string RealBoxText(double value) {
  RealText buffer{};
  return Shown(buffer, std::to_chars(buffer.data(), buffer.data() + buffer.size(), value));
}

std::string RealBoxText(double value, int decimals) {
  RealText buffer{};
  return Shown(buffer,
               std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals));
}

std::string ExactBoxText(double value, int decimals) {
  std::string fixed = RealBoxText(value, decimals);
  double shown = 0.0;
  if (ReadRealBox(fixed, shown) && shown == value) return fixed;
  return RealBoxText(value);
}

std::string NumberRangeMessage(double low, double high) {
  RealText lowText{};
  RealText highText{};
  const auto fixed = [](RealText& buffer, double bound) {
    return Shown(buffer, std::to_chars(buffer.data(), buffer.data() + buffer.size(), bound, std::chars_format::fixed));
  };
  return "Please enter a number between " + fixed(lowText, low) + " and " + fixed(highText, high) + ".";
}

bool ReadRealBox(std::string_view text, double& value) {
  // Blanks after the number are as harmless as those before it.
  const std::size_t end = text.find_last_not_of(" \t");
  if (end == std::string_view::npos) return false;
  return ParseReal(text.substr(0, end + 1), value);
}
