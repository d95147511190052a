#pragma once

#include "core/point2d.h"

class FcSystemVar;

// Makes the current UCS from its origin and the directions of its axes,
// all in world coordinates, as files, viewports, named UCS records and
// undo steps hold them. An axis of unit length, and a y axis square to
// the x axis on the side it names, are kept to the bit: rebuilt through
// points and divided by their length, the axes of a UCS far from the
// origin moved in their last digits on every save. Any other x axis is
// made of unit length, any other y axis is made square to it on the side
// the given one lies. False, with the UCS unchanged, when the x axis has
// no direction or the origin is not a number.
bool SetUcsAxes(FcSystemVar& vars, const FcPoint2d& origin, const FcPoint2d& xAxis, const FcPoint2d& yAxis);
