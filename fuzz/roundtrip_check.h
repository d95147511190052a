#pragma once

// The check the round-trip fuzz target makes of every drawing that opens:
// saved as DWG and as ASCII and binary DXF, each file opens again with the
// same table records, blocks and entities of each kind, saved twice more
// as its kind writes the same bytes the third time as the second, and the
// DWG one, saved as DXF, opens with the same once more. The tests that
// hold the inputs it stopped on make it too.

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "database/graph.h"
#include "entities/curves/spline.h"
#include "fuzz/fuzz_drawings.h"
#include "fuzz/record_names.h"

namespace roundtrip_check {

// A table's record names, in order of name.
template <typename Table>
std::string RecordNames(const char* kind, const Table& table) {
  std::vector<std::string> names;
  for (int i = 0; i < table.GetCount(); ++i) names.push_back(record_names::NameOf(*table.GetAt(i)));
  std::sort(names.begin(), names.end());
  std::string text = kind;
  for (const std::string& name : names) text += " [" + name + "]";
  return text + "\n";
}

// What a save must keep: every table's records by name, each block's name
// and the entities it holds, counted by kind.
inline std::string Contents(FcGraph& graph) {
  std::string text = RecordNames("layers", graph.GetLayerList()) + RecordNames("linetypes", graph.GetLinetypeList()) +
                     RecordNames("styles", graph.GetTextStyleList()) +
                     RecordNames("dimstyles", graph.GetDimStyleList()) + RecordNames("ucs", graph.GetUcsList()) +
                     RecordNames("views", graph.GetViewList()) + RecordNames("appids", graph.GetAppIdList());
  const FcBlockList& blocks = graph.GetBlockList();
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    const FcBlock* block = blocks.GetAt(i);
    std::map<std::string, int> kinds;
    for (const FcEntity* entity : block->GetEntities()) {
      // A spline without points draws nothing, and DXF leaves it out.
      if (const auto* spline = dynamic_cast<const FcSPline*>(entity); spline != nullptr && spline->IsEmpty()) continue;
      ++kinds[entity->GetRecordName()];
    }
    text += block->GetName();
    for (const auto& [kind, count] : kinds) text += " " + kind + ":" + std::to_string(count);
    text += "\n";
  }
  return text;
}

inline std::string Difference(const std::string& before, FcGraph& again, const char* extension) {
  const std::string after = Contents(again);
  if (after == before) return {};
  return std::string("saved ") + extension + " opens with other contents:\n" + before + "---\n" + after;
}

// The drawing opened from its first save, saved as the same kind twice
// more, each time from the file the save before wrote: whatever the first
// save settled, the third must write the very bytes of the second, or the
// file changes at every save. Empty when it does, or when a save refused
// the drawing with a message.
inline std::string ThirdSaveDifference(FcGraph& reopened, FcFileKind kind, const char* extension) {
  std::vector<char> second;
  FcGraph again;
  if (!SaveAndReopen(reopened, kind, extension, again, &second)) return {};
  // Only its bytes count: were they the second's, they would open alike.
  std::vector<char> third;
  if (!SaveBytes(again, kind, extension, third)) return {};
  if (third == second) return {};
  const auto [at, ignored] = std::mismatch(second.begin(), second.end(), third.begin(), third.end());
  const std::size_t offset = static_cast<std::size_t>(at - second.begin());
  const std::size_t from = offset > 40 ? offset - 40 : 0;
  const auto shown = [from](const std::vector<char>& bytes) {
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(std::min(from, bytes.size())),
                       bytes.begin() + static_cast<std::ptrdiff_t>(std::min(from + 120, bytes.size())));
  };
  return std::string("saved ") + extension + " a third time writes other bytes than the second, " +
         std::to_string(second.size()) + " and " + std::to_string(third.size()) + " long, first apart at byte " +
         std::to_string(offset) + ":\n" + shown(second) + "\n---\n" + shown(third) + "\n";
}

// The save as the kind, its third save against its second, and for DWG
// the DXF save of the file opened again; empty when each opens alike and
// the saves settle, or when a save refused the drawing with a message (a
// text too long for its field).
inline std::string SavedFormDifference(FcGraph& graph, FcFileKind kind, const char* extension) {
  const std::string before = Contents(graph);
  FcGraph again;
  if (!SaveAndReopen(graph, kind, extension, again)) return {};
  std::string difference = Difference(before, again, extension);
  if (difference.empty()) difference = ThirdSaveDifference(again, kind, extension);
  if (!difference.empty() || kind != FcFileKind::kDwg) return difference;
  FcGraph third;
  if (!SaveAndReopen(again, FcFileKind::kAsciiDxf, ".dwg.dxf", third)) return {};
  return Difference(before, third, ".dwg.dxf");
}

}  // namespace roundtrip_check

// Empty when every saved form of the drawing opens with what it held;
// else what the first that did not held, against the drawing.
inline std::string RoundTripDifference(FcGraph& graph) {
  using roundtrip_check::SavedFormDifference;
  for (const auto& [kind, extension] : {std::pair{FcFileKind::kDwg, ".dwg"}, std::pair{FcFileKind::kAsciiDxf, ".dxf"},
                                        std::pair{FcFileKind::kBinaryDxf, ".bin.dxf"}}) {
    std::string difference = SavedFormDifference(graph, kind, extension);
    if (!difference.empty()) return difference;
  }
  return {};
}
