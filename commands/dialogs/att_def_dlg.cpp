/*
 * Starts the dialog's style from the drawing, leaving m_strStyle alone without a drawing or
 * current style, and works out the tag's note afresh on each call.
 */
#include "commands/dialogs/att_def_dlg.h"

#include "commands/dialogs/attribute_tag.h"
#include "commands/dialogs/dialog_text.h"
#include "database/graph.h"
#include "database/text_style.h"

void CAttDefDlg::OnInitDialog() {
  if (m_pGraph == nullptr) return;
  if (const FcTextStyle* style = m_pGraph->GetCurrentTextStyle()) m_strStyle = DialogText(*m_pGraph, style->GetName());
}

std::string CAttDefDlg::TagNote() const { return AttributeTagNote(m_strTag); }
