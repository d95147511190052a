#include <string>
#include <vector>

#include "commands/command_support.h"
#include "commands/modify/modify_commands.h"
#include "commands/modify/polyline_conversion.h"
#include "commands/undo_section.h"
#include "core/resbuf.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/undo_items.h"
#include "entities/polylines/polyline.h"
#include "shell/input_request.h"
#include "shell/select_objects.h"

namespace {

// Gives one selected entity the width; entities that cannot carry one are
// only let go of. True when the entity was replaced by a polyline.
bool Widen(FcGraph& graph, FcEntity* entity, double width, FcEntSetsUndoItem& undo) {
  if (entity->GetKind() == kEntityPolyline) {
    auto* polyline = static_cast<FcPolyline*>(entity);
    undo.Record(kUndoChanged, polyline);
    polyline->SetConstantWidth(width);
    graph.RedrawEntity(polyline);
    return false;
  }
  if (!IsConvertibleToPolyline(*entity)) {
    FcEntitySets one(1);
    one.Add(entity);
    graph.HighlightEntities(false, &one);
    return false;
  }
  FcPolyline* polyline = ReplaceByPolyline(graph, entity, undo);
  if (polyline == nullptr) return true;
  // The step recorded the polyline as it was made; recorded as changed
  // too, Redo puts it back with its width.
  undo.Record(kUndoChanged, polyline);
  polyline->SetConstantWidth(width);
  graph.DrawEntity(polyline);
  return true;
}

}  // namespace

int CmdChangeWidth() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  FcEntitySets selection(128);
  if (SelectObjects("", selection) != FC_INPUT_OK) return kStatusDone;
  SetKeywords("", kInputRefuseEmpty | kInputRefuseNegative);
  double width = 0.0;
  std::string text;
  if (GetDistance(nullptr, "Enter new width", width, text) != FC_INPUT_OK) {
    graph->HighlightEntities(false, &selection);
    graph->Redraw();
    return kStatusDone;
  }
  FcUndoSection section(*graph, "ChangeWidth", FcUndoSection::Steps::kWholeRun);
  FcEntSetsUndoItem* undo = section.RunItem();
  if (undo == nullptr) {
    PrintMessage(kNoMemoryMessage);
    graph->HighlightEntities(false, &selection);
    graph->Redraw();
    return kStatusDone;
  }
  const std::vector<FcEntity*> chosen(selection.begin(), selection.end());
  std::vector<FcEntity*> replaced;
  for (FcEntity* entity : chosen) {
    if (Widen(*graph, entity, width, *undo)) replaced.push_back(entity);
  }
  // The replaced entities are deleted: the selection must not hand them on.
  selection.Subtract(replaced);
  graph->Redraw();
  return kStatusDone;
}
