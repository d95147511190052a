#include "core/bulge_crossings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/point2d.h"

namespace {

// The circle of radius 30 about (50, 0) as two halves: the left one from
// the bottom up, the right one from the top down, both clockwise.
constexpr FcPoint2d kBottom{50, -30};
constexpr FcPoint2d kTop{50, 30};

// A segment from (0, 0) to (100, 0) of any bulge down to noise, and exactly
// straight, meets each half of the circle once, near x = 20 and x = 80: the
// arc, below the chord by at most 50 b, is met as surely as the chord.
TEST(IntersectBulgedSegments, MeetsACircleFromAnArcOfAnyFlatness) {
  for (const double b : {0.3, 1e-3, 1e-6, 1e-8, 1e-9, 1e-12, 1e-16, 6e-18, 0.0, -1e-9, -1e-16}) {
    SCOPED_TRACE(testing::Message() << "bulge " << b);
    FcPoint2d out[2];
    const double sag = std::max(1e-9, 50.0 * std::fabs(b));
    ASSERT_EQ(IntersectBulgedSegments({0, 0}, b, {100, 0}, kBottom, -1.0, kTop, out), 1);
    EXPECT_NEAR(out[0].x, 20.0, sag);
    ASSERT_EQ(IntersectBulgedSegments(kTop, -1.0, kBottom, {0, 0}, b, {100, 0}, out), 1);
    EXPECT_NEAR(out[0].x, 80.0, sag);
  }
}

TEST(IntersectBulgedSegments, TouchingSharedEndsAndOneCircle) {
  const struct Case {
    const char* what;
    FcPoint2d p1;
    double b1;
    FcPoint2d q1;
    FcPoint2d p2;
    double b2;
    FcPoint2d q2;
    int count;
    FcPoint2d first;
  } cases[] = {
      {"a line touching the top of the circle", {0, 30}, 0.0, {100, 30}, kBottom, -1.0, kTop, 1, {50, 30}},
      {"a line a hair above the circle touches it", {0, 30.00000005}, 0.0, {100, 30.00000005}, kBottom, -1.0, kTop, 1,
       {50, 30}},
      {"a line passing above misses it", {0, 30.001}, 0.0, {100, 30.001}, kBottom, -1.0, kTop, 0, {}},
      {"a line stopping short of the arc", {0, 0}, 0.0, {19, 0}, kBottom, -1.0, kTop, 0, {}},
      {"halves of one circle meet nowhere", kBottom, -1.0, kTop, kBottom, 1.0, kTop, 0, {}},
      {"a half circle and a flat arc on one chord meet at its ends", {20, 0}, 1.0, {80, 0}, {20, 0}, 1e-6, {80, 0}, 2,
       {20, 0}},
      {"a line from an end of a half circle crossing it again", {0, 0}, 1.0, {10, 0}, {0, 0}, 0.0, {10, -5}, 2, {8, -4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FcPoint2d out[2];
    const int count = IntersectBulgedSegments(c.p1, c.b1, c.q1, c.p2, c.b2, c.q2, out);
    ASSERT_EQ(count, c.count);
    if (count == 0) continue;
    const auto near = [&](const FcPoint2d& p) { return std::hypot(p.x - c.first.x, p.y - c.first.y) <= 1e-6; };
    const bool firstFound = near(out[0]) || (count == 2 && near(out[1]));
    EXPECT_TRUE(firstFound) << out[0].x << "," << out[0].y;
  }
}

// A unit circle but for a gap 2e-4 wide at its top, and a line a hair
// lower, crossing it just past the gap's ends: the line lies within the
// tolerance of touching the circle, but where it would touch lies in the
// gap, nearer the chord than the tolerance, which the arc does not hold.
TEST(IntersectBulgedSegments, ALineTouchingANearlyWholeCircleInItsGapMeetsItPastTheGapsEnds) {
  const double gap = 1e-4;
  const double past = 1.1e-4;
  const double pi = std::acos(-1.0);
  const FcPoint2d start{-std::sin(gap), std::cos(gap)};
  const FcPoint2d end{std::sin(gap), std::cos(gap)};
  const double bulge = std::tan((2.0 * pi - 2.0 * gap) / 4.0);
  const double height = std::cos(past);
  for (const bool lineFirst : {true, false}) {
    SCOPED_TRACE(lineFirst ? "line first" : "arc first");
    FcPoint2d out[2];
    const FcPoint2d left{-1, height};
    const FcPoint2d right{1, height};
    const int count = lineFirst ? IntersectBulgedSegments(left, 0.0, right, start, bulge, end, out)
                                : IntersectBulgedSegments(start, bulge, end, left, 0.0, right, out);
    ASSERT_EQ(count, 2);
    const double x = std::sin(past);
    EXPECT_NEAR(std::min(out[0].x, out[1].x), -x, 1e-9);
    EXPECT_NEAR(std::max(out[0].x, out[1].x), x, 1e-9);
  }
}

}  // namespace
