#include "database/block.h"
#include "database/dictionary.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/layer.h"
#include "entities/blocks/raster_image.h"

namespace {

const FcDictionary* ImageDictionary(const FcGraph& graph) {
  return dynamic_cast<const FcDictionary*>(graph.GetNamedObjects().GetAt(kImageDictionaryName));
}

// Takes the image out of its set, its block and its layer's member list,
// then deletes it.
void DiscardImage(FcEntitySets& entities, int index) {
  FcEntity* image = entities.GetAt(index);
  if (entities.GetOwnerBlock() != nullptr) {
    entities.GetOwnerBlock()->RemoveEntity(image);
  } else {
    entities.RemoveAt(index);
  }
  if (image->GetLayer() != nullptr) image->GetLayer()->RemoveEntityHandle(image);
  delete image;
}

// Empties every definition's reactor list; false when the drawing has no
// definitions.
bool ClearImageReactors(const FcGraph& graph) {
  const FcDictionary* dictionary = ImageDictionary(graph);
  if (dictionary == nullptr || dictionary->GetEntryCount() == 0) return false;
  for (int i = 0; i < dictionary->GetEntryCount(); ++i) {
    if (auto* definition = dynamic_cast<FcRasterImageDef*>(dictionary->GetEntry(i).object)) {
      definition->GetReactors().Clear(true);
    }
  }
  return true;
}

}  // namespace

FcRasterImageDef* FindImageDef(const FcGraph& graph, FcHandle handle) {
  const FcDictionary* dictionary = ImageDictionary(graph);
  if (dictionary == nullptr || handle == 0) return nullptr;
  return dynamic_cast<FcRasterImageDef*>(dictionary->FindByHandle(handle));
}

void RebuildImageReactors(FcGraph& graph) {
  if (ClearImageReactors(graph)) AttachRasterImages(graph.GetBlockList(), graph);
}

void RefreshImageReactors(FcGraph& graph) {
  if (!ClearImageReactors(graph)) return;
  FcReactorHandlesInUse inUse(graph);
  FcBlockList& blocks = graph.GetBlockList();
  for (int b = 0; b < blocks.GetBlockCount(); ++b) {
    FcBlock* block = blocks.GetAt(b);
    if (block == nullptr) continue;
    for (FcEntity* entity : block->GetEntities()) {
      if (entity == nullptr || entity->GetKind() != kEntityImage) continue;
      if (auto* image = dynamic_cast<FcRasterImage*>(entity)) image->AttachImageDef(graph, inUse);
    }
  }
}

int AttachRasterImages(FcBlockList& blocks, FcGraph& graph) {
  CountEntityVisits(blocks.GetCount());
  FcReactorHandlesInUse inUse(graph);
  int discarded = 0;
  for (int b = 0; b < blocks.GetBlockCount(); ++b) {
    FcBlock* block = blocks.GetAt(b);
    if (block == nullptr) continue;
    FcEntitySets& entities = block->GetEntities();
    // From the last entity to the first, so that a deleted image moves
    // none of those still to come.
    for (int i = entities.GetCount() - 1; i >= 0; --i) {
      if (!AttachRasterImageAt(entities, i, graph, inUse)) ++discarded;
    }
  }
  return discarded;
}

bool AttachRasterImageAt(FcEntitySets& entities, int index, FcGraph& graph, FcReactorHandlesInUse& inUse) {
  // The kind first: a cast of every entity of a large drawing costs more
  // than the rest of a walk.
  FcEntity* entity = entities.GetAt(index);
  if (entity == nullptr || entity->GetKind() != kEntityImage) return true;
  auto* image = dynamic_cast<FcRasterImage*>(entity);
  if (image == nullptr || image->AttachImageDef(graph, inUse)) return true;
  DiscardImage(entities, index);
  return false;
}
