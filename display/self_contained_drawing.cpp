#include "display/self_contained_drawing.h"

#include "database/block.h"
#include "database/entity.h"
#include "entities/dimensions/dimension.h"
#include "entities/blocks/insert.h"
#include "entities/text/mtext.h"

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
  // Deeper than a reference draws: a chain that long is not walked on the
  // stack.
  if (nesting_ >= kMaxInsertNesting) return false;
  // A block that nests itself is not drawn through: answering no while it
  // is looked at ends the walk.
  answers_[block] = false;
  bool contained = true;
  ++nesting_;
  for (const FcEntity* entity : block->GetEntities()) {
    if (entity != nullptr && !Entity(*entity)) {
      contained = false;
      break;
    }
  }
  --nesting_;
  answers_[block] = contained;
  return contained;
}
