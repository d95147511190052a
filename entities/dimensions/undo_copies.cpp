#include "entities/dimensions/undo_copies.h"

#include "entities/dimensions/dimension.h"
#include "entities/dimensions/leader.h"
#include "entities/blocks/raster_image.h"

void KeepUndoTies(const FcEntity& source, FcEntity& target) {
  const auto* leader = dynamic_cast<const FcLeader*>(&source);
  auto* leaderTarget = dynamic_cast<FcLeader*>(&target);
  if (leader != nullptr && leaderTarget != nullptr) leaderTarget->SetAnnotationHandle(leader->GetAnnotationHandle());
  const auto* image = dynamic_cast<const FcRasterImage*>(&source);
  auto* imageTarget = dynamic_cast<FcRasterImage*>(&target);
  if (image != nullptr && imageTarget != nullptr) imageTarget->SetReactorHandle(image->GetReactorHandle());
  // A dimension brought back or changed back keeps its picture block,
  // which stays in the drawing meanwhile, instead of building a new one;
  // the bit that says the block is its alone, which a copy drops, goes
  // with it.
  const auto* dimension = dynamic_cast<const FcDimension*>(&source);
  auto* dimensionTarget = dynamic_cast<FcDimension*>(&target);
  if (dimension == nullptr || dimensionTarget == nullptr) return;
  dimensionTarget->BindBlockHandle(dimension->GetDimBlockHandle());
  dimensionTarget->SetDimType(dimension->GetDimType());
}
