#pragma once

class FcEntity;

// The copies an entity item keeps bring back all that the entity was, its
// ties to other objects of the drawing too (FcEntity::TakeUndoTies), and
// what it owns, its extension dictionary under the same handles, which a
// clone made for a new entity and Copy leave out.
// Null when the entity cannot be copied.
FcEntity* MakeUndoCopy(const FcEntity& entity);
// The entity takes the recorded copy's data, ties included; it keeps the
// extension dictionary it owns, which no edit changes.
void RestoreFromUndoCopy(FcEntity& entity, const FcEntity& copy);
