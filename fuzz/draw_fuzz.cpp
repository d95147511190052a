#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "database/graph.h"
#include "export/svg_export.h"
#include "fuzz/fuzz_drawings.h"
#include "fuzz/fuzz_setup.h"

namespace {

// The window the drawing says it fills, or a fixed one where its extents
// are unset or unusable.
void Window(const FcGraph& graph, FcPoint2d& min, FcPoint2d& max) {
  min = graph.GetSysVars().extmin;
  max = graph.GetSysVars().extmax;
  const bool usable = std::isfinite(min.x) && std::isfinite(min.y) && std::isfinite(max.x) && std::isfinite(max.y) &&
                      min.x < max.x && min.y < max.y && max.x - min.x < 1e12 && max.y - min.y < 1e12;
  if (usable) return;
  min = {0.0, 0.0};
  max = {100.0, 100.0};
}

}  // namespace

// Opens the input as a drawing file of whatever kind it holds and draws
// everything it holds, as an export does: every entity the readers accept
// must draw without fault.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FcGraph graph;
  if (!OpenInput(graph, data, size)) return 0;
  FcPoint2d min;
  FcPoint2d max;
  Window(graph, min, max);
  const std::string path = ScratchFile(".svg");
  graph.ExportWindow(min, max, std::make_unique<FcSVGExportDevice>(), 1000, 1000, path);
  std::remove(path.c_str());
  return 0;
}
