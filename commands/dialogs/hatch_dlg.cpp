/*
 * Supplies the logic of the hatch dialog and of its pattern picture pages. The pattern file is
 * read into parallel lists of names and memos, from which the shown list is built, with the
 * caller's pattern added when the file lacks it. Close then decides whether a button may end the
 * dialog and which pattern it leaves behind.
 */
#include "commands/dialogs/hatch_dlg.h"

#include <algorithm>
#include <string_view>

#include "commands/hatch/hatch_settings.h"
#include "database/object.h"
#include "entities/hatch/hatch_pattern.h"
#include "filers/filer.h"
#include "filers/file_object.h"

namespace {

constexpr std::string_view kAnsiPrefix = "ANSI";
constexpr std::string_view kIsoPrefix = "KOVRA_ISO";

}  // namespace

std::string CHatchDlg::LoadPatterns() {
  // Cleared before the file is looked for, so a failed load leaves no names from an earlier one.
  m_names.clear();
  m_memos.clear();
  std::string path;
  if (!FindPatternFile(path)) return "Can't find kovra.pat file!";
  FcFiler filer;
  if (!filer.Open(path, kFcOpenRead, FcFileKind::kAsciiDxf)) return "Can't open kovra.pat file!";
  std::string line;
  while (filer.ReadLine(line)) {
    // Listed by the name the pattern is loaded by, or a chosen one would
    // not be found.
    const std::string_view name = PatternHeaderName(line);
    if (name.empty()) continue;
    const std::size_t comma = line.find(',');
    std::string memo = comma == std::string::npos ? std::string() : line.substr(comma + 1);
    m_names.emplace_back(name);
    // Each name gets a memo, a blank if need be, because MemoText finds the memo by the name's
    // index.
    m_memos.push_back(memo.empty() ? " " : std::move(memo));
  }
  return {};
}

int CHatchDlg::OnInitDialog() {
  m_list = m_names;
  if (m_strPattern.empty()) return m_list.empty() ? -1 : 0;
  const auto found = std::find(m_list.begin(), m_list.end(), m_strPattern);
  if (found != m_list.end()) return static_cast<int>(found - m_list.begin());
  // Added to the shown list only. With three patterns in the file it becomes entry 3, past the
  // last memo, so MemoText answers "No memo" for it.
  m_list.push_back(m_strPattern);
  return static_cast<int>(m_list.size()) - 1;
}

std::string CHatchDlg::MemoText(int entry) const {
  if (entry < 0 || entry >= static_cast<int>(m_memos.size())) return "No memo";
  return "Memo: " + m_memos[entry];
}

std::string CHatchDlg::Refusal() const {
  if (m_nPatternType == kPredefined && m_dScale <= 0.0) return "Scale must be greater than zero!";
  if (m_nPatternType == kUserDefined && m_dSpacing == 0.0) return "Space can't be zero!";
  return {};
}

// Only Apply and Preview can be held back, by unread boxes, a refusal or a missing predefined
// selection. Other codes end the dialog even with a refusal, which message still carries. An empty
// selection leaves m_strPattern as it was.
bool CHatchDlg::Close(int code, bool boxesRead, const std::string& selected, std::string& message) {
  message = boxesRead ? Refusal() : std::string();
  const bool accepting = code == kApply || code == kPreview;
  if (accepting && (!boxesRead || !message.empty())) return false;
  if (accepting && IsPredefined() && selected.empty()) return false;
  if (!selected.empty()) m_strPattern = selected;
  return true;
}

int CHatchPatDlg::PageOf(const std::string& pattern) {
  if (StartsWithNoCase(pattern, kAnsiPrefix)) return kAnsiPage;
  if (StartsWithNoCase(pattern, kIsoPrefix)) return kIsoPage;
  return kOtherPage;
}

// Filtering through PageOf puts each name on exactly one page.
std::vector<std::string> CHatchPatDlg::NamesOn(int page) const {
  std::vector<std::string> names;
  if (m_pNames == nullptr) return names;
  for (const std::string& name : *m_pNames)
    if (PageOf(name) == page) names.push_back(name);
  return names;
}
