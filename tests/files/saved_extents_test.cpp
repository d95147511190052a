#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/matrix2d.h"
#include "database/entity.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/undo_items.h"
#include "display/display_surface.h"
#include "display/geometry_extents.h"
#include "entities/blocks/insert.h"
#include "entities/curves/arc.h"
#include "entities/curves/circle.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/spline.h"
#include "entities/polylines/polyline.h"
#include "files/drawing_file.h"
#include "files/object_registrations.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_dir.h"
#include "tests/support/whole_file.h"

// The extents a save writes are those of the drawing as it stands, however
// it came to stand so: the box of what the view draws, the inverted pair
// of a space left empty, and the extents the file gave where the view has
// drawn nothing of what the drawing holds; and each curve by its own
// geometry, not by the chords the view last cut it into.

namespace {

const std::string kFixture = KovraSourceDir() + "/fuzz/undo_steps_drawing.dxf";
const std::string kEmpty = "1e+20,1e+20 -1e+20,-1e+20";
const std::string kSpline = KovraCorpusDir() + "/dxf/ezdxf__examples_Spline_R2000.dxf";

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// EXTMIN and EXTMAX as the saved file of each kind gives them; the two
// must agree.
std::string SavedExtents(FcGraph& graph, const TempDir& folder) {
  std::vector<std::string> read;
  for (const auto& [kind, file] : {std::pair{FcFileKind::kAsciiDxf, "extents.dxf"}, {FcFileKind::kDwg, "extents.dwg"}}) {
    const std::string path = folder.path() + file;
    if (SaveDrawing(graph, path, kind, false, false) != FcSaveResult::kDone) return "the save failed";
    FcGraph saved;
    if (OpenDrawing(saved, path, false, nullptr) != FcOpenResult::kDone) return "the save does not open";
    const FcSystemVar& vars = saved.GetSysVars();
    read.push_back(Number(vars.extmin.x) + "," + Number(vars.extmin.y) + " " + Number(vars.extmax.x) + "," +
                   Number(vars.extmax.y));
  }
  return read[0] == read[1] ? read[0] : "DXF " + read[0] + ", DWG " + read[1];
}

// Each step of a sequence, as the commands record it.
void EraseAll(FcGraph& graph) {
  auto* item = new FcEntSetsUndoItem;
  item->RecordSet(kUndoErased, graph.GetCurrentEntitySet());
  AddUndoItem(graph, item);
  graph.EraseEntities(*graph.GetCurrentEntitySet());
}

void MoveAll(FcGraph& graph) {
  auto* item = new FcEntSetsUndoItem;
  item->RecordSet(kUndoChanged, graph.GetCurrentEntitySet());
  AddUndoItem(graph, item);
  FcMatrix2d offset;
  TranslationMatrix(-50, -50, offset);
  for (FcEntity* entity : *graph.GetCurrentEntitySet()) entity->Transform(offset);
  graph.Regen();
}

class SavedExtentsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterObjectFactories(); }
};

struct Path {
  const char* what;
  std::vector<const char*> steps;
  // Whether the drawing ends as it started or empty.
  bool endsEmpty;
};

// The fixture reached along several paths, saved after every step as the
// undo sequences save it: a drawing left empty saves the pair of an empty
// drawing whichever saves came before, and one given back whole saves the
// extents of the start.
TEST_F(SavedExtentsTest, TheSameDrawingSavesTheSameExtentsAlongEveryPath) {
  const Path paths[] = {
      {"everything erased", {"erase"}, true},
      {"everything erased, undone and redone", {"erase", "undo", "redo"}, true},
      {"everything moved and erased, both undone and redone", {"move", "erase", "undo", "undo", "redo", "redo"}, true},
      {"everything erased and undone", {"erase", "undo"}, false},
      {"everything moved and erased, both undone", {"move", "erase", "undo", "undo"}, false},
  };
  TempDir folder;
  for (const Path& path : paths) {
    SCOPED_TRACE(path.what);
    FcGraph graph;
    ASSERT_EQ(OpenDrawing(graph, kFixture, false, nullptr), FcOpenResult::kDone);
    graph.Regen();
    const std::string start = SavedExtents(graph, folder);
    ASSERT_NE(start, kEmpty);
    for (const std::string step : path.steps) {
      if (step == "erase") EraseAll(graph);
      if (step == "move") MoveAll(graph);
      if (step == "undo") {
        ASSERT_TRUE(graph.GetUndoList().UndoStep());
      }
      if (step == "redo") {
        ASSERT_TRUE(graph.GetUndoList().RedoStep());
      }
      SavedExtents(graph, folder);
    }
    EXPECT_EQ(SavedExtents(graph, folder), path.endsEmpty ? kEmpty : start);
  }
}

