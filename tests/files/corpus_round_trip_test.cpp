#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "database/graph.h"
#include "files/drawing_file.h"
#include "tests/support/corpus_manifest.h"
#include "tests/support/round_trip_drawings.h"
#include "tests/support/saved_twice_fixtures.h"
#include "tests/support/skipped_records_text.h"
#include "tests/support/temp_dir.h"

namespace {

// Every file the program reads, and the drawings other writers shape as
// the library writes them, opened and saved as DWG and as ASCII and binary
// DXF, each with the purge a user's save does, and each saved file opened
// again, the DWG one saved as DXF and opened once more. Entities of a kind
// the program keeps must all come back, nothing it wrote may be passed
// over, and the blocks and every table's records must all be there under
// their names: while the drawing holds skipped records (which may
// reference any anonymous block) the saves purge none, and otherwise the
// file holds what the drawing kept after its purge. skipping tells whether
// the drawing held skipped records.
void ExpectSavesComeBack(const std::string& path, const TempDir& dir, bool& skipping) {
  SCOPED_TRACE(path);
  FcGraph graph;
  ASSERT_EQ(OpenDrawing(graph, path, false, nullptr), FcOpenResult::kDone);
  const std::string kept = EntitiesByKind(graph);
  const FcSkippedRecords skipped = graph.GetSkippedRecords();
  skipping = !skipped.empty();
  const int blocks = graph.GetBlockList().GetBlockCount();
  for (const char* curve : {"ARC", "CIRCLE", "ELLIPSE", "SPLINE"}) EXPECT_EQ(skipped.count(curve), 0u) << curve;
  std::cout << path << "  kept " << kept << " skipped " << SkippedText(skipped) << " blocks " << blocks << "\n";
  for (const auto& [kind, name] : {std::pair{FcFileKind::kDwg, "saved.dwg"},
                                   std::pair{FcFileKind::kAsciiDxf, "saved.dxf"},
                                   std::pair{FcFileKind::kBinaryDxf, "binary.dxf"}}) {
    SCOPED_TRACE(name);
    const std::string saved = dir.path() + name;
    ASSERT_EQ(SaveDrawing(graph, saved, kind, true, false), FcSaveResult::kDone);
    EXPECT_EQ(graph.GetSkippedRecords(), skipped);
    if (!skipped.empty()) {
      EXPECT_EQ(graph.GetBlockList().GetBlockCount(), blocks);
    }

    const std::string records = TableRecordNames(graph);
    FcGraph again;
    ASSERT_EQ(OpenDrawing(again, saved, false, nullptr), FcOpenResult::kDone);
    EXPECT_EQ(EntitiesByKind(again), kept);
    EXPECT_EQ(SkippedText(again.GetSkippedRecords()), "-");
    EXPECT_EQ(again.GetBlockList().GetBlockCount(), graph.GetBlockList().GetBlockCount());
    EXPECT_EQ(TableRecordNames(again), records);
    if (kind != FcFileKind::kDwg) continue;
    const std::string resaved = dir.path() + "resaved.dxf";
    ASSERT_EQ(SaveDrawing(again, resaved, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
    FcGraph third;
    ASSERT_EQ(OpenDrawing(third, resaved, false, nullptr), FcOpenResult::kDone);
    EXPECT_EQ(EntitiesByKind(third), kept);
    EXPECT_EQ(TableRecordNames(third), records);
  }
}

TEST(CorpusRoundTripTest, SavedAsDwgAndDxfEveryKeptEntityAndRecordComesBack) {
  const std::vector<std::string> paths = RoundTripDrawings();
  if (paths.empty()) GTEST_SKIP() << "no corpus manifest in " << CorpusDirectory();
  TempDir dir;
  int skippingFiles = 0;
  for (const std::string& path : paths) {
    bool skipping = false;
    ExpectSavesComeBack(path, dir, skipping);
    if (skipping) ++skippingFiles;
  }
  // The corpus holds drawings with records the program does not know; the
  // guard on the purge is exercised, not only its absence.
  EXPECT_GT(skippingFiles, 0);
}

// The small drawings that held values a save once wrote otherwise than the
// save after it come back whole from every form too.
TEST(CorpusRoundTripTest, SavedTwiceFixturesComeBack) {
  TempDir dir;
  for (const std::string& path : WriteSavedTwiceFixtures(dir)) {
    ASSERT_FALSE(path.empty());
    bool skipping = false;
    ExpectSavesComeBack(path, dir, skipping);
  }
}

}  // namespace
