#pragma once

class FcEntity;
class FcGraph;
class FcLayer;

// The entity took its data from a recorded copy, or came back whole from
// an undo record, and its pointers into the tables may name records the
// drawing no longer holds (a whole-drawing undo in between replaced every
// table, and only retired the records they held): layer, linetype, the
// applications of its extended data and the class's own records are bound
// again by the handles it keeps. The layer it was on before, if any,
// leaves it in its member list.
void RebindAfterUndo(FcGraph& graph, FcEntity& entity, FcLayer* previousLayer);
