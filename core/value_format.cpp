/*
 * Turns numbers into display text: lengths and areas in the notation a unit type picks, and color
 * indices as names. Lengths and areas pass through FormatDistance and FormatArea, which choose a
 * formatter by unit type; digits of reals come from ToChars, after which the decimal point is
 * swapped for the configured separator. Feet-and-inches notations share one template that is
 * handed the formatter for the inches. Integers go through IntToString and carry no separator.
 */
#include "core/value_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "core/number_separators.h"

namespace {

constexpr int kMaxPrecision = 20;

// Room for the 309 integer digits of the largest double, a sign, a point
// and kMaxPrecision decimals.
constexpr std::size_t kNumberBufferSize = 400;

// A precision outside 0 to kMaxPrecision is clamped, so the longest fixed result (331 characters)
// fits the buffer and the error code needs no check.
std::string ToChars(double value, std::chars_format format, int precision) {
  std::array<char, kNumberBufferSize> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format,
                                    std::clamp(precision, 0, kMaxPrecision));
  return std::string(buffer.data(), result.ptr);
}

void UseDecimalSeparator(std::string& text) {
  std::replace(text.begin(), text.end(), '.', GetNumberSeparators().decimal);
}

// The exponent as the Windows C runtime printed it, which users of the
// program are used to: "e+03" becomes "E+003".
void WidenExponent(std::string& text) {
  // Infinity and NaN print without an 'e' and are left as they are.
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return;
  text[e] = 'E';
  // Skips the 'e' and the sign that to_chars writes after it; an exponent that already has three
  // digits stays unchanged.
  const std::size_t digits_start = e + 2;
  const std::size_t digits = text.size() - digits_start;
  if (digits < 3) text.insert(digits_start, 3 - digits, '0');
}

const char* SignOf(double value) { return value < 0.0 ? "-" : ""; }

// Whole feet, "'-", the inches as `format_inches` writes them and an inch
// mark, for a value in inches. The feet stay a real, so that a count beyond
// the range of int is still printed digit for digit.
template <typename InchesFormat>
std::string FormatFeetAndInches(double value, InchesFormat format_inches) {
  // Splitting an infinity into feet would leave NaN inches, so non-finite values are printed
  // plainly.
  if (!std::isfinite(value)) return FormatDecimal(0, value);
  const double magnitude = std::fabs(value);
  double feet = std::floor(magnitude * 0.08333333333333333);
  double inches = magnitude - feet * 12.0;
  // Inches that print as a whole foot carry into the feet: 23.999 at two
  // decimals is 2'-0.00", never 1'-12.00".
  if (format_inches(inches) == format_inches(12.0)) {
    feet += 1.0;
    // The inches may lie just below 12, as 11.999 does; the max stops the remainder from going
    // negative and printing a second minus sign.
    inches = std::max(inches - 12.0, 0.0);
  }
  return SignOf(value) + FormatDecimal(0, feet) + "'-" + format_inches(inches) + "\"";
}

}  // namespace

std::string FormatDecimal(int precision, double value) {
  std::string text = ToChars(value, std::chars_format::fixed, precision);
  UseDecimalSeparator(text);
  return text;
}

std::string FormatScientific(int precision, double value) {
  std::string text = ToChars(value, std::chars_format::scientific, precision);
  WidenExponent(text);
  UseDecimalSeparator(text);
  return text;
}

std::string FormatEngineering(int precision, double value) {
  return FormatFeetAndInches(
      value, [precision](double inches) { return FormatDecimal(precision, inches); });
}

// Precision is a power of two: 3 means eighths, so 2.75 gives 6/8, reduced to "2 3/4". Below 1 the
// fraction is dropped, not rounded.
std::string FormatFractional(int precision, double value) {
  if (!std::isfinite(value)) return FormatDecimal(0, value);
  // The sign is set aside because floor would take -1.5 to -2.
  const double magnitude = std::fabs(value);
  const double whole = std::floor(magnitude);
  const std::string sign = SignOf(value);
  if (precision < 1) return sign + FormatDecimal(0, whole);

  int denominator = 1 << std::min(precision, kMaxPrecision);
  int numerator = static_cast<int>((magnitude - whole) * denominator + 0.5);
  // Must precede the reduction loop, which would never end on a zero numerator.
  if (numerator == 0) return sign + FormatDecimal(0, whole);
  while (numerator % 2 == 0) {
    numerator /= 2;
    denominator /= 2;
  }
  // A fraction rounded up to a whole reduces to 1/1: 2.97 in eighths gives 8/8 and prints "3".
  if (numerator == denominator) return sign + FormatDecimal(0, whole + 1.0);
  return sign + FormatDecimal(0, whole) + " " + IntToString(numerator) + "/" +
         IntToString(denominator);
}

std::string FormatArchitectural(int precision, double value) {
  return FormatFeetAndInches(
      value, [precision](double inches) { return FormatFractional(precision, inches); });
}

std::string FormatDistance(double value, int unit_type, int precision) {
  switch (unit_type) {
    case 1:
      return FormatScientific(precision, value);
    case 3:
      return FormatEngineering(precision, value);
    case 4:
      return FormatArchitectural(precision, value);
    case 5:
      return FormatFractional(precision, value);
    default:
      return FormatDecimal(precision, value);
  }
}

std::string FormatArea(double value, int unit_type, int precision) {
  switch (unit_type) {
    case 1:
      return FormatScientific(precision, value);
    // Both feet-and-inches types print areas as decimals, with square feet as 1/144 of the value:
    // 288 at precision 0 reads 288 and 2.
    case 3:
    case 4:
      return FormatDecimal(precision, value) + "  Square in. (" +
             FormatDecimal(precision, value * 0.006944444444444444) + "  Square ft.)";
    case 5:
      return FormatFractional(precision, value);
    default:
      return FormatDecimal(precision, value);
  }
}

std::string ColorIndexToText(short color_index) {
  switch (color_index) {
    case 0:
      return "ByBlock";
    case 1:
      return "Red";
    case 2:
      return "Yellow";
    case 3:
      return "Green";
    case 4:
      return "Cyan";
    case 5:
      return "Blue";
    case 6:
      return "Magenta";
    case 7:
      return "White";
    case 256:
      return "ByLayer";
    case 1000:
      return "Others...";
    default:
      return IntToString(color_index);
  }
}

std::string IntToString(int value) {
  std::array<char, 16> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}
