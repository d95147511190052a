#pragma once

// A table record's name as a save keeps it, for the checks that compare
// a drawing with the one its save opens as.

#include <string>

#include "database/linetype.h"

namespace record_names {

template <typename Record>
std::string NameOf(const Record& record) {
  return std::string(record.GetName());
}

// The program knows the linetypes ByLayer and ByBlock by their kind, the
// name's case aside, and a DWG file names them by their place in the
// table, as the format spells them: one a DXF file wrote as "BYBLOCK"
// opens again as "ByBlock", the same record. Any other keeps its spelling.
inline std::string NameOf(const FcLineType& linetype) {
  if (linetype.GetKind() == FcLineType::kKindByLayer) return "ByLayer";
  if (linetype.GetKind() == FcLineType::kKindByBlock) return "ByBlock";
  return std::string(linetype.GetName());
}

}  // namespace record_names
