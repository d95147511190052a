#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "entities/hatch/hatch.h"
#include "tests/support/export_test_support.h"
#include "tests/support/hatch_square.h"
#include "tests/support/line_drawing.h"

namespace {

// An export draws each hatch once: whichever way it takes the drawing (all
// at once, in parts, in slices or straight from the entities on threads of
// its own), the hatches keep no pattern lines afterwards, while a screen
// regen still keeps them for the next.

class HatchExportLinesTest : public LineDrawingTest {
 protected:
  // Three hatches of 500 lines each along the bottom of the window.
  void AddHatches() {
    for (int i = 0; i < 3; ++i) {
      auto* hatch = new FcHatch;
      const double x = 40.0 * i;
      hatch->GetLoops().Append(SquareLoop(x, 0, x + 30, 50));
      FcHPLine family;
      family.offset = {0, 0.1};
      hatch->GetPattern().AddLine(family);
      graph.AddEntity(hatch, false);
      hatches.push_back(hatch);
    }
  }

  std::size_t KeptLines() const {
    std::size_t kept = 0;
    for (const FcHatch* hatch : hatches) kept += hatch->GetSegments().size();
    return kept;
  }

  std::vector<FcHatch*> hatches;
};

TEST_F(HatchExportLinesTest, AnExportLeavesItsHatchesWithoutLinesAndTheScreenKeepsThem) {
  const struct {
    const char* name;
    int lines;
    std::function<std::unique_ptr<FcDisplayDevice>()> make;
  } cases[] = {
      {"in parts", 300, [] { return std::make_unique<FcEpsExportDevice>(); }},
      {"in list slices", 300, [] { return std::make_unique<FcPDFExportDevice>(); }},
      {"straight from the entities", 70000, [] { return std::make_unique<FcPDFExportDevice>(); }},
  };
  AddHatches();
  int lines = 0;
  ScratchFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (; lines < c.lines; ++lines) AddLine({lines % 100 * 1.0, 60.0 + lines / 100 * 0.1}, {lines % 100 + 0.5, 60.0});
    for (FcHatch* hatch : hatches) hatch->FreeDisplayCache();
    const std::string path = folder.File(std::string("drawing.") + c.name);
    ASSERT_TRUE(graph.ExportWindow({0, 0}, {180, 240}, c.make(), 1800, 2400, path));
    EXPECT_GT(ReadWholeFile(path).size(), 1000u);
    EXPECT_EQ(KeptLines(), 0u);

    graph.Regen();
    EXPECT_EQ(KeptLines(), 1500u);
    // An export after the screen's regen draws the lines the screen keeps.
    ASSERT_TRUE(graph.ExportWindow({0, 0}, {180, 240}, c.make(), 1800, 2400, path));
    EXPECT_EQ(KeptLines(), 1500u);
  }
}

}  // namespace
