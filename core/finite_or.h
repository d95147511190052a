#pragma once

#include <cmath>

// Values from files may be anything; what is not finite reads as the
// fallback, so that no drawing works with NaN.
inline double FiniteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }
