/*
 * Replaces selected spline-fitted polylines with splines. All the splines are made first and held
 * by their pointers, so a selection that yields none leaves the drawing's entities alone. Each
 * spline is then added and recorded, after which the sources are recorded and erased under the
 * same undo item. The new splines finally become the previous selection.
 */
#include "commands/draw/spline_from_polylines.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/command_support.h"
#include "commands/draw/polyline_to_spline.h"
#include "commands/modify/entity_pieces.h"
#include "core/resbuf.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/undo_items.h"
#include "entities/polylines/polyline.h"
#include "entities/curves/spline.h"
#include "shell/input_request.h"
#include "shell/select_objects.h"

namespace {

// The splines of the selection's spline-fitted polylines, each with its
// source; the count of the selected entities that give none.
int MakeSplines(const FcEntitySets& selected, std::vector<std::pair<std::unique_ptr<FcSPline>, FcEntity*>>& made) {
  int failed = 0;
  for (FcEntity* entity : selected) {
    const auto* polyline = entity->GetKind() == kEntityPolyline ? dynamic_cast<const FcPolyline*>(entity) : nullptr;
    std::unique_ptr<FcSPline> spline;
    // PolylineToSpline gives null for a frame of two vertices or fewer, so such a polyline counts
    // as failed although it is spline-fitted.
    if (polyline != nullptr && (polyline->GetFlags() & kPolylineSplineFit) != 0) spline = PolylineToSpline(*polyline);
    if (spline) {
      made.emplace_back(std::move(spline), entity);
    } else {
      ++failed;
    }
  }
  return failed;
}

void ReportUnconverted(int failed) {
  if (failed == 0) return;
  PrintMessage("Only spline fitted polylines can be converted to splines.");
  PrintMessage(failed == 1 ? std::string("Unable to convert 1 selected object.")
                           : "Unable to convert " + std::to_string(failed) + " selected objects.");
}

}  // namespace

int ConvertPolylinesToSplines() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  FcEntitySets selected(16);
  if (SelectObjects("", selected) != FC_INPUT_OK) return kStatusDone;
  graph->HighlightEntities(false, &selected);
  std::vector<std::pair<std::unique_ptr<FcSPline>, FcEntity*>> made;
  // The report comes even when other entities were converted; the failures do not stop the rest.
  ReportUnconverted(MakeSplines(selected, made));
  if (made.empty()) {
    graph->Redraw();
    return kStatusDone;
  }
  auto item = std::make_unique<FcEntSetsUndoItem>();
  item->SetName("SPLine");
  FcEntitySets sources(16);
  FcEntitySets splines(16);
  for (auto& [spline, source] : made) {
    // The pointer is released to the graph but stays in use below for the properties, the undo
    // record and the redraw.
    FcSPline* added = spline.release();
    graph->AddEntity(added, false);
    // The spline stands where the polyline stood, on its layer, in its
    // linetype, colour and lineweight.
    TakePropertiesOf(*added, *source);
    item->Record(kUndoCreated, added);
    splines.Add(added);
    sources.Add(source);
  }
  // The erasures are recorded after all the creations and before EraseEntities takes the sources
  // out, so one item covers the whole exchange.
  for (FcEntity* source : sources) item->Record(kUndoErased, source);
  AddUndoItem(*graph, item.release());
  graph->EraseEntities(sources);
  FcEntitySets& previous = graph->GetPreviousSelection();
  // The earlier selection is emptied first because it may hold polylines that have just been
  // erased.
  previous.RemoveAll(false);
  for (FcEntity* spline : splines) previous.Add(spline);
  graph->RedrawEntities(&splines);
  graph->Redraw();
  return kStatusDone;
}
