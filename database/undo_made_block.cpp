#include "database/undo_made_block.h"

#include <utility>

#include "database/block.h"
#include "database/entity.h"
#include "database/graph.h"
#include "database/layer.h"

FcUndoMadeBlock::FcUndoMadeBlock(FcHandle handle) : handle_(handle) {}

FcUndoMadeBlock::~FcUndoMadeBlock() = default;

FcHandle FcUndoMadeBlock::DrawnBlock(const FcEntity& entity) {
  if (entity.GetKind() != kEntityDimension) return 0;
  const FcBlock* block = entity.GetReferencedBlock();
  return block != nullptr ? block->GetHandle() : 0;
}

std::unique_ptr<FcUndoMadeBlock> FcUndoMadeBlock::Find(const FcGraph& graph, const FcEntity& dimension,
                                                       FcHandle start) {
  if (start == 0 || dimension.GetKind() != kEntityDimension) return nullptr;
  const FcBlock* drawn = dimension.GetReferencedBlock();
  if (drawn == nullptr || drawn->GetHandle() == start || drawn->IsShared()) return nullptr;
  const FcBlock* shared = graph.GetBlockList().FindByHandle(start);
  if (shared == nullptr || !shared->IsShared()) return nullptr;
  return std::make_unique<FcUndoMadeBlock>(drawn->GetHandle());
}

void FcUndoMadeBlock::Exchange(FcGraph& graph) {
  FcBlockList& blocks = graph.GetBlockList();
  if (kept_ != nullptr) {
    for (FcEntity* entity : kept_->GetEntities()) {
      if (FcLayer* layer = entity->GetLayer()) layer->AddEntityHandle(entity);
    }
    blocks.Reattach(std::move(kept_));
    return;
  }
  kept_ = blocks.Detach(handle_);
  if (kept_ == nullptr) return;
  for (FcEntity* entity : kept_->GetEntities()) {
    if (FcLayer* layer = entity->GetLayer()) layer->RemoveEntityHandle(entity);
  }
}
