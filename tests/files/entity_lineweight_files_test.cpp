#include <gtest/gtest.h>

#include <string>

#include "database/block.h"
#include "database/graph.h"
#include "files/drawing_file.h"
#include "tests/support/entity_lines.h"
#include "tests/support/library_reading.h"
#include "tests/support/run_command.h"
#include "tests/support/saved_forms_check.h"
#include "tests/support/temp_dir.h"

// The lineweights single entities carry, as another writer gives them,
// through every form a drawing is saved in and opened from again.

namespace {

// Each entity of model space and of the named blocks with its lineweight,
// in the words of the library script's "lineweights".
std::string LineweightsText(const FcGraph& graph) {
  return EntityLines(graph, [](const FcEntity& entity) { return std::to_string(entity.GetLineweight()); });
}

// What the library wrote: widths of their own, the one entity left by
// layer, by block and the default among them, in model space and in a
// block.
constexpr const char* kLineweightsWritten =
    "*Model_Space LINE 50\n"
    "*Model_Space CIRCLE 13\n"
    "*Model_Space ARC -2\n"
    "*Model_Space TEXT -3\n"
    "*Model_Space POINT 0\n"
    "*Model_Space SOLID -1\n"
    "*Model_Space LWPOLYLINE 211\n"
    "*Model_Space LWPOLYLINE 60\n"
    "*Model_Space POLYLINE 40\n"
    "*Model_Space ELLIPSE 25\n"
    "*Model_Space SPLINE 30\n"
    "*Model_Space MTEXT 70\n"
    "*Model_Space HATCH 9\n"
    "*Model_Space INSERT 35\n"
    "*Model_Space DIMENSION 18\n"
    "FLAG LINE 100\n"
    "FLAG CIRCLE -2\n"
    "_CLOSEDFILLED SOLID -1\n";

TEST(EntityLineweightFilesTest, EveryFormKeepsEachEntitysLineweight) {
  TempDir folder;
  const CommandResult written =
      RunCommand("/usr/bin/python3 '" + LibraryScript() + "' lineweight_drawing '" + folder.path() + "'");
  if (written.status != 0) GTEST_SKIP() << "python3 with ezdxf is not installed";
  FcGraph graph;
  ASSERT_EQ(OpenDrawing(graph, folder.path() + "lineweights.dxf", false, nullptr), FcOpenResult::kDone);
  ASSERT_EQ(LineweightsText(graph), kLineweightsWritten);
  ExpectEverySavedFormReads(graph, false, LineweightsText, "lineweights", kLineweightsWritten);
}

}  // namespace
