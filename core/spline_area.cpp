#include "core/spline_area.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/gauss_rule.h"

namespace {

thread_local std::size_t evaluations = 0;

// The deepest a rational span is halved: 2^12 pieces of a span whose
// weights swing wildly, each as exact as the quadrature is.
constexpr int kDeepestHalving = 12;
// The pieces a whole curve may be halved into beyond one per span: weights
// that swing on every span of a long curve stop halving there, so that no
// curve costs more than a bounded number of points per span.
constexpr long long kHalvedPiecesPerSpan = 64;

// A curve of order k on sorted knots, evaluated span by span with its
// basis functions and their derivatives (the triangular scheme of
// de Boor), relative to an origin near the curve so that large coordinates
// keep their digits in the products of the integrand.
class SpanCurve {
 public:
  SpanCurve(std::span<const FcPoint2d> points, int k, const double* knots, std::span<const double> weights,
            const FcPoint2d& origin)
      : points_(points),
        degree_(k - 1),
        knots_(knots),
        weights_(weights),
        origin_(origin),
        values_(static_cast<std::size_t>(k)),
        lower_(static_cast<std::size_t>(k)),
        left_(static_cast<std::size_t>(k)),
        right_(static_cast<std::size_t>(k)) {}

  // x y' - y x' at t in the span [knots[s], knots[s + 1]].
  double Integrand(int s, double t) {
    ++evaluations;
    Basis(s, t, degree_, values_);
    Basis(s, t, degree_ - 1, lower_);
    double ax = 0.0;
    double ay = 0.0;
    double w = 0.0;
    double dx = 0.0;
    double dy = 0.0;
    for (int r = 0; r <= degree_; ++r) {
      const int i = s - degree_ + r;
      const double below = r > 0 ? lower_[static_cast<std::size_t>(r - 1)] / Width(i, degree_) : 0.0;
      const double above = r < degree_ ? lower_[static_cast<std::size_t>(r)] / Width(i + 1, degree_) : 0.0;
      const double slope = degree_ * (below - above);
      const double weight = weights_[static_cast<std::size_t>(i)];
      const FcPoint2d p{points_[static_cast<std::size_t>(i)].x - origin_.x,
                        points_[static_cast<std::size_t>(i)].y - origin_.y};
      const double value = values_[static_cast<std::size_t>(r)] * weight;
      ax += value * p.x;
      ay += value * p.y;
      w += value;
      dx += slope * weight * p.x;
      dy += slope * weight * p.y;
    }
    // Of the homogeneous X, Y and W, x y' - y x' is (X Y' - Y X') / W^2:
    // the terms of the weight's derivative cancel.
    return (ax * dy - ay * dx) / (w * w);
  }

  FcPoint2d PointAt(int s, double t) {
    ++evaluations;
    Basis(s, t, degree_, values_);
    double ax = 0.0;
    double ay = 0.0;
    double w = 0.0;
    for (int r = 0; r <= degree_; ++r) {
      const int i = s - degree_ + r;
      const double value = values_[static_cast<std::size_t>(r)] * weights_[static_cast<std::size_t>(i)];
      ax += value * points_[static_cast<std::size_t>(i)].x;
      ay += value * points_[static_cast<std::size_t>(i)].y;
      w += value;
    }
    return {ax / w, ay / w};
  }

 private:
  double Width(int i, int degree) const {
    const double width = knots_[i + degree] - knots_[i];
    return width != 0.0 ? width : INFINITY;
  }

  // The degree-d basis functions not zero on span s at t: those of control
  // points s - d .. s.
  void Basis(int s, double t, int d, std::vector<double>& out) {
    out[0] = 1.0;
    for (int j = 1; j <= d; ++j) {
      left_[static_cast<std::size_t>(j)] = t - knots_[s + 1 - j];
      right_[static_cast<std::size_t>(j)] = knots_[s + j] - t;
      double saved = 0.0;
      for (int r = 0; r < j; ++r) {
        const double sum = right_[static_cast<std::size_t>(r + 1)] + left_[static_cast<std::size_t>(j - r)];
        const double share = sum != 0.0 ? out[static_cast<std::size_t>(r)] / sum : 0.0;
        out[static_cast<std::size_t>(r)] = saved + right_[static_cast<std::size_t>(r + 1)] * share;
        saved = left_[static_cast<std::size_t>(j - r)] * share;
      }
      out[static_cast<std::size_t>(j)] = saved;
    }
  }

