/*
 * Saves drawings to DWG bytes in memory and runs a CRC checker over them, expecting no faults. The
 * same check runs on corpus files, first on their own bytes and then on a copy read and saved
 * again. A last test flips one bit in each part of a saved file, which shows that the checker's
 * silence elsewhere means something.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/graph.h"
#include "entities/polylines/polyline.h"
#include "filers/filer_dwg.h"
#include "files/dwg_file.h"
#include "tests/support/corpus_manifest.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/dwg_crc_check.h"
#include "tests/support/dwg_in_memory.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The copy turns signed chars into unsigned bytes, so that shifting them together later cannot
// spread a sign bit.
Bytes Saved(FcGraph& graph) {
  const DwgBytes bytes = SaveDwgToMemory(graph);
  return {bytes.begin(), bytes.end()};
}

// No faults give an empty string, so comparing with "" prints the whole list when a test fails.
std::string Listed(const std::vector<std::string>& faults) {
  std::string text;
  for (const std::string& fault : faults) text += fault + "\n";
  return text;
}

// More records than one map section holds, and a polyline whose record is
// past 64 KiB, so that no CRC range fits in 16 bits by chance.
void FillLargeDrawing(FcGraph& graph) {
  FcCurrentGraphScope scope(graph);
  for (int i = 0; i < 308; ++i) AddTestLine(graph, {i * 1.0, 0}, {i * 1.0, 10});
  auto* polyline = new FcPolyline;
  for (int i = 0; i < 5000; ++i) polyline->AppendVertex({i * 0.5, (i % 7) * 0.25}, 0, 0, 0);
  polyline->MakeLightweight();
  graph.AddEntity(polyline, false);
}

TEST(DwgCrcTest, SavedDrawingsHaveEveryCrcRight) {
  struct Case {
    const char* name;
    void (*fill)(FcGraph&);
  };
  const Case cases[] = {
      {"new drawing", [](FcGraph&) {}},
      {"a record of every kind", FillTestDrawing},
      {"large records and a long map", FillLargeDrawing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph graph;
    c.fill(graph);
    EXPECT_EQ(Listed(DwgCrcFaults(Saved(graph))), "");
  }
}

TEST(DwgCrcTest, CorpusFilesAndTheirSavedCopiesHaveEveryCrcRight) {
  const std::string directory = CorpusDirectory();
  int checked = 0;
  for (const CorpusFile& file : CorpusFiles(directory, "dwg/")) {
    if (file.role != "target" || file.release.rfind("AC1015", 0) != 0) continue;
    SCOPED_TRACE(file.name);
    FcFilerDwg filer;
    ASSERT_TRUE(filer.Open(directory + "/" + file.name, kFcOpenRead, FcFileKind::kDwg));
    const auto* data = reinterpret_cast<const std::uint8_t*>(filer.GetFile()->Data());
    EXPECT_EQ(Listed(DwgCrcFaults({data, static_cast<std::size_t>(filer.GetFile()->GetLength())})), "");
    FcGraph graph;
    ASSERT_EQ(ReadDwgFile(graph, filer), FcDwgReadResult::kDone);
    // Default objects the file lacked are made before the save, so their records are checked too.
    CompleteDefaultObjects(graph);
    EXPECT_EQ(Listed(DwgCrcFaults(Saved(graph))), "");
    ++checked;
  }
  // Without this, a corpus with no matching file would pass having checked nothing.
  if (checked == 0) GTEST_SKIP() << "no release 2000 files in the corpus at " << directory;
}

// One byte changed in each part of a saved file: the checker names it.
TEST(DwgCrcTest, CheckerFindsADamagedByteInEveryPart) {
  FcGraph graph;
  FillTestDrawing(graph);
  const Bytes good = Saved(graph);
  ASSERT_EQ(Listed(DwgCrcFaults(good)), "");
  // Reads a little-endian long from a 9-byte locator entry: a number byte, then address (field 0)
  // and size (field 1). The size of entry 1 starts at 25 + 9 + 1 + 4 = 39.
  const auto locator = [&](int index, int field) {
    const std::size_t at = 0x19 + 9 * static_cast<std::size_t>(index) + 1 + 4 * static_cast<std::size_t>(field);
    return static_cast<std::size_t>(good[at] | good[at + 1] << 8 | good[at + 2] << 16 | good[at + 3] << 24);
  };
  const std::size_t secondHeader = locator(3, 0) + locator(3, 1);
  struct Damage {
    const char* part;
    std::size_t at;
    const char* fault;
  };
  // The code page byte at 0x13 lies before the locators, but their CRC covers the file from its
  // first byte.
  const Damage damages[] = {
      {"code page", 0x13, "locator table CRC"},
      {"header variables", locator(0, 0) + 40, "header variables CRC"},
      {"classes", locator(1, 0) + 30, "classes CRC"},
      {"an object", locator(1, 0) + locator(1, 1) + 512 + 100, "object "},
      {"object map", locator(2, 0) + 10, "object map section"},
      {"second header", secondHeader + 40, "second header"},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.part);
    // A fresh copy each round keeps damage from adding up.
    Bytes bad = good;
    bad[damage.at] ^= 0x10;
    EXPECT_NE(Listed(DwgCrcFaults(bad)).find(damage.fault), std::string::npos) << Listed(DwgCrcFaults(bad));
  }
}

}  // namespace
