/*
 * Tells which entities count as boxed texts, thins a selection down to them and finds the corners
 * of their boxes. The corners come from a fresh layout on each call, so they follow the text's
 * present state.
 */
#include "commands/text/text_box.h"

#include <vector>

#include "core/matrix2d.h"
#include "database/entity.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "entities/text/mtext.h"
#include "entities/text/mtext_layout.h"
#include "entities/text/text.h"

bool IsBoxedText(const FcEntity& entity) {
  const EntityKind kind = entity.GetKind();
  return kind == kEntityText || kind == kEntityAttributeDef || kind == kEntityMText;
}

bool KeepBoxedTexts(FcEntitySets& selection) {
  std::vector<FcEntity*> dropped;
  for (FcEntity* entity : selection)
    if (!IsBoxedText(*entity)) dropped.push_back(entity);
  // Leaves the selection and the highlights alone, and tells the caller that no redraw is needed.
  if (dropped.empty()) return false;
  selection.Subtract(dropped);
  FcEntitySets unlit(static_cast<int>(dropped.size()) + 1);
  for (FcEntity* entity : dropped) AddToSelection(unlit, entity);
  // The first dropped entity's drawing serves for all, so the selection must come from a single
  // drawing.
  if (FcGraph* graph = OwnerGraphOf(*dropped.front())) graph->HighlightEntities(false, &unlit);
  return true;
}

bool TextBoxCorners(FcEntity& entity, std::array<FcPoint2d, 4>& corners) {
  if (!IsBoxedText(entity)) return false;
  if (auto* mtext = dynamic_cast<FcMText*>(&entity)) {
    if (mtext->GetContents().empty()) return false;
    MTextRenderRequest request;
    request.box = &corners;
    RenderMText(*mtext, request);
    return true;
  }
  auto& text = static_cast<FcText&>(entity);
  if (text.GetDrawText().empty()) return false;
  // The placement itself goes unused; Layout is run so that GetBox answers for the text as it is
  // now.
  FcMatrix2d placement;
  text.Layout(placement, OwnerGraphOf(text));
  corners = text.GetBox();
  return true;
}
