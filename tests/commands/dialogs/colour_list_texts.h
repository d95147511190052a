#pragma once

#include <string>
#include <vector>

#include "commands/dialogs/color_list.h"

// The texts a colour list shows, in its order.
inline std::vector<std::string> Texts(const std::vector<ColorListEntry>& entries) {
  std::vector<std::string> texts;
  for (const ColorListEntry& entry : entries) texts.push_back(entry.text);
  return texts;
}
