#pragma once

#include "core/point2d.h"
#include "core/polyline_vertex.h"

// Which part of a bulged segment is kept when it is cut at a point.
enum class ArcPart {
  kVertexToCut,  // from the vertex to the cut
  kCutToNext,    // from the cut to the next vertex
};

// Gives the vertex the bulge of the part of its arc (to next) that the cut
// point X on the arc's circle leaves: the part keeps the circle and the
// direction of the old arc, including a part of more than half a circle.
// A part whose chord is below the tolerance becomes straight (bulge 0). The
// vertex's point is not moved; the caller moves it to X when it keeps the
// part from the cut. Nothing for a straight segment or coincident ends.
void SetPartialArcBulge(PolylineVertex& vertex, const FcPoint2d& next, const FcPoint2d& cut, ArcPart part);

// The same for the part between two points of the arc's circle, `from` not
// after `to`, both measured about the whole arc's centre: a part cut from a
// part would place its centre from the first part's chord, which a part
// near an end makes far shorter than the arc, and a part 5e-6 long of a
// copy of a cap 0.65 round took four times its turn.
void SetArcPartBulge(PolylineVertex& vertex, const FcPoint2d& next, const FcPoint2d& from, const FcPoint2d& to);
