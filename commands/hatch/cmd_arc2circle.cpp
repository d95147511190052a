/*
 * Lets the user pick one arc or ellipse and completes it to the full curve. An arc is replaced by
 * a new circle entity, while an ellipse is changed in place, so the two paths record different
 * things in the undo item. The command makes that item, lets one of two helpers fill it, and then
 * hands it to the drawing's undo list.
 */
#include <memory>
#include <new>
#include <string>

#include "commands/hatch/hatch_commands.h"
#include "commands/modify/entity_pieces.h"
#include "core/resbuf.h"
#include "database/graph.h"
#include "database/undo_items.h"
#include "database/undo_list.h"
#include "entities/curves/arc.h"
#include "entities/curves/ellipse.h"
#include "platform/frame_link.h"
#include "shell/entity_select_filter.h"
#include "shell/input_request.h"
#include "shell/select_objects.h"

namespace {

void ArcToCircle(FcGraph& graph, FcArc* arc, FcEntSetsUndoItem& item) {
  auto* circle = new (std::nothrow) FcCircle;
  if (circle == nullptr) return;
  circle->SetCenter(arc->GetCenter());
  circle->SetRadius(arc->GetRadius());
  TakePropertiesOf(*circle, *arc);
  graph.TakeHandle(*circle);
  graph.AddEntityKeepLayer(circle);
  item.Record(kUndoErased, arc);
  graph.RemoveEntity(arc);
  item.Record(kUndoCreated, circle);
  delete arc;
  graph.DrawEntity(circle);
}

void CloseEllipse(FcGraph& graph, FcEllipse* ellipse, FcEntSetsUndoItem& item) {
  // Recorded before the angles change, so that the item is given the ellipse as it was.
  item.Record(kUndoChanged, ellipse);
  // Equal start and end angles stand for the whole ellipse: a rotation of 0.5 makes both 0.5.
  ellipse->SetStartAngle(ellipse->GetRotation());
  ellipse->SetEndAngle(ellipse->GetRotation());
  graph.RedrawEntity(ellipse);
}

}  // namespace

int CmdArc2Circle() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  const FcTypeFilterScope curves(*graph, {FcArc::kRecordName, FcEllipse::kRecordName});
  for (;;) {
    std::string text;
    FcPoint2d point;
    FcEntity* picked = nullptr;
    if (PickOneObject("Select one arc to convert to circle", text, point, picked) != FC_INPUT_OK) return kStatusDone;
    // A pick that hits nothing still counts as input, so the prompt is simply repeated.
    if (picked == nullptr) continue;
    auto* arc = dynamic_cast<FcArc*>(picked);
    auto* ellipse = dynamic_cast<FcEllipse*>(picked);
    if (arc == nullptr && ellipse == nullptr) {
      PrintMessage("Object selected isnot arc or ellipse.");
      continue;
    }
    auto item = std::make_unique<FcEntSetsUndoItem>();
    item->SetName("Arc2Circle");
    if (arc != nullptr) {
      ArcToCircle(*graph, arc, *item);
    } else {
      CloseEllipse(*graph, ellipse, *item);
    }
    AddUndoItem(*graph, item.release());
    return kStatusDone;
  }
}
