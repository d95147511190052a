#include "entities/undo_copies.h"

#include "entities/dimension.h"
#include "entities/leader.h"

FcEntity* CloneKeepingTies(const FcEntity& entity) {
  FcEntity* clone = entity.Clone();
  const auto* leader = dynamic_cast<const FcLeader*>(&entity);
  auto* leaderClone = dynamic_cast<FcLeader*>(clone);
  if (leader != nullptr && leaderClone != nullptr) leaderClone->SetAnnotationHandle(leader->GetAnnotationHandle());
  // A dimension brought back keeps its picture block, which stays in the
  // drawing while the dimension is erased, instead of building a new one.
  const auto* dimension = dynamic_cast<const FcDimension*>(&entity);
  auto* dimensionClone = dynamic_cast<FcDimension*>(clone);
  if (dimension != nullptr && dimensionClone != nullptr)
    dimensionClone->BindBlockHandle(dimension->GetDimBlockHandle());
  return clone;
}
