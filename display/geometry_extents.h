#pragma once

#include <cstddef>

#include "core/point2d.h"

class FcGraph;

// The box of what the current space's entities draw, each curve by its own
// geometry rather than by the chords a view cut it into: arcs, circles and
// bulges by their exact boxes, ellipses and splines by the points where
// they reach furthest along the world's axes, through block references
// with their transforms. Entities on frozen layers, and invisible ones, add nothing;
// those on layers that are off add theirs, as the view's box counts them.
// The same drawing gives the same box whatever was shown of it. False when
// nothing draws.
bool GetGeometryExtents(const FcGraph& graph, FcPoint2d& min, FcPoint2d& max);

// Points the walks on this thread have taken into their boxes since it
// started, for tests that hold a curve's box to a few points.
std::size_t GeometryExtentsPointsOnThisThread();
