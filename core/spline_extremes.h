#pragma once

#include <span>

#include "core/data_array.h"
#include "core/point2d.h"

// The points of a rational B-spline (order k, n control points, n + k
// knots, n weights, as TessellateNurbs takes them) where it reaches
// furthest along each of the given directions and against it, two points
// a direction, within a ten-billionth of the control polygon's reach: what
// its box along those directions needs. The curve's Bezier pieces are
// halved only where their control polygons still reach past the farthest
// point found, a few dozen halvings however fine the box. False, with
// nothing appended, for data that make no curve or an inner weight that is
// not positive, where a piece's control polygon need not hold it.
bool NurbsExtremePoints(std::span<const FcPoint2d> points, int k, std::span<const double> knots,
                        std::span<const double> weights, std::span<const FcPoint2d> directions,
                        FcPoint2dArray& out);
