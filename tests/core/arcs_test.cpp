/*
 * Checks the arc helpers, the joint corners of wide traces and the transform of a polyline vertex
 * against values worked out by hand. Most arc cases use the chord (0, 0) to (2, 0), so one shape
 * can be followed from function to function. A bulge is the tangent of a quarter of the arc's
 * sweep, positive when the arc runs counter-clockwise: 1 is a half circle and tan(pi/8) a quarter.
 * Input that defines no arc must be reported through the return value, and some tests also check
 * that the outputs keep their old values.
 */
#include "core/arcs.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/geometry_basics.h"
#include "core/matrix2d.h"
#include "core/polyline_vertex.h"
#include "core/trace_joints.h"
#include "tests/support/point_expect.h"
#include "tests/support/tolerances.h"

namespace {

// Radius of an arc that spans a chord of 2 with a quarter or three quarters of a circle: 1 /
// sin(45 degrees).
const double kRoot2 = std::sqrt(2.0);

// A counter-clockwise arc from left to right passes below its chord, so bulge 1 has its middle at
// (1, -1) and bulge -1 at (1, 1).
TEST(ArcFromChordBulge, GivesCentreRadiusAndMidPoint) {
  struct Case {
    double bulge;
    double cx, cy, radius, mx, my;
  } cases[] = {
      {1.0, 1.0, 0.0, 1.0, 1.0, -1.0},
      {-1.0, 1.0, 0.0, 1.0, 1.0, 1.0},
      // Three quarters of a circle: the centre moves to the other side.
      {std::tan(3.0 * kPi / 8.0), 1.0, -1.0, kRoot2, 1.0, -1.0 - kRoot2},
      {-std::tan(kPi / 8.0), 1.0, -1.0, kRoot2, 1.0, kRoot2 - 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bulge);
    FcPoint2d centre;
    FcPoint2d mid;
    double radius = 0.0;
    ASSERT_EQ(ArcFromChordBulge({0, 0}, c.bulge, {2, 0}, centre, &mid, &radius), 1);
    ExpectPointNear(centre, {c.cx, c.cy}, kNear);
    EXPECT_NEAR(radius, c.radius, kNear);
    ExpectPointNear(mid, {c.mx, c.my}, kNear);
  }
}

TEST(ArcFromChordBulge, StraightOrDegenerateSegmentsHaveNoArc) {
  // The centre starts at a value no arc here would give, so the later check proves that a refusal
  // leaves it alone.
  FcPoint2d centre{7, 7};
  EXPECT_EQ(ArcFromChordBulge({0, 0}, 0.0, {2, 0}, centre, nullptr, nullptr), 0);
  EXPECT_EQ(ArcFromChordBulge({1, 1}, 0.5, {1, 1}, centre, nullptr, nullptr), 0);
  ExpectPointNear(centre, {7, 7}, kNear);
  // Without a bulge the length is the plain chord, here the 3-4-5 triangle; with coincident ends
  // it is 0 whatever the bulge.
  EXPECT_DOUBLE_EQ(BulgeSegmentLength({0, 0}, {3, 4}, 0.0), 5.0);
  EXPECT_DOUBLE_EQ(BulgeSegmentLength({1, 1}, {1, 1}, 0.5), 0.0);
}

// Length is radius times sweep and never negative. Bulge 1 gives 1 * pi, and the three-quarter arc
// gives root 2 * 1.5 pi, with either sign.
TEST(BulgeSegmentLength, MeasuresTheArcInEitherDirection) {
  double threeQuarter = std::tan(3.0 * kPi / 8.0);
  EXPECT_NEAR(BulgeSegmentLength({0, 0}, {2, 0}, 1.0), kPi, kNear);
  EXPECT_NEAR(BulgeSegmentLength({0, 0}, {2, 0}, -1.0), kPi, kNear);
  EXPECT_NEAR(BulgeSegmentLength({0, 0}, {2, 0}, threeQuarter), kRoot2 * 1.5 * kPi, kNear);
  EXPECT_NEAR(BulgeSegmentLength({0, 0}, {2, 0}, -threeQuarter), kRoot2 * 1.5 * kPi, kNear);
}

TEST(BulgeFromCenter, RoundTripsThroughArcFromChordBulge) {
  // Both directions are covered, with arcs below, at and above a half circle, and one almost flat.
  const double bulges[] = {0.3, -0.3, 1.0, -1.0, 2.5, -2.5, 0.01};
  FcPoint2d start{1, 2};
  FcPoint2d end{4, -1};
  for (double bulge : bulges) {
    SCOPED_TRACE(bulge);
    FcPoint2d centre;
    ASSERT_EQ(ArcFromChordBulge(start, bulge, end, centre, nullptr, nullptr), 1);
    double back = 0.0;
    // The centre alone fits two arcs between the same ends, so the direction has to be passed in;
    // it is taken from the sign of the original bulge.
    ASSERT_TRUE(BulgeFromCenter(start, end, centre, bulge > 0 ? 1 : -1, back));
    EXPECT_NEAR(back, bulge, 1e-9);
  }
}

TEST(BulgeFromCenter, RefusesArcsWithoutRadiusOrChord) {
  double bulge = 9.0;
  // Here the centre lies on the start, so the radius is zero; in the next call the two ends
  // coincide. Neither may write to the bulge.
  EXPECT_FALSE(BulgeFromCenter({0, 0}, {1, 0}, {0, 0}, 1, bulge));
  EXPECT_FALSE(BulgeFromCenter({1, 0}, {1, 0}, {0, 0}, 1, bulge));
  EXPECT_EQ(bulge, 9.0);
}

TEST(CircleThrough3Points, FindsCentreRadiusAndBulge) {
  FcPoint2d centre;
  double radius = 0.0;
  double bulge = 0.0;
  ASSERT_TRUE(CircleThrough3Points({1, 0}, {0, 1}, {-1, 0}, centre, &radius, &bulge));
  ExpectPointNear(centre, {0, 0}, kNear);
  EXPECT_NEAR(radius, 1.0, kNear);
  EXPECT_NEAR(bulge, 1.0, kNear);
  // The same three points in reverse order give the same circle, but the arc now runs clockwise
  // and its bulge changes sign. The radius pointer may be null.
  ASSERT_TRUE(CircleThrough3Points({-1, 0}, {0, 1}, {1, 0}, centre, nullptr, &bulge));
  EXPECT_NEAR(bulge, -1.0, kNear);
  // A quarter circle running clockwise.
  ASSERT_TRUE(CircleThrough3Points({0, 1}, {std::sqrt(0.5), std::sqrt(0.5)}, {1, 0}, centre,
                                   nullptr, &bulge));
  EXPECT_NEAR(bulge, -std::tan(kPi / 8.0), kNear);
}

TEST(CircleThrough3Points, RefusesCollinearOrCoincidentPoints) {
  FcPoint2d centre;
  EXPECT_FALSE(CircleThrough3Points({0, 0}, {1, 1}, {2, 2}, centre, nullptr, nullptr));
  EXPECT_FALSE(CircleThrough3Points({0, 0}, {0, 0}, {2, 1}, centre, nullptr, nullptr));
  FcPoint2d c;
  double r = 0, s = 0, e = 0;
  EXPECT_FALSE(ArcThrough3Points({0, 0}, {1, 1}, {2, 2}, c, r, s, e));
}

// The first two cases are one upper half circle given from either end, and both must yield 0 to
// pi: when the points run clockwise, start and end are swapped. The third passes through angle 0,
// so its start of 1.5 pi is larger than its end of 0.5 pi.
TEST(ArcThrough3Points, OrdersTheAnglesCounterClockwiseThroughTheMiddle) {
  struct Case {
    FcPoint2d first, middle, last;
    double start, end;
  } cases[] = {
      {{1, 0}, {0, 1}, {-1, 0}, 0.0, kPi},
      {{-1, 0}, {0, 1}, {1, 0}, 0.0, kPi},
      {{0, -1}, {1, 0}, {0, 1}, 1.5 * kPi, 0.5 * kPi},
  };
  for (const Case& c : cases) {
    FcPoint2d centre;
    double radius = 0, start = 0, end = 0;
    ASSERT_TRUE(ArcThrough3Points(c.first, c.middle, c.last, centre, radius, start, end));
    // Angles that differ by a full turn mean the same direction, so both are brought into one
    // range before they are compared.
    NormalizeAngle(start);
    NormalizeAngle(end);
    ExpectPointNear(centre, {0, 0}, kNear);
    EXPECT_NEAR(radius, 1.0, kNear);
    EXPECT_NEAR(start, c.start, kNear);
    EXPECT_NEAR(end, c.end, kNear);
  }
}

// With the chord along +X the sweep is twice the angle between tangent and chord, so the bulge is
// -tan(tangent / 2). Leaving straight up, at pi/2, gives a clockwise half circle with bulge -1;
// leaving downwards turns the sign.
TEST(ArcFromStartDirectionEnd, LeavesTheStartAlongTheTangent) {
  struct Case {
    double tangent;
    double cx, cy, radius, bulge;
  } cases[] = {
      {kHalfPi, 1, 0, 1, -1},
      {-kHalfPi, 1, 0, 1, 1},
      {kPi / 4, 1, -1, kRoot2, -std::tan(kPi / 8)},
      // Leaving away from the end gives the larger arc.
      {3 * kPi / 4, 1, 1, kRoot2, -std::tan(3 * kPi / 8)},
      {-3 * kPi / 4, 1, -1, kRoot2, std::tan(3 * kPi / 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tangent);
    FcPoint2d centre;
    double radius = 0.0;
    double bulge = 0.0;
    ASSERT_EQ(ArcFromStartDirectionEnd({0, 0}, c.tangent, {2, 0}, &centre, &radius, &bulge), 1);
    ExpectPointNear(centre, {c.cx, c.cy}, kNear);
    EXPECT_NEAR(radius, c.radius, kNear);
    EXPECT_NEAR(bulge, c.bulge, kNear);
  }
  // A tangent that points straight at the end describes a line, not an arc. The next call has no
  // chord at all.
  EXPECT_EQ(ArcFromStartDirectionEnd({0, 0}, 0.0, {2, 0}, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(ArcFromStartDirectionEnd({0, 0}, 1.0, {0, 0}, nullptr, nullptr, nullptr), 0);
  // A chord whose square overflows has no finite bulge.
  EXPECT_EQ(ArcFromStartDirectionEnd({100, 5}, 1.0, {2, -1e300}, nullptr, nullptr, nullptr), 0);
}

// The centre lies left of the chord at sqrt(r * r - 1) from its midpoint: radius root 2 gives (1,
// 1) and a quarter circle, whose bulge tan(pi/8) equals root 2 - 1.
TEST(ArcFromChordRadius, BuildsTheMinorCounterClockwiseArc) {
  FcPoint2d centre;
  double bulge = 0.0;
  ASSERT_EQ(ArcFromChordRadius({0, 0}, {2, 0}, kRoot2, &centre, &bulge), 1);
  ExpectPointNear(centre, {1, 1}, kNear);
  EXPECT_NEAR(bulge, kRoot2 - 1.0, kNear);
  // Radius 1 is exactly half the chord, the smallest that can reach both ends, and gives a half
  // circle. At 0.99 no circle fits.
  ASSERT_EQ(ArcFromChordRadius({0, 0}, {2, 0}, 1.0, &centre, &bulge), 1);
  ExpectPointNear(centre, {1, 0}, kNear);
  EXPECT_EQ(bulge, 1.0);
  EXPECT_EQ(ArcFromChordRadius({0, 0}, {2, 0}, 0.99, &centre, &bulge), 0);
  EXPECT_EQ(ArcFromChordRadius({1, 1}, {1, 1}, 1.0, &centre, &bulge), 0);
}

// The chord is 2 * r * sin(angle / 2) long and runs along the direction given after the angle,
// here 0. A quarter and three quarters of a circle therefore share the end (root 2, 0), and only
// the side of the centre and the bulge tell them apart.
TEST(ArcFromStartRadiusAngle, PlacesEndCentreAndBulge) {
  struct Case {
    double angle;
    double ex, ey, cx, cy, bulge;
  } cases[] = {
      {kHalfPi, kRoot2, 0, std::sqrt(0.5), std::sqrt(0.5), std::tan(kPi / 8)},
      {1.5 * kPi, kRoot2, 0, std::sqrt(0.5), -std::sqrt(0.5), std::tan(3 * kPi / 8)},
      {kPi, 2, 0, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    FcPoint2d end, centre;
    double bulge = 0.0;
    ASSERT_EQ(ArcFromStartRadiusAngle({0, 0}, 1.0, c.angle, 0.0, &end, &centre, &bulge), 1);
    ExpectPointNear(end, {c.ex, c.ey}, kNear);
    ExpectPointNear(centre, {c.cx, c.cy}, kNear);
    EXPECT_NEAR(bulge, c.bulge, kNear);
  }
  // No chord, no bulge.
  EXPECT_EQ(ArcFromStartRadiusAngle({0, 0}, 1.0, 0.0, 0.0, nullptr, nullptr, nullptr), 0);
}

// The radius is 1 / sin(angle / 2) and the centre lies 1 / tan(angle / 2) above the chord, which
// turns negative past a half circle: 1.5 pi puts it at (1, -1). The bulge is tan(angle / 4).
TEST(ArcFromChordAngle, PlacesCentreRadiusAndBulge) {
  struct Case {
    double angle;
    double cx, cy, radius, bulge;
  } cases[] = {
      {kPi, 1, 0, 1, 1},
      {kHalfPi, 1, 1, kRoot2, kRoot2 - 1},
      {1.5 * kPi, 1, -1, kRoot2, kRoot2 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    FcPoint2d centre;
    double radius = 0.0, bulge = 0.0;
    ASSERT_EQ(ArcFromChordAngle({0, 0}, {2, 0}, c.angle, &centre, &radius, &bulge), 1);
    ExpectPointNear(centre, {c.cx, c.cy}, kNear);
    EXPECT_NEAR(radius, c.radius, kNear);
    EXPECT_NEAR(bulge, c.bulge, kNear);
  }
  EXPECT_EQ(ArcFromChordAngle({0, 0}, {2, 0}, 0.0, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(ArcFromChordAngle({1, 0}, {1, 0}, 1.0, nullptr, nullptr, nullptr), 0);
}

TEST(ArcFromStartCenterEnd, MovesTheEndOntoTheCircle) {
  // The given end only sets a direction from the centre; the start sets the radius. (0, 5) is
  // pulled in to (0, 1), a quarter turn from (1, 0).
  FcPoint2d end{0, 5};
  double bulge = 0.0, radius = 0.0;
  ASSERT_EQ(ArcFromStartCenterEnd({1, 0}, {0, 0}, end, &bulge, &radius), 1);
  ExpectPointNear(end, {0, 1}, kNear);
  EXPECT_NEAR(radius, 1.0, kNear);
  EXPECT_NEAR(bulge, std::tan(kPi / 8), kNear);
  // Counter-clockwise to a point behind the start: the long way round.
  end = {0, -5};
  ASSERT_EQ(ArcFromStartCenterEnd({1, 0}, {0, 0}, end, &bulge, nullptr), 1);
  EXPECT_NEAR(bulge, std::tan(3 * kPi / 8), kNear);
  // An end on the centre gives no direction to project along.
  FcPoint2d onCentre{0, 0};
  EXPECT_EQ(ArcFromStartCenterEnd({1, 0}, {0, 0}, onCentre, &bulge, nullptr), 0);
  // An end in the start's own direction leaves no sweep. The refusal comes without moving the
  // point onto the circle, so it is still (3, 0) afterwards.
  FcPoint2d sameDirection{3, 0};
  EXPECT_EQ(ArcFromStartCenterEnd({1, 0}, {0, 0}, sameDirection, &bulge, nullptr), 0);
  ExpectPointNear(sameDirection, {3, 0}, kNear);
}

// The box covers both arc ends and each of the circle's four axis points that the sweep includes.
// From 45 to 135 degrees only the top counts, so Y reaches 1 while X stops at the ends. The second
// case ends past a full turn, and the third leaves out just angle 0, so its right edge is
// cos(0.1).
TEST(ArcBoundingBox, TakesTheAxisPointsTheArcPasses) {
  struct Case {
    double start, end;
    double minX, minY, maxX, maxY;
  } cases[] = {
      {kPi / 4, 3 * kPi / 4, -std::sqrt(0.5), std::sqrt(0.5), std::sqrt(0.5), 1},
      {1.5 * kPi, 2.5 * kPi, 0, -1, 1, 1},
      {0.1, kTwoPi - 0.1, -1, -1, std::cos(0.1), 1},
  };
  for (const Case& c : cases) {
    FcPoint2d lo, hi;
    ArcBoundingBox({0, 0}, 1.0, c.start, c.end, lo, hi);
    ExpectPointNear(lo, {c.minX, c.minY}, kNear);
    ExpectPointNear(hi, {c.maxX, c.maxY}, kNear);
  }
}

// The line through the centre and p meets the circle twice, and the nearer meeting point that lies
// on the arc wins. For (-5, -5) the near one, at 225 degrees, is off the quarter arc, so the far
// one at 45 degrees is taken. For (-5, 5) both are off it and nothing is found.
TEST(NearestArcPointOnRadialLine, PicksTheNearerArcPointOnTheLine) {
  struct Case {
    double start, end;
    FcPoint2d p;
    bool found;
    FcPoint2d expected;
  } cases[] = {
      {0, kTwoPi, {10, 0}, true, {1, 0}},
      {0, kTwoPi, {-0.5, 0}, true, {-1, 0}},
      {0, kHalfPi, {-5, -5}, true, {std::sqrt(0.5), std::sqrt(0.5)}},
      {0, kHalfPi, {-5, 5}, false, {}},
  };
  for (const Case& c : cases) {
    FcPoint2d out;
    ASSERT_EQ(NearestArcPointOnRadialLine({0, 0}, 1.0, c.start, c.end, c.p, out), c.found);
    if (c.found) ExpectPointNear(out, {c.expected.x, c.expected.y}, kNear);
  }
}

// The width is the offset to each side of the path. A left turn of 90 degrees with 0.5 puts the
// inner corner at (0.5, 0.5) and the outer one at (1.5, -0.5). When the path doubles back no mitre
// exists, so the corners are cut square and the joint is flagged sharp.
TEST(TraceJointPoints, MitresCutsOrKeepsStraightJoints) {
  struct Case {
    FcPoint2d prev, joint, next;
    double w;
    FcPoint2d left, right;
    int sharp;
  } cases[] = {
      {{0, 0}, {1, 0}, {2, 0}, 1.0, {1, 1}, {1, -1}, 0},
      {{0, 0}, {1, 0}, {1, 1}, 0.5, {0.5, 0.5}, {1.5, -0.5}, 0},
      {{0, 0}, {1, 0}, {0, 0}, 0.5, {1, 0.5}, {1, -0.5}, 1},
      // Segments a tenth long turning by 1e-8, too near straight for their
      // offset lines to meet: the straight-on corners; turning by 1e-6, the
      // mitre, 5e-7 back, which the lines' cross product of 1e-8 against
      // the fixed tolerance took for parallel.
      {{0, 0}, {0.1, 0}, {0.2, 1e-9}, 1.0, {0.1, 1}, {0.1, -1}, 0},
      {{0, 0}, {0.1, 0}, {0.2, 1e-7}, 1.0, {0.1 - 5e-7, 1}, {0.1 + 5e-7, -1}, 0},
  };
  for (const Case& c : cases) {
    // Starting values that no case expects show that both corners and the flag are written each
    // time, the flag also when it is 0.
    FcPoint2d left{99, 99}, right{99, 99};
    int sharp = -1;
    TraceJointPoints(c.prev, c.joint, c.next, c.w, c.w, c.w, left, right, sharp);
    ExpectPointNear(left, {c.left.x, c.left.y}, kNear);
    ExpectPointNear(right, {c.right.x, c.right.y}, kNear);
    EXPECT_EQ(sharp, c.sharp);
  }
}

// Widths are lengths and follow the scale of the matrix, while the bulge depends only on the
// sweep, which an even scale keeps. Handle and index come through unchanged.
TEST(TransformPolylineVertex, ScalesWidthsAndKeepsTheRest) {
  PolylineVertex v;
  v.x = 1;
  v.y = 0;
  v.handle = 0x2A;
  v.startWidth = 0.5;
  v.endWidth = 1.5;
  v.bulge = 0.25;
  v.index = 3;
  PolylineVertex scaled = v;
  FcMatrix2d m;
  ScaleMatrix(2, 2, m);
  TransformPolylineVertex(m, scaled);
  EXPECT_DOUBLE_EQ(scaled.x, 2.0);
  EXPECT_DOUBLE_EQ(scaled.startWidth, 1.0);
  EXPECT_DOUBLE_EQ(scaled.endWidth, 3.0);
  EXPECT_EQ(scaled.bulge, 0.25);
  EXPECT_EQ(scaled.handle, 0x2Au);
  EXPECT_EQ(scaled.index, 3);
  // Starts again from the unscaled vertex. A quarter turn takes (1, 0) to (0, 1) and must leave
  // the widths as they were, within rounding.
  PolylineVertex turned = v;
  RotationMatrix(0, 0, kHalfPi, m);
  TransformPolylineVertex(m, turned);
  ExpectPointNear({turned.x, turned.y}, {0, 1}, kNear);
  EXPECT_NEAR(turned.startWidth, 0.5, kNear);
  EXPECT_NEAR(turned.endWidth, 1.5, kNear);
}

}  // namespace
