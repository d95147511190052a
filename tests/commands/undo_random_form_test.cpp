#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/undo_random_form.h"
#include "fuzz/undo_script.h"
#include "tests/support/program_commands_scope.h"
#include "tests/support/source_paths.h"

namespace {

using undo_script::DaySequences;
using undo_script::FormLength;
using undo_script::kRandomFormSeeds;
using undo_script::RandomFormScript;

// The scripts' step bytes name the day steps by their count, and the
// whole-drawing steps by their place.
TEST(UndoRandomFormScriptTest, StepBytesCountTheDaySteps) {
  EXPECT_EQ(undo_script::DaySteps().size(), undo_script::kFormDaySteps);
  const char* const wholeDrawing[] = {"pasteclip", "purge", "insert"};
  for (std::size_t i = 0; i < std::size(wholeDrawing); ++i)
    EXPECT_EQ(undo_script::DaySteps()[undo_script::kFormWholeDrawingSteps[i]].lines.front(), wholeDrawing[i]);
}

// Each seed's four or five steps, with Undo and Redo to random depths and
// saves between them, on the drawing whose every record carries extended
// data, in a view painted whenever it waits as a window is; then Undo of
// everything, Redo of everything, Undo of one and a new step, and the
// drawing must draw and save as DXF and as DWG with its records. A display
// list that still draws from records an undo freed reads freed memory
// there, which the sanitizers report. The seeds are shared between two
// cases, so that a whole run shares them out among its processes.
class UndoRandomFormTest : public ::testing::TestWithParam<int> {};

void RunSeed(DaySequences& shared, std::uint32_t seed) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  shared.RunBytes(RandomFormScript(seed), true);
}

TEST_P(UndoRandomFormTest, SeededSequencesDrawAndUndoClean) {
  ProgramCommandsScope commands;
  DaySequences shared;
  for (std::size_t i = static_cast<std::size_t>(GetParam()); i < std::size(kRandomFormSeeds); i += 2)
    RunSeed(shared, kRandomFormSeeds[i]);
}

INSTANTIATE_TEST_SUITE_P(Halves, UndoRandomFormTest, ::testing::Values(0, 1));

// The drawings of other writers, DXF and DWG, in the order of their
// names.
std::vector<std::string> CorpusDrawings() {
  std::vector<std::string> paths;
  for (const char* folder : {"/dxf", "/dwg"}) {
    const std::filesystem::path at = KovraCorpusDir() + folder;
    if (!std::filesystem::is_directory(at)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(at))
      if (entry.is_regular_file()) paths.push_back(entry.path().string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

// As the sequences open it, from its bytes.
bool Opens(const std::string& path) {
  FcGraph graph;
  const std::string bytes = ReadWholeFile(path);
  return OpenInput(graph, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// The long form on drawings of other writers, each seed on its drawing:
// a dimension, leader or block reference moved, rotated, scaled or
// exploded, then a whole-drawing step, six to eight steps in all with DXF
// and DWG saves between them; Undo of everything must give back the
// drawing's save from before, Redo of everything the one from after.
struct CorpusSeed {
  const char* drawing;
  std::uint32_t seed;
};

const CorpusSeed kCorpusSeeds[] = {
    {"dxf/libredwg__2000_Leader.dxf", 5},        {"dwg/libredwg__r14_Leader.dwg", 6},
    {"dxf/libredwg__2000_entities-2d.dxf", 5},   {"dwg/libredwg__2000_entities-2d.dwg", 3},
    {"dwg/libredwg__sample_2000.dwg", 1},        {"dxf/libredwg__r14_Leader.dxf", 1},
    {"dxf/libredwg__sample_r14.dxf", 10},
};

TEST(UndoLongFormCorpusTest, SeededSequencesGiveBackEachDrawing) {
  ProgramCommandsScope commands;
  for (const CorpusSeed& c : kCorpusSeeds) {
    const std::string path = KovraCorpusDir() + "/" + c.drawing;
    SCOPED_TRACE(std::string(c.drawing) + " seed " + std::to_string(c.seed));
    DaySequences shared(path);
    shared.RunBytes(RandomFormScript(c.seed, FormLength::kLong), true);
  }
}

// Seeds beyond the test's own, run by hand: KOVRA_UNDO_FORM_SEEDS=first-last
// runs each on every drawing of other writers that opens, or on those whose
// path holds KOVRA_UNDO_FORM_DRAWINGS, which may also name the undo
// fixtures; KOVRA_UNDO_FORM_LENGTH=day takes the day's length. Each
// seed that gives back its drawing is told on a line. In place of the
// seeds, KOVRA_UNDO_FORM_SCRIPT=14,0,3,5 runs the script of those bytes.
TEST(UndoLongFormCorpusTest, SeedRangeByHand) {
  const char* range = std::getenv("KOVRA_UNDO_FORM_SEEDS");
  const char* bytes = std::getenv("KOVRA_UNDO_FORM_SCRIPT");
  if (range == nullptr && bytes == nullptr) GTEST_SKIP() << "no seed range or script given";
  unsigned first = 0;
  unsigned last = 0;
  std::vector<std::uint8_t> script;
  if (bytes != nullptr) {
    for (const char* at = bytes; *at != '\0'; ++at) {
      char* end = nullptr;
      script.push_back(static_cast<std::uint8_t>(std::strtoul(at, &end, 0)));
      at = *end == '\0' ? end - 1 : end;
    }
  } else {
    ASSERT_EQ(std::sscanf(range, "%u-%u", &first, &last), 2) << "a range reads first-last";
  }
  const char* only = std::getenv("KOVRA_UNDO_FORM_DRAWINGS");
  const char* length = std::getenv("KOVRA_UNDO_FORM_LENGTH");
  const FormLength form = length != nullptr && std::string(length) == "day" ? FormLength::kDay : FormLength::kLong;
  std::vector<std::string> drawings = CorpusDrawings();
  drawings.insert(drawings.end(), {undo_script::kStepsDrawingPath, undo_script::kDrawingPath});
  ProgramCommandsScope commands;
  for (const std::string& path : drawings) {
    if (only != nullptr && path.find(only) == std::string::npos) continue;
    if (!Opens(path)) {
      std::fprintf(stderr, "passed over %s: it does not open\n", path.c_str());
      continue;
    }
    for (unsigned seed = first; seed <= last; ++seed) {
      std::fprintf(stderr, "running %s seed %u\n", path.c_str(), seed);
      DaySequences sequences(path);
      sequences.RunBytes(script.empty() ? RandomFormScript(seed, form) : script, true);
      std::fprintf(stderr, "clean %s seed %u\n", path.c_str(), seed);
    }
  }
}

}  // namespace
