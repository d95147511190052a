#pragma once

#include <memory>

class FcDictionary;
class FcObject;

// What an object owns goes with every copy that stands for the object
// itself (what the undo records keep of it), under the same handles: the
// drawing gets the very same objects back when the copy returns. A copy
// made for a new object owns nothing of the original.

// A whole copy of the object's extension dictionary and its entries; null
// when it has none. An entry whose kind has no such copy is left out.
std::unique_ptr<FcDictionary> CopyOfExtDictionary(const FcObject& object);
// The copy, which owns no dictionary, gets a whole copy of the object's.
void GiveWholeExtDictionary(const FcObject& object, FcObject& copy);
