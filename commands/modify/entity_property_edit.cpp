/*
 * Shows the properties of entities or of one dimension in a modal dialog and writes the answers
 * back as a single undo step. Both entry points follow the same path: FillFrom loads the dialog,
 * the entities are recorded once it is confirmed, Resolve turns the shown names into the drawing's
 * records, and Apply sets them. Blocks are rebuilt after that and before redrawing, so that they
 * pick up the new values.
 */
#include "commands/modify/entity_property_edit.h"

#include "commands/dialogs/dialog_text.h"
#include "commands/dialogs/ent_prop_dlg.h"
#include "commands/dialogs/table_lists.h"
#include "commands/modify/selection_edit.h"
#include "commands/undo_section.h"
#include "database/draw_sink.h"
#include "database/entity.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "entities/dimensions/dimension.h"

namespace {

// The dialog's answers as the drawing's records, resolved once for every
// entity.
struct ChosenProperties {
  int color = kColorByLayer;
  FcLayer* layer = nullptr;
  // Null stands for ByLayer here, whereas a null layer means that the entity keeps the one it has.
  FcLineType* linetype = nullptr;
  double scale = 1.0;
};

void FillFrom(CPropertyChoiceDlg& dialog, FcGraph& graph, const FcEntity& entity) {
  dialog.m_pGraph = &graph;
  dialog.m_nColor = entity.GetColor();
  const FcLayer* layer = entity.GetLayer();
  dialog.m_strLayer = layer != nullptr ? DialogText(graph, layer->GetName()) : std::string();
  dialog.m_strLinetype = DialogText(graph, EntityLinetypeName(entity));
  dialog.m_dLtScale = entity.GetLinetypeScale();
}

FcLineType* LinetypeNamed(const FcGraph& graph, const std::string& shown) {
  if (EqualsNoCase(shown, "ByLayer")) return nullptr;
  if (EqualsNoCase(shown, "ByBlock")) return LinetypeByBlock();
  // Null, that is ByLayer, for a name the drawing lacks.
  return LinetypeOfShownName(graph, shown);
}

ChosenProperties Resolve(const FcGraph& graph, const CPropertyChoiceDlg& dialog) {
  return {dialog.m_nColor, LayerOfShownName(graph, dialog.m_strLayer), LinetypeNamed(graph, dialog.m_strLinetype),
          dialog.m_dLtScale};
}

void Apply(const ChosenProperties& chosen, FcEntity& entity) {
  // An answer that is out of range, a layer that was not found or a scale of zero or less leaves
  // that property alone. The linetype is set in every case, since its null is a real choice.
  if (chosen.color >= kColorByBlock && chosen.color <= kColorByLayer)
    entity.SetColor(static_cast<std::int16_t>(chosen.color));
  // The layers' member lists follow the move.
  if (chosen.layer != nullptr) entity.SetLayer(chosen.layer);
  entity.SetLinetype(chosen.linetype);
  if (chosen.scale > 0.0) entity.SetLinetypeScale(chosen.scale);
}

}  // namespace

void EditEntityProperties(FcGraph& graph, FcEntitySets& entities) {
  if (entities.GetCount() == 0) return;
  CEntPropDlg dialog;
  // The first entity supplies the values shown, which is why an empty set must return earlier. On
  // OK the answers go to all entities: if the first is red and the second blue, an untouched
  // colour makes both red.
  FillFrom(dialog, graph, *entities.GetAt(0));
  dialog.m_strCaption = "Object Properties";
  FcUndoSection undo(graph, "Change", FcUndoSection::Steps::kWholeRun);
  // The order matters: RecordChanged runs only after OK and before the first Apply, so the undo
  // step holds the old state. Cancelling and a failed recording leave by the same exit with
  // nothing applied.
  if (RunModalDialog(dialog) != CModalDialog::kOk || !undo.RecordChanged(entities)) {
    EndUnchanged(graph, entities);
    return;
  }
  const ChosenProperties chosen = Resolve(graph, dialog);
  for (FcEntity* entity : entities) {
    Apply(chosen, *entity);
    // A dimension shows its new properties only in a block built anew.
    entity->RebuildBlock();
  }
  graph.RedrawEntities(&entities);
  graph.Redraw();
}

void EditDimensionProperties(FcGraph& graph, FcDimension& dimension) {
  const FcDimStyle* style = dimension.ResolveDimStyle();
  CDimPropDlg dialog;
  FillFrom(dialog, graph, dimension);
  // A dimension with no resolvable style shows an empty name.
  dialog.m_strDimStyle = style != nullptr ? DialogText(graph, style->GetName()) : std::string();
  FcEntitySets edited(1);
  edited.Add(&dimension);
  FcUndoSection undo(graph, "Change", FcUndoSection::Steps::kWholeRun);
  if (RunModalDialog(dialog) != CModalDialog::kOk || !undo.RecordChanged(edited)) {
    EndUnchanged(graph, edited);
    return;
  }
  Apply(Resolve(graph, dialog), dimension);
  // A name that matches no style keeps the present one. The style is set before RebuildBlock, so
  // one rebuild covers it and the general properties.
  if (FcDimStyle* chosen = DimStyleOfShownName(graph, dialog.m_strDimStyle)) dimension.SetDimStyle(chosen);
  dimension.RebuildBlock();
  graph.RedrawEntity(&dimension);
  graph.Redraw();
}
