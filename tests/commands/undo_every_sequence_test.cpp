#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/undo_script.h"
#include "tests/support/program_commands_scope.h"

namespace {

using undo_script::DaySequences;
using undo_script::DaySteps;

// Each day step leaves an undo step (an insert of a drawing two: the
// drawing's records merged, then the reference), or the sequences below
// would try fewer kinds than they name.
TEST(UndoDayStepTest, EachDayStepLeavesAnUndoStep) {
  ProgramCommandsScope commands;
  DaySequences sequences;
  for (std::size_t step = 0; step < DaySteps().size(); ++step)
    EXPECT_GE(sequences.Run({step}), 1) << DaySteps()[step].name;
}

// The sequences of a case share a view: whatever a sequence left, the
// next one starts from the drawing a fresh view reads, with nothing to
// undo, as if it ran alone.
TEST(UndoDayStepTest, EachSequenceStartsAsInAFreshView) {
  ProgramCommandsScope commands;
  const auto saved = [](DaySequences& sequences) {
    return sequences.View().OnWindowThread([&] {
      FcCurrentGraphScope current(sequences.View().Drawing());
      return SaveAndCheck(sequences.View().Drawing(), "the restart");
    });
  };
  DaySequences fresh;
  fresh.Restart();
  const std::string start = saved(fresh);
  DaySequences shared;
  for (std::size_t step = 0; step < DaySteps().size(); ++step) {
    SCOPED_TRACE(DaySteps()[step].name);
    shared.Run({step, step});
    shared.Restart();
    EXPECT_EQ(saved(shared), start);
    shared.View().Printed().Clear();
    ASSERT_TRUE(shared.View().Run({"undo"}));
    const std::vector<std::string> lines = shared.View().Printed().HistoryLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "There isn't any undo data!"), lines.end());
  }
}

// Every sequence of up to three day steps, not chosen ones: after it, Undo
// of everything, Redo of everything, Undo of one and a new step that drops
// it; the drawing, whose every record carries extended data and an
// extension dictionary, must then draw and save as DXF and as DWG with its
// records. A record that an undo put back still naming an application, a
// block or a dictionary of the drawing a whole-drawing undo replaced reads
// freed memory there, which the sanitizers report, or names a record the
// drawing's table does not hold. The sequences starting with each step are
// a suite of their own, and those starting with each two steps a case of
// it, so that a whole run shares them out among its processes.
class EverySequenceFrom : public ::testing::Test {
 public:
  // The first step alone when there is no second.
  EverySequenceFrom(std::size_t first, std::optional<std::size_t> second) : first_(first), second_(second) {}

  void TestBody() override {
    std::vector<std::vector<std::size_t>> sequences;
    if (!second_) {
      sequences.push_back({first_});
    } else {
      sequences.push_back({first_, *second_});
      for (std::size_t third = 0; third < DaySteps().size(); ++third) sequences.push_back({first_, *second_, third});
    }
    DaySequences shared;
    for (const std::vector<std::size_t>& sequence : sequences) {
      std::string named;
      for (const std::size_t step : sequence) named += std::string(DaySteps()[step].name) + "; ";
      SCOPED_TRACE(named);
      shared.Run(sequence);
    }
  }

 private:
  ProgramCommandsScope commands_;
  std::size_t first_;
  std::optional<std::size_t> second_;
};

const bool everySequenceRegistered = [] {
  const std::size_t kinds = DaySteps().size();
  for (std::size_t first = 0; first < kinds; ++first) {
    const std::string suite = "UndoEverySequenceFrom" + std::to_string(first);
    const auto add = [&](const std::string& name, std::optional<std::size_t> second) {
      ::testing::RegisterTest(suite.c_str(), name.c_str(), nullptr, DaySteps()[first].name, __FILE__, __LINE__,
                              [first, second]() -> EverySequenceFrom* { return new EverySequenceFrom(first, second); });
    };
    add("Alone", std::nullopt);
    for (std::size_t second = 0; second < kinds; ++second) add("Then" + std::to_string(second), second);
  }
  return true;
}();

}  // namespace
