#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A name longer than a record holds keeps its first characters.
inline std::string CutName(std::string_view text, std::size_t limit) { return std::string(text.substr(0, limit)); }
