#pragma once

#include "database/group_reader_ref.h"
#include "database/object.h"

class FcFiler;
struct FcResBuf;

// The common groups of an object record after its group 0: the handle, the
// extension-dictionary bracket and extended data, up to the first subclass
// marker. The results of FcObject::ReadDxf, except that on success the
// marker stays in group instead of being put back for the next read, so
// that a reader of the record's own groups can go on from it. A record
// that ends before any marker gives 5, its next group 0 put back.
int ReadObjectDxfGroups(FcObject& object, FcFiler& filer, FcResBuf& group);
// The same, with every other group that some writers put before the first
// marker (an entity's layer and colour, a table record's name and flags)
// handed to head, outside the brackets and but for the owner; a non-zero
// result of head ends the read with that result.
int ReadObjectDxfGroups(FcObject& object, FcFiler& filer, FcResBuf& group, FcGroupReaderRef head);

// The extension-dictionary bracket of a record, when the object has a
// dictionary: the dictionary is written with the objects, and a reader
// keeps it only for the record that names it.
void WriteExtDictionaryBracket(const FcObject& object, FcFiler& filer);
