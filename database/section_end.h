#pragma once

#include <string_view>

class FcFiler;

// A writer that leaves out a section's ENDSEC goes on with the next section
// or ends the file there: group 0 "SECTION" or "EOF", met where a record of
// the section could stand, ends the section, as a repair counted once
// however many readers meet the group, which is left to be read again.
// False, and nothing read back, for a group 0 of another name.
bool EndsSectionWithoutEndsec(FcFiler& filer, std::string_view name);
