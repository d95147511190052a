#include "display/threaded_drawing.h"

#include <algorithm>

#include "database/block.h"
#include "database/entity.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "entities/text/attribute.h"
#include "entities/dimensions/dimension.h"
#include "entities/blocks/insert.h"
#include "entities/text/mtext.h"

namespace {

// A block reference or a dimension: it draws the block it refers to.
bool DrawsABlock(const FcEntity& entity) {
  return dynamic_cast<const FcInsert*>(&entity) != nullptr || dynamic_cast<const FcDimension*>(&entity) != nullptr;
}

// Many: more than any count of dimensions that share nothing.
constexpr int kManyDrawers = 2;

}  // namespace

void ThreadedDrawing::Count(const FcEntity& entity) {
  if (!DrawsABlock(entity)) return;
  const FcBlock* block = entity.GetReferencedBlock();
  if (block == nullptr) return;
  if (dynamic_cast<const FcDimension*>(&entity) == nullptr) {
    MarkReachedBlocks(*block, 1);
    return;
  }
  ++blocks_[block].drawers;
  MarkBlocksWithin(*block, 1);
}

void ThreadedDrawing::MarkReachedBlocks(const FcBlock& block, int depth) {
  // A reference draws no deeper either.
  if (depth > kMaxInsertNesting) return;
  int& drawers = blocks_[&block].drawers;
  if (drawers >= kManyDrawers) return;
  drawers = kManyDrawers;
  MarkBlocksWithin(block, depth);
}

void ThreadedDrawing::MarkBlocksWithin(const FcBlock& block, int depth) {
  for (const FcEntity* entity : block.GetEntities()) {
    if (entity == nullptr || !DrawsABlock(*entity)) continue;
    if (const FcBlock* reached = entity->GetReferencedBlock()) MarkReachedBlocks(*reached, depth + 1);
  }
}

bool ThreadedDrawing::Entity(const FcEntity& entity) {
  if (entity.DrawsOnlyItself()) return true;
  if (const auto* text = dynamic_cast<const FcMText*>(&entity)) return !text->MaySwitchFonts();
  // A reference without its block draws nothing but its own look-up.
  if (dynamic_cast<const FcInsert*>(&entity) != nullptr) {
    const FcBlock* block = entity.GetReferencedBlock();
    return block == nullptr || SharedBlock(*block, 1);
  }
  if (dynamic_cast<const FcDimension*>(&entity) == nullptr) return false;
  // A dimension without its block makes one when it draws.
  const FcBlock* block = entity.GetReferencedBlock();
  if (block == nullptr) return false;
  const auto facts = blocks_.find(block);
  return facts != blocks_.end() && facts->second.drawers == 1 ? OwnBlock(*block) : SharedBlock(*block, 1);
}

bool ThreadedDrawing::OwnBlock(const FcBlock& block) {
  // The map's entries stay where they are as it grows.
  Answer& answer = blocks_[&block].own;
  if (answer != Answer::kUnknown) return answer == Answer::kYes;
  bool threaded = true;
  for (const FcEntity* entity : block.GetEntities()) {
    if (entity == nullptr || entity->DrawsOnlyItself()) continue;
    if (const auto* text = dynamic_cast<const FcMText*>(entity)) {
      threaded = !text->MaySwitchFonts();
    } else {
      threaded = SharedEntity(*entity, block, 1);
    }
    if (!threaded) break;
  }
  answer = threaded ? Answer::kYes : Answer::kNo;
  return threaded;
}

bool ThreadedDrawing::SharedBlock(const FcBlock& block, int depth) {
  // Deeper than a reference draws: a chain that long is left to one thread
  // rather than walked on the stack.
  if (depth > kMaxInsertNesting) return false;
  Answer& answer = blocks_[&block].shared;
  if (answer != Answer::kUnknown) return answer == Answer::kYes;
  // A block that nests itself is not drawn through: answering no while it
  // is looked at ends the walk.
  answer = Answer::kNo;
  bool threaded = true;
  for (const FcEntity* entity : block.GetEntities()) {
    if (entity != nullptr && !SharedEntity(*entity, block, depth)) {
      threaded = false;
      break;
    }
  }
  answer = threaded ? Answer::kYes : Answer::kNo;
  return threaded;
}

bool ThreadedDrawing::SharedEntity(const FcEntity& entity, const FcBlock& holder, int depth) {
  if (entity.DrawChangesNothing()) return true;
  // Drawn only in the space that holds it, never through a reference.
  if (dynamic_cast<const FcAttributeDef*>(&entity) != nullptr) {
    return graph_ != nullptr && &holder != graph_->GetCurrentBlock();
  }
  if (!DrawsABlock(entity)) return false;
  const FcBlock* block = entity.GetReferencedBlock();
  return block != nullptr && SharedBlock(*block, depth + 1);
}

std::vector<bool> EntitiesForThreads(const FcGraph* graph, const FcEntitySets& entities, int first, int last,
                                     bool (*drawn)(const FcEntity& entity),
                                     const std::function<void(FcEntity& entity, int index)>& drawFirst,
                                     const std::function<void(int most)>& readyFirst) {
  std::vector<bool> onThreads(static_cast<std::size_t>(std::max(0, last - first)));
  ThreadedDrawing threaded(graph);
  std::vector<int> others;
  for (int i = first; i < last; ++i) {
    const FcEntity* entity = entities.GetAt(i);
    if (entity == nullptr) continue;
    // The threads ask the test of these themselves, on all of them at once.
    if (entity->DrawsOnlyItself()) {
      onThreads[static_cast<std::size_t>(i - first)] = true;
      continue;
    }
    threaded.Count(*entity);
    others.push_back(i);
  }
  if (readyFirst) readyFirst(static_cast<int>(others.size()));
  for (const int i : others) {
    FcEntity* entity = entities.GetAt(i);
    if (!drawn(*entity)) continue;
    if (threaded.Entity(*entity)) {
      onThreads[static_cast<std::size_t>(i - first)] = true;
    } else {
      drawFirst(*entity, i);
    }
  }
  return onThreads;
}
