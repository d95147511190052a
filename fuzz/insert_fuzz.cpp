// Opens the input as a drawing file of whatever kind it holds and brings
// it into a drawing of its own as a block, as inserting a drawing file
// does: the file is named like a block the drawing has and uses, so the
// merge redefines that block. The drawing then references the block, is
// drawn and is saved, and the saved file must open again.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "database/graph.h"
#include "database/graph_references.h"
#include "entities/blocks/insert.h"
#include "entities/shapes/line.h"
#include "export/svg_export.h"
#include "files/dwg_file.h"
#include "files/graph_insert.h"
#include "fuzz/fuzz_drawings.h"
#include "fuzz/fuzz_setup.h"

namespace {

void AddReference(FcGraph& graph, const std::string& name) {
  auto* reference = new FcInsert;
  graph.AddEntity(reference, false);
  reference->SetBlockName(name);
}

// A drawing whose model space references its block DOOR, which holds a
// line.
void FillTarget(FcGraph& graph) {
  CompleteDefaultObjects(graph);
  FcBlock* door = graph.GetBlockList().AddNew();
  door->SetName("DOOR");
  auto* line = new FcLine;
  line->SetEndPoint({1, 1});
  door->AddEntity(line);
  AddReference(graph, "DOOR");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InstallDrawingServices();
  FcGraph graph;
  FillTarget(graph);
  std::unique_ptr<FcGraph> other = NewDrawingToInsert(graph);
  std::uint8_t skipped = 0;
  if (OpenDrawingFromMemory(*other, std::vector<char>(data, data + size), &skipped) != FcOpenResult::kDone) return 0;
  other->GetSysVars().dwgtitled = 1;
  other->GetSysVars().dwgname = "door.dwg";
  FcBlock* block = InsertDrawing(graph, *other);
  if (block == nullptr) return 0;
  AddReference(graph, block->GetName());
  MarkReferences(graph, nullptr);
  const std::string svg = ScratchFile(".svg");
  graph.ExportWindow({-100, -100}, {100, 100}, std::make_unique<FcSVGExportDevice>(), 200, 200, svg);
  std::remove(svg.c_str());
  FcGraph again;
  SaveAndReopen(graph, FcFileKind::kDwg, ".dwg", again);
  return 0;
}
