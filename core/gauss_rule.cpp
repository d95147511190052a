/*
 * Builds a quadrature rule by finding the non-negative roots of the degree-n Legendre polynomial
 * and mirroring them, which puts the nodes in ascending order.
 */
#include "core/gauss_rule.h"

#include <cmath>
#include <cstddef>

#include "core/point2d.h"

// Newton's method on the Legendre polynomial from Chebyshev guesses.
GaussRule MakeGaussRule(int n) {
  GaussRule rule;
  rule.nodes.resize(static_cast<std::size_t>(n));
  rule.weights.resize(static_cast<std::size_t>(n));
  // For n = 5, i runs from 0 to 2, and the middle node is written twice to index 2.
  for (int i = 0; i < (n + 1) / 2; ++i) {
    double x = std::cos(kPi * (i + 0.75) / (n + 0.5));
    double derivative = 1.0;
    for (int iteration = 0; iteration < 100; ++iteration) {
      double p0 = 1.0;
      double p1 = 0.0;
      for (int j = 1; j <= n; ++j) {
        const double p2 = p1;
        p1 = p0;
        p0 = ((2.0 * j - 1.0) * x * p1 - (j - 1.0) * p2) / j;
      }
      // Here p0 is the polynomial of degree n at x and p1 that of degree n - 1.
      derivative = n * (x * p0 - p1) / (x * x - 1.0);
      const double step = p0 / derivative;
      x -= step;
      if (std::fabs(step) <= 1e-16) break;
    }
    const double weight = 2.0 / ((1.0 - x * x) * derivative * derivative);
    rule.nodes[static_cast<std::size_t>(i)] = -x;
    rule.nodes[static_cast<std::size_t>(n - 1 - i)] = x;
    rule.weights[static_cast<std::size_t>(i)] = weight;
    rule.weights[static_cast<std::size_t>(n - 1 - i)] = weight;
  }
  return rule;
}
