#include "fonts/outline_numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "fonts/point_chain.h"

namespace {

// A number names the outline it was given for, a copy or a moved-to chain
// (at another address) is not named by its source's number, and the number
// of an outline gone goes to the next outline listed, so that the numbers
// stay as few as the outlines alive.
TEST(OutlineNumbersTest, NumbersNameTheirOutlinesAndComeBackWhenTheyGo) {
  auto first = std::make_unique<PointChain>();
  const PointChain second;
  const std::uint32_t firstNumber = NumberOfOutline(*first);
  const std::uint32_t secondNumber = NumberOfOutline(second);
  EXPECT_NE(firstNumber, 0u);
  EXPECT_NE(firstNumber, secondNumber);
  EXPECT_EQ(NumberOfOutline(*first), firstNumber);
  EXPECT_EQ(OutlineOfNumber(firstNumber), first.get());
  EXPECT_EQ(OutlineOfNumber(secondNumber), &second);

  const PointChain copy = *first;
  PointChain moved = std::move(*first);
  EXPECT_NE(NumberOfOutline(copy), firstNumber);
  EXPECT_NE(NumberOfOutline(moved), firstNumber);
  EXPECT_EQ(OutlineOfNumber(firstNumber), first.get());

  first.reset();
  const PointChain next;
  EXPECT_EQ(NumberOfOutline(next), firstNumber);
  EXPECT_EQ(OutlineOfNumber(firstNumber), &next);
}

// Regen threads ask for the numbers of the same glyphs at once: each
// outline is listed once, and every thread gets its one number.
TEST(OutlineNumbersTest, ThreadsAskingAtOnceGetOneNumberAnOutline) {
  constexpr std::size_t kOutlines = 64;
  constexpr int kThreads = 4;
  const std::vector<PointChain> outlines(kOutlines);
  std::vector<std::vector<std::uint32_t>> seen(kThreads, std::vector<std::uint32_t>(kOutlines));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (std::size_t i = 0; i < kOutlines; ++i) seen[t][i] = NumberOfOutline(outlines[i]);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t i = 0; i < kOutlines; ++i) {
    EXPECT_EQ(OutlineOfNumber(seen[0][i]), &outlines[i]);
    for (int t = 1; t < kThreads; ++t) EXPECT_EQ(seen[t][i], seen[0][i]);
  }
}

}  // namespace
