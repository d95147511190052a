#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "database/block.h"
#include "database/dictionary.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "entities/blocks/insert.h"
#include "entities/dimensions/dim_linear.h"
#include "entities/polylines/polyline.h"
#include "entities/shapes/line.h"
#include "files/drawing_file.h"
#include "files/dxf_file_reader.h"
#include "tests/support/notes_dictionary.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kCells = 500;

// Entities for every step after reading to work on: lines, references to
// a block, a fitted polyline and a dimension with its block.
void FillWithEveryStep(FcGraph& graph) {
  FcBlock* door = graph.GetBlockList().AddNew();
  door->SetName("Door");
  auto* leaf = new FcLine;
  leaf->SetEndPoint({1.0, 2.0});
  graph.TakeHandle(*leaf);
  leaf->SetLayer(graph.GetCurrentLayer());
  door->AddEntity(leaf);
  for (int i = 0; i < kCells; ++i) {
    auto* line = new FcLine;
    line->SetStartPoint({i * 1.0, 0.0});
    line->SetEndPoint({i * 1.0, 5.0});
    graph.AddEntity(line, false);
    auto* reference = new FcInsert;
    graph.AddEntity(reference, false);
    reference->SetBlockName("Door");
    reference->SetInsertionPoint({i * 1.0, 10.0});
  }
  auto* polyline = new FcPolyline;
  for (int v = 0; v < 5; ++v) polyline->AppendVertex({v * 2.0, 20.0 + (v % 2)}, 0, 0, 0);
  graph.AddEntity(polyline, false);
  polyline->CurveFit(&graph);
  auto* dimension = new FcDimRotate;
  dimension->SetDefPoint13({0, 30});
  dimension->SetDefPoint14({10, 35});
  dimension->SetDefPoint10({0, 38});
  graph.AddEntity(dimension, false);
  dimension->RebuildBlock();
}

// Each walk over every entity of a large drawing misses the processor's
// cache at nearly every entity, whatever little it does there, so that
// opening a drawing four times the size took more than four times as long.
// The steps after reading share their walks: a DXF file's entities are
// bound to their layers, searched for extension dictionaries, given their
// handles (with those counted for repeats and the polylines to fit found);
// a DWG file's are rid of references that lead a block back to itself and
// fitted; then every file's are given their types, and settled (references
// and images that cannot be kept dropped, dimension blocks built, shared
// blocks marked), each in one walk.
TEST(OpenedDrawingWalksTest, OpeningWalksOverTheEntitiesOncePerStage) {
  struct Form {
    FcFileKind kind;
    const char* file;
    std::size_t mostWalks;
  };
  FcGraph graph;
  FillWithEveryStep(graph);
  TempDir folder;
  for (const Form form : {Form{FcFileKind::kAsciiDxf, "walks.dxf", 5},
                          Form{FcFileKind::kBinaryDxf, "walks_binary.dxf", 5}, Form{FcFileKind::kDwg, "walks.dwg", 4}}) {
    SCOPED_TRACE(form.file);
    const std::string path = folder.path() + form.file;
    ASSERT_EQ(SaveDrawing(graph, path, form.kind, false, false), FcSaveResult::kDone);
    FcGraph opened;
    const std::size_t before = EntityVisitsOnThisThread();
    ASSERT_EQ(OpenDrawing(opened, path, false, nullptr), FcOpenResult::kDone);
    const std::size_t visits = EntityVisitsOnThisThread() - before;
    const auto entities = static_cast<std::size_t>(opened.GetBlockList().GetCount());
    // Besides the walks, the open looks at a few entities: the blocks read
    // before model space's, the new drawing it compares the one opened into
    // with.
    EXPECT_LE(visits, form.mostWalks * entities + entities / 8);
  }
}

// Where every entity owns an extension dictionary, as in drawings of
// programs that keep notes on each, an object of the OBJECTS section is
// offered to the entity whose dictionary waits for it: offering each
// object to every owner in turn cost the square of the entities. Each
// entity gets its own dictionary and notes back.
TEST(OpenedDrawingWalksTest, ObjectsGoToTheEntitiesWaitingForThemAlone) {
  constexpr int kOwners = 300;
  FcGraph graph;
  for (int i = 0; i < kOwners; ++i) {
    auto* line = new FcLine;
    line->SetEndPoint({1.0, i * 1.0});
    graph.AddEntity(line, false);
    GiveNotesDictionary(graph, *line);
  }
  TempDir folder;
  const std::string path = folder.path() + "notes.dxf";
  ASSERT_EQ(SaveDrawing(graph, path, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  FcGraph opened;
  const std::size_t before = ObjectOwnersAskedOnThisThread();
  ASSERT_EQ(OpenDrawing(opened, path, false, nullptr), FcOpenResult::kDone);
  // Each entity's dictionary and the notes in it.
  EXPECT_EQ(ObjectOwnersAskedOnThisThread() - before, static_cast<std::size_t>(2 * kOwners));
  int withNotes = 0;
  for (const FcEntity* entity : opened.GetBlockList().FindByName("*Model_Space")->GetEntities()) {
    const FcDictionary* dictionary = entity->GetExtDictionary();
    withNotes += dictionary != nullptr && dynamic_cast<FcDictionary*>(dictionary->GetAt("KOVRA_NOTES")) != nullptr;
  }
  EXPECT_EQ(withNotes, kOwners);
}

}  // namespace
