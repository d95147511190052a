#pragma once

#include <string>

#include "filers/skipped_records.h"

// The records a read passed over, kind and count, as one line; "-" for none.
inline std::string SkippedText(const FcSkippedRecords& skipped) {
  std::string text;
  for (const auto& [kind, count] : skipped) text += kind + ":" + std::to_string(count) + " ";
  return text.empty() ? "-" : text;
}
