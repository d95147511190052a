#pragma once

#include <cstddef>
#include <span>

#include "core/point2d.h"

// The area a rational B-spline (as core/splines.h describes it) encloses
// with the chord from its end back to its start, by Green's theorem: half
// the integral of x y' - y x' over each knot span, taken by Gauss-Legendre
// quadrature. A polynomial curve's integrand is a polynomial that the
// quadrature of its degree takes exactly; a rational one's is halved span
// by span until the halves agree to the last digits of the curve's size,
// into 64 pieces a span at the most over the whole curve.
// The signed area, positive counter-clockwise; false where the curve gives
// no finite integral (knots out of order, every weight zero somewhere, a
// weight function that reaches zero inside a span), with the area left
// alone.
bool NurbsSignedArea(std::span<const FcPoint2d> points, int k, std::span<const double> knots,
                     std::span<const double> weights, double& area);

// Points of a curve evaluated on this thread by NurbsSignedArea since the
// thread started, for tests that hold an area to a bounded amount of work.
std::size_t NurbsAreaEvaluationsOnThisThread();
