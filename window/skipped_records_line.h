#pragma once

#include <string>

#include "filers/skipped_records.h"

class FcClassList;

// The history line that tells which records an open passed over that would
// have been drawn, kind by kind with its count; empty when there were none,
// so that a drawing that lost nothing of what it shows says nothing.
// Records of the drawing's own classes are drawn when the class says it
// makes entities; the others when their name is one of the standard
// entity kinds.
std::string SkippedRecordsLine(const FcSkippedRecords& skipped, const FcClassList& classes);
