/*
 * Turns a dimension's length, its limits and its tolerances into the text shown for it, in
 * scientific, decimal, engineering, architectural or fractional form. Plain lengths go through
 * ScaleAndRound, which applies the style's factors and rounding and bundles the value with its
 * precision and zero bits for Decimal, Scientific, FeetAndInches or Fraction. The Exact variants
 * skip that step and format the number as given, so a caller must scale it first. Limits and
 * unequal tolerances are formatted in pairs this way, escaped, and joined by Stack into one
 * stacked text. ApplyPrefixSuffix then wraps a finished value in the style's fixed text.
 */
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "core/angle_format.h"
#include "database/dim_style.h"

namespace {

// Files carry any precision; a fraction's denominator is 2^precision.
constexpr int kMaxDimPrecision = 8;

// A precision of 12 becomes 8 and -1 becomes 0. This also bounds the shift in SplitFraction, whose
// denominator is at most 256, and the decimals that have to fit kNumberRoom.
int ClampPrecision(int precision) { return std::clamp(precision, 0, kMaxDimPrecision); }

// Room for the 309 integer digits of the largest double and the decimals.
constexpr std::size_t kNumberRoom = 340;

// Infinity and NaN give 0, so no "inf" or "nan" reaches a drawing. The point is always '.',
// whatever the locale; callers swap in the style's separator afterwards.
std::string Fixed(double value, int precision) {
  if (!std::isfinite(value)) return "0";
  std::array<char, kNumberRoom> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, ClampPrecision(precision));
  // to_chars writes no terminating zero, so the end of the text comes from result.ptr.
  return std::string(buffer.data(), result.ptr);
}

void ReplaceFirst(std::string& text, char from, char to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text[at] = to;
}

// Turns 0.50 into .50 and a text of zeros alone into an empty one, which callers have to catch.
// Only characters at the very front count.
void DropLeadingZeros(std::string& text) {
  const std::size_t first = text.find_first_not_of('0');
  text.erase(0, first == std::string::npos ? text.size() : first);
}

// The height factor of a stack, as the text engine reads it.
std::string HeightFactor(double factor) { return Fixed(factor, 6); }

// The whole part stays a double because a large length would not fit an int; numerator and
// denominator are bounded by the clamped precision.
struct FractionParts {
  double whole = 0.0;
  int numerator = 0;
  int denominator = 1;
};

// The fraction nearest below a sixteenth (or the precision's step), a full
// numerator carried into the whole, the fraction reduced.
FractionParts SplitFraction(double magnitude, int precision) {
  FractionParts parts;
  parts.whole = std::floor(magnitude);
  parts.denominator = 1 << ClampPrecision(precision);
  // Adding 0.5 before the cut rounds to the nearest step. For 3.375 at precision 4 this is 0.375 *
  // 16 + 0.5 = 6.5, so 6/16, reduced below to 3/8.
  parts.numerator = static_cast<int>((magnitude - parts.whole) * parts.denominator + 0.5);
  // Rounding can fill the fraction: 2.99 at precision 2 gives 0.99 * 4 + 0.5 = 4.46, so 4/4, which
  // has to become 3 with no fraction.
  if (parts.numerator >= parts.denominator) {
    parts.whole += 1.0;
    parts.numerator = 0;
  }
  // The denominator is a power of two, so halving is all the reduction needed. A zero numerator
  // must be kept out, as it would stay even forever.
  while (parts.numerator != 0 && parts.numerator % 2 == 0) {
    parts.numerator /= 2;
    parts.denominator /= 2;
  }
  return parts;
}

std::string FractionText(int numerator, int denominator) {
  return std::to_string(numerator) + "/" + std::to_string(denominator);
}

// The low two zero bits choose what happens to zero feet and zero inches: 0 hides both, 1 shows
// both, 2 shows only the feet and 3 only the inches.
bool ShowsZeroFeet(int zeroBits) { return (zeroBits & 3) == 1 || (zeroBits & 3) == 2; }
bool ShowsZeroInches(int zeroBits) { return (zeroBits & 3) == 1 || (zeroBits & 3) == 3; }

}  // namespace

// Turns 2.500 into 2.5 and 2.000 into 2. A text without a separator loses real digits, 100
// becoming 1, so callers first check that the separator is there.
std::string StripTrailingZeros(std::string text, char separator) {
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == separator) text.pop_back();
  return text;
}

