#pragma once

#include <string>

// Tells why a bitmap cannot be read, to a caller that asked, and returns
// false for the reader to pass on.
inline bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}
