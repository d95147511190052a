#pragma once

class FcEntity;

// The copies an entity item keeps bring back all that the entity was, its
// ties to other objects of the drawing too (a leader names its text, a
// dimension its picture block), and what it owns, its extension dictionary
// under the same handles, which a clone made for a new entity and Copy
// leave out. The entity classes install how the ties go from one
// entity to another at start-up; until then none do.
using FcUndoTieKeeper = void (*)(const FcEntity& source, FcEntity& target);
void SetUndoTieKeeper(FcUndoTieKeeper keeper);
// Null when the entity cannot be copied.
FcEntity* MakeUndoCopy(const FcEntity& entity);
// The entity takes the recorded copy's data, ties included; it keeps the
// extension dictionary it owns, which no edit changes.
void RestoreFromUndoCopy(FcEntity& entity, const FcEntity& copy);
