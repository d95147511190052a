#pragma once

// The random form of the day's sequences, in two lengths. The day's
// length: four or five steps, each a day step (undo_steps.h) or an
// Explode, Move, Hatch, linear dimension, text edit or layer rename, with
// Undo and Redo to random depths after each and DXF saves at random
// points. The long one: six to eight steps that start with a move,
// rotation, scale or explode of a dimension, leader or block reference,
// hold a whole-drawing step (Paste, Purge, Insert of a drawing) after it,
// and save as DXF or DWG between them. Each is the script bytes the undo
// fuzz target reads (undo_script.h). A seed gives the same script
// everywhere: the test runs the seeds below, and make_seeds.py writes the
// same scripts, from this table and the same generator, as seeds of the
// fuzz target.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/undo_steps.h"

namespace undo_script {

// The day steps the step bytes below count with.
inline constexpr std::size_t kFormDaySteps = 13;
// A script's step bytes for Undo, Redo and a save as DXF and as DWG.
inline constexpr std::uint8_t kFormUndo = 19;
inline constexpr std::uint8_t kFormRedo = 21;
inline constexpr std::uint8_t kFormSave = 26;
inline constexpr std::uint8_t kFormDwgSave = 27;
// The day steps that replace the whole drawing's records: the paste, the
// purge and the insert of a drawing.
inline constexpr std::uint8_t kFormWholeDrawingSteps[] = {8, 9, 10};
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
      {"an edit of a dimension, leader or block", {28, -1, -1, -1, -1}},
  };
  return steps;
}
// The day's length draws from the form steps before the edit of a
// dimension, leader or block, which the long one starts with.
inline constexpr std::size_t kFormDayLengthSteps = 6;

enum class FormLength { kDay, kLong };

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

// The script of the seed; the name of each of its steps goes to names
// where given.
inline std::vector<std::uint8_t> RandomFormScript(std::uint32_t seed, FormLength length = FormLength::kDay,
                                                  std::vector<std::string>* names = nullptr) {
  FormRandom random(seed);
  std::vector<std::uint8_t> script;
  const bool day = length == FormLength::kDay;
  const std::uint32_t steps = day ? 4 + random.Next(2) : 6 + random.Next(3);
  const std::uint32_t whole = day ? steps : 1 + random.Next(steps - 1);
  const std::size_t formSteps = day ? kFormDayLengthSteps : FormSteps().size();
  const auto kinds = static_cast<std::uint32_t>(kFormDaySteps + formSteps);
  const auto named = [names](const char* name) {
    if (names != nullptr) names->emplace_back(name);
  };
  const auto appendDayStep = [&script, &named](std::size_t kind) {
    named(DaySteps()[kind].name);
    script.push_back(static_cast<std::uint8_t>(kind));
    const std::vector<std::uint8_t>& answers = DaySteps()[kind].answers;
    script.insert(script.end(), answers.begin(), answers.end());
  };
  for (std::uint32_t i = 0; i < steps; ++i) {
    const std::uint32_t kind = day || i > 0 ? random.Next(kinds) : kinds - 1;
    if (i == whole) {
      appendDayStep(kFormWholeDrawingSteps[random.Next(std::size(kFormWholeDrawingSteps))]);
    } else if (kind < kFormDaySteps) {
      appendDayStep(kind);
    } else {
      named(FormSteps()[kind - kFormDaySteps].name);
      for (const int byte : FormSteps()[kind - kFormDaySteps].bytes)
        script.push_back(static_cast<std::uint8_t>(byte < 0 ? random.Next(256) : static_cast<std::uint32_t>(byte)));
    }
    const std::uint32_t undos = random.Next(4);
    script.insert(script.end(), undos, kFormUndo);
    script.insert(script.end(), random.Next(undos + 1), kFormRedo);
    if (random.Next(3) == 0) script.push_back(day || random.Next(2) == 0 ? kFormSave : kFormDwgSave);
  }
  return script;
}

}  // namespace undo_script
