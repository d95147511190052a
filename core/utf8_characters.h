#pragma once

#include <string>

// Removes the last character of UTF-8 text, all of its bytes: the lead byte
// and the continuation bytes (10xxxxxx) after it. Nothing for empty text.
inline void EraseLastUtf8Character(std::string& text) {
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((byte & 0xC0) != 0x80) return;
  }
}