// Puts a backslash before each character that would split or end a stack, so 1/2 inside one half
// of a stack stays plain text instead of opening a division of its own.
std::string EscapeStackChars(const std::string& text) {
  constexpr std::string_view kStackChars = "#/\\^";
  std::string escaped;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (kStackChars.find(c) == std::string_view::npos) {
      escaped += c;
      continue;
    }
    // A backslash that already escapes a stack character is copied with it as a pair; escaping it
    // again would bring the second character back to life.
    if (c == '\\' && i + 1 < text.size() && kStackChars.find(text[i + 1]) != std::string_view::npos) {
      escaped += text.substr(i, 2);
      ++i;
      continue;
    }
    escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// Gives the formatters a value in display units along with the precision and zero bits of the
// primary or the alternate units. A value must pass through here only once, or the factors are
// applied twice.
FcDimStyle::Rounded FcDimStyle::ScaleAndRound(bool alternate, double value) const {
  Rounded r;
  double increment = 0.0;
  if (alternate) {
    // The alternate value builds on the primary one, so both factors apply: 10 with a length
    // factor of 2 and an alternate factor of 25.4 gives 508.
    r.value = value * GetDimaltf() * GetDimlfac();
    increment = GetDimaltrnd();
    r.precision = GetDimaltd();
    r.zeroBits = GetDimaltz();
  } else {
    r.value = value * GetDimlfac();
    increment = GetDimrnd();
    r.precision = GetDimDec();
    r.zeroBits = GetDimzin();
  }
  r.precision = ClampPrecision(r.precision);
  // An increment of 0 means no rounding. With 0.25, 2.4 gives floor(9.6 + 0.5) = 10 steps, so 2.5.
  if (increment > 0.0 && std::isfinite(increment)) {
    const double steps = std::floor(r.value / increment + 0.5) * increment;
    // A tiny increment can overflow the division; the unrounded value is kept then.
    if (std::isfinite(steps)) r.value = steps;
  }
  return r;
}

// Zero bit 4 drops the leading zeros and bit 8 the trailing ones, so 0.500 with both set becomes
// .5. The separator is swapped in first because the later steps search for it.
std::string FcDimStyle::Decimal(const Rounded& r, bool exact) const {
  const char separator = Separator();
  std::string text = Fixed(r.value, r.precision);
  if (separator != '.') ReplaceFirst(text, '.', separator);
  if ((r.zeroBits & 4) != 0) DropLeadingZeros(text);
  // Without decimals there is no separator, and stripping would then turn 100 into 10 or 1.
  if ((r.zeroBits & 8) != 0 && text.find(separator) != std::string::npos) {
    text = StripTrailingZeros(text, separator);
  }
  // With both bits set, 0.00 is stripped down to nothing, and a zero must still be shown.
  if (text.empty() || (text.size() == 1 && text[0] == separator)) return "0";
  if (!exact && text.back() == separator) text.pop_back();
  return text;
}

// Zero bits play no part here. 1234.5 at precision 2 reads 1.23E+03, with the style's separator in
// place of the point.
std::string FcDimStyle::Scientific(const Rounded& r) const {
  std::array<char, kNumberRoom> buffer{};
  const double value = std::isfinite(r.value) ? r.value : 0.0;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::scientific, ClampPrecision(r.precision));
  std::string text(buffer.data(), result.ptr);
  if (Separator() != '.') ReplaceFirst(text, '.', Separator());
  ReplaceFirst(text, 'e', 'E');
  return text;
}

// Builds MTEXT code: the braces keep the height change inside the stack, and the caret sets one
// text above the other without a line. Both halves must already be escaped.
std::string FcDimStyle::Stack(const std::string& upper, const std::string& lower, bool spaced) const {
  return "{\\H" + HeightFactor(GetDimtfac()) + "x;\\S" + upper + (spaced ? "^ " : "^") + lower + ";}";
}

