/*
 * Reads a linetype file into rows and loads the selected ones into the dialog's table copy. Rows
 * and selection flags share one index, so reading a file sizes the flags anew. The table copy also
 * supplies the graph for reading and showing names, so it is set before a file is read.
 */
#include "commands/dialogs/load_ltype_dlg.h"

#include <algorithm>

#include "commands/dialogs/dialog_text.h"
#include "commands/dialogs/linetype_table_copy.h"
#include "commands/settings/linetype_file.h"
#include "platform/file_system.h"
#include "platform/program_settings.h"

// The search path is tried only when the program's own file is not found; if both fail, nothing is
// read and the earlier path and rows stay.
void CLoadLTypeDlg::ReadProgramFile() {
  std::string path;
  if (FindProgramLinetypeFile(path) ||
      FindFileInPathList(ReadProgramSetting(&ProgramSettings::search_path), &path, kLinetypeFile))
    ReadFile(path);
}

void CLoadLTypeDlg::ReadFile(const std::string& path) {
  m_strPath = path;
  m_passedOver.clear();
  for (const FcLinetypeFileLine& line : m_loaded.LoadFromFile(path, Graph()))
    m_passedOver.push_back(PassedOverLinetypeLine(line));
  m_selected.assign(static_cast<std::size_t>(m_loaded.GetCount()), false);
}

const FcGraph* CLoadLTypeDlg::Graph() const { return m_pTable != nullptr ? m_pTable->GetGraph() : nullptr; }

std::string CLoadLTypeDlg::ShownName(int row) const { return DialogText(Graph(), m_loaded.GetAt(row)->GetName()); }

std::string CLoadLTypeDlg::ShownDescription(int row) const {
  return DialogText(Graph(), m_loaded.GetAt(row)->GetDescription());
}

bool CLoadLTypeDlg::AnySelected() const { return std::ranges::find(m_selected, true) != m_selected.end(); }

std::string CLoadLTypeDlg::ReloadQuestion(const std::string& name) {
  return "Linetype " + name + " is already loaded. Reload it?";
}

void CLoadLTypeDlg::LoadSelected(const AskReload& ask) {
  if (m_pTable == nullptr) return;
  enum class Mode { kAsk, kReloadAll, kSkipAll } mode = Mode::kAsk;
  for (int row = 0; row < m_loaded.GetCount() && row < static_cast<int>(m_selected.size()); ++row) {
    if (!m_selected[static_cast<std::size_t>(row)]) continue;
    const FcLineType& loaded = *m_loaded.GetAt(row);
    // The lookup runs against the table as it grows: when two selected rows share a new name, the
    // first is appended and the second counts as already loaded.
    const int existing = m_pTable->FindByName(loaded.GetName());
    if (existing < 0) {
      m_pTable->Append(loaded);
      continue;
    }
    // After "yes to all" or "no to all", later clashes are answered without asking. Names the
    // table lacks are still appended in either mode.
    Reload answer = mode == Mode::kReloadAll ? Reload::kYes
                    : mode == Mode::kSkipAll ? Reload::kNo
                                             : ask(ShownName(row));
    if (answer == Reload::kCancel) return;
    if (answer == Reload::kYesToAll) mode = Mode::kReloadAll;
    if (answer == Reload::kNoToAll) mode = Mode::kSkipAll;
    if (answer == Reload::kYes || answer == Reload::kYesToAll) m_pTable->Reload(existing, loaded);
  }
}
