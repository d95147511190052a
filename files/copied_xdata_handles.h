#pragma once

#include <vector>

class FcBlock;
class FcGraph;
class FcObject;

// The entities of a block of another drawing, copied from index first on
// into a block of this drawing, in their order.
struct FcBlockCopy {
  const FcBlock* source;
  FcBlock* copy;
  int first;
};

// Handles in extended data name objects of the drawing the data was written
// in. The copies' handles are turned into those of the objects that stand
// for them here: the copied entities and blocks, and the records of the
// same names. A handle of an object nothing stands for stays as it was.
// The records are those the other drawing's records were copied into; each
// is translated once, after the merges that make its counterparts.
void TranslateCopiedXdataHandles(const FcGraph& graph, const FcGraph& other, const std::vector<FcBlockCopy>& copies,
                                 const std::vector<FcObject*>& records = {});
