#include "entities/undo_copies.h"

#include "entities/leader.h"

FcEntity* CloneKeepingTies(const FcEntity& entity) {
  FcEntity* clone = entity.Clone();
  const auto* leader = dynamic_cast<const FcLeader*>(&entity);
  auto* leaderClone = dynamic_cast<FcLeader*>(clone);
  if (leader != nullptr && leaderClone != nullptr) leaderClone->SetAnnotationHandle(leader->GetAnnotationHandle());
  return clone;
}
