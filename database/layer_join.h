#pragma once

#include "core/handle.h"

class FcEntity;
class FcLayer;

// Lists the entity on the layer under the handle it holds now and makes the
// layer the entity's, as an entity joining the drawing needs: a copy comes
// with its source's layer set but listed nowhere, where SetLayer would find
// nothing to move. Nothing for a null layer.
void JoinLayer(FcEntity& entity, FcLayer* layer);

// Gives the entity the handle (0 for one it takes later) and keeps its
// layer's list in step: listed on under the handle it gave up, the entity
// that takes that handle next would be shown, hidden and kept in use by
// this layer.
void RenumberOnLayer(FcEntity& entity, FcHandle handle);
