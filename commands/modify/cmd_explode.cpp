#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "commands/command_support.h"
#include "commands/modify/modify_commands.h"
#include "core/resbuf.h"
#include "database/entity.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/undo_items.h"
#include "database/undo_list.h"
#include "platform/frame_link.h"
#include "shell/input_request.h"
#include "shell/select_objects.h"

namespace {

// Puts the parts in place of the exploded entities as one undo step.
void ReplaceByParts(FcGraph& graph, FcEntitySets& parts, FcEntitySets& exploded) {
  std::unique_ptr<FcEntSetsUndoItem> item(new (std::nothrow) FcEntSetsUndoItem);
  if (item == nullptr) {
    // What Undo could not take back is not changed.
    parts.RemoveAll(true);
    PrintMessage(kNoMemoryMessage);
    return;
  }
  item->SetName("Explode");
  // The step's copies of the exploded entities replace them before the
  // parts join the drawing: for a moment both are held, and the parts'
  // records and entries need not be held beside them. A text's letter
  // outlines have as many points as the lines they explode into.
  item->RecordSet(kUndoErased, &exploded);
  graph.EraseEntities(exploded);
  graph.AddMadeEntitiesKeepLayer(parts);
  item->RecordSet(kUndoCreated, &parts);
  AddUndoItem(graph, item.release());
  if (parts.GetCount() == 0) return;
  graph.DrawEntities(&parts);
  FcEntitySets& previous = graph.GetPreviousSelection();
  previous.RemoveAll(false);
  // Parts are new and each in the set once: unless one brings entities
  // that follow it (a reference's attributes), the set itself becomes the
  // previous selection. Added one by one, each tested for membership, they
  // would build the selection an index of them all besides a copy.
  const bool followed = std::any_of(parts.begin(), parts.end(),
                                    [](const FcEntity* part) { return part->GetEntitiesFollow() == 1; });
  if (!followed) {
    previous.TakeFrom(parts);
    return;
  }
  for (FcEntity* part : parts) previous.Add(part);
}

}  // namespace

void ExplodeEntities(FcGraph& graph, const FcEntitySets& selection) {
  FcEntitySets parts(128);
  FcEntitySets exploded(128);
  for (FcEntity* entity : selection) {
    // Attributes and the sequence end go with their reference: adding the
    // reference to the set brings them, and a refused reference keeps them.
    if (entity->IsSubEntity() || entity->GetKind() == kEntitySeqend) continue;
    if (entity->Explode(parts)) exploded.Add(entity);
  }
  if (parts.GetCount() > 0 || exploded.GetCount() > 0) ReplaceByParts(graph, parts, exploded);
}

int CmdExplode() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  FcEntitySets selection(128);
  if (SelectObjects({}, selection) != FC_INPUT_OK || selection.GetCount() == 0) return kStatusDone;
  graph->HighlightEntities(false, &selection);
  ExplodeEntities(*graph, selection);
  graph->Redraw();
  return kStatusDone;
}
