#include "commands/modify/entity_pieces.h"

#include "database/graph.h"
#include "database/undo_items.h"

void TakePropertiesOf(FcEntity& piece, const FcEntity& source) {
  piece.CopyProperties(&source);
  piece.CopyLineweightAndPlotStyle(source);
}

void AddNewPiece(FcGraph& graph, FcEntSetsUndoItem& undo, FcEntity* piece) {
  if (piece == nullptr) return;
  graph.AddEntityKeepLayer(piece);
  undo.Record(kUndoCreated, piece);
  graph.DrawEntity(piece);
}

// Recorded while it is still in the list, so that Undo puts it back where
// it was.
void TakeOutErased(FcGraph& graph, FcEntSetsUndoItem& undo, FcEntity& entity) {
  undo.Record(kUndoErased, &entity);
  graph.RemoveEntity(&entity);
}
