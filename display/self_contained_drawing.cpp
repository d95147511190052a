#include "display/self_contained_drawing.h"

#include "database/block.h"
#include "database/entity.h"
#include "entities/dimension.h"
#include "entities/insert.h"
#include "entities/mtext.h"

bool SelfContainedDrawing::Entity(const FcEntity& entity) {
  if (entity.DrawsOnlyItself()) return true;
  if (const auto* text = dynamic_cast<const FcMText*>(&entity)) return !text->MaySwitchFonts();
  if (dynamic_cast<const FcInsert*>(&entity) != nullptr) return Block(entity.GetReferencedBlock());
  if (dynamic_cast<const FcDimension*>(&entity) == nullptr) return false;
  const FcBlock* block = entity.GetReferencedBlock();
  return block != nullptr && Block(block);
}

bool SelfContainedDrawing::Block(const FcBlock* block) {
  if (block == nullptr) return true;
  if (const auto known = answers_.find(block); known != answers_.end()) return known->second;
  // A block that nests itself is not drawn through: answering no while it
  // is looked at ends the walk.
  answers_[block] = false;
  bool contained = true;
  for (const FcEntity* entity : block->GetEntities()) {
    if (entity != nullptr && !Entity(*entity)) {
      contained = false;
      break;
    }
  }
  answers_[block] = contained;
  return contained;
}
