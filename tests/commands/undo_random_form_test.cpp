#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "database/block.h"
#include "database/graph_references.h"
#include "fuzz/undo_random_form.h"
#include "fuzz/undo_script.h"
#include "tests/support/corpus_manifest.h"
#include "tests/support/program_commands_scope.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_dir.h"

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

// The drawings of other writers, DXF and DWG: the corpus's and the
// reproducers' beside it, in the order of their paths.
std::vector<std::string> OtherWritersDrawings() {
  std::vector<std::string> paths;
  const std::string corpus = CorpusDirectory();
  for (const std::string& folder : {corpus + "/dxf", corpus + "/dwg", corpus + "/../reproducers"}) {
    if (!std::filesystem::is_directory(folder)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string extension = entry.path().extension().string();
      if (entry.is_regular_file() && (extension == ".dxf" || extension == ".dwg"))
        paths.push_back(entry.path().string());
    }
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

// The drawing when it opens, then its DWG and its DXF save written into
// the folder: each drawing also comes to the steps through the program's
// own DWG and DXF paths. None when it does not open.
std::vector<std::string> DrawingAndItsSaves(const std::string& path, const TempDir& folder) {
  FcGraph graph;
  if (!Opens(path) || OpenDrawing(graph, path, false, nullptr) != FcOpenResult::kDone) return {};
  std::vector<std::string> paths = {path};
  const std::string stem = folder.path() + std::filesystem::path(path).filename().string();
  for (const auto& [kind, extension] : {std::pair{FcFileKind::kDwg, ".dwg"}, std::pair{FcFileKind::kAsciiDxf, ".dxf"}}) {
    const std::string saved = stem + ".saved" + extension;
    EXPECT_EQ(SaveDrawing(graph, saved, kind, false, false), FcSaveResult::kDone) << saved;
    paths.push_back(saved);
  }
  return paths;
}

// The long form on each drawing of other writers and on its DWG and DXF
// saves, one seed each, drawn in turn from the list: a dimension, leader
// or block reference moved, rotated, scaled or exploded, then six to
// eight steps in all, a whole-drawing step among them, with DXF and DWG
// saves between them, each DWG save opening again with every record;
// Undo of everything must give back the drawing's save from before, Redo
// of everything the one from after. Between them the seeds take a paste,
// an insert, a block, a draw order and an image. The drawings are shared
// out among the cases, so that a whole run shares them among its
// processes.
const std::uint32_t kDrawingSeeds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr int kDrawingParts = 4;

class UndoLongFormDrawingsTest : public ::testing::TestWithParam<int> {};

TEST_P(UndoLongFormDrawingsTest, SeededSequencesGiveBackEachDrawingAndItsSaves) {
  ProgramCommandsScope commands;
  TempDir folder;
  const std::vector<std::string> drawings = OtherWritersDrawings();
  if (drawings.empty()) GTEST_SKIP() << "no corpus in " << CorpusDirectory();
  std::set<std::string> steps;
  const auto seedOf = [](std::size_t drawing, std::size_t form) {
    return kDrawingSeeds[(3 * drawing + form) % std::size(kDrawingSeeds)];
  };
  for (std::size_t i = 0; i < drawings.size(); ++i) {
    for (std::size_t form = 0; form < 3; ++form) {
      std::vector<std::string> names;
      RandomFormScript(seedOf(i, form), FormLength::kLong, &names);
      steps.insert(names.begin(), names.end());
    }
    if (static_cast<int>(i % kDrawingParts) != GetParam()) continue;
    const std::vector<std::string> forms = DrawingAndItsSaves(drawings[i], folder);
    for (std::size_t form = 0; form < forms.size(); ++form) {
      SCOPED_TRACE(forms[form] + " seed " + std::to_string(seedOf(i, form)));
      DaySequences shared(forms[form]);
      shared.RunBytes(RandomFormScript(seedOf(i, form), FormLength::kLong), true);
    }
  }
  for (const char* step : {"a paste", "an insert of a drawing", "a block", "a draw order", "an image attached"})
    EXPECT_TRUE(steps.contains(step)) << step;
}

INSTANTIATE_TEST_SUITE_P(Quarters, UndoLongFormDrawingsTest, ::testing::Range(0, kDrawingParts));

// Whole-drawing steps undone and redone on a drawing of another writer
// that holds an image, dimensions, a draw-order table and hundreds of
// custom classes, each sequence with a DWG save after it that must open
// again with every record: a paste and a draw order undone and redone
// kept the draw-order table; a move and an insert undone, a block made,
// undone and redone kept the image; an exploded insert and a UCS undone
// and redone kept both. The records an undo step kept across a
// whole-drawing step numbered the custom classes as the drawing did
// before it.
TEST(UndoReproducerTest, StepsUndoneAndRedoneSaveEveryRecordAsDwg) {
  const std::string path = CorpusDirectory() + "/../reproducers/libopencad__test_ACAD_r2000_sample.dwg";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no reproducers beside " << CorpusDirectory();
  const std::vector<std::uint8_t> scripts[] = {
      {8, 6, 19, 19, 19, 21, 21, 21, 27},
      {14, 0, 0, 1, 10, 0, 1, 1, 19, 19, 4, 19, 19, 21, 21, 27},
      {10, 0, 0, 0, 5, 19, 19, 19, 19, 21, 21, 21, 21, 19, 27},
  };
  ProgramCommandsScope commands;
  DaySequences shared(path);
  for (const std::vector<std::uint8_t>& script : scripts) shared.RunBytes(script, true);
}

// The same drawing inserted into itself, whole and exploded, undone and
// redone: it keeps three anonymous blocks for the records it passed over,
// which do not come along, so the insert brings no copy of them, which
// nothing would draw and no purge would take once a save kept them.
TEST(UndoReproducerTest, AnInsertOfTheDrawingBringsNoBlockNothingDraws) {
  const std::string path = CorpusDirectory() + "/../reproducers/libopencad__test_ACAD_r2000_sample.dwg";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no reproducers beside " << CorpusDirectory();
  const std::vector<std::uint8_t> scripts[] = {{10, 0, 0, 1, 5}, {10, 0, 0, 0, 5}};
  ProgramCommandsScope commands;
  DaySequences shared(path);
  for (const std::vector<std::uint8_t>& script : scripts) {
    shared.RunBytes(script, true);
    const std::string drawnByNothing = shared.View().OnWindowThread([&shared] {
      FcGraph& graph = shared.View().Drawing();
      MarkReferences(graph, nullptr);
      std::string names;
      for (int i = 0; i < graph.GetBlockList().GetBlockCount(); ++i) {
        const FcBlock& block = *graph.GetBlockList().GetAt(i);
        const bool anonymous = (block.GetFlags() & kBlockAnonymous) != 0;
        if (anonymous && block.IsUnreferenced() && !IsKeptForSkippedRecords(block)) names += " " + block.GetName();
      }
      return names;
    });
    EXPECT_EQ(drawnByNothing, "");
  }
}

// Seeds beyond the test's own, run by hand: KOVRA_UNDO_FORM_SEEDS=first-last
// runs each on every drawing of other writers that opens and on its DWG and
// DXF saves, or on those whose path holds KOVRA_UNDO_FORM_DRAWINGS, which
// may also name the undo fixtures; KOVRA_UNDO_FORM_LENGTH=day takes the
// day's length. Each seed that gives back its drawing is told on a line.
// In place of the seeds, KOVRA_UNDO_FORM_SCRIPT=14,0,3,5 runs the script of
// those bytes.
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
  ProgramCommandsScope commands;
  TempDir folder;
  std::vector<std::string> drawings;
  for (const std::string& path : OtherWritersDrawings()) {
    if (only != nullptr && path.find(only) == std::string::npos) continue;
    const std::vector<std::string> forms = DrawingAndItsSaves(path, folder);
    if (forms.empty()) std::fprintf(stderr, "passed over %s: it does not open\n", path.c_str());
    drawings.insert(drawings.end(), forms.begin(), forms.end());
  }
  for (const std::string& path : {undo_script::kStepsDrawingPath, undo_script::kDrawingPath})
    if (only != nullptr && path.find(only) != std::string::npos) drawings.push_back(path);
  for (const std::string& path : drawings) {
    for (unsigned seed = first; seed <= last; ++seed) {
      std::fprintf(stderr, "running %s seed %u\n", path.c_str(), seed);
      DaySequences sequences(path);
      sequences.RunBytes(script.empty() ? RandomFormScript(seed, form) : script, true);
      std::fprintf(stderr, "clean %s seed %u\n", path.c_str(), seed);
    }
  }
}

}  // namespace
