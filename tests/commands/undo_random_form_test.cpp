#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/undo_random_form.h"
#include "fuzz/undo_script.h"
#include "tests/support/program_commands_scope.h"

namespace {

using undo_script::DaySequences;
using undo_script::kRandomFormSeeds;
using undo_script::RandomFormScript;

// The scripts' step bytes name the day steps by their count.
TEST(UndoRandomFormScriptTest, StepBytesCountTheDaySteps) {
  EXPECT_EQ(undo_script::DaySteps().size(), undo_script::kFormDaySteps);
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

}  // namespace
