#include "commands/dialogs/real_box.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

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

std::string ExactBoxText(double held, int decimals, double toShown, double toHeld) {
  // Past this many decimals a fixed form is longer than the shortest one.
  constexpr int kMostDecimals = 17;
  const double shown = held * toShown;
  // How far from the value held the text gives back; a held value no text
  // gives back in the box's unit is shown as the text that comes nearest,
  // with the fewest decimals.
  const auto miss = [held, toHeld](const std::string& text) {
    double read = 0.0;
    if (!ReadRealBox(text, read)) return std::numeric_limits<double>::infinity();
    return std::fabs(read * toHeld - held);
  };
  std::string nearest = RealBoxText(shown, decimals);
  double nearestMiss = miss(nearest);
  for (int count = decimals + 1; count <= kMostDecimals && nearestMiss > 0.0; ++count) {
    std::string fixed = RealBoxText(shown, count);
    if (const double fixedMiss = miss(fixed); fixedMiss < nearestMiss) {
      nearest = std::move(fixed);
      nearestMiss = fixedMiss;
    }
  }
  if (nearestMiss > 0.0 && miss(RealBoxText(shown)) < nearestMiss) return RealBoxText(shown);
  return nearest;
}

double ShownInUnit(double held, double toShown, double toHeld) {
  double shown = held * toShown;
  ReadRealBox(ExactBoxText(held, 0, toShown, toHeld), shown);
  return shown;
}

double ShownDegrees(double radians) { return ShownInUnit(radians, kDegreesPerRadian, kRadiansPerDegree); }

namespace {

std::string Bound(double bound) {
  RealText buffer{};
  return Shown(buffer, std::to_chars(buffer.data(), buffer.data() + buffer.size(), bound, std::chars_format::fixed));
}

}  // namespace

std::string NumberRangeMessage(double low, double high) {
  return "Please enter a number between " + Bound(low) + " and " + Bound(high) + ".";
}

std::string IntegerRangeMessage(int low, int high) {
  return "Please enter an integer between " + std::to_string(low) + " and " + std::to_string(high) + ".";
}

std::string NumberAwayFromZeroMessage(double least) {
  return "Please enter a number greater than " + Bound(least) + " or less than " + Bound(-least) + ".";
}

std::string NumberFloorMessage(double least, bool leastTaken) {
  if (leastTaken) return "Please enter a number of " + Bound(least) + " or more.";
  return "Please enter a number greater than " + Bound(least) + ".";
}

bool ReadRealBox(std::string_view text, double& value) {
  // Blanks after the number are as harmless as those before it.
  const std::size_t end = text.find_last_not_of(" \t");
  if (end == std::string_view::npos) return false;
  double read = 0.0;
  if (!ParseReal(text.substr(0, end + 1), read)) return false;
  // A typed "-0" means none, and would be shown back as "-0.0000".
  value = read == 0.0 ? 0.0 : read;
  return true;
}
