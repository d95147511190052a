/*
 * Checks the B-spline routines against points and equations worked out by hand: the basis
 * functions, the walks that turn a curve into points, and the solvers that go from fit points to
 * control points. The order given is the degree plus one, and a knot list holds as many knots as
 * control points plus the order. CubicAt sums the basis directly and serves as the measure for
 * both the fixed walk and the fitted splines. The Tessellate calls replace what the output array
 * held, while the window fits add to it.
 */
#include "core/splines.h"
#include "tests/support/point_expect.h"
#include "tests/support/tolerances.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Point of a clamped cubic with unit weights, straight from the basis.
FcPoint2d CubicAt(const std::vector<double>& knots, const FcPoint2dArray& control, double t) {
  double x = 0, y = 0, sum = 0;
  for (int j = 0; j < control.count; ++j) {
    double n = BSplineBasis(j, 4, knots, t);
    x += n * control[j].x;
    y += n * control[j].y;
    sum += n;
  }
  // The basis sums to 1 between knots but to 2 at a simple interior knot, so without this division
  // points taken at such knots would lie twice as far from the origin.
  return {x / sum, y / sum};
}

// Twelve knots at order 4 go with eight control points: five unit spans between fourfold ends.
const std::vector<double> kUniformKnots{0, 0, 0, 0, 1, 2, 3, 4, 5, 5, 5, 5};

TEST(BSplineBasis, DoublesAtAKnotAndSumsToOneBetween) {
  // At t = 2 three functions reach the knot, with true values 1/6, 4/6 and 1/6; BSplineBasis gives
  // twice these. Callers have to divide by the sum.
  const double atKnot[] = {0, 0, 1.0 / 3, 4.0 / 3, 1.0 / 3, 0, 0, 0};
  double between = 0.0;
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(BSplineBasis(i, 4, kUniformKnots, 2.0), atKnot[i], kNear) << i;
    between += BSplineBasis(i, 4, kUniformKnots, 2.5);
  }
  EXPECT_NEAR(between, 1.0, kNear);
  // The functions are numbered 0 to 7 here, so 8 and -1 are just outside and give 0.
  EXPECT_EQ(BSplineBasis(8, 4, kUniformKnots, 2.0), 0.0);
  EXPECT_EQ(BSplineBasis(-1, 4, kUniformKnots, 2.0), 0.0);
}

TEST(TessellateNurbsFixed, WalksEverySpanAndEndsOnTheCurveEnd) {
  const std::vector<FcPoint2d> control{{0, 0}, {1, 2}, {3, 2}, {4, 0}};
  // The walk writes to the caller's weights: the 0 and the -2 at the ends come back as 1, and the
  // points below are those of unit weights.
  std::vector<double> weights{0.0, 1, 1, -2.0};
  const std::vector<double> bezier{0, 0, 0, 0, 1, 1, 1, 1};
  FcPoint2dArray out;
  TessellateNurbsFixed(weights, control, 4, bezier, 4, out);
  EXPECT_EQ(weights[0], 1.0);
  EXPECT_EQ(weights[3], 1.0);
  ASSERT_EQ(out.count, 5);
  ExpectPointNear(out[0], {0, 0}, kNear);
  ExpectPointNear(out[2], {2, 1.5}, kNear);  // (P0 + 3 P1 + 3 P2 + P3) / 8
  ExpectPointNear(out[4], {4, 0}, kNear);

  // At an interior knot the doubled basis values cancel in the division.
  const std::vector<FcPoint2d> line{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}};
  std::vector<double> ones(8, 1.0);
  TessellateNurbsFixed(ones, line, 4, kUniformKnots, 2, out);
  // Five spans of two steps and the end point make 11. Index 4 is t = 2, where x is (2 + 4 * 3 +
  // 4) / 6 = 3.
  ASSERT_EQ(out.count, 11);
  ExpectPointNear(out[4], {3, 0}, kNear);

  // Two weights cannot serve four control points; the call then empties the array, which still
  // held 11 points.
  std::vector<double> few{1, 1};
  TessellateNurbsFixed(few, control, 4, bezier, 4, out);
  EXPECT_EQ(out.count, 0);
}

