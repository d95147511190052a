#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/point2d.h"
#include "filers/dxf_angles.h"
#include "filers/dxf_values.h"

namespace {

std::string Text(double value) {
  std::string text;
  AppendDxfReal(text, value, kShortestDxfReal);
  return text;
}

// An angle read from a file and written is read back as the very angle,
// or the next save of a file just opened would move it in its last digit;
// any other angle (a DWG file's, or one the program works out) comes back
// a last digit apart at most, and from then on stays: angles of every size
// and sign, and those that files give in tenths and thousandths of a
// degree.
TEST(DxfAnglesTest, AnglesWrittenReadBackAndStay) {
  std::vector<double> read;
  for (int tenth = -3600; tenth <= 3600; ++tenth) read.push_back(DxfRadiansOf(tenth / 10.0));
  for (int thousandth = 0; thousandth < 360000; thousandth += 7) read.push_back(DxfRadiansOf(thousandth / 1000.0));
  for (const double angle : read) {
    ASSERT_EQ(std::bit_cast<std::uint64_t>(DxfRadiansOf(DxfDegreesOf(angle))), std::bit_cast<std::uint64_t>(angle))
        << Text(angle);
  }
  std::vector<double> worked = {0.0, kPi, -kPi, kHalfPi, kTwoPi, kTwoPi - 1e-15, 1e-300, -kHalfPi + kTwoPi};
  std::mt19937_64 random(63);
  std::uniform_real_distribution<double> turns(-4.0 * kTwoPi, 4.0 * kTwoPi);
  while (worked.size() < 200000) worked.push_back(turns(random));
  for (const double angle : worked) {
    const double once = DxfDegreesOf(angle);
    const double back = DxfRadiansOf(once);
    ASSERT_LE(std::fabs(back - angle), 4 * std::numeric_limits<double>::epsilon() * std::fabs(angle)) << Text(angle);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(DxfDegreesOf(back)), std::bit_cast<std::uint64_t>(once)) << Text(angle);
  }
}

// The degrees a file gave come back in as few digits as they had, not as
// the plain conversion rounds them.
TEST(DxfAnglesTest, DegreesReadComeBackInTheirDigits) {
  for (const char* text : {"45.0", "30.0", "0.1", "359.999", "-12.345", "123.456789", "1e-07", "270.0"}) {
    double degrees = 0.0;
    ASSERT_TRUE(ParseDxfReal(text, degrees)) << text;
    EXPECT_EQ(Text(DxfDegreesOf(DxfRadiansOf(degrees))), text);
  }
}

}  // namespace
