#include "database/undo_built_block.h"

#include "database/block.h"
#include "database/entity.h"
#include "database/graph.h"
#include "database/undo_entity_copy.h"
#include "database/undo_rebind.h"

namespace {

// False when a copy cannot be made: the block is then left as it is.
bool CopyEntities(const FcBlock& block, std::vector<std::unique_ptr<FcEntity>>& copies) {
  copies.reserve(static_cast<std::size_t>(block.GetEntities().GetCount()));
  for (const FcEntity* entity : block.GetEntities()) {
    copies.emplace_back(MakeUndoCopy(*entity));
    if (copies.back() == nullptr) return false;
  }
  return true;
}

}  // namespace

FcUndoBuiltBlock::FcUndoBuiltBlock() = default;
FcUndoBuiltBlock::~FcUndoBuiltBlock() = default;

std::unique_ptr<FcUndoBuiltBlock> FcUndoBuiltBlock::Take(const FcEntity& entity) {
  if (entity.GetKind() != kEntityDimension) return nullptr;
  const FcBlock* block = entity.GetReferencedBlock();
  if (block == nullptr) return nullptr;
  auto taken = std::make_unique<FcUndoBuiltBlock>();
  taken->block_ = block->GetHandle();
  if (const FcGraph* graph = OwnerGraphOf(entity)) taken->records_ = PresentRecordsHold(*graph);
  if (!CopyEntities(*block, taken->entities_)) return nullptr;
  return taken;
}

void FcUndoBuiltBlock::Exchange(FcGraph& graph) {
  FcBlock* block = graph.GetBlockList().FindByHandle(block_);
  if (block == nullptr) return;
  std::vector<std::unique_ptr<FcEntity>> had;
  if (!CopyEntities(*block, had)) return;
  block->DeleteEntities();
  for (const std::unique_ptr<FcEntity>& kept : entities_) {
    // A fresh copy finds its layer and linetype by handle: the kept one
    // may still point at records of tables that the undo of a whole-drawing
    // snapshot has reloaded since.
    FcEntity* entity = MakeUndoCopy(*kept);
    if (entity == nullptr) continue;
    if (!block->AddEntity(entity)) {
      delete entity;
      continue;
    }
    RebindAfterUndo(graph, *entity, nullptr);
  }
  entities_ = std::move(had);
  records_ = PresentRecordsHold(graph);
}
