#pragma once

#include <string>

// A value that a DWG file could not hold whole and that was written cut
// short or in part: the history line that told of it, and, for a text,
// its first characters as the user reads them, so that the text can be
// found.
struct FcDwgCut {
  std::string told;
  std::string start;
};
