#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/handle.h"
#include "database/graph.h"
#include "files/drawing_file.h"
#include "tests/support/draw_order_pairs.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/dxf_groups.h"

// The tables of a drawing's DXF text taken apart, put together again in
// other forms, and the drawing each form opens as.

// A table of the file: its head's groups, each record's, from its group 0.
struct FileTable {
  DxfGroupText head;
  std::vector<DxfGroupText> records;
};

inline bool IsTextGroup0(const std::pair<std::string, std::string>& group, std::string_view name) {
  return group.first == "0" && group.second == name;
}

// The groups of the TABLE of the name, from its group 0 up to its ENDTAB,
// which is left out; first and last are where it starts and ends.
inline FileTable TableIn(const DxfGroupText& groups, std::string_view name, std::size_t& first, std::size_t& last) {
  FileTable table;
  for (first = 0; first + 1 < groups.size(); ++first) {
    if (IsTextGroup0(groups[first], "TABLE") && groups[first + 1].second == name) break;
  }
  std::size_t at = first;
  for (; at < groups.size() && !IsTextGroup0(groups[at], "ENDTAB"); ++at) {
    if (at != first && groups[at].first == "0") table.records.emplace_back();
    (table.records.empty() ? table.head : table.records.back()).push_back(groups[at]);
  }
  last = at + 1;
  return table;
}

// The groups as the file of the kind holds them, without the sentinel of
// a binary file.
inline std::string Encoded(const DxfGroupText& groups, FcFileKind kind) {
  if (kind == FcFileKind::kAsciiDxf) return DxfTextOfGroups(groups);
  GroupList numbered;
  for (const auto& [code, value] : groups) numbered.emplace_back(std::stoi(code), value);
  return BinaryGroups(numbered);
}

// The forms of a table's head other writers give: with its handle and
// its subclass marker, without either, or without both.
enum class HeadForm { kFull, kWithoutHandle, kWithoutMarker, kBare };

inline bool GivesHandle(HeadForm form) { return form == HeadForm::kFull || form == HeadForm::kWithoutMarker; }

// The head of one part of the table: its form's groups and the count of
// the part's records. A head that gives its handle is given whole in each
// part, its extended data again too; one without gives its extended data
// in the first part alone.
inline DxfGroupText PartHead(const DxfGroupText& head, HeadForm form, std::size_t records, bool first) {
  DxfGroupText part;
  bool inXdata = false;
  for (const auto& group : head) {
    inXdata = inXdata || group.first == "1001";
    if (inXdata && !first && !GivesHandle(form)) continue;
    if (group.first == "5" && !GivesHandle(form)) continue;
    const bool marker = group.first == "100" && group.second == "AcDbSymbolTable";
    if (marker && (form == HeadForm::kWithoutMarker || form == HeadForm::kBare)) continue;
    part.emplace_back(group.first, group.first == "70" ? std::to_string(records) : group.second);
  }
  return part;
}

// The sentinel that starts a binary file.
inline std::string BinaryDxfSentinel() { return std::string("AutoCAD Binary DXF\r\n\x1A\0", 22); }

// What a drawing saves as ASCII DXF after it opens the file, its handle
// seed left out, and the seed; what it passed over and what it told as
// repaired.
struct Reopened {
  std::string text;
  FcHandle seed = 0;
  std::uint8_t skipped = 0;
  FcSkippedRecords repaired;
};

// Nothing when the bytes do not open.
inline std::optional<Reopened> OpenAndSave(const std::vector<char>& bytes) {
  FcGraph graph;
  Reopened reopened;
  if (OpenDrawingOverFromMemory(graph, bytes, &reopened.skipped) != FcOpenResult::kDone) return std::nullopt;
  reopened.text = AsciiDxfWithoutSeed(graph);
  reopened.seed = graph.GetHandleSeed();
  reopened.repaired = graph.GetRepairedValues();
  return reopened;
}

// The first record where the saves differ, or empty.
inline std::string FirstRecordApart(const std::string& expected, const std::string& actual) {
  if (expected == actual) return {};
  const auto records = [](const std::string& text) {
    std::vector<DxfGroupText> split;
    for (const auto& group : GroupsOfDxfText(text)) {
      if (group.first == "0" || split.empty()) split.emplace_back();
      split.back().push_back(group);
    }
    return split;
  };
  const std::vector<DxfGroupText> a = records(expected);
  const std::vector<DxfGroupText> b = records(actual);
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  const auto text = [](const std::vector<DxfGroupText>& list, std::size_t i) {
    if (i >= list.size()) return std::string("(none)");
    std::string line;
    for (const auto& [code, value] : list[i]) line += code + "=" + value + " ";
    return line.substr(0, 400);
  };
  return std::to_string(a.size()) + " and " + std::to_string(b.size()) + " records; record " + std::to_string(at) +
         "\n  expected: " + text(a, at) + "\n  read: " + text(b, at);
}
