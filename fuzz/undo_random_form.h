#pragma once

// The random form of the day's sequences: four or five steps, each a day
// step (undo_steps.h) or an Explode, Move, Hatch, linear dimension, text
// edit or layer rename, with Undo and Redo to random depths after each and
// saves at random points, as the script bytes the undo fuzz target reads
// (undo_script.h). A seed gives the same script everywhere: the test runs
// the seeds below, and make_seeds.py writes the same scripts, from this
// table and the same generator, as seeds of the fuzz target.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/undo_steps.h"

namespace undo_script {

// The day steps the step bytes below count with.
inline constexpr std::size_t kFormDaySteps = 13;
// A script's step bytes for Undo, Redo and a save.
inline constexpr std::uint8_t kFormUndo = 19;
inline constexpr std::uint8_t kFormRedo = 21;
inline constexpr std::uint8_t kFormSave = 26;
// Each step beyond the day's: its step byte and answer bytes, -1 for a
// byte the generator draws.
struct FormStep {
  const char* name;
  std::vector<int> bytes;
};

inline const std::vector<FormStep>& FormSteps() {
  static const std::vector<FormStep> steps = {
      {"an explode", {23, -1}},
      {"a move", {14, -1, -1, -1}},
      {"a hatch", {24, -1}},
      {"a linear dimension", {18, -1, -1, -1}},
      {"a text edit", {25, -1, -1}},
      {"a layer renamed", {0, 0, 4, -1, 1}},
  };
  return steps;
}

// Between them the seeds take every kind of step.
inline constexpr std::uint32_t kRandomFormSeeds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

// Draws the numbers of a script: a 64-bit linear congruential generator,
// of which each draw is the high 31 bits.
class FormRandom {
 public:
  explicit FormRandom(std::uint32_t seed) : state_(seed) {}
  std::uint32_t Next(std::uint32_t bound) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state_ >> 33) % bound;
  }

 private:
  std::uint64_t state_;
};

inline std::vector<std::uint8_t> RandomFormScript(std::uint32_t seed) {
  FormRandom random(seed);
  std::vector<std::uint8_t> script;
  const std::uint32_t steps = 4 + random.Next(2);
  const auto kinds = static_cast<std::uint32_t>(kFormDaySteps + FormSteps().size());
  for (std::uint32_t i = 0; i < steps; ++i) {
    const std::uint32_t kind = random.Next(kinds);
    if (kind < kFormDaySteps) {
      script.push_back(static_cast<std::uint8_t>(kind));
      const std::vector<std::uint8_t>& answers = DaySteps()[kind].answers;
      script.insert(script.end(), answers.begin(), answers.end());
    } else {
      for (const int byte : FormSteps()[kind - kFormDaySteps].bytes)
        script.push_back(static_cast<std::uint8_t>(byte < 0 ? random.Next(256) : static_cast<std::uint32_t>(byte)));
    }
    const std::uint32_t undos = random.Next(4);
    script.insert(script.end(), undos, kFormUndo);
    script.insert(script.end(), random.Next(undos + 1), kFormRedo);
    if (random.Next(3) == 0) script.push_back(kFormSave);
  }
  return script;
}

}  // namespace undo_script