TEST(TessellateNurbs, FollowsTheChordTolerance) {
  // A rational quarter circle of radius 1.
  const std::vector<FcPoint2d> control{{1, 0}, {1, 1}, {0, 1}};
  const std::vector<double> knots{0, 0, 0, 1, 1, 1};
  std::vector<double> weights{1, std::sqrt(0.5), 1};
  FcPoint2dArray out;
  // A tolerance of 10 is wider than the whole arc, so only the least number of steps is left to
  // decide the count.
  TessellateNurbs(out, control, 3, knots, weights, 10.0);
  EXPECT_EQ(out.count, 7);  // 6 steps and the end point

  const double tolerance = 1e-3;
  TessellateNurbs(out, control, 3, knots, weights, tolerance);
  ASSERT_GT(out.count, 7);
  ExpectPointNear(out[0], {1, 0}, kNear);
  ExpectPointNear(out[out.count - 1], {0, 1}, kNear);
  for (int i = 0; i < out.count; ++i) EXPECT_NEAR(std::hypot(out[i].x, out[i].y), 1.0, 1e-12);
  for (int i = 1; i < out.count; ++i) {
    // On a unit circle a chord strays furthest at its middle, by 1 minus the middle's distance
    // from the centre.
    double mx = (out[i - 1].x + out[i].x) / 2, my = (out[i - 1].y + out[i].y) / 2;
    EXPECT_LE(1.0 - std::hypot(mx, my), tolerance);
  }
}