// A drawing opened and saved without being drawn keeps the extents its
// file gave, and an empty one saves the empty pair, drawn or not.
TEST_F(SavedExtentsTest, ADrawingNotDrawnKeepsTheExtentsItsFileGave) {
  const std::string fileGave = "$EXTMIN\n 10\n1e+20\n 20\n1e+20\n 30\n1e+20\n  9\n$EXTMAX\n 10\n-1e+20\n 20\n-1e+20\n";
  std::string text = ReadWholeFile(kFixture);
  const std::size_t at = text.find(fileGave);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, fileGave.size(), "$EXTMIN\n 10\n-7\n 20\n-3\n 30\n0\n  9\n$EXTMAX\n 10\n90\n 20\n60\n");
  TempDir folder;
  const std::string path = folder.Write("given.dxf", text);
  FcGraph graph;
  ASSERT_EQ(OpenDrawing(graph, path, false, nullptr), FcOpenResult::kDone);
  EXPECT_EQ(SavedExtents(graph, folder), "-7,-3 90,60");
  EraseAll(graph);
  EXPECT_EQ(SavedExtents(graph, folder), kEmpty);
}

// Ways of coming to the same drawing's list: regenerated as opened, after
// zooming far into a corner of it, and far out of it.
struct View {
  const char* what;
  double zoom;
};

std::string ExtentsAfterRegenIn(FcGraph& graph, const View& view, const TempDir& folder) {
  graph.Regen();
  FcDisplaySurface* surface = graph.GetDisplaySurface();
  if (surface == nullptr) return "no surface";
  surface->ZoomExtents();
  if (view.zoom != 1.0) surface->ZoomScale(view.zoom);
  graph.Regen();
  return SavedExtents(graph, folder);
}

constexpr View kViews[] = {{"the whole drawing", 1.0}, {"zoomed in a thousandfold", 1000.0}, {"zoomed out a thousandfold", 1e-3}};

// Curves whose boxes are known: a quarter arc, a bulged polyline whose arc
// dips below its chord, and a circle drawn through a block reference
// stretched along its x axis and turned a quarter, which makes it an
// ellipse standing upright.
void AddKnownCurves(FcGraph& graph) {
  auto* arc = new FcArc;
  arc->SetCenter({0, 0});
  arc->SetRadius(10);
  arc->SetStartAngle(0);
  arc->SetEndAngle(kHalfPi);
  graph.AddEntity(arc, false);
  auto* polyline = new FcPolyline;
  polyline->AppendVertex({0, 0}, 0, 0, 1);
  polyline->AppendVertex({20, 0}, 0, 0, 0);
  graph.AddEntity(polyline, false);
  DefineTestBlock(graph, "Ring", [](FcGraph& block) {
    auto* circle = new FcCircle;
    circle->SetCenter({0, 0});
    circle->SetRadius(10);
    block.AddEntity(circle, false);
  });
  auto* reference = new FcInsert;
  graph.AddEntity(reference, false);
  reference->SetBlockName("Ring");
  reference->SetInsertionPoint({100, 50});
  reference->SetXScale(2);
  reference->SetYScale(1);
  reference->SetRotation(kHalfPi);
}

// Each view cut the curves into other chords; the saved box is the
// curves' own, which no chord reaches past and few reach.
TEST_F(SavedExtentsTest, CurvesSaveTheirOwnBoxWhateverTheViewCutThemInto) {
  TempDir folder;
  for (const View& view : kViews) {
    SCOPED_TRACE(view.what);
    FcGraph graph;
    AddKnownCurves(graph);
    EXPECT_EQ(ExtentsAfterRegenIn(graph, view, folder), "0,-10 110,70");
  }
}

