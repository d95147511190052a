#pragma once

#include <vector>

// Nodes and weights of the n-point Gauss-Legendre rule on [-1, 1]: exact
// for polynomials of degree below 2n.
struct GaussRule {
  std::vector<double> nodes;
  std::vector<double> weights;
};

GaussRule MakeGaussRule(int n);
