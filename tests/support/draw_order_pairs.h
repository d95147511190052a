#pragma once

#include <charconv>
#include <cstddef>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/handle.h"

// The pairs of the draw-order table an ASCII DXF text holds, read and
// replaced: a table as another writer may give it, made from a drawing's
// own save.

using DrawOrderPair = std::pair<FcHandle, FcHandle>;
using DxfGroupText = std::vector<std::pair<std::string, std::string>>;

inline std::string HandleHex(FcHandle handle) {
  char text[17];
  return std::string(text, std::to_chars(text, text + sizeof text, handle, 16).ptr);
}

// The groups of an ASCII DXF text, (code, value), and back, each line
// ended as the drawing's saves end them.
inline DxfGroupText GroupsOfDxfText(const std::string& text) {
  DxfGroupText groups;
  std::istringstream lines(text);
  for (std::string code, value; std::getline(lines, code) && std::getline(lines, value);) {
    if (code.ends_with('\r')) code.pop_back();
    if (value.ends_with('\r')) value.pop_back();
    groups.emplace_back(code.substr(code.find_first_not_of(' ')), value);
  }
  return groups;
}

inline std::string DxfTextOfGroups(const DxfGroupText& groups) {
  std::string text;
  for (const auto& [code, value] : groups) text += code + "\r\n" + value + "\r\n";
  return text;
}

// The place of the first pair of the first draw-order table, after its
// block; the end when there is none.
inline std::size_t FirstDrawOrderPlace(const DxfGroupText& groups) {
  for (std::size_t i = 0; i + 1 < groups.size(); ++i) {
    if (groups[i].first == "100" && groups[i].second == "AcDbSortentsTable") return i + 2;
  }
  return groups.size();
}

// The text with the draw-order table's pairs replaced by these.
inline std::string WithDrawOrderPairs(const std::string& text, const std::vector<DrawOrderPair>& pairs) {
  DxfGroupText groups = GroupsOfDxfText(text);
  const std::size_t first = FirstDrawOrderPlace(groups);
  std::size_t end = first;
  while (end < groups.size() && groups[end].first != "0") ++end;
  DxfGroupText given;
  for (const auto& [entity, sort] : pairs) {
    given.emplace_back("331", HandleHex(entity));
    given.emplace_back("5", HandleHex(sort));
  }
  groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(first), groups.begin() + static_cast<std::ptrdiff_t>(end));
  groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(first), given.begin(), given.end());
  return DxfTextOfGroups(groups);
}

// The pairs the text's draw-order table holds.
inline std::set<DrawOrderPair> DrawOrderPairsIn(const std::string& text) {
  const DxfGroupText groups = GroupsOfDxfText(text);
  std::set<DrawOrderPair> pairs;
  for (std::size_t i = FirstDrawOrderPlace(groups); i + 1 < groups.size() && groups[i].first == "331"; i += 2) {
    FcHandle entity = 0;
    FcHandle sort = 0;
    std::from_chars(groups[i].second.data(), groups[i].second.data() + groups[i].second.size(), entity, 16);
    std::from_chars(groups[i + 1].second.data(), groups[i + 1].second.data() + groups[i + 1].second.size(), sort, 16);
    pairs.emplace(entity, sort);
  }
  return pairs;
}
