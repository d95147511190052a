#pragma once

class FcGraph;
class FcSystemVar;

// Sets the EXTMIN and EXTMAX a save writes into the header it writes from,
// a copy of the drawing's: once the drawing has been drawn, the box of its
// entities' geometry (GetGeometryExtents), the same whatever the view
// showed last and at what resolution; the inverted pair of an empty
// drawing when the space it shows holds no entity; and otherwise, where
// the drawing holds entities but none draws anything, or it has not been
// drawn, the extents the drawing was read with. The drawing itself keeps
// what its file gave, so that the same drawing saves the same extents
// however it came to be.
void SetSavedExtents(FcGraph& graph, FcSystemVar& header);
