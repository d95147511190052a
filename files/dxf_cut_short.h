#pragma once

#include <optional>
#include <string>
#include <vector>

#include "filers/file_kind.h"

class FcFile;

// A DXF file whose data stops inside a record or a section, without its
// EOF, is a copy or download that was cut short. What came before the
// record the data stops in was written whole and is the user's drawing.
struct FcDxfCutShort {
  // The file's bytes up to the start of that record, ended by an EOF
  // group: read as a file whose writer left out its ends.
  std::vector<char> wholeRecords;
  // The name of the record left out, empty when the data stops inside
  // its name or it holds nothing of the drawing (a section's or table's
  // start or end).
  std::string leftOut;
};

// The file's whole records when its data stops inside one; nullopt when it
// ends with its EOF group, or when a group before its end cannot be read
// (the file is damaged, not cut). headerBytes are passed over first (a
// binary file's sentinel).
std::optional<FcDxfCutShort> DxfCutShort(const FcFile& file, FcFileKind kind, std::int64_t headerBytes);
