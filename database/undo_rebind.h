#pragma once

class FcEntity;
class FcExtendDataList;
class FcGraph;
class FcLayer;
class FcObject;

// The entity took its data from a recorded copy, or came back whole from
// an undo record, and its pointers into the tables may name records the
// drawing no longer holds (a whole-drawing undo in between replaced every
// table, and only retired the records they held): layer, linetype, the
// applications of its extended data and of what it owns, and the class's
// own records are bound again by the handles it keeps. The layer it was on
// before, if any, leaves it in its member list.
void RebindAfterUndo(FcGraph& graph, FcEntity& entity, FcLayer* previousLayer);

// The same for the extended data of any object an undo or redo puts back,
// or writes a recorded copy into (table records, block records,
// dictionaries and their entries): every block of it, and of every object
// the object owns (its extension dictionary, a dictionary's entries, and
// theirs in turn), names the drawing's APPID record of the block's handle
// and name, else the one of its name, registered anew when the drawing
// has none. The records named before must still live: the item putting
// the object back holds them while it runs.
void RebindApplications(FcGraph& graph, FcObject& object);

// The same for a list of extended data an entity keeps beside its own (a
// heavy polyline's SEQEND's).
void RebindXdataApplications(FcGraph& graph, const FcExtendDataList& xdata);
