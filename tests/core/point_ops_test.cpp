#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "core/point_ops.h"

namespace {

bool SameBits(const FcPoint2d& a, const FcPoint2d& b) {
  return std::bit_cast<std::uint64_t>(a.x) == std::bit_cast<std::uint64_t>(b.x) &&
         std::bit_cast<std::uint64_t>(a.y) == std::bit_cast<std::uint64_t>(b.y);
}

// A direction made unit length once stays as it is when made unit length
// again, as on every open of a saved file: the vector (1, 1) divided by its
// length again would move in its last digit and back with every save.
TEST(UnitVectorOr, KeepsAUnitVectorToItsLastDigit) {
  std::mt19937_64 random(63);
  std::uniform_real_distribution<double> coordinate(-1000.0, 1000.0);
  for (int i = 0; i < 100000; ++i) {
    const FcPoint2d vector = i == 0 ? FcPoint2d{1.0, 1.0} : FcPoint2d{coordinate(random), coordinate(random)};
    const FcPoint2d once = UnitVectorOr(vector, {1.0, 0.0});
    ASSERT_NEAR(std::hypot(once.x, once.y), 1.0, 1e-15);
    ASSERT_TRUE(SameBits(UnitVectorOr(once, {1.0, 0.0}), once)) << vector.x << "," << vector.y;
  }
  const FcPoint2d angled{std::cos(0.3), std::sin(0.3)};
  EXPECT_TRUE(SameBits(UnitVectorOr(angled, {1.0, 0.0}), angled));
}

TEST(UnitVectorOr, GivesTheFallbackForNoDirection) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const FcPoint2d vector : {FcPoint2d{0.0, 0.0}, FcPoint2d{nan, 1.0}, FcPoint2d{inf, 0.0}}) {
    EXPECT_TRUE(SameBits(UnitVectorOr(vector, {0.0, 1.0}), {0.0, 1.0}));
  }
  EXPECT_TRUE(SameBits(UnitVectorOr({0.0, -3.0}, {1.0, 0.0}), {0.0, -1.0}));
}

}  // namespace
