#pragma once

#include "core/handle.h"
#include "core/point2d.h"

class FcDisplaySurface;
class FcDsGroupEnts;
class FcEntitySets;

// The display group that drawing the entity of the handle made on the
// surface; null for a null or empty surface and for an entity not drawn
// there.
FcDsGroupEnts* FindDisplayGroup(FcDisplaySurface* surface, FcHandle handle);

// The centre of the box round what the entities drew on the surface;
// (0,0) when none of them drew anything there.
FcPoint2d CentreOfDrawn(FcDisplaySurface* surface, const FcEntitySets& entities);
