#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/code_pages.h"

class FcObject;

// A name longer than a record holds keeps its first whole characters of
// the code page.
inline std::string CutName(std::string_view text, std::size_t limit, int codePage) {
  return std::string(WholeCharactersWithin(text, limit, codePage));
}

// The code page of the names of the table that holds the record; the
// Western page for a record no table holds.
int RecordNamesCodePage(const FcObject& record);
