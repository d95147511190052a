#pragma once

#include <string>

#include "filers/skipped_records.h"

class FcClassList;

// The kinds of the records an open passed over, each with its count
// ("3 3DSOLID, 1 ACAD_TABLE"): the entities, which would have been drawn,
// or the objects; empty when there were none. Records of the drawing's own
// classes are entities when the class says it makes entities; the others
// when their name is one of the standard entity kinds.
std::string SkippedKinds(const FcSkippedRecords& skipped, const FcClassList& classes, bool entities);

// The history line that tells which entities an open passed over; empty
// when there were none, so that a drawing that lost nothing of what it
// shows says nothing.
std::string SkippedRecordsLine(const FcSkippedRecords& skipped, const FcClassList& classes);
