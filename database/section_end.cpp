/*
 * Recognises the group that ends a section lacking its ENDSEC, puts it back and counts the repair.
 */
#include "database/section_end.h"

#include "database/object.h"
#include "filers/filer.h"

bool EndsSectionWithoutEndsec(FcFiler& filer, std::string_view name) {
  if (!EqualsNoCase(name, "SECTION") && !EqualsNoCase(name, "EOF")) return false;
  filer.UnreadGroup();
  filer.CountRepairOfLastGroup("ENDSEC");
  return true;
}