  std::span<const FcPoint2d> points_;
  int degree_;
  const double* knots_;
  std::span<const double> weights_;
  FcPoint2d origin_;
  std::vector<double> values_;
  std::vector<double> lower_;
  std::vector<double> left_;
  std::vector<double> right_;
};

double Quadrature(SpanCurve& curve, const GaussRule& rule, int s, double a, double b) {
  const double half = (b - a) * 0.5;
  const double middle = (a + b) * 0.5;
  double sum = 0.0;
  for (std::size_t q = 0; q < rule.nodes.size(); ++q) {
    sum += rule.weights[q] * curve.Integrand(s, middle + half * rule.nodes[q]);
  }
  return sum * half;
}

// The integral over [a, b] of a rational span, halved until the halves
// add up to the whole within the tolerance.
// The pieces left to halve into are shared by the whole curve.
double HalvedQuadrature(SpanCurve& curve, const GaussRule& rule, int s, double a, double b, double whole,
                        double tolerance, int depth, long long& piecesLeft) {
  const double middle = (a + b) * 0.5;
  const double first = Quadrature(curve, rule, s, a, middle);
  const double second = Quadrature(curve, rule, s, middle, b);
  piecesLeft -= 2;
  if (depth >= kDeepestHalving || piecesLeft <= 0 || std::fabs(first + second - whole) <= tolerance) {
    return first + second;
  }
  return HalvedQuadrature(curve, rule, s, a, middle, first, tolerance / 2.0, depth + 1, piecesLeft) +
         HalvedQuadrature(curve, rule, s, middle, b, second, tolerance / 2.0, depth + 1, piecesLeft);
}

// The Bernstein coefficients of the curve's weight function on span s from
// a to b: each is the function's blossom at d arguments a and b, which the
// triangular scheme of de Boor gives with one argument per level.
std::vector<double> SpanWeightBernstein(const double* knots, std::span<const double> weights, int k, int s, double a,
                                        double b) {
  const int degree = k - 1;
  std::vector<double> bernstein(static_cast<std::size_t>(k));
  std::vector<double> level(static_cast<std::size_t>(k));
  for (int j = 0; j <= degree; ++j) {
    for (int r = 0; r <= degree; ++r) {
      level[static_cast<std::size_t>(r)] = weights[static_cast<std::size_t>(s - degree + r)];
    }
    for (int r = 1; r <= degree; ++r) {
      const double u = r <= degree - j ? a : b;
      for (int i = degree; i >= r; --i) {
        const double low = knots[i + s - degree];
        const double high = knots[i + 1 + s - r];
        const double alpha = high > low ? (u - low) / (high - low) : 0.0;
        level[static_cast<std::size_t>(i)] =
            (1.0 - alpha) * level[static_cast<std::size_t>(i - 1)] + alpha * level[static_cast<std::size_t>(i)];
      }
    }
    bernstein[static_cast<std::size_t>(j)] = level[static_cast<std::size_t>(degree)];
  }
  return bernstein;
}

// How deep a span's weight function is halved looking for the sign it
// keeps: a function that still seems to touch zero there is taken to do so.
constexpr int kDeepestSignHalving = 40;

// Whether the polynomial of these Bernstein coefficients keeps the sign
// over its whole interval, without reaching zero. Its values at the ends
// are the end coefficients, and where every coefficient has one sign the
// whole polynomial has it; between, halves are tried.
bool KeepsSign(const std::vector<double>& bernstein, double sign, int depth) {
  if (!(bernstein.front() * sign > 0.0) || !(bernstein.back() * sign > 0.0)) return false;
  if (std::all_of(bernstein.begin(), bernstein.end(), [sign](double c) { return c * sign > 0.0; })) return true;
  if (depth >= kDeepestSignHalving) return false;
  // De Casteljau at the middle: the left half's coefficients are the first
  // of each level, the right half's the last.
  const std::size_t n = bernstein.size();
  std::vector<double> level = bernstein;
  std::vector<double> left(n);
  std::vector<double> right(n);
  for (std::size_t r = 0; r < n; ++r) {
    left[r] = level.front();
    right[n - 1 - r] = level[n - 1 - r];
    for (std::size_t i = 0; i + 1 < n - r; ++i) level[i] = 0.5 * (level[i] + level[i + 1]);
  }
  return KeepsSign(left, sign, depth + 1) && KeepsSign(right, sign, depth + 1);
}

// Where the weight function passes through zero the curve runs off to
// infinity and back, and the integral of its area has no finite value.
bool WeightKeepsSign(const double* knots, std::span<const double> weights, int k, int s, double a, double b) {
  const std::vector<double> bernstein = SpanWeightBernstein(knots, weights, k, s, a, b);
  return KeepsSign(bernstein, bernstein.front() < 0.0 ? -1.0 : 1.0, 0);
}

}  // namespace

