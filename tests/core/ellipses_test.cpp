#include "core/ellipses.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/geometry_basics.h"
#include "core/matrix2d.h"
#include "tests/support/point_expect.h"
#include "tests/support/tolerances.h"

namespace {

TEST(EllipseAngleConversion, KeepsTheQuadrantAndRoundTrips) {
  const double atan2of2 = std::atan(2.0);
  struct Case {
    double polar, parameter;
  } cases[] = {
      {kPi / 4, atan2of2},
      {3 * kPi / 4, kPi - atan2of2},
      {5 * kPi / 4, kPi + atan2of2},
      {7 * kPi / 4, kTwoPi - atan2of2},
      {kHalfPi, kHalfPi},
      {kPi, kPi},
      {kTwoPi, kTwoPi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.polar);
    EXPECT_NEAR(EllipseAngleToParameter(2, 1, c.polar), c.parameter, kNear);
    EXPECT_NEAR(EllipseParameterToAngle(2, 1, c.parameter), c.polar, kNear);
  }
  EXPECT_EQ(EllipseAngleToParameter(2, 1, kHalfPi), kHalfPi);
  // A rounding step off a quadrant boundary, as a number read back from a
  // file may be, stays beside the boundary on either side.
  for (const double boundary : {kHalfPi, kPi, kHalfPi + kPi}) {
    for (const double near : {std::nextafter(boundary, 0.0), std::nextafter(boundary, 10.0)}) {
      SCOPED_TRACE(near);
      EXPECT_NEAR(EllipseParameterToAngle(2, 2, near), boundary, kNear);
      EXPECT_NEAR(EllipseAngleToParameter(2, 1, near), boundary, kNear);
      EXPECT_NEAR(EllipseParameterToAngle(2, 1, near), boundary, kNear);
    }
  }
}

// The parameter written for an angle gives back the very angle where some
// parameter does: on a round ellipse, and on a flat one away from its minor
// axis, where parameters lie closer than angles. Where none does, the angle
// the written parameter gives back writes that parameter again, so a
// second save writes what the first did.
TEST(EllipseAngleConversion, ParameterWrittenForAnAngleGivesItBack) {
  const struct {
    double degrees, ratio;
    bool exact;
  } cases[] = {
      {100.7, 0.35, true}, {100.7, 0.9, true},  {156.1, 0.9, true},   {156.1, 0.01, true},
      {291.25, 0.9, true}, {91.3, 0.35, false}, {291.25, 0.01, false}, {203.537602, 0.35, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.degrees << " degrees, ratio " << c.ratio);
    const double a = 10.0;
    const double b = a * c.ratio;
    double angle = c.degrees * kDegToRad;
    NormalizeAngle(angle);
    const double parameter = EllipseAngleToParameterExactly(a, b, angle);
    double back = EllipseParameterToAngle(a, b, parameter);
    NormalizeAngle(back);
    EXPECT_EQ(back == angle, c.exact);
    EXPECT_EQ(EllipseAngleToParameterExactly(a, b, back), parameter);
    EXPECT_NEAR(parameter, EllipseAngleToParameter(a, b, angle), 1e-14);
  }
}

TEST(EllipsePointAtAngle, FollowsTheRotatedMajorAxis) {
  FcPoint2d out;
  ASSERT_TRUE(EllipsePointAtAngle(out, {2, 0}, {1, 1}, 0.5, kHalfPi));
  ExpectPointNear(out, {1, 2}, kNear);
  ASSERT_TRUE(EllipsePointAtAngle(out, {0, 2}, {1, 1}, 0.5, 0.0));
  ExpectPointNear(out, {1, 3}, kNear);
  ASSERT_TRUE(EllipsePointAtAngle(out, {2, 0}, {0, 0}, 0.5, kPi / 4));
  double r = 2.0 / std::sqrt(2.5);  // a*b / sqrt((b^2 + a^2) / 2)
  ExpectPointNear(out, {r * std::sqrt(0.5), r * std::sqrt(0.5)}, kNear);
  out = {7, 7};
  EXPECT_FALSE(EllipsePointAtAngle(out, {2, 0}, {0, 0}, 0.0, 1.0));
  EXPECT_FALSE(EllipsePointAtAngle(out, {0, 0}, {0, 0}, 0.5, 1.0));
  ExpectPointNear(out, {7, 7}, kNear);
}

TEST(EllipseTangentPoints, TouchesTheEllipseFromOutside) {
  FcPoint2d first, second;
  ASSERT_TRUE(EllipseTangentPoints({3, 1}, {0, 0}, 2, 1, &first, &second));
  ExpectPointNear(first, {24.0 / 13.0, -5.0 / 13.0}, kNear);
  ExpectPointNear(second, {0, 1}, kNear);
  ASSERT_TRUE(EllipseTangentPoints({5, 1}, {1, 1}, 2, 1, &first, &second));
  ExpectPointNear(first, {2, 1 - std::sqrt(0.75)}, kNear);
  ExpectPointNear(second, {2, 1 + std::sqrt(0.75)}, kNear);
  EXPECT_FALSE(EllipseTangentPoints({0.5, 0}, {0, 0}, 2, 1, &first, &second));
  EXPECT_TRUE(EllipseTangentPoints({3, 1}, {0, 0}, 2, 1, nullptr, nullptr));
}

TEST(RotatedEllipseTangentPoints, MatchesTheAxisAlignedCaseTurned) {
  struct Case {
    double rotation;
    FcPoint2d p;
  } cases[] = {{0.0, {3, 1}}, {kHalfPi, {3, 1}}, {0.7, {4, 0}}, {2.0, {-1, 3}}};
  const FcPoint2d centre{1, -2};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    FcPoint2d plainFirst, plainSecond;
    FcPoint2d local{centre.x + c.p.x, centre.y + c.p.y};
    ASSERT_TRUE(EllipseTangentPoints(local, centre, 2, 1, &plainFirst, &plainSecond));
    FcPoint2d turned = local;
    RotatePointAbout(c.rotation, centre, turned);
    FcPoint2d major{2 * std::cos(c.rotation), 2 * std::sin(c.rotation)};
    FcPoint2d first, second;
    ASSERT_EQ(RotatedEllipseTangentPoints(turned, centre, major, 0.5, &first, &second), 1);
    RotatePointAbout(-c.rotation, centre, first);
    RotatePointAbout(-c.rotation, centre, second);
    // The two routines may name the points in either order.
    bool same = std::hypot(first.x - plainFirst.x, first.y - plainFirst.y) < 1e-7;
    const FcPoint2d& a = same ? plainFirst : plainSecond;
    const FcPoint2d& b = same ? plainSecond : plainFirst;
    ExpectPointNear(first, {a.x, a.y}, 1e-7);
    ExpectPointNear(second, {b.x, b.y}, 1e-7);
  }
  FcPoint2d first;
  EXPECT_EQ(RotatedEllipseTangentPoints({1, -2}, {1, -2}, {0, 2}, 0.5, &first, nullptr), 0);
}

}  // namespace
