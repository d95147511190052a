#include "files/opened_entities.h"

#include <algorithm>
#include <vector>

#include "database/block.h"
#include "database/entity.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/graph_references.h"
#include "database/layer_handle_drops.h"
#include "entities/blocks/raster_image.h"
#include "entities/dimensions/dimension.h"

FcOpenedEntityDrops SettleOpenedEntities(FcGraph& graph) {
  FcOpenedEntityDrops drops;
  FcSharedBlockMarks shared(graph);
  FcBlockList& blocks = graph.GetBlockList();
  CountEntityVisits(blocks.GetCount());
  const int blocksRead = blocks.GetBlockCount();
  // Each rebuild adds a block and takes handles: they wait for the walk to
  // end, and then go in the order of the drawing, as a walk from the first
  // entity would meet them.
  std::vector<FcEntity*> withoutBlock;
  // References to missing blocks may be many: they leave their layers in
  // one walk of each list.
  FcLayerHandleDrops layerDrops;
  FcReactorHandlesInUse reactors(graph);
  for (int b = 0; b < blocksRead; ++b) {
    FcEntitySets& entities = blocks.GetAt(b)->GetEntities();
    const bool ownedByDrawing = entities.GetOwnerBlock() != nullptr && entities.GetOwnerBlock()->GetGraph() != nullptr;
    const std::size_t firstOfBlock = withoutBlock.size();
    // From the last entity to the first, so that a deletion moves none of
    // those still to come.
    for (int i = entities.GetCount() - 1; i >= 0; --i) {
      FcEntity* entity = entities.GetAt(i);
      const EntityKind kind = entity->GetKind();
      if (kind == kEntityInsert && ownedByDrawing && entity->GetReferencedBlock() == nullptr) {
        entities.DeleteSequence(i, layerDrops);
        ++drops.references;
        continue;
      }
      if (kind == kEntityImage && !AttachRasterImageAt(entities, i, graph, reactors)) {
        ++drops.images;
        continue;
      }
      if (kind == kEntityDimension && entity->GetReferencedBlock() == nullptr) {
        withoutBlock.push_back(entity);
        continue;
      }
      shared.Note(entity->GetReferencedBlock());
    }
    std::reverse(withoutBlock.begin() + static_cast<std::ptrdiff_t>(firstOfBlock), withoutBlock.end());
  }
  // The blocks built here hold no dimensions, but what they draw (arrows)
  // counts towards the shared marks.
  for (FcEntity* dimension : withoutBlock) {
    if (dimension->GetReferencedBlock() == nullptr) static_cast<FcDimension*>(dimension)->BuildBlockKeepingPoints();
    shared.Note(dimension->GetReferencedBlock());
  }
  for (int b = blocksRead; b < blocks.GetBlockCount(); ++b) {
    for (const FcEntity* entity : blocks.GetAt(b)->GetEntities()) shared.Note(entity->GetReferencedBlock());
  }
  return drops;
}
