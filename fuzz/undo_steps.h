#pragma once

// The steps of a day's work that each leave one undo step of a different
// kind: a table change in its dialog or on the command line, a block, a
// UCS, a draw order, an image attached, the steps that snapshot the whole
// drawing (Paste, Purge, Insert of a drawing file) and two plain edits.
// The undo fuzz target's commands start with them, and the test of every
// sequence runs each sequence of up to three of them; make_seeds.py reads
// this table for the fuzz target's seeds, one entry a line.

#include <cstdint>
#include <string>
#include <vector>

namespace undo_script {

struct DayStep {
  const char* name;
  // The command and its answers; the steps that select take the newest
  // entity.
  std::vector<std::string> lines;
  // The bytes its dialogs take from the script, as the test and the seeds
  // give them: the layer dialog colours one layer, the text style dialog
  // changes a style's width, the purge takes every page, the insert and
  // the image go beside the drawing.
  std::vector<std::uint8_t> answers;
};

inline const std::vector<DayStep>& DaySteps() {
  static const std::vector<DayStep> steps = {
      {"a layer change", {"layer"}, {0, 13, 1, 1}},
      {"a text style change", {"style"}, {5}},
      {"a linetype loaded", {"-linetype", "c", "DOTS", "Dots", "0,-0.25", ""}, {}},
      {"a dimension style change", {"-dimstyle", "m", "Plans", "dimtxt", "3.5", "", ""}, {}},
      {"a block", {"-block", "BOX", "0,0", "l", ""}, {}},
      {"a UCS", {"ucs", "m", "10,20"}, {}},
      {"a draw order", {"draworder", "l", "", "b"}, {}},
      {"an image attached", {"imageattach"}, {0}},
      {"a paste", {"pasteclip", "300,100", "", "", ""}, {}},
      {"a purge", {"purge"}, {0xff}},
      {"an insert of a drawing", {"insert"}, {0, 0, 1}},
      {"an erase", {"erase", "l", ""}, {}},
      {"a line", {"line", "0,0", "3,3", ""}, {}},
  };
  return steps;
}

// The script of a sequence of day steps: each step's number, then its
// answers.
inline std::vector<std::uint8_t> DayScript(const std::vector<std::size_t>& sequence) {
  std::vector<std::uint8_t> script;
  for (const std::size_t step : sequence) {
    script.push_back(static_cast<std::uint8_t>(step));
    const std::vector<std::uint8_t>& answers = DaySteps()[step].answers;
    script.insert(script.end(), answers.begin(), answers.end());
  }
  return script;
}

}  // namespace undo_script
