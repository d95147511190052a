/*
 * Gathers typed characters into a pending line and moves it, prompt included, into the history
 * when it ends, is cancelled or is echoed. Commit counts the lines it adds, while earlier history
 * goes in ahead uncounted. Both then trim the list.
 */
#include "window/command_line_model.h"

#include <utility>

#include "core/utf8_characters.h"
#include "window/typed_control_chars.h"

ViewFrameLink::LineEnd CommandLineModel::Feed(char ch, bool blankIsText, std::string& line) {
  if (ch == '\r' || ch == '\n' || (ch == ' ' && !blankIsText)) {
    line = input_;
    // Must precede the clearing: prompt "To point" and input "5,5" commit as "To point:5,5", while
    // line gets just "5,5".
    Commit(DisplayedLine());
    input_.clear();
    prompt_.clear();
    return ViewFrameLink::LineEnd::kLine;
  }
  if (ch == kEscape) {
    Commit(DisplayedLine() + (input_.empty() && !active_ ? "" : " *Cancel*"));
    input_.clear();
    prompt_.clear();
    return ViewFrameLink::LineEnd::kCancel;
  }
  if (ch == kBackspace) {
    EraseLastUtf8Character(input_);
    return ViewFrameLink::LineEnd::kNone;
  }
  input_ += ch;
  return ViewFrameLink::LineEnd::kNone;
}

void CommandLineModel::SetActive(bool active) {
  active_ = active;
  if (!active) prompt_.clear();
}

void CommandLineModel::Echo(std::string& text) {
  input_ += text;
  text = input_;
  Commit(DisplayedLine());
  input_.clear();
}

std::string CommandLineModel::DisplayedLine() const {
  return (active_ || !prompt_.empty() ? prompt_ : std::string("Command")) + ":" + input_;
}

void CommandLineModel::AddEarlierHistory(const std::vector<std::string>& lines) {
  history_.insert(history_.begin(), lines.begin(), lines.end());
  LetGoOfOldLines(history_);
}

void CommandLineModel::Commit(std::string line) {
  history_.push_back(std::move(line));
  ++committed_;
  LetGoOfOldLines(history_);
}

void LetGoOfOldLines(std::vector<std::string>& history) {
  // At 4000 lines nothing goes; at 4001 the oldest 2001 do, which shifts every index.
  if (history.size() <= 2 * kHistoryLines) return;
  history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(kHistoryLines));
}
