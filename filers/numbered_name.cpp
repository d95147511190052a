#include "filers/numbered_name.h"

#include "core/code_pages.h"
#include "filers/dxf_group_codes.h"

namespace {

thread_local std::size_t tries = 0;

std::string BaseOf(std::string_view name, int codePage) {
  // Room for the number within the longest name a DXF file keeps.
  constexpr std::size_t kMaxBase = kDxfMaxNameBytes - 11;
  return std::string(name.substr(0, WholeCharactersLength(name, kMaxBase, codePage)));
}

// The first number from the one given that makes a name not taken.
int FirstFreeNumber(const std::string& base, int from, const FcNumberedNames::Taken& taken) {
  for (int n = from;; ++n) {
    ++tries;
    if (!taken(base + std::to_string(n))) return n;
  }
}

}  // namespace

std::string NumberedName(std::string_view name, int codePage, const std::function<bool(const std::string&)>& taken) {
  const std::string base = BaseOf(name, codePage);
  return base + std::to_string(FirstFreeNumber(base, 0, taken));
}

std::string FcNumberedNames::Next(std::string_view name, int codePage, const Key& key, const Taken& taken) {
  const std::string base = BaseOf(name, codePage);
  int& next = next_[key ? key(base) : base];
  const int n = FirstFreeNumber(base, next, taken);
  next = n;
  return base + std::to_string(n);
}

std::size_t NumberedNameTriesOnThisThread() { return tries; }
