#pragma once

#include "core/point2d.h"

inline double Dot(const FcPoint2d& a, const FcPoint2d& b) { return a.x * b.x + a.y * b.y; }
// Positive when b turns counter-clockwise from a.
inline double Cross(const FcPoint2d& a, const FcPoint2d& b) { return a.x * b.y - a.y * b.x; }
