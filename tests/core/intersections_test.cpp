/*
 * Checks the plane intersection routines for lines, rays, segments, circles, arcs, ellipses and
 * tagged segment records. Most tests walk a table whose rows give the figures, a kind or routine
 * that decides which ends bound them, and the expected result. Routines that can find two points
 * fill a caller's array and return a count; ExpectPoints compares that count first and then just
 * that many points, in order. IntersectLines and the ray routines return a bool instead, so their
 * output starts from a sentinel that shows whether a miss wrote to it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/bulge_crossings.h"
#include "core/intersection_kinds.h"
#include "core/intersections.h"
#include "tests/support/point_expect.h"
#include "tests/support/tolerances.h"

namespace {

// A line (p1, p2) of some kind against a curve's span [start, end], and the
// points expected in order.
struct LineCurveCase {
  const char* what;
  FcPoint2d p1, p2;
  // Shared by the line-arc and line-ellipse tables: 0 is an infinite line, 5 a segment and 4 a
  // ray, each with the full curve; 2, 1 and 3 are the same three with the span from start to end.
  short kind;
  double start, end;
  int count;
  FcPoint2d out0, out1;
};

void ExpectPoints(int n, const FcPoint2d (&out)[2], int count, const FcPoint2d& out0,
                  const FcPoint2d& out1, const char* what) {
  // A wrong count ends this helper alone, before it reads a point that was not reported; the
  // caller's loop goes on to its next row.
  ASSERT_EQ(n, count) << what;
  if (n > 0) ExpectPointNear(out[0], out0, kNear, what);
  if (n > 1) ExpectPointNear(out[1], out1, kNear, what);
}

// Kind 0 takes both lines as infinite, 1 bounds only B, and 2 or a negative kind bounds both. Kind
// 10 also accepts collinear lines when b2 lies on A: with A from x = 0 to 2, b2 at 1 is the answer
// and b2 at 3 is refused.
TEST(IntersectLines, FollowsKindsWindowAndParallelRules) {
  // Parallel and collinear misses must leave this value in place, while a crossing outside a
  // window is still written although the result is false.
  const FcPoint2d unset{-99, -99};
  struct Case {
    const char* what;
    short kind;
    FcPoint2d a1, a2, b1, b2;
    bool hit;
    FcPoint2d out;
  };
  // The rows near an end fix how far a window may stretch: a crossing 2e-7 past a segment of
  // length 1 is a miss, and so is one 0.05 past sides 1e6 long, only 5e-8 of their length. In the
  // last row sides of 1e-4 have a cross product of just 1e-8 and must not pass for parallel.
  const Case cases[] = {
      {"segments meeting at an end", 2, {0, 0}, {1, 0}, {1, -1}, {1, 1}, true, {1, 0}},
      {"segment just missed, crossing still written", 2, {0, 0}, {1, 0}, {1.0000002, -1},
       {1.0000002, 1}, false, {1.0000002, 0}},
      {"infinite lines beyond both segments", 0, {0, 0}, {1, 0}, {5, -1}, {5, 1}, true, {5, 0}},
      {"infinite A, segment B", 1, {0, 0}, {1, 0}, {5, -1}, {5, 1}, true, {5, 0}},
      {"infinite A, segment B missed", 1, {0, 0}, {1, 0}, {5, 1}, {5, 2}, false, {5, 0}},
      {"negative kind means segments", -3, {0, 0}, {1, 0}, {5, -1}, {5, 1}, false, {5, 0}},
      {"collinear overlap accepted by 10", 10, {0, 0}, {2, 0}, {5, 0}, {1, 0}, true, {1, 0}},
      {"collinear overlap refused by 2", 2, {0, 0}, {2, 0}, {5, 0}, {1, 0}, false, unset},
      {"collinear, b2 outside A", 10, {0, 0}, {2, 0}, {5, 0}, {3, 0}, false, unset},
      {"parallel apart", 11, {0, 0}, {2, 0}, {5, 1}, {1, 1}, false, unset},
      {"sides of a square 1e6 wide missed by 0.05 past both ends", 2, {0, 0}, {1e6, 0}, {1e6 + 0.05, -1e6},
       {1e6 + 0.05, -0.05}, false, {1e6 + 0.05, 0}},
      {"short perpendicular segments meet", 2, {0, 0}, {1e-4, 0}, {5e-5, -5e-5}, {5e-5, 5e-5}, true, {5e-5, 0}},
  };
  for (const Case& c : cases) {
    FcPoint2d out = unset;
    EXPECT_EQ(IntersectLines(c.kind, c.a1, c.a2, c.b1, c.b2, out), c.hit) << c.what;
    ExpectPointNear(out, c.out, kNear, c.what);
  }
}

// A figure a unit wide, and the same a millionth wide at the origin and 100
// units out: what meets, and where, follows the scale. The fixed tolerance,
// a tenth of the small figure, took its sides for parallel, the two
// crossings of a circle some 1e-7 across for one, and a point 5e-8 past a
// segment's end for on it.
TEST(Intersections, MeetingsOfAFigureAMillionthWideFollowItsUnitImage) {
  // Carries a point of the unit figure to its place, scaling first: (1, 0) at scale 1e-6 and shift
  // (100, -40) lands on (100.000001, -40). Radii do not pass through it, so the rows multiply them
  // by at.scale; bulges are ratios and stay as they are.
  struct Place {
    double scale;
    FcPoint2d shift;
    FcPoint2d operator()(const FcPoint2d& p) const { return {p.x * scale + shift.x, p.y * scale + shift.y}; }
  };
  using Meet = std::function<int(const Place&, FcPoint2d (&)[2])>;
  struct Case {
    const char* what;
    int count;
    FcPoint2d out0, out1;
    Meet meet;
  };
  const double h = std::sqrt(0.04 * 0.04 - 0.025 * 0.025);
  const Case cases[] = {
      {"sides meeting at a corner", 1, {1, 0}, {},
       [](const Place& at, FcPoint2d (&out)[2]) {
         return IntersectLines(kBothSegments, at({0, 0}), at({1, 0}), at({1, 0}), at({1, 1}), out[0]) ? 1 : 0;
       }},
      {"a side across another's middle", 1, {0.5, 0}, {},
       [](const Place& at, FcPoint2d (&out)[2]) {
         return IntersectLines(kBothSegments, at({0, 0}), at({1, 0}), at({0.5, -0.5}), at({0.5, 0.5}), out[0]) ? 1
                                                                                                            : 0;
       }},
      {"lines turned 1e-8 apart", 0, {}, {},
       [](const Place& at, FcPoint2d (&out)[2]) {
         // The second line rises 1e-8 over a run of 1 from a height of 0.5, so it would reach the
         // first some 5e7 units away, which must count as parallel.
         return IntersectLines(kInfiniteLines, at({0, 0}), at({1, 0}), at({0, 0.5}), at({1, 0.5 + 1e-8}), out[0]) ? 1
                                                                                                                 : 0;
       }},
      {"a circle 0.06 across on a line", 2, {0.47, 0}, {0.53, 0},
       [](const Place& at, FcPoint2d (&out)[2]) {
         return IntersectLineArc(at({0, 0}), at({1, 0}), at({0.5, 0}), kLineWithCircle, 0, 0, 0.03 * at.scale, out);
       }},
      {"a circle 0.03 past a segment's end", 0, {}, {},
       [](const Place& at, FcPoint2d (&out)[2]) {
         return IntersectLineArc(at({0, 0}), at({1, 0}), at({1.08, 0}), kSegmentWithCircle, 0, 0, 0.05 * at.scale,
                                 out);
       }},
      {"circles 0.08 across", 2, {0.025, h}, {0.025, -h},
       [](const Place& at, FcPoint2d (&out)[2]) {
         return IntersectArcs(at({0, 0}), out, at({0.05, 0}), kTwoCircles, 0, 0, 0.04 * at.scale, 0, 0,
                              0.04 * at.scale);
       }},
      {"an arc 0.05 past a segment's end", 0, {}, {},
       [](const Place& at, FcPoint2d (&out)[2]) {
         // A bulge of 0.1 on a chord of 1 gives an arc 0.05 deep, on the right of the way from
         // start to end. Going down from (1.1, 0.5) it reaches left to x = 1.05; the next row has
         // its chord at x = 1, reaches 0.95 and crosses.
         return IntersectBulgedSegments(at({0, 0}), 0.0, at({1, 0}), at({1.1, 0.5}), 0.1, at({1.1, -0.5}), out);
       }},
      {"an arc across a segment's end", 1, {0.95, 0}, {},
       [](const Place& at, FcPoint2d (&out)[2]) {
         return IntersectBulgedSegments(at({0, 0}), 0.0, at({1, 0}), at({1, 0.5}), 0.1, at({1, -0.5}), out);
       }},
  };
  for (const double scale : {1.0, 1e-6}) {
    for (const FcPoint2d shift : {FcPoint2d{0, 0}, FcPoint2d{100, -40}}) {
      const Place at{scale, shift};
      for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " at scale " << scale << " moved by " << shift.x);
        FcPoint2d out[2];
        const int count = c.meet(at, out);
        EXPECT_EQ(count, c.count);
        if (count != c.count) continue;
        // The first part follows the figure, the second allows 64 roundings at the distance of the
        // shift. For (100, -40) that is about 1.6e-12, far more than the 1e-15 the small figure
        // gets by itself.
        const double near = 1e-9 * scale + 64 * 2.3e-16 * std::hypot(shift.x, shift.y);
        if (c.count > 0) ExpectPointNear(out[0], at(c.out0), near, c.what);
        if (c.count > 1) ExpectPointNear(out[1], at(c.out1), near, c.what);
      }
    }
  }
}

// A ray starts at its first point and runs through the second without end, so (0, 0) to (1, 0)
// still reaches x = 7. Unlike IntersectLines, these routines must leave the output alone when a
// crossing falls outside a window.
TEST(IntersectRays, RespectTheWindowsOfBothLines) {
  const FcPoint2d unset{-99, -99};
  struct Case {
    const char* what;
    // The choice of routine decides how q1 and q2 are read: the pair (4, 4), (4, 5) misses as a
    // ray and hits at (4, 0) as a line.
    bool (*fn)(const FcPoint2d&, const FcPoint2d&, const FcPoint2d&, const FcPoint2d&,
               FcPoint2d&);
    FcPoint2d r1, r2, q1, q2;
    bool hit;
    FcPoint2d out;
  };
  const Case cases[] = {
      {"ray hits segment far out", IntersectRaySegment, {0, 0}, {1, 0}, {7, -1}, {7, 1}, true,
       {7, 0}},
      {"segment behind the ray", IntersectRaySegment, {0, 0}, {1, 0}, {-7, -1}, {-7, 1}, false,
       unset},
      {"ray misses segment", IntersectRaySegment, {0, 0}, {1, 0}, {7, 1}, {7, 2}, false, unset},
      {"ray parallel to segment", IntersectRaySegment, {0, 0}, {1, 0}, {0, 1}, {1, 1}, false,
       unset},
      {"rays meet", IntersectRays, {0, 0}, {1, 0}, {4, 4}, {4, 3}, true, {4, 0}},
      {"second ray points away", IntersectRays, {0, 0}, {1, 0}, {4, 4}, {4, 5}, false, unset},
      {"ray meets line behind its second point", IntersectRayLine, {0, 0}, {1, 0}, {4, 4},
       {4, 5}, true, {4, 0}},
      {"line behind the ray", IntersectRayLine, {0, 0}, {1, 0}, {-4, 4}, {-4, 5}, false, unset},
  };
  for (const Case& c : cases) {
    FcPoint2d out = unset;
    EXPECT_EQ(c.fn(c.r1, c.r2, c.q1, c.q2, out), c.hit) << c.what;
    ExpectPointNear(out, c.out, kNear, c.what);
  }
}

TEST(IsLineTangentToCircle, ReportsTheFootOfThePerpendicular) {
  FcPoint2d foot;
  EXPECT_TRUE(IsLineTangentToCircle({-5, 2}, {5, 2}, {0, 0}, 2.0, foot));
  ExpectPointNear(foot, {0, 2}, kNear, "tangent");
  // The foot is written even when the answer is false, as here, where the line cuts the circle.
  EXPECT_FALSE(IsLineTangentToCircle({-5, 1}, {5, 1}, {0, 0}, 2.0, foot));
  ExpectPointNear(foot, {0, 1}, kNear, "secant");
  // A line far shorter than the crossing test's reach still gets its foot.
  EXPECT_TRUE(IsLineTangentToCircle({3, 1e-4}, {3 + 1e-4, 1e-4}, {3, 1e-4 + 1e-4}, 1e-4, foot));
  ExpectPointNear(foot, {3, 1e-4}, kNear, "short line");
}

// Results come in order from p1 to p2, so turning the line round swaps them. A touching gives one
// point, not two equal ones, and a segment that ends on the circle counts as meeting it. A ray
// from the centre keeps only the crossing ahead, (0, -1).
TEST(IntersectLineArc, FiltersCandidatesByKind) {
  // Unit circle about the origin; the upper half is the arc [0, pi].
  const LineCurveCase cases[] = {
      {"infinite line, circle", {-5, 0}, {-4, 0}, 0, 0, 0, 2, {-1, 0}, {1, 0}},
      {"order follows p1 to p2", {5, 0}, {4, 0}, 0, 0, 0, 2, {1, 0}, {-1, 0}},
      {"segment with circle, both inside window", {-2, 0}, {2, 0}, 5, 0, 0, 2, {-1, 0}, {1, 0}},
      {"segment ending exactly on the circle", {-3, 0}, {-1, 0}, 5, 0, 0, 1, {-1, 0}, {}},
      {"tangent segment merges the foot", {-3, 1}, {3, 1}, 5, 0, 0, 1, {0, 1}, {}},
      {"segment with arc keeps the upper crossing", {0, -3}, {0, 3}, 1, 0, kPi, 1, {0, 1}, {}},
      {"infinite line with arc", {0, -3}, {0, -2}, 2, 0, kPi, 1, {0, 1}, {}},
      {"ray with arc, origin beyond the arc", {0, 3}, {0, 4}, 3, 0, kPi, 0, {}, {}},
      {"ray from the centre", {0, 0}, {0, -2}, 4, 0, 0, 1, {0, -1}, {}},
      {"line missing the circle", {-3, 2}, {3, 2}, 0, 0, 0, 0, {}, {}},
  };
  for (const LineCurveCase& c : cases) {
    FcPoint2d out[2];
    const int n = IntersectLineArc(c.p1, c.p2, {0, 0}, c.kind, c.start, c.end, 1.0, out);
    ExpectPoints(n, out, c.count, c.out0, c.out1, c.what);
  }
}

// With p1 equal to p2 there is no direction, and the point itself is tested. (0, -2) is on the
// circle but at 3 pi / 2, outside the span 0 to pi, and a point 1e-8 too high is refused.
TEST(IntersectLineArc, DegenerateLineCountsOnlyAPointExactlyOnTheArc) {
  FcPoint2d out[2];
  EXPECT_EQ(IntersectLineArc({0, 2}, {0, 2}, {0, 0}, 1, 0, kPi, 2.0, out), 1);
  ExpectPointNear(out[0], {0, 2}, kNear, "on the arc");
  EXPECT_EQ(IntersectLineArc({0, -2}, {0, -2}, {0, 0}, 1, 0, kPi, 2.0, out), 0);
  EXPECT_EQ(IntersectLineArc({0, 2.00000001}, {0, 2.00000001}, {0, 0}, 0, 0, 0, 2.0, out), 0);
}

// Kind 0 is two circles, 1 two arcs, 2 an arc with a full circle. For equal concentric circles
// kinds 3 and 4 offer arc 1's end or start if arc 2 holds it, and kind 7 looks only at shared end
// points.
TEST(IntersectArcs, CrossingsTangenciesAndConcentricCircles) {
  struct Case {
    const char* what;
    FcPoint2d c1;
    double s1, e1, r1;
    FcPoint2d c2;
    double s2, e2, r2;
    short kind;
    int count;
    FcPoint2d out0, out1;
  };
  // In the arc with circle row the crossings lie at 60 and 300 degrees on circle 1, and the arc
  // from pi to 2 pi keeps the second. On circle 2 that point is at 240 degrees, outside the 0 to
  // pi / 2 given, so kind 2 must ignore the second span. In the kind 4 row start 1 is 1e-8 past
  // arc 2's end and still counts as on it.
  const Case cases[] = {
      {"two circles", {0, 0}, 0, 0, 1, {1, 0}, 0, 0, 1, 0, 2,
       {0.5, std::sqrt(0.75)}, {0.5, -std::sqrt(0.75)}},
      {"outer tangency", {0, 0}, 0, 0, 1, {3, 0}, 0, 0, 2, 0, 1, {1, 0}, {}},
      {"inner tangency on the far side", {0, 0}, 0, 0, 1, {-1, 0}, 0, 0, 2, 0, 1, {1, 0}, {}},
      {"too far apart", {0, 0}, 0, 0, 1, {5, 0}, 0, 0, 1, 0, 0, {}, {}},
      {"one inside the other", {0, 0}, 0, 0, 5, {1, 0}, 0, 0, 1, 0, 0, {}, {}},
      {"arcs keep the upper crossing", {0, 0}, 0, kPi, 1, {1, 0}, 0, kPi, 1, 1, 1,
       {0.5, std::sqrt(0.75)}, {}},
      {"arc with circle keeps what is on arc 1", {0, 0}, kPi, kTwoPi, 1, {1, 0}, 0, kHalfPi, 1,
       2, 1, {0.5, -std::sqrt(0.75)}, {}},
      {"equal concentric circles, kind 1", {0, 0}, 0, kPi, 1, {0, 0}, 0, kPi, 1, 1, 0, {}, {}},
      {"equal concentric, kind 3 takes end 1", {0, 0}, 0, kHalfPi, 1, {0, 0}, 1, 2, 1, 3, 1,
       {0, 1}, {}},
      {"equal concentric, kind 4 takes start 1", {0, 0}, 0, kHalfPi, 1, {0, 0}, kPi, kTwoPi - 1e-8,
       1, 4, 1, {1, 0}, {}},
      {"equal concentric, end 1 off arc 2", {0, 0}, 0, kHalfPi, 1, {0, 0}, kPi, 4.0, 1, 3, 0, {},
       {}},
      // Tangent at (1, 0), but arc 1 stops 1.5e-7 short of it and arc 2
      // starts 1.5e-7 past it: only their shared end point meets.
      {"shared end point", {0, 0}, kHalfPi, kTwoPi - 1.5e-7, 1, {2, 0}, kPi + 1.5e-7, 3 * kHalfPi,
       1, 1, 1, {2 - std::cos(1.5e-7), -std::sin(1.5e-7)}, {}},
      // Both ends are shared; the pairs are tried with arc 1's start first.
      {"other kinds use only end points", {0, 0}, 0, kHalfPi, 1, {1, 1}, kPi, 3 * kHalfPi, 1, 7, 1,
       {1, 0}, {}},
      {"other kinds without a shared end", {0, 0}, 0, kHalfPi, 1, {1, 0}, 0, kPi, 1, 7, 0, {},
       {}},
  };
  for (const Case& c : cases) {
    FcPoint2d out[2];
    const int n = IntersectArcs(c.c1, out, c.c2, c.kind, c.s1, c.e1, c.r1, c.s2, c.e2, c.r2);
    ExpectPoints(n, out, c.count, c.out0, c.out1, c.what);
  }
}

// An arc through (0, 0) and (100, 0), bulging below by b times its half
// chord, against the circle of radius 30 about (50, 0), which it meets near
// x = 20 and x = 80. The distance between the centres and the arc's radius,
// some 1e9 for b = 1e-8, were squared and taken from each other, which
// left nothing of the circles' small difference: the meetings moved by a
// fifth and at last merged at x = 50.
TEST(IntersectArcs, FindsBothMeetingsOfACircleWithAnArcOfAHugeRadius) {
  for (const double b : {1e-4, 1e-6, 1e-7, 1e-8, 1e-9, 1e-10, 1e-12}) {
    SCOPED_TRACE(testing::Message() << "bulge " << b);
    const double radius = 50.0 * (1.0 + b * b) / (2.0 * b);
    // An arc of bulge b sweeps 4 atan(b), so this is the angle on each side of its lowest point,
    // which is at -pi / 2 from the centre.
    const double half = 2.0 * std::atan(b);
    const FcPoint2d centre{50.0, radius - 50.0 * b};
    FcPoint2d out[2];
    ASSERT_EQ(IntersectArcs(centre, out, {50, 0}, kArcWithCircle, -kHalfPi - half, -kHalfPi + half, radius, 0.0,
                            kTwoPi, 30.0),
              2);
    // The order of the two meetings is not part of this test, so they are sorted by x.
    const double left = std::min(out[0].x, out[1].x);
    const double right = std::max(out[0].x, out[1].x);
    // The arc lies below the chord by at most 50 b, which moves the meetings
    // less than that along x.
    EXPECT_NEAR(left, 20.0, 1e-6 + 50.0 * b);
    EXPECT_NEAR(right, 80.0, 1e-6 + 50.0 * b);
  }
}

// The semi-axes are 2 along x and 1 along y. A touching line still gives two points, both at (1,
// 2), where IntersectLineArc gives one.
TEST(IntersectLineAxisEllipse, GivesBothPointsOrNone) {
  FcPoint2d out[2];
  ASSERT_EQ(IntersectLineAxisEllipse({1, 1}, 2, 1, out, {-5, 1}, {5, 1}), 2);
  ExpectPointNear(out[0], {-1, 1}, kNear, "first");
  ExpectPointNear(out[1], {3, 1}, kNear, "second");
  ASSERT_EQ(IntersectLineAxisEllipse({1, 1}, 2, 1, out, {-5, 2}, {5, 2}), 2);
  ExpectPointNear(out[0], {1, 2}, kNear, "touching");
  ExpectPointNear(out[1], {1, 2}, kNear, "touching");
  EXPECT_EQ(IntersectLineAxisEllipse({1, 1}, 2, 1, out, {-5, 3}, {5, 3}), 0);
  // (3, 1) lies on the ellipse, but two equal points make no line here and the count is 0.
  // IntersectLineEllipse differs: its last row returns such a point.
  EXPECT_EQ(IntersectLineAxisEllipse({1, 1}, 2, 1, out, {3, 1}, {3, 1}), 0);
}

TEST(IntersectLineEllipse, FiltersByKind) {
  // Major axis pointing up from (1, 1): semi-axis 2 along y, 1 along x. The
  // elliptical arc [0, pi/2] runs from the top towards -x.
  const FcPoint2d centre{1, 1};
  // A vector from the centre, not a point. Its length is the major semi-axis, and the ratio 0.5
  // passed below makes the minor one 1. Span angles start at its tip: 0 is (1, 3), pi / 2 is (0,
  // 1) and pi is (1, -1).
  const FcPoint2d major{0, 2};
  const LineCurveCase cases[] = {
      {"infinite line, full ellipse", {1, -5}, {1, 5}, 0, 0, 0, 2, {1, -1}, {1, 3}},
      {"segment with full ellipse", {1, -5}, {1, 0}, 5, 0, 0, 1, {1, -1}, {}},
      {"ray with full ellipse gives the first crossing", {1, -5}, {1, 5}, 4, 0, 0, 1, {1, -1},
       {}},
      {"ray from inside gives the second crossing", {1, 1}, {1, 5}, 4, 0, 0, 1, {1, 3}, {}},
      {"ray pointing away", {1, 5}, {1, 6}, 4, 0, 0, 0, {}, {}},
      {"infinite line with elliptical arc", {1, -5}, {1, 5}, 2, 0, kHalfPi, 1, {1, 3}, {}},
      {"segment with elliptical arc", {1, -5}, {1, 2}, 1, 0, kHalfPi, 0, {}, {}},
      {"ray with elliptical arc", {1, 1}, {1, 0}, 3, kHalfPi, kPi + 0.1, 1, {1, -1}, {}},
      {"kinds above 5 give nothing", {1, -5}, {1, 5}, 6, 0, 0, 0, {}, {}},
      {"a point on the ellipse as a line", {1, 3}, {1, 3}, 0, 0, 0, 1, {1, 3}, {}},
  };
  for (const LineCurveCase& c : cases) {
    FcPoint2d out[2];
    const int n = IntersectLineEllipse(out, centre, major, c.p1, c.p2, c.kind, 0.5, c.start, c.end);
    ExpectPoints(n, out, c.count, c.out0, c.out1, c.what);
  }
}

GeomSegment Line(FcPoint2d p, FcPoint2d q, int extent) {
  GeomSegment s;
  s.type = kGeomSegmentLine;
  s.first = p;
  s.second = q;
  s.extent = extent;
  return s;
}

GeomSegment Arc(FcPoint2d centre, double radius, double start, double end) {
  GeomSegment s;
  s.type = kGeomSegmentArc;
  s.centre = centre;
  s.radius = radius;
  s.startAngle = start;
  s.endAngle = end;
  return s;
}

// The record types pick the figures and the extents pick the windows, with lines, rays and arcs
// tried on either side of the call. Point and curve records give no meeting.
TEST(IntersectGeomSegments, DispatchesByRecordTypeAndExtent) {
  GeomSegment point;
  point.type = kGeomSegmentPoint;
  GeomSegment curve;
  curve.type = kGeomSegmentCurve;
  const GeomSegment horizontal = Line({0, 0}, {1, 0}, kLineExtentSegment);
  const GeomSegment farSegment = Line({5, -1}, {5, 1}, kLineExtentSegment);
  const GeomSegment farLine = Line({5, -1}, {5, 1}, kLineExtentInfinite);
  const GeomSegment farRay = Line({5, 1}, {5, 2}, kLineExtentRay);
  const GeomSegment downRay = Line({5, 1}, {5, 0.5}, kLineExtentRay);
  const GeomSegment horizontalRay = Line({0, 0}, {1, 0}, kLineExtentRay);
  const GeomSegment horizontalLine = Line({0, 0}, {1, 0}, kLineExtentInfinite);
  const GeomSegment upperArc = Arc({0, 0}, 1, 0, kPi);
  struct Case {
    const char* what;
    // Refers to a record above or to a temporary built in the table. Brace initialisation of this
    // aggregate keeps such temporaries alive as long as cases; a constructor taking the references
    // would leave them dangling.
    const GeomSegment& s;
    const GeomSegment& t;
    int count;
    FcPoint2d out0;
  };
  const Case cases[] = {
      {"point record", point, horizontal, 0, {}},
      {"curve record", horizontal, curve, 0, {}},
      {"segments apart", horizontal, farSegment, 0, {}},
      {"infinite line and segment", horizontalLine, farSegment, 1, {5, 0}},
      {"segment and infinite line", farSegment, horizontalLine, 1, {5, 0}},
      {"segment and infinite line apart", horizontal, farLine, 0, {}},
      {"ray and segment", horizontalRay, farSegment, 1, {5, 0}},
      {"segment and ray", farSegment, horizontalRay, 1, {5, 0}},
      {"rays pointing apart", horizontalRay, farRay, 0, {}},
      {"ray and infinite line", horizontalRay, farLine, 1, {5, 0}},
      {"infinite line and ray", horizontalLine, downRay, 1, {5, 0}},
      {"ray and infinite line behind it", farRay, horizontalLine, 0, {}},
      {"infinite lines", horizontalLine, farLine, 1, {5, 0}},
      {"segment and arc", Line({0, -2}, {0, 2}, kLineExtentSegment), upperArc, 1, {0, 1}},
      {"arc and ray", upperArc, Line({0, 0}, {-1, 0}, kLineExtentRay), 1, {-1, 0}},
      {"arcs", upperArc, Arc({1, 0}, 1, 0, kPi), 1, {0.5, std::sqrt(0.75)}},
  };
  for (const Case& c : cases) {
    FcPoint2d out[2];
    ExpectPoints(IntersectGeomSegments(c.s, c.t, out), out, c.count, c.out0, {}, c.what);
  }
}

}  // namespace
