#include "core/spline_area.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "core/areas.h"
#include "core/splines.h"

namespace {

struct Curve {
  std::string what;
  std::vector<FcPoint2d> points;
  int k;
  std::vector<double> knots;
  std::vector<double> weights;
};

// The full circle of radius r about the centre as nine control points of a
// rational quadratic, four spans of a quarter each.
Curve Circle(const FcPoint2d& centre, double r) {
  const double w = std::sqrt(0.5);
  Curve circle{"circle", {}, 3, {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1}, {1, w, 1, w, 1, w, 1, w, 1}};
  const double corners[][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
  for (const auto& c : corners) circle.points.push_back({centre.x + r * c[0], centre.y + r * c[1]});
  return circle;
}

double Signed(const Curve& curve, bool& ok) {
  double area = 0.0;
  ok = NurbsSignedArea(curve.points, curve.k, curve.knots, curve.weights, area);
  return area;
}

// Areas known in closed form: the parabola over its chord is two thirds of
// the box it spans (the control point lifts the curve half as high), the
// circle's quarter over its chord is pi/4 - 1/2, and far from the origin
// the circle keeps its digits. Clockwise curves give negative areas.
TEST(NurbsSignedArea, IsExactWhereTheAreaIsKnown) {
  const double w = std::sqrt(0.5);
  struct Case {
    Curve curve;
    double area;
  };
  const Case cases[] = {
      {{"parabola", {{0, 0}, {1, 2}, {2, 0}}, 3, {0, 0, 0, 1, 1, 1}, {1, 1, 1}}, -4.0 / 3.0},
      {{"parabola reversed", {{2, 0}, {1, 2}, {0, 0}}, 3, {0, 0, 0, 1, 1, 1}, {1, 1, 1}}, 4.0 / 3.0},
      {{"quarter circle", {{1, 0}, {1, 1}, {0, 1}}, 3, {0, 0, 0, 1, 1, 1}, {1, w, 1}}, kPi / 4 - 0.5},
      {Circle({0, 0}, 1), kPi},
      {Circle({1e6, -2e6}, 3), 9 * kPi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.curve.what);
    bool ok = false;
    EXPECT_NEAR(Signed(c.curve, ok), c.area, 1e-12 * std::fabs(c.area));
    EXPECT_TRUE(ok);
  }
}

// Curves of several spans, rational or not, clamped or not (an unclamped
// curve starts away from its first control point), agree with the area of
// their outline sampled finely, and a rational one takes a bounded number
// of points however its weights swing.
TEST(NurbsSignedArea, AgreesWithTheFinelySampledCurve) {
  const Curve curves[] = {
      {"cubic on uneven knots", {{0, 0}, {1, 3}, {3, 4}, {5, 1}, {6, 3}, {8, 5}, {9, 0}, {7, -2}}, 4,
       {0, 0, 0, 0, 0.5, 2, 2.25, 4, 5, 5, 5, 5}, std::vector<double>(8, 1.0)},
      {"rational cubic", {{0, 0}, {1, 3}, {3, 4}, {5, 1}, {6, 3}, {4, -1}}, 4, {0, 0, 0, 0, 1, 2, 3, 3, 3, 3},
       {1, 3, 0.5, 2, 0.01, 1}},
      {"unclamped quadratic", {{0, 0}, {2, 5}, {6, 6}, {8, 1}, {5, -3}}, 3, {0, 1, 2, 3, 4, 5, 6, 7}, std::vector<double>(5, 1.0)},
      {"quintic", {{0, 0}, {1, 2}, {2, -1}, {3, 3}, {4, 0}, {5, 2}, {6, 1}}, 6, {0, 0, 0, 0, 0, 0, 1, 2, 2, 2, 2, 2, 2},
       std::vector<double>(7, 1.0)},
      // A negative weight whose curve's weight function stays positive.
      {"negative weight", {{0, 0}, {1, 1}, {2, 0}}, 3, {0, 0, 0, 1, 1, 1}, {1, -0.2, 1}},
      {"negative weights on two spans", {{0, 0}, {1, 3}, {3, 4}, {5, 1}, {6, 3}}, 3, {0, 0, 0, 1, 2, 3, 3, 3},
       {1, -0.3, 2, -0.4, 1}},
  };
  for (const Curve& curve : curves) {
    SCOPED_TRACE(curve.what);
    std::vector<double> weights = curve.weights;
    FcPoint2dArray sampled;
    TessellateNurbsFixed(weights, curve.points, curve.k, curve.knots, 20000, sampled);
    const double expected = PolygonArea(std::span<const FcPoint2d>(sampled.data, static_cast<std::size_t>(sampled.count)));
    const std::size_t before = NurbsAreaEvaluationsOnThisThread();
    bool ok = false;
    const double area = std::fabs(Signed(curve, ok));
    EXPECT_TRUE(ok);
    EXPECT_NEAR(area, expected, 1e-7 * expected);
    const std::size_t spans = curve.points.size() - static_cast<std::size_t>(curve.k) + 1;
    EXPECT_LE(NurbsAreaEvaluationsOnThisThread() - before, 1 + 1000 * spans);
  }
}

// Data that make no curve to integrate are refused, the area untouched.
TEST(NurbsSignedArea, RefusesWhatMakesNoCurve) {
  const std::vector<double> ones(4, 1.0);
  const Curve curves[] = {
      {"knots out of order", {{0, 0}, {1, 1}, {2, 0}, {3, 1}}, 4, {0, 0, 0, 1, 0, 1, 1, 1}, ones},
      {"too few knots", {{0, 0}, {1, 1}, {2, 0}, {3, 1}}, 4, {0, 0, 0, 1, 1, 1}, ones},
      {"first order", {{0, 0}, {1, 1}, {2, 0}, {3, 1}}, 1, {0, 1, 2, 3, 4}, ones},
      {"no span", {{0, 0}, {1, 1}, {2, 0}, {3, 1}}, 4, std::vector<double>(8, 1.0), ones},
      {"no weight where the curve runs", {{0, 0}, {1, 1}, {2, 0}, {3, 1}}, 2, {0, 0, 1, 2, 3, 3}, {1, 0, 0, 1}},
      // The weight function passes through zero where no quadrature node
      // lies, and the curve through infinity.
      {"weights changing sign inside the span", {{0, 0}, {1, 1}, {2, 0}}, 3, {0, 0, 0, 1, 1, 1}, {1, -2, 1}},
      {"weights changing sign on the second span", {{0, 0}, {1, 3}, {3, 4}, {5, 1}, {6, 3}}, 3,
       {0, 0, 0, 1, 2, 3, 3, 3}, {1, 2, 1, -3, 1}},
      // Zero at one point only, as (1 - 2t)^2, and at the knot between
      // two spans.
      {"weight function touching zero", {{0, 0}, {1, 1}, {2, 0}}, 3, {0, 0, 0, 1, 1, 1}, {1, -1, 1}},
      {"weight function zero at a knot", {{0, 0}, {1, 1}, {2, 0}, {3, 1}}, 3, {0, 0, 0, 1, 2, 2, 2}, {1, 0.5, -0.5, 1}},
  };
  for (const Curve& curve : curves) {
    SCOPED_TRACE(curve.what);
    double area = 42.0;
    EXPECT_FALSE(NurbsSignedArea(curve.points, curve.k, curve.knots, curve.weights, area));
    EXPECT_EQ(area, 42.0);
  }
}

}  // namespace
