#pragma once

#include <string_view>

// The blanks a line of a text file may hold around its words.
inline constexpr std::string_view kBlanks = " \t\r\n\f\v";

// The text without the blanks at its ends.
inline std::string_view TrimmedOfBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}
