#pragma once

class FcEntity;

// The copies an entity item keeps bring back all that the entity was, its
// ties to other entities of the drawing too (a leader names its text),
// which a clone made for a new entity leaves out. The entity classes
// install how such a copy is made at start-up; until then it is a clone.
using FcUndoCopyMaker = FcEntity* (*)(const FcEntity& entity);
void SetUndoCopyMaker(FcUndoCopyMaker maker);
// Null when the entity cannot be copied.
FcEntity* MakeUndoCopy(const FcEntity& entity);
