#pragma once

class FcEntity;

// Gives the target, a copy of the source or an entity taking back a copy's
// data, the source's ties to other objects of its drawing: a leader still
// names its text, a dimension its block and the type bits that speak of
// it, an image its reactor's handle. For the undo records, which put the entity back as it was; a new
// entity made from another keeps none.
void KeepUndoTies(const FcEntity& source, FcEntity& target);
