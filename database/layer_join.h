#pragma once

class FcEntity;
class FcLayer;

// Lists the entity on the layer under the handle it holds now and makes the
// layer the entity's, as an entity joining the drawing needs: a copy comes
// with its source's layer set but listed nowhere, where SetLayer would find
// nothing to move. Nothing for a null layer.
void JoinLayer(FcEntity& entity, FcLayer* layer);
