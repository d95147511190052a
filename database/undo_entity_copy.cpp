/*
 * Builds full entity copies for undo records, owned by the caller, and writes them back into a
 * living entity.
 */
#include "database/undo_entity_copy.h"

#include "database/entity.h"
#include "database/owned_copies.h"

FcEntity* MakeUndoCopy(const FcEntity& entity) {
  FcEntity* copy = entity.Clone();
  if (copy == nullptr) return nullptr;
  copy->TakeUndoTies(entity);
  GiveWholeExtDictionary(entity, *copy);
  return copy;
}

void RestoreFromUndoCopy(FcEntity& entity, const FcEntity& copy) {
  entity.Copy(&copy);
  entity.TakeUndoTies(copy);
}
