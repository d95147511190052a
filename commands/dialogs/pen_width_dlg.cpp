/*
 * Edits a working copy of the print widths, held in inches whichever unit is shown. Millimetres
 * exist only in the box text: ApplyWidth converts typed text to inches and WidthText converts
 * back, so SelectUnit alters no width. Select must run before ApplyWidth, which writes to the
 * selected entries, and Accept hands the table to the program settings.
 */
#include "commands/dialogs/pen_width_dlg.h"

#include <QSettings>
#include <cmath>

#include "commands/dialogs/dialog_settings.h"
#include "commands/dialogs/dialog_values.h"
#include "commands/dialogs/print_units.h"
#include "commands/dialogs/real_box.h"
#include "shell/application_link.h"

namespace {

const QString kPenWidthSection = QStringLiteral("PenWidthSet");

}  // namespace

void CPenWidthDlg::OnInitDialog() {
  const std::unique_ptr<QSettings> store = OpenDialogSettings();
  // A missing unit, or a number other than kUnitMm, counts as inches.
  m_nUnit = ReadDialogWhole(*store, kPenWidthSection, "unit").value_or(kUnitInch) == kUnitMm ? kUnitMm : kUnitInch;
  m_widths = ReadProgramSetting(&ProgramSettings::print_pen_width);
  Select({});
}

void CPenWidthDlg::Select(const std::vector<int>& indices) {
  m_selected.clear();
  // Index 0 has a table entry but is dropped here, so ApplyWidth leaves its width alone.
  for (int index : indices)
    if (index >= 1 && index < kPenColorCount) m_selected.push_back(index);
  m_nSelected = m_selected.size() == 1 ? m_selected.front() : -1;
}

std::string CPenWidthDlg::ColorText() const {
  // m_nSelected is -1 for several as well as for none, so the count is tested first.
  if (m_selected.size() > 1) return "Color varies";
  if (m_nSelected < 0) return {};
  return ColorIndexToText(static_cast<short>(m_nSelected));
}

std::string CPenWidthDlg::WidthText(int index) const {
  if (index < 0 || index >= kPenColorCount) return {};
  if (m_nUnit == kUnitMm) return ExactBoxText(m_widths[index], 4, kMmPerInch, kInchPerMm);
  return ExactBoxText(m_widths[index], 4);
}

std::string CPenWidthDlg::ApplyWidth(const std::string& text) {
  double value = 0.0;
  // A negative or endless width has no line to print.
  if (!ReadRealBox(text, value) || !std::isfinite(value) || value < 0.0) return kInvalidNumber;
  const double inches = m_nUnit == kUnitMm ? value * kInchPerMm : value;
  for (int index : m_selected) m_widths[index] = inches;
  return {};
}

void CPenWidthDlg::SelectUnit(int unit) { m_nUnit = unit == kUnitMm ? kUnitMm : kUnitInch; }

void CPenWidthDlg::Accept() {
  // Set before the settings are stored, so that the new widths are among them.
  WriteProgramSetting(&ProgramSettings::print_pen_width, m_widths);
  StoreAcceptedProgramSettings();
  // A store that cannot be written loses the unit, not the widths.
  const std::unique_ptr<QSettings> store = OpenDialogSettings();
  WriteDialogValue(*store, kPenWidthSection, "unit", m_nUnit);
  store->sync();
}
