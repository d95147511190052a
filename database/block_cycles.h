#pragma once

class FcBlock;

// Deletes the block references in the block whose blocks lead back to it,
// directly or through other blocks, with the sub-entities and SEQEND that
// follow them: drawing the block would otherwise never end.
void RemoveReferencesToItself(FcBlock& block);
