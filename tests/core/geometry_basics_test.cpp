/*
 * Fixes the tolerance and edge-case rules of the plane geometry helpers: comparing, folding
 * angles, turn direction, distances, membership of arcs, rays and boxes, quadratic roots and
 * rectangle contact. Many tables pair a value just inside the 1e-7 tolerance with one just
 * outside, such as 5e-8 and 2e-7, so a changed tolerance or a strict comparison fails here.
 * Degenerate input has a defined answer too, and where a helper finds no result its output
 * arguments must stay as they were.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/geometry_basics.h"

namespace {

TEST(IsEqual, ComparesTheComputedDifferenceInclusively) {
  struct Case {
    double a, b;
    bool equal;
  };
  // The limit itself is tested from 0.0, where the subtraction is exact; next to 1.0 rounding
  // would blur a difference of exactly 1e-7.
  const Case cases[] = {
      {1.0, 1.00000005, true},
      {1.0, 1.0000002, false},
      {0.0, 1e-7, true},
      {1e-7, 0.0, true},
      {0.0, 1.0000001e-7, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsEqual(c.a, c.b), c.equal) << c.a << " " << c.b;
}

// Each coordinate is compared on its own, so a y that is 2e-7 off is enough to make the points
// differ.
TEST(IsSamePoint, NeedsBothCoordinatesWithinTolerance) {
  EXPECT_TRUE(IsSamePoint({1.0, 2.0}, {1.0 + 5e-8, 2.0 - 5e-8}));
  EXPECT_FALSE(IsSamePoint({1.0, 2.0}, {1.0, 2.0 + 2e-7}));
  EXPECT_TRUE(IsDifferentPoint({1.0, 2.0}, {1.0 + 2e-7, 2.0}));
  EXPECT_FALSE(IsDifferentPoint({1.0, 2.0}, {1.0, 2.0}));
}

TEST(NormalizeAngle, FoldsIntoOneTurnAndMovesNothingElse) {
  struct Case {
    double in, out;
  };
  // The result lies from 0 up to but not including a full turn. Adding a turn to -1e-17 rounds to
  // exactly kTwoPi, so that sum has to fold again to 0. Small angles such as 5e-8 are not snapped
  // to 0. The 7 pi case expects three separate subtractions because the comparison is exact and a
  // single subtraction of 6 pi could round differently.
  const Case cases[] = {
      {kTwoPi, 0.0},
      {kTwoPi - 5e-8, kTwoPi - 5e-8},
      {-1e-8, kTwoPi - 1e-8},
      {-1e-17, 0.0},
      {7.0 * kPi, 7.0 * kPi - kTwoPi - kTwoPi - kTwoPi},
      {-kHalfPi, -kHalfPi + kTwoPi},
      {1e-7, 1e-7},
      {5e-8, 5e-8},
      {kTwoPi - 2e-7, kTwoPi - 2e-7},
      {1.0, 1.0},
  };
  for (const Case& c : cases) {
    double angle = c.in;
    NormalizeAngle(angle);
    EXPECT_EQ(angle, c.out) << "in " << c.in;
  }
  double sevenPi = 7.0 * kPi;
  NormalizeAngle(sevenPi);
  EXPECT_NEAR(sevenPi, kPi, 1e-12);
}

TEST(NormalizeAngle, EndsForHugeAndNonFiniteAngles) {
  const double inf = std::numeric_limits<double>::infinity();
  // Taking one turn from 1e300 leaves it unchanged, so a plain subtracting loop would never end,
  // and 1e12 would need over a hundred billion passes. NaN fails both comparisons below, so it
  // must not come back out either.
  for (double in : {1e300, -1e300, 1e12, inf, -inf, std::nan("")}) {
    double angle = in;
    NormalizeAngle(angle);
    EXPECT_GE(angle, 0.0) << in;
    EXPECT_LT(angle, kTwoPi) << in;
  }
}

// The sign is the opposite of the usual cross product: a left turn, from (1, 0) up to (1, 1),
// gives -1. A third point 5e-8 off the line still counts as straight.
TEST(Orientation3, PositiveMeansClockwise) {
  struct Case {
    FcPoint2d a, b, c;
    int turn;
  };
  const Case cases[] = {
      {{0, 0}, {1, 0}, {1, 1}, -1},
      {{0, 0}, {1, 0}, {1, -1}, 1},
      {{0, 0}, {1, 0}, {2, 0}, 0},
      {{0, 0}, {1, 0}, {2, 5e-8}, 0},
      {{0, 0}, {1, 0}, {2, 2e-7}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(Orientation3(c.a, c.b, c.c), c.turn) << c.c.y;
}

TEST(PointLineDistance, MeasuresToTheLineHoweverShortOrToAForNoLine) {
  // The foot (5, 0) lies beyond the second point, so the distance is to the endless line, not to
  // the segment.
  EXPECT_DOUBLE_EQ(PointLineDistance({5, 3}, {0, 0}, {1, 0}), 3.0);
  EXPECT_DOUBLE_EQ(PointLineDistance({3, 4}, {0, 0}, {0, 10}), 3.0);
  // A line of a drawing a millionth wide is a line all the same.
  EXPECT_DOUBLE_EQ(PointLineDistance({3, 4}, {0, 0}, {1e-4, 0}), 4.0);
  // The two points are only 1e-7 apart, yet the answer is the height 4e-7, not the 5e-7 to the
  // first point; only equal points fall back to that, as in the next line.
  EXPECT_DOUBLE_EQ(PointLineDistance({3e-7, 4e-7}, {0, 0}, {1e-7, 0}), 4e-7);
  EXPECT_DOUBLE_EQ(PointLineDistance({3, 4}, {0, 0}, {0, 0}), 5.0);
}

TEST(FootOfPerpendicular, FindsTheFootOrRefusesEqualPoints) {
  // These marker values show that a refused call leaves the output alone.
  FcPoint2d out{-9, -9};
  EXPECT_FALSE(FootOfPerpendicular({1, 1}, {1, 1}, {5, 5}, out));
  EXPECT_EQ(out.x, -9.0);
  EXPECT_EQ(out.y, -9.0);

  ASSERT_TRUE(FootOfPerpendicular({0, 0}, {4, 4}, {0, 4}, out));
  EXPECT_NEAR(out.x, 2.0, 1e-12);
  EXPECT_NEAR(out.y, 2.0, 1e-12);

  // Far too short for the crossing test, but a foot is still computed.
  out = {-9, -9};
  ASSERT_TRUE(FootOfPerpendicular({0, 0}, {1e-12, 0}, {3, 7}, out));
  EXPECT_NEAR(out.x, 3.0, 1e-9);
  EXPECT_NEAR(out.y, 0.0, 1e-9);
}

// An arc may pass through angle 0: from 270 to 90 degrees it holds 0 but not 180. Equal start and
// end mean the full circle. The tested angle is folded first, so -0.5 lies between pi and a full
// turn.
TEST(IsAngleOnArc, RunsCounterClockwiseWithInclusiveEnds) {
  struct Case {
    double start, end, angle;
    bool on;
  };
  const Case cases[] = {
      {3 * kHalfPi, kHalfPi, 0.0, true},
      {3 * kHalfPi, kHalfPi, kPi, false},
      {1.0, 1.0, 4.0, true},
      {0.0, 0.0, 2.5, true},
      {1.0, 2.0, 1.0 - 5e-8, true},
      {1.0, 2.0, 1.0 - 2e-7, false},
      {1.0, 2.0, 2.0 + 5e-8, true},
      {1.0, 2.0, 2.0 + 2e-7, false},
      {1.0, 2.0, 1.5 + kTwoPi, true},
      {0.0, kHalfPi, -kHalfPi, false},
      {kPi, kTwoPi, -0.5, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsAngleOnArc(c.start, c.end, c.angle), c.on)
        << c.start << " " << c.end << " " << c.angle;
  }
}

// The ray starts at the first point and passes through the second. A vertical ray has no extent in
// x, so y decides there; two equal points give no direction and the answer is false.
TEST(IsOnRaySide, UsesOneCoordinateAlongTheRay) {
  EXPECT_TRUE(IsOnRaySide({0, 0}, {2, 0}, {5, 0}));
  EXPECT_TRUE(IsOnRaySide({0, 0}, {2, 0}, {-1e-7, 0}));
  EXPECT_FALSE(IsOnRaySide({0, 0}, {2, 0}, {-1, 0}));
  EXPECT_TRUE(IsOnRaySide({1, 0}, {1, -3}, {1, -9}));
  EXPECT_FALSE(IsOnRaySide({1, 0}, {1, -3}, {1, 1}));
  EXPECT_FALSE(IsOnRaySide({1, 1}, {1, 1}, {1, 1}));
}

// The two corners may be given in either order on each axis; here they span 0 to 2 both ways.
TEST(IsBetween, AcceptsTheWidenedBox) {
  EXPECT_TRUE(IsBetween({2, 0}, {0, 2}, {1, 1}));
  EXPECT_TRUE(IsBetween({2, 0}, {0, 2}, {2 + 1e-7, -1e-7}));
  EXPECT_FALSE(IsBetween({2, 0}, {0, 2}, {2 + 2e-7, 1}));
  EXPECT_FALSE(IsBetween({2, 0}, {0, 2}, {1, -2e-7}));
}

TEST(SolveQuadratic, CountsRealRootsAndOrdersThemBySignOfSqrt) {
  struct Case {
    double qa, qb, qc;
    short count;
    double out1, out2;
  };
  const double untouched = 99.0;
  // The first root takes the positive square root, so a negative leading coefficient puts the
  // smaller root first: -x² + 4 gives 4 / -2 = -2, then 2. A linear equation or a double root
  // fills both outputs with the same value, though the count is 1.
  const Case cases[] = {
      {0, 0, 5, 0, untouched, untouched},
      {0, 2, -4, 1, 2, 2},
      {1, -2, 1, 1, 1, 1},
      {1, 0, -4, 2, 2, -2},
      {-1, 0, 4, 2, -2, 2},
      {1, 0, 4, 0, untouched, untouched},
      {1, -3, 2, 2, 2, 1},
  };
  for (const Case& c : cases) {
    double out1 = untouched;
    double out2 = untouched;
    EXPECT_EQ(SolveQuadratic(c.qa, c.qb, c.qc, out1, out2), c.count) << c.qa << c.qb << c.qc;
    EXPECT_DOUBLE_EQ(out1, c.out1);
    EXPECT_DOUBLE_EQ(out2, c.out2);
  }
}

TEST(SegmentMeetsRect, TouchesTheClosedRectangle) {
  struct Case {
    const char* what;
    FcPoint2d p1, p2;
    bool meets;
  };
  // Touching an edge or corner counts as meeting. The segment past the corner overlaps the
  // rectangle's box on both axes, yet at x = 0 it is already at y = 11, so comparing extents alone
  // would wrongly accept it.
  const Case cases[] = {
      {"inside", {1, 1}, {9, 9}, true},
      {"wholly left", {-5, 0}, {-1, 10}, false},
      {"wholly above", {0, 11}, {10, 12}, false},
      {"vertical through", {5, -5}, {5, 15}, true},
      {"vertical end inside", {5, 5}, {5, 15}, true},
      {"vertical beside", {11, -5}, {11, 15}, false},
      {"vertical along edge", {0, -5}, {0, 15}, true},
      {"horizontal along edge", {-3, 10}, {3, 10}, true},
      {"horizontal through", {-5, 5}, {15, 5}, true},
      {"diagonal through", {-5, -4}, {15, 16}, true},
      {"diagonal past corner", {-2, 9}, {1, 12}, false},
      {"diagonal through corner", {-1, 11}, {1, 9}, true},
      {"diagonal across bottom", {2, -1}, {12, 1}, true},
      {"diagonal near bottom right", {9, -2}, {12, 1}, false},
  };
  const FcPoint2d rmin{0, 0};
  const FcPoint2d rmax{10, 10};
  for (const Case& c : cases) {
    EXPECT_EQ(SegmentMeetsRect(c.p1, c.p2, rmin, rmax), c.meets) << c.what;
    // The answer must not depend on which end comes first, so each case also runs with its ends
    // swapped.
    EXPECT_EQ(SegmentMeetsRect(c.p2, c.p1, rmin, rmax), c.meets) << c.what << " reversed";
  }
}

}  // namespace