std::string FcDimStyle::FeetAndInches(const Rounded& r, bool architectural, bool exact) const {
  if (!std::isfinite(r.value)) return "0";
  const bool negative = r.value < 0.0;
  const double magnitude = std::fabs(r.value);
  double feet = std::floor(magnitude * (1.0 / 12.0));
  const double inches = magnitude - 12.0 * feet;
  // A lambda holding feet by reference, because a carry from the inches can change the count and
  // the text must then be built again.
  auto feetText = [&] { return feet > 0.0 || (feet == 0.0 && ShowsZeroFeet(r.zeroBits)) ? Fixed(feet, 0) + "'" : ""; };
  std::string feetPart = feetText();
  std::string inchPart;
  const bool hasInches = inches > 0.0 || (inches == 0.0 && ShowsZeroInches(r.zeroBits));
  if (!architectural && hasInches) {
    inchPart = Decimal({inches, r.precision, r.zeroBits}, exact) + "\"";
  }
  if (architectural && hasInches) {
    FractionParts parts = SplitFraction(inches, r.precision);
    bool keepInches = true;
    // Rounding the fraction can fill a foot: 23.99 at precision 1 leaves 11.99 inches, which
    // become 12, so the result is 2' and not 1'-12". The zero inches left over follow the zero
    // bits once more.
    if (std::fabs(parts.whole - 12.0) < 1e-7) {
      feet += 1.0;
      feetPart = feetText();
      parts.whole = 0.0;
      keepInches = ShowsZeroInches(r.zeroBits);
    }
    if (keepInches) {
      inchPart = Fixed(parts.whole, 0);
      if (parts.numerator != 0) {
        const std::string fraction = FractionText(parts.numerator, parts.denominator);
        // Exact text ends up inside a stack of limits or tolerances, where a second stack could
        // not be nested, so the fraction is written plainly there whatever the style asks.
        if (exact || GetDimfrac() == 2) {
          inchPart += " " + fraction;
        } else {
          inchPart += "{\\H" + HeightFactor(GetDimtfac()) + "x;\\S" +
                      (GetDimfrac() == 1 ? std::to_string(parts.numerator) + "#" + std::to_string(parts.denominator)
                                         : fraction) +
                      ";}";
        }
      }
      inchPart += "\"";
    }
  }
  std::string text;
  // With zero feet hidden, the zero before a bare stacked fraction goes as well. A length of
  // nothing at all still has to read 0".
  if (architectural && feet == 0.0 && ((r.zeroBits & 3) == 0 || (r.zeroBits & 3) == 3)) {
    text = inchPart;
    DropLeadingZeros(text);
    if (text.empty() || text == "\"") text = "0\"";
  } else if (!feetPart.empty() && !inchPart.empty()) {
    text = feetPart + "-" + inchPart;
  } else {
    text = feetPart.empty() ? inchPart : feetPart;
  }
  return negative && !text.empty() ? "-" + text : text;
}

// Writes a whole number and a reduced fraction. The whole part is left out when it is zero and a
// fraction follows, so 0.5 reads 1/2 and not 0 1/2.
std::string FcDimStyle::Fraction(const Rounded& r, bool exact) const {
  if (!std::isfinite(r.value)) return "0";
  const std::string sign = r.value < 0.0 ? "-" : "";
  const double magnitude = std::fabs(r.value);
  if (r.precision <= 0) return sign + Fixed(std::floor(magnitude), 0);
  const FractionParts parts = SplitFraction(magnitude, r.precision);
  const bool whole = parts.whole != 0.0;
  std::string text = whole || !exact ? Fixed(parts.whole, 0) : "";
  if (parts.numerator != 0) {
    std::string fraction;
    if (exact || GetDimfrac() == 2) {
      fraction = (whole ? " " : "") + FractionText(parts.numerator, parts.denominator);
    } else {
      const char bar = GetDimfrac() == 1 ? '#' : '/';
      fraction = "{\\H" + HeightFactor(GetDimtfac()) + "x;\\S" + std::to_string(parts.numerator) + bar +
                 std::to_string(parts.denominator) + ";}";
    }
    text = whole ? text + fraction : fraction;
  }
  // An exact zero has neither a whole part nor a fraction so far.
  if (text.empty()) text = "0";
  return sign + text;
}

