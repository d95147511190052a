// Opens the input as a drawing file of whatever kind it holds; a drawing
// that opens is saved as DWG and as ASCII and binary DXF and each file is
// opened again, the DWG one saved as DXF and opened once more, which must
// succeed and give the same table records, blocks and entities of each
// kind.
// This target also covers writing what the readers accept, so the open
// targets only read.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "database/graph.h"
#include "database/linetype.h"
#include "entities/curves/spline.h"
#include "fuzz/fuzz_drawings.h"
#include "fuzz/fuzz_setup.h"

namespace {

template <typename Record>
std::string NameOf(const Record& record) {
  return std::string(record.GetName());
}

// A DWG file spells the two linetypes that stand for the layer's and the
// block's as the format does, whatever case a DXF file wrote them in.
std::string NameOf(const FcLineType& linetype) {
  if (linetype.GetKind() == FcLineType::kKindByLayer) return "ByLayer";
  if (linetype.GetKind() == FcLineType::kKindByBlock) return "ByBlock";
  return std::string(linetype.GetName());
}

// A table's record names, in order of name.
template <typename Table>
std::string RecordNames(const char* kind, const Table& table) {
  std::vector<std::string> names;
  for (int i = 0; i < table.GetCount(); ++i) names.push_back(NameOf(*table.GetAt(i)));
  std::sort(names.begin(), names.end());
  std::string text = kind;
  for (const std::string& name : names) text += " [" + name + "]";
  return text + "\n";
}

// What a save must keep: every table's records by name, each block's name
// and the entities it holds, counted by kind.
std::string Contents(FcGraph& graph) {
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

void ExpectSameContents(const std::string& before, FcGraph& again, const char* extension) {
  const std::string after = Contents(again);
  if (after == before) return;
  std::fprintf(stderr, "saved %s opens with other contents:\n%s---\n%s", extension, before.c_str(), after.c_str());
  std::abort();
}

// A DWG save opened again is saved as DXF too, which must open alike.
void ExpectSameAfterSave(FcGraph& graph, FcFileKind kind, const char* extension) {
  const std::string before = Contents(graph);
  FcGraph again;
  if (!SaveAndReopen(graph, kind, extension, again)) return;
  ExpectSameContents(before, again, extension);
  if (kind != FcFileKind::kDwg) return;
  FcGraph third;
  if (!SaveAndReopen(again, FcFileKind::kAsciiDxf, ".dwg.dxf", third)) return;
  ExpectSameContents(before, third, ".dwg.dxf");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FcGraph graph;
  if (!OpenInput(graph, data, size)) return 0;
  ExpectSameAfterSave(graph, FcFileKind::kDwg, ".dwg");
  ExpectSameAfterSave(graph, FcFileKind::kAsciiDxf, ".dxf");
  ExpectSameAfterSave(graph, FcFileKind::kBinaryDxf, ".bin.dxf");
  return 0;
}
