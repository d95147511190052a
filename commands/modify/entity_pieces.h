#pragma once

class FcEntity;
class FcEntSetsUndoItem;
class FcGraph;

// Gives an entity made in place of another (a piece cut from it, the same
// curve of another kind) the other's properties: those CopyProperties
// copies and the lineweight and plot style, which MatchProp leaves but a
// piece keeps.
void TakePropertiesOf(FcEntity& piece, const FcEntity& source);
// A new piece an edit made of an entity, already carrying its properties:
// added to the drawing with a new handle, recorded as created and drawn.
// Nothing for null.
void AddNewPiece(FcGraph& graph, FcEntSetsUndoItem& undo, FcEntity* piece);
// Takes the entity out of the drawing, recorded as erased; the caller
// deletes it.
void TakeOutErased(FcGraph& graph, FcEntSetsUndoItem& undo, FcEntity& entity);
