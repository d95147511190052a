/*
 * Takes a block that a dimension draws out of the drawing's block list and puts it back, Exchange
 * doing one or the other by whether kept_ holds the block. Find and Own test the dimension and its
 * block, and return an object that knows just the handle. While the block is out, its entities and
 * markers sit on a private layer, and layers_ keeps the handles of their own layers for the
 * return.
 */
#include "database/undo_made_block.h"

#include <cstddef>
#include <memory>
#include <utility>

#include "database/block.h"
#include "database/block_markers.h"
#include "database/entity.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/undo_rebind.h"

namespace {

// The block's entities and its markers, each listed on its layer.
template <typename Visit>
void ForEachListed(const FcBlock& block, Visit visit) {
  for (FcEntity* entity : block.GetEntities()) visit(*entity);
  for (FcEntity* marker : {static_cast<FcEntity*>(block.GetBegin()), static_cast<FcEntity*>(block.GetEnd())}) {
    if (marker != nullptr) visit(*marker);
  }
}

}  // namespace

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
  // With start 10 and drawn block 25, the result names 25 only if 25 is unshared and 10 is still
  // listed and shared.
  if (drawn == nullptr || drawn->GetHandle() == start || drawn->IsShared()) return nullptr;
  const FcBlock* shared = graph.GetBlockList().FindByHandle(start);
  if (shared == nullptr || !shared->IsShared()) return nullptr;
  return std::make_unique<FcUndoMadeBlock>(drawn->GetHandle());
}

std::unique_ptr<FcUndoMadeBlock> FcUndoMadeBlock::Own(const FcEntity& dimension) {
  if (dimension.GetKind() != kEntityDimension) return nullptr;
  const FcBlock* drawn = dimension.GetReferencedBlock();
  if (drawn == nullptr || drawn->IsShared()) return nullptr;
  return std::make_unique<FcUndoMadeBlock>(drawn->GetHandle());
}

// The block may have been kept across a whole-drawing undo, which replaced
// every table: what comes back takes the drawing's records by handle.
void FcUndoMadeBlock::Exchange(FcGraph& graph) {
  FcBlockList& blocks = graph.GetBlockList();
  if (kept_ != nullptr) {
    FcBlock& block = *kept_;
    blocks.Reattach(std::move(kept_));
    std::size_t at = 0;
    ForEachListed(block, [&](FcEntity& entity) {
      // Matched by position, so both visits must run in the same order: with two entities, a begin
      // marker reads layers_[2]. A layer that is gone gives way to the current one.
      FcLayer* layer = graph.GetLayerList().FindByHandle(layers_[at++]);
      if (layer == nullptr) layer = graph.GetCurrentLayer();
      if (layer != nullptr) entity.SetLayer(layer);
      RebindAfterUndo(graph, entity, entity.GetLayer());
    });
    RebindApplications(graph, block);
    // Let go last: until rebound, the block may still point into the old records.
    records_ = nullptr;
    return;
  }
  kept_ = blocks.Detach(handle_);
  if (kept_ == nullptr) return;
  records_ = PresentRecordsHold(graph);
  if (parking_ == nullptr) parking_ = std::make_unique<FcLayer>();
  layers_.clear();
  ForEachListed(*kept_, [this](FcEntity& entity) {
    // Read before SetLayer, which would leave the parking layer's handle here instead.
    layers_.push_back(entity.GetLayerHandle());
    entity.SetLayer(parking_.get());
  });
}
