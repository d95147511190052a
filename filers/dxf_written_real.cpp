/*
 * Where the kind is not binary DXF the written texts decide: at precision 2, 1.001 and 1.0 both
 * give "1.0" and match.
 */
#include "filers/dxf_written_real.h"

#include <string>

#include "filers/dxf_values.h"
#include "filers/filer.h"

bool WritesAsSameDxfReal(const FcFiler& filer, double value, double other) {
  if (filer.GetKind() == FcFileKind::kBinaryDxf) return value == other;
  std::string valueText;
  std::string otherText;
  AppendDxfReal(valueText, value, filer.GetPrecision());
  AppendDxfReal(otherText, other, filer.GetPrecision());
  return valueText == otherText;
}
