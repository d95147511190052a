#pragma once

#include <vector>

#include "display/regen_pass.h"

class FcDisplaySurface;
class FcEntitySets;

// The first entity of each slice that an export of the set's whole list
// draws (export_slices.h), found by drawing every entity the test accepts
// once and freeing what it drew at once. The caller has made sure that the
// set holds the entities that draw in handle order and that each draws
// into no group but its own, so that the list's groups are the drawing
// entities' in set order; the surface's pass is open. Empty when the list
// is drawn in one piece or an entity fails to draw; what the entities
// print is dropped, the export prints it.
std::vector<int> WholeListSliceStarts(const FcDisplaySurface& surface, const FcEntitySets& entities,
                                      FcEntityTest drawn);
