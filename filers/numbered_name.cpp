#include "filers/numbered_name.h"

#include "core/code_pages.h"
#include "filers/dxf_group_codes.h"

std::string NumberedName(std::string_view name, int codePage, const std::function<bool(const std::string&)>& taken) {
  // Room for the number within the longest name a DXF file keeps.
  constexpr std::size_t kMaxBase = kDxfMaxNameBytes - 11;
  const std::string base(name.substr(0, WholeCharactersLength(name, kMaxBase, codePage)));
  for (int n = 0;; ++n) {
    std::string unique = base + std::to_string(n);
    if (!taken(unique)) return unique;
  }
}
