/*
 * Chooses an editor for a double-clicked entity by its kind and falls back to the property dialog
 * when no special editor applies. InstallEntityEditor registers EditDoubleClickedEntity, which
 * receives the entity, the click point and the selection in one FcEntityEdit. Dimensions take a
 * further step, in which OnDimensionText compares the click with the text boxes in the dimension's
 * block.
 */
#include "commands/modify/entity_editor.h"

#include "commands/block/block_commands.h"
#include "commands/block/image_procedures.h"
#include "commands/hatch/hatch_commands.h"
#include "commands/modify/entity_property_edit.h"
#include "commands/text/text_commands.h"
#include "core/resbuf.h"
#include "database/block.h"
#include "database/entity.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "entities/dimensions/dimension.h"
#include "entities/hatch/hatch.h"
#include "entities/text/mtext.h"
#include "shell/entity_editing.h"

namespace {

// The point lies in the laid-out box of a multiline text of the
// dimension's block. The view's primitives of a dimension all carry the
// dimension's own handle, so the box tells a click on its text from one on
// its lines.
bool OnDimensionText(const FcDimension& dimension, const FcPoint2d& point) {
  const FcBlock* block = dimension.GetDimBlock();
  if (block == nullptr) return false;
  const FcPoint2d& offset = dimension.GetCloneInsertion();
  for (const FcEntity* entity : block->GetEntities()) {
    const auto* text = dynamic_cast<const FcMText*>(entity);
    // An entity that is no multiline text gets 0 here and is skipped along with attachments
    // outside 1 to 9, which the box formulas below cannot place.
    const int attachment = text != nullptr ? text->GetAttachment() : 0;
    if (attachment < 1 || attachment > 9) continue;
    const FcPoint2d& insertion = text->GetInsertionPoint();
    const FcPoint2d& direction = text->GetXDirection();
    // The block's entities are placed by the dimension's offset, so both it and the insertion
    // point come off the click.
    const double x = point.x - offset.x - insertion.x;
    const double y = point.y - offset.y - insertion.y;
    // In the text's own axes, from its insertion point.
    const double along = x * direction.x + y * direction.y;
    const double across = y * direction.x - x * direction.y;
    const double width = text->GetLaidOutWidth();
    const double height = text->GetLaidOutHeight();
    // The remainder picks the column and the whole-number quotient the row. Attachment 5 with
    // width 10 and height 4 gives left = -5 and top = 2, a box centred on the insertion point;
    // attachment 1 gives 0 and 0, a box running right and down from it.
    const double left = -0.5 * width * ((attachment - 1) % 3);
    const double top = 0.5 * height * ((attachment - 1) / 3);
    if (along >= left && along <= left + width && across <= top && across >= top - height) return true;
  }
  return false;
}

int EditDimension(FcGraph& graph, FcDimension& dimension, const FcPoint2d& point) {
  if (OnDimensionText(dimension, point)) return EditTextEntity(dimension);
  EditDimensionProperties(graph, dimension);
  return kStatusDone;
}

}  // namespace

int EditDoubleClickedEntity(FcGraph& graph, FcEntityEdit& edit) {
  FcEntity& entity = *edit.entity;
  switch (entity.GetKind()) {
    case kEntityText:
    case kEntityAttributeDef:
    case kEntityMText:
    case kEntityTolerance:
      return EditTextEntity(entity);
    case kEntityDimension:
      if (auto* dimension = dynamic_cast<FcDimension*>(&entity)) return EditDimension(graph, *dimension, edit.point);
      break;
    case kEntityAttribute:
    case kEntityInsert:
      // Any status but kStatusDone, as for a reference without attributes, leads on to the
      // property dialog.
      if (EditBlockAttributes(graph, entity) == kStatusDone) return kStatusDone;
      break;
    case kEntityImage: {
      FcEntitySets image(1);
      image.Add(&entity);
      return AdjustImageEntity(image);
    }
    case kEntityHatch:
      if (auto* hatch = dynamic_cast<FcHatch*>(&entity)) return EditHatchEntity(graph, *hatch);
      break;
    default:
      break;
  }
  // This edits the whole selection that came with the click, not just the entity found under it.
  EditEntityProperties(graph, edit.selection);
  return kStatusDone;
}

void InstallEntityEditor() { SetEntityEditor(EditDoubleClickedEntity); }
