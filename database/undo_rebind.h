#pragma once

class FcEntity;
class FcGraph;
class FcLayer;

// The entity took its data from a recorded copy, whose pointers into the
// tables may name records deleted since it was taken (a whole-drawing undo
// in between reloads every table): layer, linetype and the class's own
// records are bound again by the handles it keeps. The layer it was on
// before, if any, leaves it in its member list.
void RebindAfterUndo(FcGraph& graph, FcEntity& entity, FcLayer* previousLayer);
