#pragma once

#include <numbers>

// One degree in radians, as a constant expression (core's own is computed at start-up).
inline constexpr double kDegree = std::numbers::pi / 180.0;