std::string FcDimStyle::FormatDecimal(bool alternate, double value) const {
  return Decimal(ScaleAndRound(alternate, value), false);
}
std::string FcDimStyle::FormatEngineering(bool alternate, double value) const {
  return FeetAndInches(ScaleAndRound(alternate, value), false, false);
}
std::string FcDimStyle::FormatArchitectural(bool alternate, double value) const {
  return FeetAndInches(ScaleAndRound(alternate, value), true, false);
}
std::string FcDimStyle::FormatFractional(bool alternate, double value) const {
  return Fraction(ScaleAndRound(alternate, value), false);
}
std::string FcDimStyle::FormatScientific(bool alternate, double value) const {
  return Scientific(ScaleAndRound(alternate, value));
}

// The Exact variants take the number as it is, with no factor and no rounding increment, and the
// caller's precision and zero bits instead of the style's.
std::string FcDimStyle::FormatDecimalExact(double value, int precision, int zeroBits) const {
  return Decimal({value, ClampPrecision(precision), zeroBits}, true);
}
std::string FcDimStyle::FormatEngineeringExact(double value, int precision, int zeroBits) const {
  return FeetAndInches({value, ClampPrecision(precision), zeroBits}, false, true);
}
std::string FcDimStyle::FormatArchitecturalExact(double value, int precision, int zeroBits) const {
  return FeetAndInches({value, ClampPrecision(precision), zeroBits}, true, true);
}
std::string FcDimStyle::FormatFractionalExact(double value, int precision, int zeroBits) const {
  return Fraction({value, ClampPrecision(precision), zeroBits}, true);
}
std::string FcDimStyle::FormatScientificExact(double value, int precision, int zeroBits) const {
  return Scientific({value, ClampPrecision(precision), zeroBits});
}

// Unit 2 and any number without a case of its own come out as decimal.
std::string FcDimStyle::FormatByUnit(int unit, bool alternate, double value) const {
  switch (unit) {
    case 1: return FormatScientific(alternate, value);
    case 3: return FormatEngineering(alternate, value);
    case 4: return FormatArchitectural(alternate, value);
    case 5: return FormatFractional(alternate, value);
    default: return FormatDecimal(alternate, value);
  }
}

std::string FcDimStyle::FormatExactByUnit(int unit, double value, int precision, int zeroBits) const {
  switch (unit) {
    case 1: return FormatScientificExact(value, precision, zeroBits);
    case 3: return FormatEngineeringExact(value, precision, zeroBits);
    case 4: return FormatArchitecturalExact(value, precision, zeroBits);
    case 5: return FormatFractionalExact(value, precision, zeroBits);
    default: return FormatDecimalExact(value, precision, zeroBits);
  }
}

// Expects a value already scaled and rounded. 10 with a plus of 0.1 and a minus of 0.2 at
// precision 2 stacks 10.10 over 9.80; the minus is subtracted, so it is normally stored as a
// positive number.
std::string FcDimStyle::FormatLimits(int unit, double value, int precision, int zeroBits) const {
  const std::string upper = EscapeStackChars(FormatExactByUnit(unit, value + GetDimtp(), precision, zeroBits));
  const std::string lower = EscapeStackChars(FormatExactByUnit(unit, value - GetDimtm(), precision, zeroBits));
  return Stack(upper, lower, false);
}

std::string FcDimStyle::FormatDistance(double value) const {
  if (GetDimlim() != 1) return FormatByUnit(GetDimLunit(), false, value);
  // Scaled here because the Exact formatters behind FormatLimits do not do it.
  Rounded r = ScaleAndRound(false, value);
  return FormatLimits(GetDimLunit(), r.value, r.precision, r.zeroBits);
}

std::string FcDimStyle::FormatAltDistance(double value) const {
  if (GetDimlim() != 1) return FormatByUnit(GetDimaltu(), true, value);
  Rounded r = ScaleAndRound(true, value);
  return FormatLimits(GetDimaltu(), r.value, r.precision, r.zeroBits);
}

// Equal deviations share one number behind the plus-minus code %%p; others are stacked with a sign
// each, and a zero gets none.
std::string FcDimStyle::FormatTolerance(int unit, double scale, int precision, int zeroBits) const {
  const double tp = GetDimtp();
  const double tm = GetDimtm();
  const double plus = tp * scale;
  const double minus = tm * scale;
  if (tp == tm) return "%%p" + FormatExactByUnit(unit, plus, precision, zeroBits);
  std::string upper = EscapeStackChars(FormatExactByUnit(unit, plus, precision, zeroBits));
  std::string lower = EscapeStackChars(FormatExactByUnit(unit, minus, precision, zeroBits));
  if (tp > 0.0) upper = "+" + upper;
  if (tm > 0.0) lower = "-" + lower;
  // The lower deviation is the negative of the stored minus. A stored -0.05 therefore means +0.05,
  // and the '-' the formatter wrote in front is overwritten.
  if (tm < 0.0 && !lower.empty()) lower[0] = '+';
  return Stack(upper, lower, true);
}

