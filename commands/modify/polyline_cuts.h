#pragma once

#include "core/point2d.h"

class FcPolyline;

// Cutting a plain polyline at a point x on its segment k (from vertex k to
// the next, the closing segment of a closed polyline included). A closed
// polyline becomes open. A tapered segment keeps the width it had at x,
// and a bulged one the part of its arc that is kept. Points are one within
// the polyline's tolerance (OutlineTolerance).

// Keeps the part from the first vertex to x; the new last vertex carries
// no bulge.
void PolylineKeepUpTo(FcPolyline& polyline, int k, const FcPoint2d& x);
// Keeps the part from x to the last vertex (for a closed polyline: round
// to the first vertex again).
void PolylineKeepFrom(FcPolyline& polyline, int k, const FcPoint2d& x);

// Whether a piece cut from a polyline has nothing left to draw: fewer
// than two vertices, or two that coincide.
bool IsEmptyPiece(const FcPolyline& piece);
