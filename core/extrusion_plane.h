#pragma once

#include "core/matrix2d.h"

// Other programs give circles, arcs, solids and traces in a plane of their
// own, named by its normal (the extrusion) and its distance along that
// normal (the elevation). The plane's x and y axes follow from the normal
// alone: its x axis is world y, or world z when the normal lies near the
// world's z axis, crossed with the normal; its y axis is the normal crossed
// with its x axis.
//
// The matrix takes a point of that plane to where it lies seen from above:
// a mirror across the y axis for the normal (0, 0, -1). False, with out
// untouched, when the plane is the drawing's own (normal (0, 0, 1)), so that
// nothing need move, or when the normal has no direction or is not finite.
bool PlanViewMatrix(const double (&normal)[3], double elevation, FcMatrix2d& out);
