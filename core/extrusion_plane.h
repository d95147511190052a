#pragma once

#include "core/matrix2d.h"

struct FcResBuf;

// Other programs give many entities in a plane of their own, named by its
// normal (the extrusion) and its distance along that normal (the
// elevation). The plane's x and y axes follow from the normal alone: its x
// axis is world y, or world z when the normal lies near the world's z axis,
// crossed with the normal; its y axis is the normal crossed with its x
// axis.
//
// The matrix takes a point of that plane to where it lies seen from above:
// a mirror across the y axis for the normal (0, 0, -1). False, with out
// untouched, when the plane is the drawing's own (normal (0, 0, 1)), so that
// nothing need move, or when the normal has no direction or is not finite.
bool PlanViewMatrix(const double (&normal)[3], double elevation, FcMatrix2d& out);

// The normal a DXF group 210 gives.
void TakeExtrusionGroup(const FcResBuf& group, double (&normal)[3]);

// Whether such a matrix mirrors: the plane is seen from below.
bool PlanViewMirrors(const FcMatrix2d& plan);

// How a direction of such a plane, given by its angle from the plane's x
// axis, lies seen from above, for what the drawing keeps as an angle and
// lengths along and across it (a reference's rotation and scales, a text's
// rotation). A tilted plane seen from above shortens its directions by as
// much as they climb, and those across them so that areas shrink by the
// normal's z; the view mirrors when that z is below 0.
struct PlanViewTurn {
  // Radians: the direction's angle seen from above, or that of its
  // opposite where the view mirrors, so that the mirror's angle is the
  // negated angle, exactly, for the normal (0, 0, -1).
  double angle = 0.0;
  bool mirrors = false;
  // What a length along the direction and a length across it become.
  double along = 1.0;
  double across = 1.0;
};

// False, with out untouched, as for PlanViewMatrix, and when the
// direction climbs straight up, so that it has no angle seen from above.
bool PlanViewTurnOf(const double (&normal)[3], double angle, PlanViewTurn& out);
