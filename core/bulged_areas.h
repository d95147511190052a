#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "core/outline_loops.h"
#include "core/polyline_vertex.h"

// Areas of closed polylines whose segments may be arcs (bulges). The last
// vertex joins the first.

// Area of a closed polyline that may cross itself: the sum of the areas of
// the simple loops it is cut into. 0 for fewer than 2 vertices.
double PolylineArea(std::span<const PolylineVertex> vertices);

// Cuts the outline at the crossings of its lines and arcs into simple loops
// and appends them to loops, the one through vertex 0 first; a loop that
// starts at a crossing lists it last. The outline is cut at all its
// crossings at once, each undone so that the pass arriving there leaves
// along the other, and where more than two passes meet at a point they are
// paired so that no two loops cross there; where passes only touch they
// are not cut. So the loops cross neither themselves nor each other, and
// are the same whatever vertex the outline starts at. The vertices made at
// crossings carry the bulges of the arc pieces that leave them.
void SplitBulgedLoopAtCrossings(std::span<const PolylineVertex> vertices,
                                LoopList<PolylineVertex>& loops);

// Area of one simple bulged loop: its chord polygon plus or minus the
// circular segment of every arc. 0 for fewer than 2 vertices.
double BulgedLoopArea(std::span<const PolylineVertex> vertices);

// Pairs of edges tried for crossings on this thread since it started, for
// tests that hold the area of a long outline to the pairs that may cross.
std::size_t BulgedCrossingChecksOnThisThread();

// Edges made from an outline's vertices on this thread since it started,
// each arc from its bulge, for tests that hold the area of an outline that
// crosses itself to one pass over its edges.
std::size_t BulgedEdgesMadeOnThisThread();
