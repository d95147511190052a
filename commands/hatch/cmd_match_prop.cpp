/*
 * Copies the properties of one picked entity to a selection of others. The source is picked first
 * and its layer, colour and linetype are listed in the history, then the targets are selected.
 * They are recorded as one undo step, changed and redrawn; ending either prompt early leaves the
 * drawing unchanged.
 */
#include <memory>
#include <string>

#include "commands/command_support.h"
#include "commands/hatch/hatch_commands.h"
#include "core/resbuf.h"
#include "core/value_format.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/shown_text.h"
#include "database/undo_items.h"
#include "database/undo_list.h"
#include "entities/entity_listing.h"
#include "platform/frame_link.h"
#include "shell/input_request.h"
#include "shell/select_objects.h"

int CmdMatchProp() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  FcEntity* source = nullptr;
  // A pick that hits nothing reports so and asks again; any status other than OK ends the command.
  while (source == nullptr) {
    std::string text;
    FcPoint2d point;
    if (PickOneObject("Select source object", text, point, source) != FC_INPUT_OK) return kStatusDone;
    if (source == nullptr) PrintMessage("No object selected");
  }
  const FcLayer* layer = source->GetLayer();
  // A source without a layer is listed as being on layer "0".
  PrintMessage("Properties: Layer " + (layer != nullptr ? ShownText(*graph, layer->GetName()) : std::string("0")) +
               ", Color " + ColorIndexToText(source->GetColor()) + ", Linetype " +
               ShownText(*graph, EntityLinetypeName(*source)) + ", Linetype scale " +
               FormatDrawingDistance(source->GetLinetypeScale(), graph));
  FcEntitySets targets(16);
  if (SelectObjects("", targets) != FC_INPUT_OK) return kStatusDone;
  auto item = std::make_unique<FcEntSetsUndoItem>();
  item->SetName("MatchProp");
  // The targets are recorded before CopyProperties overwrites them, since the undo step needs
  // their old properties.
  item->RecordSet(kUndoChanged, &targets);
  AddUndoItem(*graph, item.release());
  for (FcEntity* target : targets) target->CopyProperties(source);
  graph->RedrawEntities(&targets);
  // The new look goes onto the screen only with a redraw: without it the
  // view went on showing the targets lit, as the selection left them.
  graph->Redraw();
  return kStatusDone;
}
