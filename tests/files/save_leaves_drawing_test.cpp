#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "database/block.h"
#include "database/graph.h"
#include "entities/text/attribute.h"
#include "files/drawing_file.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/round_trip_drawings.h"
#include "tests/support/temp_dir.h"

// A save writes the drawing; it does not change it. What only a file needs
// (the extents of what is drawn, the handles of the header, a block's
// flags as a reader takes them) is written from a copy, so that the save
// after another one of any kind writes the same bytes.

namespace {

const std::pair<FcFileKind, const char*> kKinds[] = {
    {FcFileKind::kAsciiDxf, "saved.dxf"}, {FcFileKind::kBinaryDxf, "saved_binary.dxf"}, {FcFileKind::kDwg, "saved.dwg"}};

std::string Point(const FcPoint2d& point) { return std::to_string(point.x) + "," + std::to_string(point.y); }

// What a save used to change in the drawing it saved: each block's flags,
// the extents and the handles of the header.
std::string SaveSensitiveState(const FcGraph& graph) {
  std::string text;
  const FcBlockList& blocks = graph.GetBlockList();
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    const FcBlock* block = blocks.GetAt(i);
    text += block->GetName() + " flags " + std::to_string(block->GetFlags()) + "\n";
  }
  const FcSystemVar& vars = graph.GetSysVars();
  const FcHeaderHandles& handles = vars.HeaderHandles;
  text += "extents " + Point(vars.extmin) + " " + Point(vars.extmax) + "\n";
  text += "controls " + std::to_string(handles.blockControl) + " " + std::to_string(handles.layerControl) + " " +
          std::to_string(handles.currentLayer) + " " + std::to_string(handles.modelSpaceBlock) + "\n";
  return text;
}

struct Unwritten {
  const char* what;
  std::function<void(FcGraph&)> build;
};

// Drawings holding what a file gives but a writer writes otherwise: each
// kind of save leaves the drawing's state and its DXF as they were.
TEST(SaveLeavesDrawingTest, EachKindOfSaveLeavesWhatItWritesOtherwiseAsTheDrawingHoldsIt) {
  const Unwritten drawings[] = {
      // A space's record may say it holds attribute definitions, which
      // the DWG record of a space never does.
      {"model space flagged as holding attribute definitions",
       [](FcGraph& graph) { graph.GetBlockList().GetAt(0)->SetFlags(kBlockHasAttributeDefs); }},
      {"paper space flagged as another drawing's",
       [](FcGraph& graph) { graph.GetBlockList().GetAt(1)->SetFlags(kBlockExternal); }},
      {"a block holding an attribute definition without the flag that says so",
       [](FcGraph& graph) {
         DefineTestBlock(graph, "Tagged", [](FcGraph& inside) { inside.AddEntity(new FcAttributeDef, false); });
       }},
      // The extents are those of the view's list, which the drawing's own
      // (a new drawing's inverted pair) are not.
      {"a line drawn", [](FcGraph& graph) { AddTestLine(graph, {10, 20}, {40, 60}); }},
  };
  TempDir folder;
  for (const Unwritten& drawing : drawings) {
    SCOPED_TRACE(drawing.what);
    FcGraph graph;
    drawing.build(graph);
    graph.Regen();
    const std::string state = SaveSensitiveState(graph);
    const std::string dxf = AsciiDxfWithoutSeed(graph);
    for (const auto& [kind, file] : kKinds) {
      SCOPED_TRACE(file);
      ASSERT_EQ(SaveDrawing(graph, folder.path() + file, kind, false, false), FcSaveResult::kDone);
      EXPECT_EQ(SaveSensitiveState(graph), state);
      EXPECT_EQ(FirstDifference(AsciiDxfWithoutSeed(graph), dxf), "");
    }
  }
}

// Every drawing of the corpus and of the other writers, drawn as a window
// draws it, writes the same DXF before and after a save of each kind.
TEST(SaveLeavesDrawingTest, EveryCorpusDrawingWritesTheSameDxfAfterEachKindOfSave) {
  const std::vector<std::string> files = RoundTripDrawings();
  if (files.empty()) GTEST_SKIP() << "no corpus manifest";
  TempDir folder;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    FcGraph graph;
    ASSERT_EQ(OpenDrawing(graph, path, false, nullptr), FcOpenResult::kDone);
    graph.Regen();
    const std::string dxf = AsciiDxfWithoutSeed(graph);
    for (const auto& [kind, file] : kKinds) {
      SCOPED_TRACE(file);
      ASSERT_EQ(SaveDrawing(graph, folder.path() + file, kind, false, false), FcSaveResult::kDone);
      EXPECT_EQ(FirstDifference(AsciiDxfWithoutSeed(graph), dxf), "");
    }
  }
}

}  // namespace
