/*
 * Breaks exports of one 400-line drawing midway, for EPS, HPGL, SVG, SVGZ and PDF, once from a
 * whole list and once in parts. A table pairs a device factory with a way of exporting; the loop
 * puts a fresh failing device on a fresh surface, exports to the path the support helper hands
 * over, then checks the error, the device's state and the emptied list. The cases share one graph,
 * which has to hold its lines before the first export.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "database/entity_sets.h"
#include "database/graph.h"
#include "display/display_surface.h"
#include "display/regen_pass.h"
#include "display/view_transform.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/export_test_support.h"

namespace {

// An export whose device fails part-way through the drawing fails as a
// whole: its error reaches the caller, the half-written output goes, and a
// file already at the path keeps every byte.

constexpr int kLines = 400;
constexpr int kPartLines = 64;
// Past the first part, so that an export in parts fails on the device's
// thread while the calling thread builds the parts ahead.
constexpr int kColoursBeforeFailure = 150;

void AddLines(FcGraph& graph) {
  for (int i = 0; i < kLines; ++i) {
    const double y = i * 0.25;
    // Neighbouring lines differ in colour, so the count of colours grows with each line drawn; in
    // a single colour the device might never reach its failure. The last line ends at y = 99.875,
    // inside the 100 by 100 window.
    AddTestLine(graph, {0, y}, {100, y + 0.125})->SetColor(static_cast<std::int16_t>(1 + i % 7));
  }
}

std::unique_ptr<FcDisplaySurface> ExportSurface(FcGraph& graph, std::unique_ptr<FcExportDevice> device) {
  auto surface = std::make_unique<FcDisplaySurface>(&graph);
  surface->SetDevice(std::move(device));
  surface->SetDeviceSize(100'000, 100'000);
  FcViewTransform& view = *surface->GetView();
  view.x0 = 0;
  view.y0 = 0;
  view.x1 = 100;
  view.y1 = 100;
  // Fitting needs both the device size and the window, so it follows them. Both are square here,
  // 1000 device units to a drawing unit.
  surface->FitWindowToDevice();
  return surface;
}

void DrawLines(FcDisplaySurface& into, const FcEntitySets& entities, int first, int last) {
  into.BeginDraw(1, nullptr);
  into.RemoveAllGroups();
  DrawEntitiesIntoPass(
      into, entities, first, last, [](const FcEntity&) { return true; }, nullptr);
  into.EndDraw();
}

void ExportWholeList(FcGraph& graph, FcDisplaySurface& surface, const std::string& path) {
  DrawLines(surface, *graph.GetCurrentEntitySet(), 0, kLines);
  surface.Export(path, 1, true);
}

void ExportPartByPart(FcGraph& graph, FcDisplaySurface& surface, const std::string& path) {
  int first = 0;
  surface.ExportInParts(path, [&](FcDisplaySurface& into) {
    const int last = std::min(kLines, first + kPartLines);
    DrawLines(into, *graph.GetCurrentEntitySet(), first, last);
    first = last;
    // True asks for another part. The seventh call starts at 384, has its end cut from 448 to 400
    // and returns false.
    return first < kLines;
  });
}

template <typename Format>
std::unique_ptr<FcExportDevice> Failing(bool compressed = false) {
  auto device = std::make_unique<FailsPartWay<Format>>(kColoursBeforeFailure);
  // Looked up for SVG alone, so the other formats need no such member; for them the argument has
  // no effect.
  if constexpr (std::is_same_v<Format, FcSVGExportDevice>) device->compressed = compressed;
  return device;
}

TEST(FailedExportTest, LeavesNoFileAndKeepsAnEarlierOne) {
  using Form = std::function<void(FcGraph&, FcDisplaySurface&, const std::string&)>;
  struct Case {
    const char* name;
    const char* extension;
    std::function<std::unique_ptr<FcExportDevice>()> make;
    Form form;
  };
  const Case cases[] = {
      {"EPS whole", "eps", [] { return Failing<FcEpsExportDevice>(); }, ExportWholeList},
      {"EPS in parts", "eps", [] { return Failing<FcEpsExportDevice>(); }, ExportPartByPart},
      {"HPGL whole", "plt", [] { return Failing<FcHPGLExportDevice>(); }, ExportWholeList},
      {"HPGL in parts", "plt", [] { return Failing<FcHPGLExportDevice>(); }, ExportPartByPart},
      {"SVG whole", "svg", [] { return Failing<FcSVGExportDevice>(); }, ExportWholeList},
      {"SVG in parts", "svg", [] { return Failing<FcSVGExportDevice>(); }, ExportPartByPart},
      {"SVGZ whole", "svgz", [] { return Failing<FcSVGExportDevice>(true); }, ExportWholeList},
      {"SVGZ in parts", "svgz", [] { return Failing<FcSVGExportDevice>(true); }, ExportPartByPart},
      {"PDF whole", "pdf", [] { return Failing<FcPDFExportDevice>(); }, ExportWholeList},
      {"PDF in parts", "pdf", [] { return Failing<FcPDFExportDevice>(); }, ExportPartByPart},
  };
  FcGraph graph;
  AddLines(graph);
  using namespace std::string_literals;
  // The s suffix keeps the bytes from the zero onwards, where a plain C string would end.
  const std::string earlier = "an earlier export\r\n\x00\xff"s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectFailedExportLeavesNoFile(std::string("plan.") + c.extension, earlier, [&](const std::string& path) {
      std::unique_ptr<FcDisplaySurface> surface = ExportSurface(graph, c.make());
      EXPECT_THROW(c.form(graph, *surface, path), std::bad_alloc);
      EXPECT_FALSE(surface->GetDevice()->Succeeded());
      EXPECT_EQ(surface->GetGroupCount(), 0);
    });
  }
}

}  // namespace
