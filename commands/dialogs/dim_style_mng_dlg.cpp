/*
 * Fills the list of dimension styles from the drawing and keeps the selection and its sample
 * variables in step. OnInitDialog settles which entry is selected and hands it to Select, which
 * looks the style up.
 */
#include "commands/dialogs/dim_style_mng_dlg.h"

#include "commands/dialogs/dialog_text.h"
#include "commands/dialogs/table_lists.h"
#include "database/dim_style.h"
#include "database/graph.h"

void CDimStyleMngDlg::OnInitDialog() {
  if (m_pGraph == nullptr) return;
  m_names = SortedDimStyleNames(*m_pGraph);
  const FcDimStyle* current = m_pGraph->GetCurrentDimStyle();
  const std::string currentName = current != nullptr ? DialogText(*m_pGraph, current->GetName()) : std::string();
  m_strCurrent = "Current Dimension Style : " + currentName;
  int selected = FindListEntry(m_names, m_strSelected);
  // An earlier selection no longer in the list falls back to the current style; if that is missing
  // too, Select gets an empty name.
  if (selected < 0) selected = FindListEntry(m_names, currentName);
  Select(selected >= 0 ? m_names[static_cast<std::size_t>(selected)] : std::string());
}

void CDimStyleMngDlg::Select(const std::string& name) {
  m_strSelected = name;
  const FcDimStyle* style = m_pGraph != nullptr && !name.empty() ? DimStyleOfShownName(*m_pGraph, name) : nullptr;
  m_bSample = style != nullptr;
  // Without a style the old sample values stay, so m_bSample must be tested before they are read.
  if (style != nullptr) m_sampleVars = *style;
}
