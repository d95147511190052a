/*
 * Converts between a symbol's place in rows of five and its point mode, and between the symbol
 * size and its box text.
 */
#include "commands/dialogs/ptype_dlg.h"

#include <cmath>

#include "commands/dialogs/real_box.h"
#include "core/value_parse.h"

int CPTypeDlg::ModeOfSample(int sample) { return sample / 5 * 32 + sample % 5; }

// Mode 66 is row 2, column 2, so sample 12; mode 37 leaves remainder 5 and gives -1.
int CPTypeDlg::SampleOfMode(int mode) {
  if (mode < 0 || mode % 32 > 4 || mode >= 128) return -1;
  return mode / 32 * 5 + mode % 32;
}

std::string CPTypeDlg::SetSizeText(std::string_view text) {
  double size = 0.0;
  if (!ParseReal(text, size)) return "Parameter error!";
  m_dSize = std::fabs(size);
  return {};
}

std::string CPTypeDlg::SizeText() const { return ExactBoxText(m_dSize, 4); }
