/*
 * Moves the text settings of a dimension style between its variables and the page's members.
 * OnInitDialog unpacks them and ApplyToStyle checks and packs them again. Two settings have no
 * variable of their own: the frame is the sign of the gap, and the orientation is spread over two
 * flags. Text style names are held in their shown form and turned back into the stored form when
 * written.
 */
#include "commands/dialogs/dim_text_page.h"

#include <cmath>

#include "commands/dialogs/dialog_text.h"
#include "commands/dialogs/dim_zero_suppression.h"
#include "commands/dialogs/table_lists.h"
#include "database/dim_style.h"
#include "database/object.h"

void CDimTextPage::OnInitDialog(const FcDimVars& vars) {
  m_strTextStyle = DialogText(m_pGraph, vars.dimtxsty.str());
  m_nTextColor = vars.dimclrt;
  m_dTextHeight = vars.dimtxt;
  m_dFractionScale = vars.dimtfac;
  // A gap of -0.09 reads as a frame with an offset of 0.09.
  m_bFrame = vars.dimgap < 0.0;
  m_dOffset = std::fabs(vars.dimgap);
  m_nVertical = vars.dimtad;
  m_nHorizontal = vars.dimjust;
  // dimtih is tested first, so when it is set the value of dimtoh makes no difference.
  if (vars.dimtih != 0) m_nOrientation = kHorizontal;
  else if (vars.dimtoh != 0) m_nOrientation = kIso;
  else m_nOrientation = kAligned;
}

void CDimTextPage::ApplyToStyle(FcDimVars& vars) const {
  if (InRange(m_nTextColor, 0, 256)) vars.dimclrt = static_cast<std::int16_t>(m_nTextColor);
  const int entry = FindListEntry(m_textStyles, m_strTextStyle);
  const std::string chosen =
      entry >= 0 ? StoredTextStyleName(m_pGraph, m_textStyles[static_cast<std::size_t>(entry)]) : "";
  if (entry >= 0 && !EqualsNoCase(vars.dimtxsty.str(), chosen)) {
    // Bound by name when the sheet is accepted: the old handle would win.
    vars.dimtxsty = chosen;
    vars.dimtxstyHandle = 0;
  }
  const double offset = std::fabs(m_dOffset);
  // Zero cannot carry the sign, so a frame with an offset of 0 is stored as a plain 0 and leaves
  // limits and tolerances alone.
  vars.dimgap = m_bFrame && offset > 0.0 ? -offset : offset;
  if (vars.dimgap < 0.0) {
    vars.dimlim = 0;
    vars.dimtol = 0;
  }
  if (InRange(m_nVertical, kCentered, kOutside)) vars.dimtad = static_cast<std::uint8_t>(m_nVertical);
  if (InRange(m_nHorizontal, 0, 4)) vars.dimjust = static_cast<std::uint8_t>(m_nHorizontal);
  if (m_dFractionScale > 0.0) vars.dimtfac = m_dFractionScale;
  if (m_dTextHeight > 0.0) vars.dimtxt = m_dTextHeight;
  // An unknown orientation leaves both flags as they were; code added below this return would be
  // skipped as well.
  if (!InRange(m_nOrientation, kHorizontal, kIso)) return;
  vars.dimtih = m_nOrientation == kHorizontal ? 1 : 0;
  // Horizontal writes 1 and 1, iso 0 and 1, aligned 0 and 0, which OnInitDialog reads back as the
  // same three choices.
  vars.dimtoh = m_nOrientation == kAligned ? 0 : 1;
}

int CDimTextPage::SelectedTextStyle() const {
  for (std::size_t i = 0; i < m_textStyles.size(); ++i)
    if (StartsWithNoCase(m_textStyles[i], m_strTextStyle)) return static_cast<int>(i);
  return -1;
}
