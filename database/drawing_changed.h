#pragma once

class FcGraph;

// A change that leaves no undo step but goes to the file (the current
// layer or colour, a fillet radius): the drawing differs from its file, so
// that closing it asks, and its next safety copy is due, as after any
// change.
void MarkDrawingChanged(FcGraph& graph);
