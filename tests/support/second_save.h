#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "database/graph.h"
#include "files/drawing_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/whole_file.h"

inline std::size_t FirstDifferingByte(const std::vector<char>& a, const std::vector<char>& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

// Saves the drawing as the kind, opens the saved file and saves that
// again; empty when both saves hold the same bytes, else what went wrong.
inline std::string SecondSaveDifference(FcGraph& drawing, FcFileKind kind, const TempDir& dir) {
  const std::string first = dir.path() + "first";
  const std::string second = dir.path() + "second";
  if (SaveDrawing(drawing, first, kind, true, false) != FcSaveResult::kDone) return "the first save failed";
  FcGraph reopened;
  if (OpenDrawing(reopened, first, false, nullptr) != FcOpenResult::kDone) return "the saved file did not open";
  if (SaveDrawing(reopened, second, kind, true, false) != FcSaveResult::kDone) return "the second save failed";
  const std::vector<char> once = ReadFileBytes(first);
  const std::vector<char> twice = ReadFileBytes(second);
  if (once == twice) return {};
  return "sizes " + std::to_string(once.size()) + " and " + std::to_string(twice.size()) + ", first difference at " +
         std::to_string(FirstDifferingByte(once, twice));
}