std::string FcDimStyle::FormatTolerance() const {
  return FormatTolerance(GetDimLunit(), 1.0, GetDimtdec(), GetDimtzin());
}

std::string FcDimStyle::FormatAltTolerance() const {
  return FormatTolerance(GetDimaltu(), GetDimaltf(), GetDimalttd(), GetDimalttz());
}

// The zeros are dropped while the point is still '.', since the search looks for that character,
// and the unit mark comes last so that it does not hide the trailing zeros. 0.500 with both kinds
// dropped, in degrees and with a comma, becomes ,5%%d.
std::string FcDimStyle::FixAngularText(std::string text) const {
  const std::int16_t zeros = GetDimazin();
  const std::int16_t unit = GetDimaunit();
  if (zeros == 1 || zeros == 3) DropLeadingZeros(text);
  if ((zeros == 2 || zeros == 3) && text.find('.') != std::string::npos) text = StripTrailingZeros(text, '.');
  if (Separator() != '.') ReplaceFirst(text, '.', Separator());
  if (unit == 0) text += "%%d";
  if (unit == 2) text += "g";
  if (unit == 3) text += "r";
  return text;
}

std::string FcDimStyle::FormatAngularTolerance() const {
  const double tp = GetDimtp();
  const double tm = GetDimtm();
  const std::int16_t unit = GetDimaunit();
  if (tp == tm) return "%%p" + FixAngularText(FormatAngle(ClampPrecision(GetDimadec()), tp, unit));
  const int places = GetDimtdec();
  // For unit 1 the places choose how far the angle is split: 0 gives degrees, 1 adds minutes, 2
  // adds whole seconds and each further place a decimal of the seconds.
  auto deviation = [unit, places](double value) {
    if (unit != 1) return Fixed(value, places);
    // Split by magnitude, with the sign written in front by hand, so that a negative minus again
    // has its '-' in the first position for the swap below.
    const DegreesMinutesSeconds dms = SplitDegrees(std::fabs(value));
    std::string text = (value < 0.0 ? "-" : "") + std::to_string(dms.degrees) + "d";
    if (places > 0) text += std::to_string(dms.minutes) + "'";
    if (places > 1) text += Fixed(dms.seconds, places - 2) + "\"";
    return text;
  };
  std::string upper = EscapeStackChars(FixAngularText(deviation(tp)));
  std::string lower = EscapeStackChars(FixAngularText(deviation(tm)));
  if (tp > 0.0) upper = "+" + upper;
  if (tm > 0.0) lower = "-" + lower;
  if (tm < 0.0 && !lower.empty()) lower[0] = '+';
  return Stack(upper, lower, unit != 0);
}

// The text before the marker <>, or [] for alternate units, becomes the prefix and the rest the
// suffix: R<> mm around 12.5 gives R12.5 mm. The marker characters themselves are dropped wherever
// they stand.
std::string FcDimStyle::ApplyPrefixSuffix(bool alternate, const std::string& value) const {
  const std::string post = alternate ? GetDimapost() : GetDimpost();
  const char open = alternate ? '[' : '<';
  const char close = alternate ? ']' : '>';
  std::string prefix;
  std::string suffix;
  bool afterMarker = false;
  for (std::size_t i = 0; i < post.size(); ++i) {
    // A closing \X in the primary text is a layout code and not part of the suffix, so the loop
    // ends before it. Anywhere else it is kept as ordinary text.
    if (!alternate && i + 2 == post.size() && post[i] == '\\' && (post[i + 1] == 'X' || post[i + 1] == 'x')) break;
    const char c = post[i];
    if (c == open || c == close) {
      afterMarker = true;
      continue;
    }
    (afterMarker ? suffix : prefix) += c;
  }
  return prefix + value + suffix;
}
