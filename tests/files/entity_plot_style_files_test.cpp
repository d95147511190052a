#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/block.h"
#include "database/dictionary.h"
#include "database/graph.h"
#include "files/drawing_file.h"
#include "tests/support/entity_lines.h"
#include "tests/support/library_reading.h"
#include "tests/support/plot_style_name.h"
#include "tests/support/saved_forms_check.h"

// The plot styles single entities name in a drawing in named plot styles,
// as ezdxf's drawing with the groups such drawings carry gives them,
// through every form a drawing is saved in and opened from again.

namespace {

std::string PlotStylesText(const FcGraph& graph) {
  return EntityLines(graph, [&graph](const FcEntity& entity) { return PlotStyleName(graph, entity); });
}

constexpr const char* kPlotStylesWritten =
    "*Model_Space ARC -\n"
    "*Model_Space LINE Thick\n"
    "*Model_Space CIRCLE Thin\n"
    "*Model_Space MTEXT Thin\n"
    "*Model_Space INSERT Thick\n"
    "FLAG LINE Thick\n"
    "FLAG CIRCLE Thin\n";

TEST(EntityPlotStyleFilesTest, EveryFormKeepsEachEntitysPlotStyle) {
  const std::vector<std::string> peers = PeerDrawings();
  if (peers.empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  FcGraph graph;
  ASSERT_EQ(OpenDrawing(graph, peers[0], false, nullptr), FcOpenResult::kDone);
  ASSERT_EQ(PlotStylesText(graph), kPlotStylesWritten);

  ExpectEverySavedFormReads(graph, true, PlotStylesText, "plot_styles", kPlotStylesWritten);
}

}  // namespace
