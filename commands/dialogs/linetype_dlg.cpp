/*
 * Edits a working copy of the linetype table with the current linetype and the two linetype
 * scales, and writes them to the drawing in Apply. Load comes first and takes the starting values
 * from the system variables. The current linetype is held by name, so Rename has to keep it in
 * step. The editing calls return a message when they refuse and an empty text otherwise.
 */
#include "commands/dialogs/linetype_dlg.h"

#include <cctype>

#include "commands/dialogs/dialog_text.h"
#include "core/value_parse.h"
#include "database/graph.h"
#include "database/linetype.h"

namespace {

constexpr const char* kFixedName =
    "Can't rename the linetype!\nYou can't rename the follow linetype:\nBylayer,ByBlock and Continuous.";

// The linetypes every drawing has and that layers and entities name.
bool IsFixedName(std::string_view name) {
  return EqualsNoCase(name, "ByLayer") || EqualsNoCase(name, "ByBlock") || EqualsNoCase(name, "Continuous");
}

// The first character may be any; the others letters, digits or "_".
bool IsValidName(std::string_view name) {
  if (name.empty()) return false;
  for (std::size_t i = 1; i < name.size(); ++i) {
    // The cast keeps isalnum defined for bytes above 127, which are then refused. "-dash_2" passes
    // because its first character is free; "dash-2" does not.
    const unsigned char ch = static_cast<unsigned char>(name[i]);
    if (ch >= 0x80 || (!std::isalnum(ch) && ch != '_')) return false;
  }
  return true;
}

}  // namespace

void CLineTypeDlg::Load() {
  if (m_pGraph == nullptr) return;
  const FcSystemVar& vars = m_pGraph->GetSysVars();
  m_strCurLinetype = vars.celtype.str();
  m_dEntityScale = vars.celtscale;
  m_dGlobalScale = vars.ltscale;
  m_bScaleChanged = false;
  m_table.Load(*m_pGraph);
}

std::string CLineTypeDlg::MakeCurrent(const std::vector<int>& rows) {
  if (rows.size() > 1)
    return "Can't set more than one linetypes to current linetype!\nPlease select one linetype.";
  if (rows.empty() || rows[0] < 0 || rows[0] >= m_table.GetCount())
    return "Please select one linetype which you want to set current linetype.";
  m_strCurLinetype = m_table.GetAt(rows[0]).GetName();
  return {};
}

std::string CLineTypeDlg::CurrentLabel() const { return "Current Linetype: " + DialogText(m_pGraph, m_strCurLinetype); }

std::string CLineTypeDlg::Rename(int row, std::string_view shown) {
  if (row < 0 || row >= m_table.GetCount()) return {};
  if (IsFixedName(m_table.GetAt(row).GetName())) return kFixedName;
  // A name left as it was shown keeps its bytes.
  if (shown == m_table.ShownName(row)) return {};
  // The tests are on what the linetype keeps of a long name.
  const std::string name = DrawingName(m_pGraph, shown);
  if (!IsValidName(name)) return "Invalid linetype name!";
  for (int other = 0; other < m_table.GetCount(); ++other)
    if (other != row && SameTableName(m_pGraph, m_table.GetAt(other).GetName(), name))
      return "Duplicate linetype name!";
  FcLineType& record = m_table.GetAt(row);
  // Must come before SetName: the old name is what shows that this record is the current linetype.
  if (SameTableName(m_pGraph, record.GetName(), m_strCurLinetype)) m_strCurLinetype = name;
  record.SetName(name);
  return {};
}

std::string CLineTypeDlg::SetScales(std::string_view entityScale, std::string_view globalScale) {
  double entity = 0.0;
  double global = 0.0;
  // Both texts are parsed into locals first, so one bad number leaves both scales as they were.
  if (!ParseReal(entityScale, entity) || !ParseReal(globalScale, global)) return "Please enter a number.";
  m_dEntityScale = entity;
  m_dGlobalScale = global;
  // Measured against the drawing, so typing the old global scale again clears the flag.
  m_bScaleChanged = m_pGraph != nullptr && global != m_pGraph->GetSysVars().ltscale;
  return {};
}

void CLineTypeDlg::Apply() {
  if (m_pGraph == nullptr) return;
  FcSystemVar& vars = m_pGraph->GetSysVars();
  // A scale of zero or less is passed over and the drawing keeps its own.
  if (m_dEntityScale > 0.0) vars.celtscale = m_dEntityScale;
  if (m_dGlobalScale > 0.0) vars.ltscale = m_dGlobalScale;
  m_table.WriteBack(*m_pGraph);
  // Last, so that a linetype renamed or loaded in the dialog is in the drawing's table before it
  // is made current by name.
  m_pGraph->SetCurrentLinetype(m_strCurLinetype);
}
