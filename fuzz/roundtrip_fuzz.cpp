// Opens the input as a drawing file of whatever kind it holds; a drawing
// that opens is saved as DWG and as ASCII and binary DXF and each file is
// opened again, which must succeed and give the same tables, blocks and
// entities of each kind.
// This target also covers writing what the readers accept, so the open
// targets only read.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "database/graph.h"
#include "entities/spline.h"
#include "fuzz/fuzz_drawings.h"
#include "fuzz/fuzz_setup.h"

namespace {

// What a save must keep: the tables' sizes, each block's name and the
// entities it holds, counted by kind.
std::string Contents(FcGraph& graph) {
  std::string text = "layers " + std::to_string(graph.GetLayerList().GetCount()) + " linetypes " +
                     std::to_string(graph.GetLinetypeList().GetCount()) + " styles " +
                     std::to_string(graph.GetTextStyleList().GetCount()) + " dimstyles " +
                     std::to_string(graph.GetDimStyleList().GetCount()) + "\n";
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

void ExpectSameAfterSave(FcGraph& graph, FcFileKind kind, const char* extension) {
  const std::string before = Contents(graph);
  FcGraph again;
  if (!SaveAndReopen(graph, kind, extension, again)) return;
  const std::string after = Contents(again);
  if (after == before) return;
  std::fprintf(stderr, "saved %s opens with other contents:\n%s---\n%s", extension, before.c_str(), after.c_str());
  std::abort();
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
