#include "database/block_cycles.h"

#include <unordered_map>

#include "database/block.h"
#include "database/entity.h"
#include "database/entity_sets.h"

void RemoveReferencesToItself(FcBlock& block) {
  FcEntitySets& entities = block.GetEntities();
  // Many references name the same few blocks; each is walked once.
  std::unordered_map<const FcBlock*, bool> reachesBack;
  for (int i = entities.GetCount() - 1; i >= 0; --i) {
    const FcBlock* referenced = entities.GetAt(i)->GetReferencedBlock();
    if (referenced == nullptr) continue;
    const auto known = reachesBack.find(referenced);
    const bool cycle = known != reachesBack.end()
                           ? known->second
                           : (reachesBack[referenced] = referenced == &block || referenced->ReachesBlock(&block));
    if (!cycle) continue;
    entities.DeleteSequence(i);
  }
}