// A real drawing of splines saves one box however it was last shown.
TEST_F(SavedExtentsTest, SplinesSaveOneBoxWhateverTheViewCutThemInto) {
  TempDir folder;
  std::vector<std::string> saved;
  for (const View& view : kViews) {
    FcGraph graph;
    ASSERT_EQ(OpenDrawing(graph, kSpline, false, nullptr), FcOpenResult::kDone);
    saved.push_back(ExtentsAfterRegenIn(graph, view, folder));
  }
  EXPECT_EQ(saved[1], saved[0]) << kViews[1].what;
  EXPECT_EQ(saved[2], saved[0]) << kViews[2].what;
}

// Ellipses and splines whose boxes are known, measured one at a time: the
// box is theirs to a billionth, and it takes a few points of each where
// every ellipse took 6,400 chords, the most it is ever cut into, and a
// spline the chords it makes without a view, which fall short of its box.
TEST_F(SavedExtentsTest, EllipsesAndSplinesGiveTheirExactBoxFromAFewPoints) {
  const double degrees30 = kPi / 6.0;
  // The cubic from (0,0) over (1,3) and (3,3) to (4,-1) rises to its
  // highest where 9 - 18 t - 3 t^2 is 0.
  const double top = std::sqrt(12.0) - 3.0;
  const struct Case {
    const char* what;
    std::function<void(FcGraph&)> add;
    FcPoint2d min;
    FcPoint2d max;
  } cases[] = {
      {"an ellipse turned 30 degrees",
       [&](FcGraph& graph) {
         auto* ellipse = new FcEllipse;
         ellipse->SetMajorAxis({10 * std::cos(degrees30), 10 * std::sin(degrees30)});
         ellipse->SetRadiusRatio(0.4);
         graph.AddEntity(ellipse, false);
       },
       {-std::sqrt(79.0), -std::sqrt(37.0)},
       {std::sqrt(79.0), std::sqrt(37.0)}},
      {"a quarter of an ellipse",
       [](FcGraph& graph) {
         auto* ellipse = new FcEllipse;
         ellipse->SetCenter({100, 0});
         ellipse->SetMajorAxis({10, 0});
         ellipse->SetRadiusRatio(0.5);
         ellipse->SetStartAngle(0);
         ellipse->SetEndAngle(kHalfPi);
         graph.AddEntity(ellipse, false);
       },
       {100, 0},
       {110, 5}},
      {"an ellipse through a reference stretched twofold and turned 30 degrees",
       [&](FcGraph& graph) {
         DefineTestBlock(graph, "Oval", [](FcGraph& block) {
           auto* ellipse = new FcEllipse;
           ellipse->SetMajorAxis({10, 0});
           ellipse->SetRadiusRatio(0.5);
           block.AddEntity(ellipse, false);
         });
         auto* reference = new FcInsert;
         graph.AddEntity(reference, false);
         reference->SetBlockName("Oval");
         reference->SetInsertionPoint({0, 100});
         reference->SetXScale(2);
         reference->SetYScale(1);
         reference->SetRotation(degrees30);
       },
       {-17.5, 100 - std::sqrt(118.75)},
       {17.5, 100 + std::sqrt(118.75)}},
      {"a cubic spline",
       [](FcGraph& graph) {
         auto* spline = new FcSPline;
         for (const FcPoint2d& p : {FcPoint2d{0, 0}, {1, 3}, {3, 3}, {4, -1}}) spline->AppendControlPoint(p);
         spline->MakeUniformKnots();
         graph.AddEntity(spline, false);
       },
       {0, -1},
       {4, 9 * top * (1 - top) - top * top * top}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FcGraph graph;
    c.add(graph);
    FcPoint2d min;
    FcPoint2d max;
    const std::size_t before = GeometryExtentsPointsOnThisThread();
    ASSERT_TRUE(GetGeometryExtents(graph, min, max));
    EXPECT_LE(GeometryExtentsPointsOnThisThread() - before, 8u);
    const double size = std::hypot(c.max.x - c.min.x, c.max.y - c.min.y);
    EXPECT_NEAR(min.x, c.min.x, 1e-9 * size);
    EXPECT_NEAR(min.y, c.min.y, 1e-9 * size);
    EXPECT_NEAR(max.x, c.max.x, 1e-9 * size);
    EXPECT_NEAR(max.y, c.max.y, 1e-9 * size);
  }
}

}  // namespace
