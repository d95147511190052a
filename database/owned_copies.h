#pragma once

#include <memory>

class FcDictionary;
class FcGraph;
class FcObject;

// What an object owns goes with every copy that stands for the object
// itself (what the undo records keep of it), under the same handles: the
// drawing gets the very same objects back when the copy returns.

// A whole copy of the object's extension dictionary and its entries; null
// when it has none. An entry whose kind has no such copy is left out.
std::unique_ptr<FcDictionary> CopyOfExtDictionary(const FcObject& object);
// The copy, which owns no dictionary, gets a whole copy of the object's.
void GiveWholeExtDictionary(const FcObject& object, FcObject& copy);

// A copy made for a new object of the target drawing (a copy, an array, a
// paste, a piece of an exploded reference, an entity of an inserted
// drawing) carries what the original owns as a save of it would, as other
// programs' copies do: the copy, which owns no dictionary, gets a whole
// copy of the original's under handles of the target's own, the extended
// data of every object in it registered in the target.
void GiveNewExtDictionary(const FcObject& original, FcObject& copy, FcGraph& target);