bool NurbsSignedArea(std::span<const FcPoint2d> points, int k, std::span<const double> knots,
                     std::span<const double> weights, double& area) {
  const auto n = static_cast<int>(points.size());
  if (k < 2 || n < k || knots.size() < points.size() + static_cast<std::size_t>(k) || weights.size() < points.size() ||
      !std::is_sorted(knots.begin(), knots.begin() + n + k)) {
    return false;
  }
  // A first or last weight that is not positive counts as 1, as the curve
  // is drawn.
  std::vector<double> fixed(weights.begin(), weights.begin() + n);
  if (fixed.front() <= 0.0) fixed.front() = 1.0;
  if (fixed.back() <= 0.0) fixed.back() = 1.0;
  const bool rational = std::any_of(fixed.begin(), fixed.end(), [&](double w) { return w != fixed.front(); });
  int first = k - 1;
  while (first < n && !(knots[static_cast<std::size_t>(first)] < knots[static_cast<std::size_t>(first + 1)])) ++first;
  if (first == n) return false;
  FcPoint2d least{INFINITY, INFINITY};
  FcPoint2d most{-INFINITY, -INFINITY};
  for (const FcPoint2d& p : points) {
    least = {std::min(least.x, p.x), std::min(least.y, p.y)};
    most = {std::max(most.x, p.x), std::max(most.y, p.y)};
  }
  const double size = std::hypot(most.x - least.x, most.y - least.y);
  // The start of the curve as origin: the chord that closes it then adds
  // nothing to the integral.
  SpanCurve curve(points, k, knots.data(), fixed, {0.0, 0.0});
  const FcPoint2d start = curve.PointAt(first, knots[static_cast<std::size_t>(first)]);
  if (!std::isfinite(start.x) || !std::isfinite(start.y)) return false;
  SpanCurve shifted(points, k, knots.data(), fixed, start);
  // A polynomial curve's x y' - y x' has degree 2k - 3: k - 1 points take
  // it exactly. A rational one's quotient gets a few more points per piece.
  const GaussRule rule = MakeGaussRule(rational ? k + 4 : std::max(k - 1, 1));
  const double tolerance = 1e-15 * size * size;
  double twice = 0.0;
  long long piecesLeft = kHalvedPiecesPerSpan * (n - first);
  for (int s = first; s < n; ++s) {
    const double a = knots[static_cast<std::size_t>(s)];
    const double b = knots[static_cast<std::size_t>(s + 1)];
    if (!(a < b)) continue;
    if (rational && !WeightKeepsSign(knots.data(), fixed, k, s, a, b)) return false;
    const double whole = Quadrature(shifted, rule, s, a, b);
    twice += rational ? HalvedQuadrature(shifted, rule, s, a, b, whole, tolerance, 0, piecesLeft) : whole;
  }
  if (!std::isfinite(twice)) return false;
  area = twice * 0.5;
  return true;
}

std::size_t NurbsAreaEvaluationsOnThisThread() { return evaluations; }
