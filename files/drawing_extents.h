#pragma once

class FcGraph;

// Stores in the drawing's EXTMIN and EXTMAX the extents of what its view
// shows, so that a save tells readers where the drawing lies. A drawing
// whose view has drawn nothing keeps the extents its file gave; extents
// that are not numbers become the inverted pair of an empty drawing.
void CaptureDrawingExtents(FcGraph& graph);
