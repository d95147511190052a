#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "database/graph.h"
#include "files/drawing_file.h"
#include "tests/support/round_trip_drawings.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<char> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t FirstDifference(const std::vector<char>& a, const std::vector<char>& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

// Saves the drawing as the kind, opens the saved file and saves that
// again; empty when both saves hold the same bytes, else what went wrong.
std::string SecondSaveDifference(FcGraph& drawing, FcFileKind kind, const TempDir& dir) {
  const std::string first = dir.path() + "first";
  const std::string second = dir.path() + "second";
  if (SaveDrawing(drawing, first, kind, true, false) != FcSaveResult::kDone) return "the first save failed";
  FcGraph reopened;
  if (OpenDrawing(reopened, first, false, nullptr) != FcOpenResult::kDone) return "the saved file did not open";
  if (SaveDrawing(reopened, second, kind, true, false) != FcSaveResult::kDone) return "the second save failed";
  const std::vector<char> once = Bytes(first);
  const std::vector<char> twice = Bytes(second);
  if (once == twice) return {};
  return "sizes " + std::to_string(once.size()) + " and " + std::to_string(twice.size()) +
         ", first difference at " + std::to_string(FirstDifference(once, twice));
}

// Every drawing of the corpus the program reads, and the drawings other
// writers shape as the library writes them, opened once and saved as
// ASCII DXF, binary DXF and DWG, then opened and saved again as the same
// kind, writes the same bytes the second time: opening takes no handles it
// does not give back, keeps the order of what it reads, and reals read
// back write the same digits.
TEST(SaveReproducibleTest, EveryCorpusDrawingSavedTwiceWritesTheSameBytes) {
  const std::vector<std::string> files = RoundTripDrawings();
  if (files.empty()) GTEST_SKIP() << "no corpus manifest in " << CorpusDirectory();
  TempDir dir;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    FcGraph original;
    ASSERT_EQ(OpenDrawing(original, file, false, nullptr), FcOpenResult::kDone);
    for (const auto& [kind, name] : {std::pair{FcFileKind::kAsciiDxf, "ASCII DXF"},
                                     std::pair{FcFileKind::kBinaryDxf, "binary DXF"},
                                     std::pair{FcFileKind::kDwg, "DWG"}}) {
      const std::string difference = SecondSaveDifference(original, kind, dir);
      EXPECT_EQ(difference, "") << name;
    }
  }
}

}  // namespace
