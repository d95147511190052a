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

// The dictionary record of the handle, read as an extension dictionary;
// null when the handle is 0 or its record is not a dictionary that reads.
std::unique_ptr<FcDictionary> ReadDwgExtDictionary(FcFilerDwg& filer, FcHandle handle);

// Reads the extension dictionary whose handle the object's record named
// (kept by the object as its extension dictionary handle) and gives it to
// the object in place of one it had. One that cannot be read is dropped
// with its handle: the object is kept without it.
void AttachDwgExtDictionary(FcObject& object, FcFilerDwg& filer);
