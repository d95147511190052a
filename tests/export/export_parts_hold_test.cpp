#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/text_style.h"
#include "display/display_group.h"
#include "display/display_surface.h"
#include "display/graph_display.h"
#include "display/regen_pass.h"
#include "display/view_transform.h"
#include "entities/shapes/line.h"
#include "tests/support/annotation_entities.h"
#include "tests/support/export_test_support.h"

namespace {

// An export of a large drawing draws its list part by part, or straight
// from the entities in the slices its whole list would be drawn in: what
// it holds at once must not grow with the drawing, also when dimensions
// and paragraphs draw blocks and glyphs among the lines, and the file must
// be the one the whole list writes.

constexpr int kCells = 16000;
constexpr double kCellSize = 10.0;

// The most groups alive in the process while a watching line drew, on
// whichever thread.
std::atomic<std::int64_t> mostHeld{0};

class WatchingLine : public FcLine {
 public:
  bool Draw(FcDrawSink* sink) override {
    const std::int64_t held = FcDsGroupEnts::LiveCount();
    std::int64_t most = mostHeld.load();
    while (held > most && !mostHeld.compare_exchange_weak(most, held)) {
    }
    return FcLine::Draw(sink);
  }
};

// Lines in cells, every fifth one watching, a dimension in every tenth cell
// and a paragraph in every sixteenth: about 18,600 entities.
void FillCells(FcGraph& graph) {
  FcTextStyle* simplex = graph.FindOrCreateTextStyle("Simplex");
  graph.TakeHandle(*simplex);
  simplex->SetFontFile("simplex.shx");
  for (int i = 0; i < kCells; ++i) {
    const double x = (i % 80) * kCellSize;
    const double y = (i / 80) * kCellSize;
    FcLine* line = i % 5 == 0 ? new WatchingLine : new FcLine;
    line->SetStartPoint({x + 1, y + 1});
    line->SetEndPoint({x + 8, y + 3});
    line->SetColor(static_cast<std::int16_t>(1 + i % 7));
    graph.AddEntity(line, false);
    if (i % 10 == 0) AddAlignedDimension(graph, {x + 1, y + 5}, {x + 7, y + 5}, {x + 1, y + 7});
    if (i % 16 == 0) AddParagraph(graph, "two \\Plines", {x + 2, y + 9}, simplex);
  }
}

double Width() { return 80 * kCellSize; }
double Height() { return (kCells / 80) * kCellSize; }

// The file the drawing's whole list writes, regenerated at once and drawn.
std::string WholeListFile(FcGraph& graph, std::unique_ptr<FcDisplayDevice> device, const std::string& path) {
  FcDisplaySurface surface(&graph);
  surface.SetDevice(std::move(device));
  surface.SetDeviceSize(static_cast<int>(Width() * 1000), static_cast<int>(Height() * 1000));
  FcViewTransform& view = *surface.GetView();
  view.x0 = 0;
  view.y0 = 0;
  view.x1 = Width();
  view.y1 = Height();
  surface.FitWindowToDevice();
  surface.BeginDraw(1, nullptr);
  surface.RemoveAllGroups();
  DrawEntitiesIntoPass(
      surface, *graph.GetCurrentEntitySet(), [](const FcEntity&) { return true; }, nullptr);
  surface.EndDraw();
  surface.Export(path, 0, true);
  return ReadWholeFile(path);
}

TEST(ExportPartsHoldTest, AnExportHoldsAFewPartsOfTheListAndWritesTheWholeListsFile) {
  FcGraph graph;
  FillCells(graph);
  const int entities = graph.GetCurrentEntitySet()->GetCount();
  using Make = std::function<std::unique_ptr<FcDisplayDevice>()>;
  struct Case {
    const char* name;
    Make make;
  };
  // Devices that write in one piece, and one that draws in slices.
  const Case cases[] = {
      {"eps", [] { return std::make_unique<FcEpsExportDevice>(); }},
      {"plt", [] { return std::make_unique<FcHPGLExportDevice>(); }},
      {"svg", [] { return std::make_unique<FcSVGExportDevice>(); }},
      {"pdf", [] { return std::make_unique<FcPDFExportDevice>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The files have the same name, which an EPS file holds.
    ScratchFolder wholeFolder;
    const std::string whole = WholeListFile(graph, c.make(), wholeFolder.File("drawing"));
    ASSERT_GT(whole.size(), 100'000u);
    const std::int64_t before = FcDsGroupEnts::LiveCount();
    mostHeld = 0;
    ScratchFolder folder;
    const std::string path = folder.File("drawing");
    ASSERT_TRUE(graph.ExportWindow({0, 0}, {Width(), Height()}, c.make(), static_cast<int>(Width() * 1000),
                                   static_cast<int>(Height() * 1000), path));
    EXPECT_GT(mostHeld.load(), before);
    EXPECT_LT(mostHeld.load() - before, entities / 16);
    EXPECT_TRUE(ReadWholeFile(path) == whole);
  }
}

}  // namespace
