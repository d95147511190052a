/*
 * Carries a selection through an edit: pick the entities, preview them under a transform, then
 * apply a matrix to them or to clones of them. Both ways of applying it create their undo item
 * before touching the drawing, so running out of memory at that point leaves the drawing as it
 * was. A run that stops after the selection was made goes through one shared exit that clears the
 * highlight.
 */
#include "commands/modify/selection_edit.h"

#include <memory>
#include <new>
#include <string>

#include "commands/command_support.h"
#include "core/resbuf.h"
#include "database/entity.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/owned_copies.h"
#include "database/undo_items.h"
#include "database/undo_list.h"
#include "platform/frame_link.h"
#include "shell/input_request.h"
#include "shell/select_objects.h"

namespace {

// The name is set here, the entities by the caller. Null, with the message already printed, when
// memory runs out, so callers just return.
std::unique_ptr<FcEntSetsUndoItem> NewItem(std::string_view name) {
  std::unique_ptr<FcEntSetsUndoItem> item(new (std::nothrow) FcEntSetsUndoItem);
  if (!item) {
    PrintMessage(kNoMemoryMessage);
    return item;
  }
  item->SetName(name);
  return item;
}

}  // namespace

bool SelectForEdit(FcEntitySets& selection) { return SelectObjects("", selection) == FC_INPUT_OK; }

void EndUnchanged(FcGraph& graph, const FcEntitySets& selection) {
  graph.HighlightEntities(false, &selection);
  graph.Redraw();
}

// The prompt gets the address of the caller's preview, not a copy, so that object must outlive the
// prompt.
void ShowPreview(FcDragSelects& preview, const FcEntitySets& selection, FcDragSelects::Transform transform,
                 const FcPoint2d& base) {
  preview.SetEntities(selection);
  preview.transform = transform;
  preview.basePoint = base;
  SetDragObject(&preview);
}

void TransformSelection(FcGraph& graph, FcEntitySets& selection, const FcMatrix2d& matrix, std::string_view name) {
  // Moving by nothing, turning by no angle or scaling by 1 changes
  // nothing, but its step would still mark the drawing as changed.
  if (IsIdentityMatrix(matrix)) {
    EndUnchanged(graph, selection);
    return;
  }
  std::unique_ptr<FcEntSetsUndoItem> item = NewItem(name);
  if (!item) {
    EndUnchanged(graph, selection);
    return;
  }
  // Taken before any entity moves, so that the records hold the old shapes.
  if (selection.GetCount() > 0) item->SetEntities(kUndoChanged, &selection);
  // Ownership passes on here, so the item must have its records by now.
  AddUndoItem(graph, item.release());
  for (FcEntity* entity : selection) {
    entity->Transform(matrix);
    entity->TransformExtendedData(matrix);
  }
  graph.RedrawEntities(&selection);
  graph.Redraw();
}

void AddTransformedCopies(FcGraph& graph, const FcEntitySets& selection, const FcMatrix2d& matrix,
                          std::string_view name, FcEntitySets& copies) {
  copies.RemoveAll(false);
  std::unique_ptr<FcEntSetsUndoItem> item = NewItem(name);
  if (!item) return;
  if (FcEntitySets* space = graph.GetCurrentEntitySet()) space->Reserve(selection.GetCount());
  for (const FcEntity* source : selection) {
    FcEntity* copy = source->TransformedClone(matrix);
    if (copy == nullptr) {
      // A pass that runs out of memory keeps the copies it made.
      PrintMessage(kNoMemoryMessage);
      break;
    }
    GiveNewExtDictionary(*source, *copy, graph);
    graph.AddEntityKeepLayer(copy);
    copies.Add(copy);
  }
  // Recorded after the loop, when the set holds just the copies that were made; a pass cut short
  // can thus still be undone as one step.
  if (copies.GetCount() > 0) item->RecordSet(kUndoCreated, &copies);
  AddUndoItem(graph, item.release());
}

// The preview lives on this function's stack while ask runs. Giving up at the base point or at the
// value ends with nothing changed, and so does a value whose matrix is the identity, such as a
// scale of 1, which TransformSelection turns away.
int ChangeAboutBasePoint(FcDragSelects::Transform transform, AskAboutBase ask, MatrixAboutPoint build,
                         std::string_view name) {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  FcEntitySets selection(kEditSetGrowth);
  if (!SelectForEdit(selection) || selection.GetCount() == 0) return kStatusDone;
  FcPoint2d base;
  std::string text;
  if (GetPoint(nullptr, "Base point", base, text) != FC_INPUT_OK) {
    EndUnchanged(*graph, selection);
    return kStatusDone;
  }
  FcDragSelects preview;
  ShowPreview(preview, selection, transform, base);
  double value = 0.0;
  if (!ask(preview, base, value)) {
    EndUnchanged(*graph, selection);
    return kStatusDone;
  }
  // The preview and ask work with the point as entered in the current UCS; only the matrix needs
  // it in world coordinates, so it is converted last.
  const FcPoint2d centre = UcsToWorldPoint(*graph, base);
  FcMatrix2d matrix;
  build(centre.x, centre.y, value, matrix);
  TransformSelection(*graph, selection, matrix, name);
  return kStatusDone;
}
