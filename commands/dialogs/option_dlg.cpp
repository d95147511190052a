/*
 * Holds the options sheet's working copies between the program settings and the pages. The
 * constructor reads the settings into members, the pages edit those, Refusal tells whether they
 * can be stored, and WriteBack copies them out. WriteBack refuses nothing itself, so Refusal is to
 * be asked first. The free functions convert between stored and shown forms: the search path as a
 * list of folders, the cursor thickness as a choice, colours as list entries.
 */
#include "commands/dialogs/option_dlg.h"

#include <string_view>

#include "commands/dialogs/real_box.h"
#include "database/object.h"
#include "core/next_token.h"
#include "core/value_format.h"

namespace {

constexpr int kBlack = 0;

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

// With save_time 0 and last_save_time 30 the sheet opens with autosave off and 30 as its interval.
// The command-bar line count and the toolbars are not read from the settings here, so they keep
// their defaults until the caller fills them in.
COptionDlg::COptionDlg(const ProgramSettings& settings)
    : m_supportPaths(SplitSupportPath(ReadProgramSetting(&ProgramSettings::search_path, settings))),
      m_bAutoSave(settings.save_time > 0),
      m_nSaveMinutes(settings.save_time > 0 ? settings.save_time : settings.last_save_time),
      m_bBackup(settings.save_backup != 0),
      m_strTemplateFile(ReadProgramSetting(&ProgramSettings::template_file, settings)),
      m_nBackgroundColor(settings.background_color),
      m_nCursorColor(settings.cursor_color),
      m_nCursorSize(settings.cursor_size),
      m_nThicknessChoice(CursorThicknessChoice(settings.cursor_thickness)),
      m_cmdWindow(ReadProgramSetting(&ProgramSettings::command_line, settings)),
      m_bSnapBox(settings.apbox != 0),
      m_nSnapColor(settings.osnap_color),
      m_nSnapMarkerSize(settings.snap_marker_size),
      m_nSnapBoxSize(settings.snap_box_size),
      m_nGripColor(settings.grip_color),
      m_nGripHotColor(settings.grip_hot),
      m_nPickBoxSize(settings.select_box_size),
      m_nGripSize(settings.grip_size),
      m_bBigIcons(settings.big_icon_toolbar != 0) {}

void COptionDlg::FillToolbarRows(CPropertyRows& rows) const {
  for (const ApplicationLink::ToolbarState& toolbar : m_toolbars) {
    rows.AddItem(toolbar.name, toolbar.shown ? "Show" : "Hide", kPropertyChoice, "Show|Hide|");
  }
}

// Rows are matched to toolbars by position, so they must stand in the order FillToolbarRows added
// them. Toolbars beyond the last row keep their state, and a value other than "Show" hides its
// toolbar.
void COptionDlg::TakeToolbarRows(const CPropertyRows& rows) {
  for (std::size_t i = 0; i < m_toolbars.size() && rows.Has(static_cast<int>(i)); ++i) {
    m_toolbars[i].shown = EqualsNoCase(rows.Item(static_cast<int>(i)).value, "Show");
  }
}

std::optional<std::string> COptionDlg::Refusal() const {
  // A longer path would not be read back at the next start, and the
  // program would fall back to its own folders.
  if (JoinSupportPath(m_supportPaths).size() > kMaxStoredPathLength) return SupportPathTooLongMessage();
  // The interval is checked only while autosave is on. Turned off, a number out of range such as 0
  // is let through, and WriteBack then leaves last_save_time as it was.
  if (m_bAutoSave && !InRange(m_nSaveMinutes, 1, kMaxSaveMinutes)) return IntegerRangeMessage(1, kMaxSaveMinutes);
  if (!InRange(m_nCursorSize, 1, kMaxCursorSize)) return IntegerRangeMessage(1, kMaxCursorSize);
  if (!InRange(m_nCmdLines, 1, kMaxCommandBarLines)) return IntegerRangeMessage(1, kMaxCommandBarLines);
  return std::nullopt;
}

void COptionDlg::WriteBack(ProgramSettings& settings) const {
  settings.save_backup = m_bBackup ? 1 : 0;
  settings.save_time = m_bAutoSave ? m_nSaveMinutes : 0;
  // Turned off, autosave keeps the interval the sheet showed to come back
  // to: the one in use, or the one kept while it was off.
  if (InRange(m_nSaveMinutes, 1, kMaxSaveMinutes)) settings.last_save_time = m_nSaveMinutes;
  WriteProgramSetting(&ProgramSettings::search_path, JoinSupportPath(m_supportPaths), settings);
  WriteProgramSetting(&ProgramSettings::template_file, m_strTemplateFile, settings);

  settings.cursor_color = m_nCursorColor;
  settings.background_color = m_nBackgroundColor;
  settings.cursor_size = m_nCursorSize;
  settings.cursor_thickness = CursorThicknessPixels(m_nThicknessChoice);
  WriteProgramSetting(&ProgramSettings::command_line, m_cmdWindow, settings);

  settings.apbox = m_bSnapBox ? 1 : 0;
  settings.snap_marker_size = m_nSnapMarkerSize;
  settings.snap_box_size = m_nSnapBoxSize;
  settings.osnap_color = m_nSnapColor;

  settings.grip_color = m_nGripColor;
  settings.grip_hot = m_nGripHotColor;
  settings.select_box_size = m_nPickBoxSize;
  settings.grip_size = m_nGripSize;

  settings.big_icon_toolbar = m_bBigIcons ? 1 : 0;
}

std::string SupportPathTooLongMessage() {
  return "The support path is too long: at most " + IntToString(static_cast<int>(kMaxStoredPathLength)) +
         " characters.";
}

std::vector<std::string> SplitSupportPath(const std::string& path) {
  std::vector<std::string> paths;
  std::size_t pos = 0;
  while (pos < path.size()) {
    const std::size_t start = pos;
    const std::string_view piece = NextToken(";", pos, path);
    // A zero byte ends the text without moving on.
    if (pos == start) break;
    // The text "a;;b" yields "a", an empty piece that is dropped, and "b".
    if (!piece.empty()) paths.emplace_back(piece);
  }
  return paths;
}

// The separators count toward the length Refusal checks: folders of 10 and 20 characters join to
// 31.
std::string JoinSupportPath(const std::vector<std::string>& paths) {
  std::string joined;
  for (const std::string& path : paths) {
    if (!joined.empty()) joined += ';';
    joined += path;
  }
  return joined;
}

// Widths other than 3 and 5 fall to choice 0, which CursorThicknessPixels turns into 1, so a
// stored 4 becomes 1 when the sheet is written back with that choice unchanged.
int CursorThicknessChoice(int pixels) {
  if (pixels == 3) return 1;
  if (pixels == 5) return 2;
  return 0;
}

int CursorThicknessPixels(int choice) {
  if (choice == 1) return 3;
  if (choice == 2) return 5;
  return 1;
}

std::string OptionColorText(int color) { return color == kBlack ? "Black" : ColorListText(color); }

// Colour 30 with black gives ten entries: black, the seven named ones, 30 and the entry for
// others. Colour 5 without black gives eight, as it is already among the named ones.
std::vector<ColorListEntry> OptionColorEntries(int color, bool withBlack) {
  std::vector<ColorListEntry> entries;
  if (withBlack) entries.push_back({OptionColorText(kBlack), kBlack});
  for (int named = 1; named <= 7; ++named) entries.push_back({OptionColorText(named), named});
  if (color >= 8 && color <= 255) entries.push_back({OptionColorText(color), color});
  entries.push_back({ColorIndexToText(kColorListOthers), kColorListOthers});
  return entries;
}
