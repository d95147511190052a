#pragma once

#include <limits>

// The reals a value can hold that are no number a drawing uses.
inline const double kInf = std::numeric_limits<double>::infinity();
inline const double kNaN = std::numeric_limits<double>::quiet_NaN();
