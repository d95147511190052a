/*
 * Checks the exact strings the value formatters give for numbers, distances, areas, angles, colour
 * indexes and integers. Nearly every test passes a table of cases to one helper, which runs each
 * case's callable and compares the result with the expected text. Two tests change state that lies
 * outside the calls: one sets the program's separators through a guard object, the other switches
 * the C locale and restores it by hand.
 */
#include "core/value_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/angle_format.h"
#include "core/point2d.h"
#include "core/value_parse.h"
#include "tests/support/separators_guard.h"
#include "tests/support/special_reals.h"

namespace {

// The call is stored as a callable, so it runs inside ExpectTexts and under whatever separators
// are set at that moment. The label names the failing case in the output.
struct FormatCase {
  const char* what;
  std::function<std::string()> format;
  const char* expected;
};

// EXPECT rather than ASSERT, so one wrong text does not hide the cases after it.
void ExpectTexts(const std::vector<FormatCase>& cases) {
  for (const FormatCase& c : cases) EXPECT_EQ(c.format(), c.expected) << c.what;
}

// The first argument counts decimals, but for fractional and architectural texts it is the power
// of two of the denominator. With 3, 2.4375 is 2 and 3.5 eighths, which rounds to 4/8 and is
// reduced to 1/2; 2.99 gives 7.92 eighths, rounds to 8/8 and carries to 3. With 0 there is no
// fraction and 2.7 is cut to 2. The distance 1e12 is 83333333333 feet and 4 inches, a foot count
// that no 32-bit int holds.
TEST(ValueFormatTest, NumbersAndDistances) {
  ExpectTexts({
      {"decimal", [] { return FormatDecimal(2, 3.14159); }, "3.14"},
      {"decimal keeps zeros", [] { return FormatDecimal(3, -2.0); }, "-2.000"},
      {"decimal large", [] { return FormatDecimal(1, 1e20); }, "100000000000000000000.0"},
      {"scientific", [] { return FormatScientific(4, 1500.0); }, "1.5000E+003"},
      {"scientific small", [] { return FormatScientific(2, -1.5e-7); }, "-1.50E-007"},
      {"scientific no decimals", [] { return FormatScientific(0, 1500.0); }, "2E+003"},
      {"scientific 3-digit exponent", [] { return FormatScientific(1, 1e300); }, "1.0E+300"},
      {"engineering", [] { return FormatEngineering(2, 30.0); }, "2'-6.00\""},
      {"engineering negative", [] { return FormatEngineering(1, -13.5); }, "-1'-1.5\""},
      {"fractional", [] { return FormatFractional(3, 2.375); }, "2 3/8"},
      {"fractional reduced", [] { return FormatFractional(3, 2.4375); }, "2 1/2"},
      {"fractional carried", [] { return FormatFractional(3, 2.99); }, "3"},
      {"fractional dropped", [] { return FormatFractional(0, 2.7); }, "2"},
      {"fractional below one", [] { return FormatFractional(1, 0.5); }, "0 1/2"},
      {"fractional negative", [] { return FormatFractional(4, -1.0625); }, "-1 1/16"},
      {"architectural", [] { return FormatArchitectural(2, -30.25); }, "-2'-6 1/4\""},
      {"architectural whole feet", [] { return FormatArchitectural(2, 24.0); }, "2'-0\""},
      {"architectural beyond int feet", [] { return FormatArchitectural(0, 1e12); },
       "83333333333'-4\""},
  });
}

// The second argument picks the form: 1 scientific, 2 decimal, 3 engineering, 4 architectural, 5
// fractional; the unknown 9 comes out as decimal. Areas in types 3 and 4 are given in square
// inches and again divided by 144, so 288 is also 2 square feet. There the precision counts
// decimals even for type 4, unlike the distance of that type.
TEST(ValueFormatTest, DistanceAndAreaByUnitType) {
  ExpectTexts({
      {"scientific", [] { return FormatDistance(1500.0, 1, 4); }, "1.5000E+003"},
      {"decimal", [] { return FormatDistance(2.5, 2, 2); }, "2.50"},
      {"engineering", [] { return FormatDistance(30.0, 3, 2); }, "2'-6.00\""},
      {"architectural", [] { return FormatDistance(30.25, 4, 2); }, "2'-6 1/4\""},
      {"fractional", [] { return FormatDistance(2.5, 5, 1); }, "2 1/2"},
      {"unknown type", [] { return FormatDistance(2.5, 9, 1); }, "2.5"},
      {"area architectural", [] { return FormatArea(288.0, 4, 2); },
       "288.00  Square in. (2.00  Square ft.)"},
      {"area engineering", [] { return FormatArea(288.0, 3, 0); },
       "288  Square in. (2  Square ft.)"},
      {"area scientific", [] { return FormatArea(2.5, 1, 1); }, "2.5E+000"},
      {"area fractional", [] { return FormatArea(2.5, 5, 1); }, "2 1/2"},
      {"area decimal", [] { return FormatArea(2.5, 2, 3); }, "2.500"},
  });
}

// Angles come in as radians and are brought into one turn first, so -90 degrees reads 270.0 and a
// full turn reads 0. The last argument picks 0 degrees, 1 degrees-minutes-seconds, 2 grads, 3
// radians or 4 bearings; 7 gives a bearing too, and -1 gives degrees.
TEST(ValueFormatTest, Angles) {
  // 30.51 degrees: away from a minute boundary, so rounding cannot move it.
  const double bearing = 30.51 * kPi / 180.0;
  // Bearings count from north or south towards east or west, so a direction 30.51 degrees past
  // north reads N30d30'W: 0.51 degrees is 30.6 minutes, which is cut to 30 and not rounded to 31.
  ExpectTexts({
      {"decimal degrees", [] { return FormatAngle(2, kPi, 0); }, "180.00"},
      {"normalised first", [] { return FormatAngle(1, -kHalfPi, 0); }, "270.0"},
      {"full turn", [] { return FormatAngle(0, kTwoPi, 0); }, "0"},
      {"dms with seconds", [] { return FormatAngle(4, kPi / 4, 1); }, "45d0'0.00\""},
      {"dms minutes", [] { return FormatAngle(1, kPi / 4, 1); }, "45d0'"},
      {"dms degrees", [] { return FormatAngle(0, kPi / 4, 1); }, "45d"},
      {"grads", [] { return FormatAngle(2, kPi, 2); }, "200.00"},
      {"radians", [] { return FormatAngle(3, kPi, 3); }, "3.142"},
      {"unknown type is degrees", [] { return FormatAngle(1, kPi, -1); }, "180.0"},
      {"north", [] { return FormatAngle(0, kHalfPi, 4); }, "N"},
      {"south", [] { return FormatAngle(0, kHalfPi + kPi, 4); }, "S"},
      {"north east", [] { return FormatAngle(0, kPi / 4, 4); }, "N45dE"},
      {"north west", [=] { return FormatAngle(1, kHalfPi + bearing, 4); }, "N30d30'W"},
      {"south west", [=] { return FormatAngle(1, kHalfPi + kPi - bearing, 4); }, "S30d30'W"},
      {"south east", [=] { return FormatAngle(1, kHalfPi + kPi + bearing, 4); }, "S30d30'E"},
      {"bearing from unit type 7", [] { return FormatAngle(0, kPi / 4, 7); }, "N45dE"},
  });
}

// A part that rounds up to a whole of the next larger part carries into it,
// as the user would write it; a part that is cut, not rounded, stays cut.
TEST(ValueFormatTest, RoundedPartsCarry) {
  // 33.3 degrees is 33d18' exactly, but not in binary: cut naively it
  // falls just short of the minute.
  const double degrees = kPi / 180.0;
  // This is 10d59'59.996". At two decimals the seconds round to 60.00, which must carry through
  // the minutes into the degrees and give 11d0'0.00".
  const double just_below_eleven = (10.0 + 59.0 / 60.0 + 59.996 / 3600.0) * degrees;
  // 23.999 inches is 1 foot 11.999 inches: with two decimals the inches round to 12.00 and become
  // a second foot, while architectural precision 0 cuts them to 11. With precision 8, the 0.9999
  // inch of 35.9999 is 255.97 parts of 256, which rounds to a whole inch, then to a foot.
  ExpectTexts({
      {"engineering inches to a foot", [] { return FormatEngineering(2, 23.999); }, "2'-0.00\""},
      {"engineering no decimals", [] { return FormatEngineering(0, -11.9999); }, "-1'-0\""},
      {"architectural inches to a foot", [] { return FormatArchitectural(2, 23.999); }, "2'-0\""},
      {"architectural fine fraction", [] { return FormatArchitectural(8, 35.9999); }, "3'-0\""},
      {"architectural whole inches cut", [] { return FormatArchitectural(0, 23.999); }, "1'-11\""},
      {"minutes of a binary fraction", [=] { return FormatAngle(1, 33.3 * degrees, 1); }, "33d18'"},
      {"seconds of a binary fraction", [=] { return FormatAngle(4, 33.3 * degrees, 1); }, "33d18'0.00\""},
      {"seconds to a degree", [=] { return FormatAngle(4, just_below_eleven, 1); }, "11d0'0.00\""},
      {"whole seconds to a degree", [=] { return FormatAngle(2, just_below_eleven, 1); }, "11d0'0\""},
      {"bearing seconds", [=] { return FormatAngle(2, kHalfPi - 33.3 * degrees, 4); }, "N33d18'0\"E"},
  });
}

// Indexes without a name, such as 300 and -1, fall back to their number. The smallest int is
// written as a difference because 2147483648 does not fit an int literal; it also has no positive
// counterpart in int, so a formatter that negates first would fail here.
TEST(ValueFormatTest, ColorsAndIntegers) {
  ExpectTexts({
      {"0", [] { return ColorIndexToText(0); }, "ByBlock"},
      {"1", [] { return ColorIndexToText(1); }, "Red"},
      {"6", [] { return ColorIndexToText(6); }, "Magenta"},
      {"7", [] { return ColorIndexToText(7); }, "White"},
      {"256", [] { return ColorIndexToText(256); }, "ByLayer"},
      {"1000", [] { return ColorIndexToText(1000); }, "Others..."},
      {"300", [] { return ColorIndexToText(300); }, "300"},
      {"-1", [] { return ColorIndexToText(-1); }, "-1"},
      {"int", [] { return IntToString(-2147483647 - 1); }, "-2147483648"},
  });
}

// Values that are not finite print as plain words without foot or inch marks, except that an
// infinite angle reads as zero. Precisions out of range are clamped and not refused: -3 acts as 0,
// so 2.25 gives 2, and 99 is held to an upper limit.
TEST(ValueFormatTest, BadValuesAndPrecisions) {
  ExpectTexts({
      {"infinite decimal", [] { return FormatDecimal(2, kInf); }, "inf"},
      {"infinite fractional", [] { return FormatFractional(3, -kInf); }, "-inf"},
      {"NaN architectural", [] { return FormatArchitectural(2, kNaN); }, "nan"},
      {"NaN engineering", [] { return FormatEngineering(2, kNaN); }, "nan"},
      {"infinite angle", [] { return FormatAngle(2, kInf, 0); }, "0.00"},
      {"negative precision", [] { return FormatDecimal(-3, 2.25); }, "2"},
      {"huge precision", [] { return FormatDecimal(99, 0.5); }, "0.50000000000000000000"},
      {"huge fractional precision", [] { return FormatFractional(99, 0.5); }, "0 1/2"},
  });
}

// Only the decimal mark follows the setting; the full stops in "Square in." and "Square ft." are
// fixed text and stay.
TEST(ValueFormatTest, WritesTheProgramDecimalSeparator) {
  const SeparatorsGuard guard({',', ';'});
  ExpectTexts({
      {"decimal", [] { return FormatDecimal(2, 3.14159); }, "3,14"},
      {"scientific", [] { return FormatScientific(4, 1500.0); }, "1,5000E+003"},
      {"engineering", [] { return FormatEngineering(2, 30.0); }, "2'-6,00\""},
      {"area", [] { return FormatArea(288.0, 4, 1); }, "288,0  Square in. (2,0  Square ft.)"},
      {"seconds", [] { return FormatAngle(4, kPi / 4, 1); }, "45d0'0,00\""},
  });
}

TEST(ValueFormatTest, IgnoresTheCLocale) {
  // Copied into a string because a later setlocale call may overwrite the buffer the returned
  // pointer refers to.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  // A failed setlocale changes nothing, so the test can skip here without restoring the locale.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale";
  const std::string text = FormatDecimal(2, 3.14159);
  double value = 0.0;
  const bool parsed = ParseReal("3.5", value);
  // Restored before the checks, with the results kept in locals, so that no later test runs under
  // the German locale.
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(text, "3.14");
  EXPECT_TRUE(parsed);
  EXPECT_EQ(value, 3.5);
}

}  // namespace
