#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "window/command_line_model.h"

namespace {

// Commits one line the way the numbered path commits it: typed and ended
// by Enter or Esc, echoed, or told by a command.
void CommitLine(CommandLineModel& model, std::size_t number) {
  const std::string text = std::to_string(number);
  std::string line;
  switch (number % 4) {
    case 0:
      for (char ch : text) model.Feed(ch, false, line);
      model.Feed('\r', false, line);
      return;
    case 1:
      for (char ch : text) model.Feed(ch, false, line);
      model.Feed(27, false, line);
      return;
    case 2: {
      std::string echoed = text;
      model.Echo(echoed);
      return;
    }
    default:
      model.AddHistoryLine(text);
  }
}

// A day's work tells the history line after line, round after round: the
// model keeps the newest lines in order, every line the panels can show,
// and no more than twice that however long the day is, and counts every
// line it was given.
TEST(CommandLineModelTest, ADayOfLinesKeepsTheNewestInABoundedHistory) {
  CommandLineModel model;
  constexpr std::size_t kRound = 1000;
  std::size_t committed = 0;
  std::size_t keptAfterTwoRounds = 0;
  for (int round = 1; round <= 20; ++round) {
    for (std::size_t i = 0; i < kRound; ++i) CommitLine(model, committed++);
    if (round == 2) keptAfterTwoRounds = model.History().size();
  }
  const std::vector<std::string>& kept = model.History();
  EXPECT_LE(kept.size(), keptAfterTwoRounds + kHistoryLines);
  EXPECT_GE(kept.size(), kHistoryLines);
  // The count goes on past the lines let go: it finds the lines since a
  // mark where an index into the history would lie past its end.
  EXPECT_EQ(model.CommittedCount(), committed);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const std::size_t number = committed - kept.size() + i;
    const std::string shown = number % 4 == 1 ? "Command:" + std::to_string(number) + " *Cancel*"
                                              : number % 4 == 3 ? std::to_string(number)
                                                                : "Command:" + std::to_string(number);
    ASSERT_EQ(kept[i], shown) << i;
  }
}

// Lines told before the drawing had a window go ahead of its own, and the
// oldest of all are the ones let go.
TEST(CommandLineModelTest, EarlierLinesGoAheadAndTheOldestAreLetGo) {
  CommandLineModel model;
  for (std::size_t i = 0; i < 2 * kHistoryLines; ++i) model.AddHistoryLine("own " + std::to_string(i));
  model.AddEarlierHistory({"earlier 0", "earlier 1"});
  EXPECT_EQ(model.CommittedCount(), 2 * kHistoryLines);
  EXPECT_LE(model.History().size(), 2 * kHistoryLines);
  EXPECT_EQ(model.History().back(), "own " + std::to_string(2 * kHistoryLines - 1));
  EXPECT_NE(model.History().front().rfind("own ", 0), std::string::npos);
}

}  // namespace
