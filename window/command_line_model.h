#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "shell/view_frame_link.h"

// The history lines the command-line panels keep; older ones scroll out
// for good.
inline constexpr std::size_t kHistoryLines = 2000;

// Lets go of the oldest lines once twice as many as the panels show are
// kept: each line is moved a bounded number of times on average.
void LetGoOfOldLines(std::vector<std::string>& history);

// What one drawing's command line holds: the prompt, the typed and not yet
// committed input, and the committed lines. The drawing window feeds it
// and the command-line bar shows it; each drawing keeps its own, so a
// half-typed line survives switching drawings. Typed text is UTF-8: the
// view turns it into the drawing's code page where it enters the drawing.
class CommandLineModel {
 public:
  ViewFrameLink::LineEnd Feed(char ch, bool blankIsText, std::string& line);
  void SetPrompt(const std::string& text) { prompt_ = text; }
  void SetActive(bool active);
  // Commits the pending input followed by the text; text becomes the whole
  // committed input.
  void Echo(std::string& text);
  void AddHistoryLine(const std::string& text) { Commit(text); }
  // Lines committed before this drawing's own, ahead of them.
  void AddEarlierHistory(const std::vector<std::string>& lines);

  bool HasInput() const { return !input_.empty(); }
  const std::string& Input() const { return input_; }
  // The line as shown: the prompt (or "Command") and what was typed.
  std::string DisplayedLine() const;
  // The newest committed lines, the oldest first: every line the panels
  // can show, and at most as many again, so that a drawing worked on for
  // days does not keep every line it ever told.
  const std::vector<std::string>& History() const { return history_; }
  // Every line ever committed here, those let go of among them: the lines
  // committed since an earlier count are the last of History(), however
  // many older ones went in between.
  std::size_t CommittedCount() const { return committed_; }

 private:
  void Commit(std::string line);

  std::string input_;
  std::string prompt_;
  bool active_ = false;
  std::vector<std::string> history_;
  std::size_t committed_ = 0;
};