// Interior weights of 0 are allowed, but where every weight that reaches
// the curve is 0 it has no point: both walks step over it and keep the
// ends.
TEST(TessellateNurbs, LeavesOutWhereNoWeightReaches) {
  const std::vector<FcPoint2d> control{{0, 0}, {1, 2}, {2, 2}, {3, 0}, {4, 2}, {5, 0}};
  const std::vector<double> knots{0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
  // The first point reaches only from 0 to 1 and the last only from 2 to 3. From 1 to 2 the
  // weights sum to 0, and dividing by that sum would give points that are not finite.
  std::vector<double> weights{1, 0, 0, 0, 0, 1};
  FcPoint2dArray walked;
  TessellateNurbs(walked, control, 4, knots, weights, 1e-3);
  FcPoint2dArray fixed;
  TessellateNurbsFixed(weights, control, 4, knots, 4, fixed);
  for (const FcPoint2dArray* out : {&walked, &fixed}) {
    ASSERT_GT(out->count, 1);
    for (int i = 0; i < out->count; ++i) ASSERT_TRUE(IsFinitePoint((*out)[i])) << i;
    ExpectPointNear((*out)[0], control.front(), kNear);
    ExpectPointNear((*out)[out->count - 1], control.back(), kNear);
  }
}

// A clamped cubic over a zigzag of unit steps, with every interior knot
// doubled where double is set.
struct LongCubic {
  LongCubic(int count, bool doubledKnots) : weights(count, 1.0) {
    for (int i = 0; i < count; ++i) control.push_back({static_cast<double>(i), (i % 2) * 1.0});
    knots.assign(4, 0.0);
    double knot = 0.0;
    // The loop stops at count knots, so the four end knots bring the total to count + 4. For 12
    // doubled, that is four 0s, then 1 to 4 twice each, then four 5s. The inner test keeps a last
    // pair from running over.
    while (static_cast<int>(knots.size()) < count) {
      knot += 1.0;
      knots.push_back(knot);
      if (doubledKnots && static_cast<int>(knots.size()) < count) knots.push_back(knot);
    }
    knots.insert(knots.end(), 4, knot + 1.0);
  }
  std::vector<FcPoint2d> control;
  std::vector<double> knots;
  std::vector<double> weights;
};

TEST(TessellateNurbsFixed, AgreesWithTheWholeBasisSumAtAndBetweenRepeatedKnots) {
  for (bool doubled : {false, true}) {
    LongCubic curve(12, doubled);
    FcPoint2dArray control;
    for (const FcPoint2d& p : curve.control) control.Add(p);
    FcPoint2dArray out;
    TessellateNurbsFixed(curve.weights, curve.control, 4, curve.knots, 4, out);
    ASSERT_GT(out.count, 8);
    // The fixed walk takes every knot and three points between each pair.
    std::vector<double> at;
    // These bounds take in the curve's own range, and equal neighbours are skipped, so a doubled
    // knot counts once. Twelve control points give 9 * 4 + 1 = 37 parameters with single knots and
    // 5 * 4 + 1 = 21 with doubled ones.
    for (std::size_t i = 3; i + 4 < curve.knots.size(); ++i) {
      const double a = curve.knots[i], b = curve.knots[i + 1];
      if (a < b) {
        for (int j = 0; j < 4; ++j) at.push_back(a + j * (b - a) / 4);
      }
    }
    at.push_back(curve.knots.back());
    ASSERT_EQ(static_cast<int>(at.size()), out.count) << doubled;
    for (int i = 0; i < out.count; ++i) ExpectPointNear(out[i], CubicAt(curve.knots, control, at[i]), 1e-12);
  }
}

TEST(TessellateNurbs, ALongCurveSeenCloseKeepsToItsPointBudget) {
  // Each span alone would take a thousand points at this tolerance.
  constexpr int kCount = 5000;
  LongCubic curve(kCount, false);
  FcPoint2dArray out;
  TessellateNurbs(out, curve.control, 4, curve.knots, curve.weights, 1e-9);
  const long long spans = kCount - 3;
  // Beyond the budget there is room for one more point per span and the end point. The lower bound
  // after it shows that the budget is not left largely unused.
  EXPECT_LE(out.count, kMostNurbsPoints + spans + 1);
  EXPECT_GT(out.count, 20 * spans);
  ExpectPointNear(out[0], curve.control.front(), kNear);
  ExpectPointNear(out[out.count - 1], curve.control.back(), kNear);
  // The control points' x rises all along, so x on the curve cannot fall; a fall would mean points
  // out of order.
  for (int i = 1; i < out.count; ++i) ASSERT_GE(out[i].x, out[i - 1].x) << i;
}

TEST(PolylineSplineCurve, UsesAtLeastFourStepsPerSpan) {
  const std::vector<FcPoint2d> control{{0, 0}, {1, 1}, {2, -1}, {3, 1}, {4, 0}};
  FcPoint2dArray out;
  PolylineSplineCurve(control, 2, out);
  // Five control points make two cubic spans, and the 2 steps asked for are raised to 4: 2 * 4 + 1
  // = 9. Three control points, below, are too few for a cubic and leave the array empty.
  ASSERT_EQ(out.count, 9);
  ExpectPointNear(out[0], {0, 0}, kNear);
  ExpectPointNear(out[8], {4, 0}, kNear);
  PolylineSplineCurve(std::span<const FcPoint2d>(control).first(3), 8, out);
  EXPECT_EQ(out.count, 0);
}

TEST(BSplineFit, EvaluatesTheUniformWindow) {
  FcPoint2dArray out;
  const FcPoint2d p0{0, 0}, p1{1, 3}, p2{4, 3}, p3{6, 0};
  CubicBSplineFit(p0, p1, p2, p3, 2, out);
  // Two steps give the window's start and middle but not its end, which is where the next window
  // would start.
  ASSERT_EQ(out.count, 2);
  ExpectPointNear(out[0], {(0 + 4 + 4) / 6.0, (0 + 12 + 3) / 6.0}, kNear);
  // Half way: (P0 + 23 P1 + 23 P2 + P3) / 48.
  ExpectPointNear(out[1], {(0 + 23 + 92 + 6) / 48.0, (69 + 69) / 48.0}, kNear);
  QuadraticBSplineFit(p0, p1, p2, 2, out);
  ASSERT_EQ(out.count, 4);
  ExpectPointNear(out[2], {0.5, 1.5}, kNear);
  ExpectPointNear(out[3], {(0 + 6 + 4) / 8.0, (18 + 3) / 8.0}, kNear);  // (P0 + 6 P1 + P2) / 8
}

TEST(InterpolatingSpline, SolvesTheEndConditionsAndFitRows) {
  struct Case {
    std::vector<FcPoint2d> fit;
    bool closed;
    FcPoint2d t0, t1;
  } cases[] = {
      {{{0, 0}, {1, 0}, {2, 0}}, false, {1, 0}, {1, 0}},
      {{{0, 0}, {1, 2}, {3, 1}, {4, 4}, {2, 5}}, false, {0, 1}, {-1, 0.5}},
      {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, true, {1, -1}, {1, -1}},
      {{{0, 0}, {5, 1}}, false, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    FcPoint2dArray d;
    ASSERT_TRUE(InterpolatingSpline(c.fit, c.closed, c.t0, c.t1, d));
    // There are M + 1 unknown control points, fixed by M - 1 fit rows and two end rows. Four
    // closed points give M = 6: seven control points and five fit rows, the last one returning to
    // the first fit point.
    int m = static_cast<int>(c.fit.size());
    int M = m + 1 + (c.closed ? 1 : 0);
    ASSERT_EQ(d.count, M + 1);
    // A uniform cubic starts with the derivative (d[2] - d[0]) / 2, so the tangent's length counts
    // here as well as its direction.
    ExpectPointNear({d[2].x - d[0].x, d[2].y - d[0].y}, {2 * c.t0.x, 2 * c.t0.y}, kNear);
    ExpectPointNear({d[M].x - d[M - 2].x, d[M].y - d[M - 2].y}, {2 * c.t1.x, 2 * c.t1.y}, kNear);
    for (int j = 1; j < M; ++j) {
      const FcPoint2d& q = c.closed && j == M - 1 ? c.fit[0] : c.fit[j - 1];
      ExpectPointNear({(d[j - 1].x + 4 * d[j].x + d[j + 1].x) / 6, (d[j - 1].y + 4 * d[j].y + d[j + 1].y) / 6}, q,
                      kNear);
    }
  }
  FcPoint2dArray d;
  const std::vector<FcPoint2d> one{{1, 1}};
  EXPECT_FALSE(InterpolatingSpline(one, false, {}, {}, d));
  // The straight line through evenly spaced points is its own control polygon.
  ASSERT_TRUE(InterpolatingSpline(cases[0].fit, false, {1, 0}, {1, 0}, d));
  for (int j = 0; j < d.count; ++j) ExpectPointNear(d[j], {j - 1.0, 0}, kNear);
}

TEST(SplineFromFitPoints, PassesThroughEveryFitPoint) {
  const std::vector<FcPoint2d> fit{{0, 0}, {1, 2}, {3, 3}, {4, 1}, {6, 2}};
  const std::vector<double> knots{0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4};
  struct Case {
    FcPoint2d t0, t1;
  } cases[] = {{{1e-8, 0}, {0, -1e-8}}, {{0, 3}, {4, 0}}};
  for (const Case& c : cases) {
    // The call writes its tangents back, so each case works on copies: one of length 1e-8 becomes
    // zero, and a longer one is cut to unit length.
    FcPoint2d t0 = c.t0, t1 = c.t1;
    FcPoint2dArray d;
    ASSERT_EQ(SplineFromFitPoints(knots, fit, t0, t1, d), 1);
    ASSERT_EQ(d.count, 7);
    for (std::size_t r = 0; r < fit.size(); ++r) {
      ExpectPointNear(CubicAt(knots, d, knots[r + 3]), fit[r], 1e-9);
    }
    if (c.t0.y == 0) {
      EXPECT_EQ(t0.x, 0.0);
      EXPECT_EQ(t0.y, 0.0);
      EXPECT_EQ(t1.y, 0.0);
    } else {
      ExpectPointNear(t0, {0, 1}, kNear);
      ExpectPointNear(t1, {1, 0}, kNear);
      // The first inner control point lies a third of the first knot span along the unit tangent
      // from the end: 1 / 3 up from (0, 0). The other end steps back in the same way.
      ExpectPointNear(d[1], {0, 1.0 / 3}, kNear);
      ExpectPointNear(d[5], {6 - 1.0 / 3, 2}, kNear);
    }
  }
}

TEST(SplineFromFitPoints, HandlesTwoPointsAndRefusesBadInput) {
  const std::vector<FcPoint2d> two{{0, 0}, {4, 8}};
  FcPoint2d t0{}, t1{};
  FcPoint2dArray d;
  ASSERT_EQ(SplineFromFitPoints({}, two, t0, t1, d), 1);
  ASSERT_EQ(d.count, 4);
  // Two points need no knots, and with zero tangents the inner control points lie at a quarter and
  // three quarters of the line.
  ExpectPointNear(d[1], {1, 2}, kNear);
  ExpectPointNear(d[2], {3, 6}, kNear);
  const std::vector<FcPoint2d> three{{0, 0}, {1, 1}, {2, 0}};
  EXPECT_EQ(SplineFromFitPoints({}, std::span<const FcPoint2d>(two).first(1), t0, t1, d), 0);
  // Three fit points make five control points and so need 9 knots, and this list has 8. The two
  // lists after it have 9, but one falls from 2 to 1 and the other has no span of any length.
  const std::vector<double> shortKnots{0, 0, 0, 0, 1, 2, 2, 2};
  EXPECT_EQ(SplineFromFitPoints(shortKnots, three, t0, t1, d), 0);
  const std::vector<double> unordered{0, 0, 0, 0, 2, 1, 1, 1, 1};
  EXPECT_EQ(SplineFromFitPoints(unordered, three, t0, t1, d), 0);
  const std::vector<double> flat(9, 0.0);
  EXPECT_EQ(SplineFromFitPoints(flat, three, t0, t1, d), 0);
}

}  // namespace
