#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "database/graph.h"
#include "database/graph_view.h"
#include "database/layer.h"
#include "database/viewport.h"
#include "display/display_surface.h"
#include "entities/blocks/insert.h"
#include "entities/polylines/polyline.h"
#include "entities/text/text.h"
#include "files/drawing_file.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/temp_dir.h"

// A drawing whose entities give the display list no box has no extents:
// Zoom Extents leaves the view where it was, as on an empty drawing, and a
// save writes the inverted pair of an empty drawing, not a box at the
// origin that readers would zoom to.

namespace {

struct DrawsNothing {
  const char* name;
  std::function<void(FcGraph& graph)> build;
  // What happens to the drawing once its list is built.
  std::function<void(FcGraph& graph)> afterRegen = {};
};

void AddBlankText(FcGraph& graph) {
  auto* text = new FcText;
  text->SetText("    ");
  text->SetHeight(2.5);
  text->SetInsertionPoint({400, 300});
  graph.AddEntity(text, false);
}

void AddReferenceToEmptyBlock(FcGraph& graph) {
  DefineTestBlock(graph, "Nothing", [](FcGraph&) {});
  auto* reference = new FcInsert;
  graph.AddEntity(reference, false);
  reference->SetBlockName("Nothing");
  reference->SetInsertionPoint({400, 300});
}

void AddPolylineWithoutVertices(FcGraph& graph) { graph.AddEntity(new FcPolyline, false); }

void AddLineOnFrozenLayer(FcGraph& graph) {
  graph.FindOrCreateLayer("Frozen")->SetFrozen(true);
  graph.SetCurrentLayer("Frozen");
  AddTestLine(graph, {400, 300}, {500, 350});
  graph.SetCurrentLayer("0");
}

void AddTwoLines(FcGraph& graph) {
  AddTestLine(graph, {400, 300}, {500, 350});
  AddTestLine(graph, {-20, 10}, {30, 40});
}

// The display list keeps each erased entity's group, emptied, for its
// place in the draw order.
void EraseAll(FcGraph& graph) { graph.EraseEntities(*graph.GetCurrentEntitySet()); }

FcViewWindow ViewWindow(const FcGraph& graph) {
  FcViewWindow window;
  EXPECT_TRUE(graph.GetView()->GetViewWindow(window));
  return window;
}

TEST(DrawnNothingExtentsTest, ZoomExtentsKeepsTheViewAndASaveWritesTheEmptyBox) {
  const DrawsNothing drawings[] = {
      {"text of blanks", AddBlankText, {}},
      {"reference to an empty block", AddReferenceToEmptyBlock, {}},
      {"polyline without vertices", AddPolylineWithoutVertices, {}},
      {"line on a frozen layer", AddLineOnFrozenLayer, {}},
      {"every entity erased", AddTwoLines, EraseAll},
  };
  for (const DrawsNothing& drawing : drawings) {
    SCOPED_TRACE(drawing.name);
    FcGraph graph;
    drawing.build(graph);
    graph.Regen();
    if (drawing.afterRegen) drawing.afterRegen(graph);
    FcDisplaySurface* surface = graph.GetDisplaySurface();
    ASSERT_NE(surface, nullptr);
    FcPoint2d min{-1, -1};
    FcPoint2d max{-1, -1};
    EXPECT_FALSE(surface->GetExtents(min, max)) << min.x << "," << min.y << " " << max.x << "," << max.y;

    const FcViewWindow before = ViewWindow(graph);
    surface->ZoomExtents();
    const FcViewWindow after = ViewWindow(graph);
    EXPECT_EQ(after.xmin, before.xmin);
    EXPECT_EQ(after.ymin, before.ymin);
    EXPECT_EQ(after.xmax, before.xmax);
    EXPECT_EQ(after.ymax, before.ymax);

    TempDir folder;
    for (const auto& [file, kind] : {std::pair{"saved.dxf", FcFileKind::kAsciiDxf}, {"saved.dwg", FcFileKind::kDwg}}) {
      SCOPED_TRACE(file);
      const std::string path = folder.path() + file;
      ASSERT_EQ(SaveDrawing(graph, path, kind, false, false), FcSaveResult::kDone);
      FcGraph reopened;
      ASSERT_EQ(OpenDrawing(reopened, path, false, nullptr), FcOpenResult::kDone);
      const FcSystemVar& vars = reopened.GetSysVars();
      EXPECT_EQ(vars.extmin.x, 1e20);
      EXPECT_EQ(vars.extmin.y, 1e20);
      EXPECT_EQ(vars.extmax.x, -1e20);
      EXPECT_EQ(vars.extmax.y, -1e20);
    }
  }
}

// The same list with one entity that draws gives that entity's box, with
// the drawings of nothing around it adding none.
TEST(DrawnNothingExtentsTest, EntitiesThatDrawNothingAddNothingToTheBoxOfOneThatDraws) {
  FcGraph graph;
  AddBlankText(graph);
  AddReferenceToEmptyBlock(graph);
  AddPolylineWithoutVertices(graph);
  AddTestLine(graph, {40, 30}, {50, 35});
  graph.Regen();
  FcPoint2d min;
  FcPoint2d max;
  ASSERT_TRUE(graph.GetDisplaySurface()->GetExtents(min, max));
  EXPECT_EQ(min.x, 40);
  EXPECT_EQ(min.y, 30);
  EXPECT_EQ(max.x, 50);
  EXPECT_EQ(max.y, 35);
}

}  // namespace
