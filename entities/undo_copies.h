#pragma once

class FcEntity;

// A clone of the entity that keeps its ties to other objects of its
// drawing: a leader still names its text, a dimension its block. For the
// undo records, which put the entity back as it was; a new entity made
// from another gets a plain clone.
FcEntity* CloneKeepingTies(const FcEntity& entity);
