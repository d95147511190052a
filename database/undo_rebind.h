#pragma once

class FcEntity;
class FcExtendDataList;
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

// The same for a list of extended data an entity keeps beside its own (a
// heavy polyline's SEQEND's): each block names the application of its
// handle and name, else the one of its name, registered anew when the
// drawing has none.
void RebindXdataApplications(FcGraph& graph, const FcExtendDataList& xdata);
