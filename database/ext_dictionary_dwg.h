#pragma once

#include <memory>

#include "core/handle.h"

class FcDictionary;
class FcFilerDwg;
class FcObject;

// The handle the object's DWG record gives its extension dictionary: 0
// when it has none, so that a record never names a dictionary that is not
// written after it.
FcHandle ExtDictionaryHandleOf(const FcObject& object);

// The dictionary record of the handle, read as the owner's extension
// dictionary; null when the handle is 0 or its record is not a dictionary
// that reads. A handle that is the owner's own, or whose object the read
// has already put into the drawing (the first owner keeps it), is not
// read. Every handle dropped is counted as a repair under the owner's
// record name.
std::unique_ptr<FcDictionary> ReadDwgExtDictionary(FcFilerDwg& filer, FcHandle handle, const FcObject& owner);

// Reads the extension dictionary whose handle the object's record named
// (kept by the object as its extension dictionary handle) and gives it to
// the object in place of one it had. One that cannot be read is dropped
// with its handle: the object is kept without it.
void AttachDwgExtDictionary(FcObject& object, FcFilerDwg& filer);
