#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "database/block.h"
#include "database/dictionary.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype_name.h"
#include "files/drawing_file.h"
#include "tests/support/library_reading.h"
#include "tests/support/plot_style_name.h"
#include "tests/support/run_command.h"
#include "tests/support/saved_forms_check.h"
#include "tests/support/temp_dir.h"

// The groups every entity carries (layer, colour, linetype, lineweight,
// linetype scale, visibility, plot style) as dxflib writes them, after the
// kind's own subclass marker, for every kind: through the open and every
// form a drawing is saved in and opened from again.

namespace {

// The entities of model space and of the block FLAG, attributes after
// their reference and without the SEQEND that closes them, in the words of
// the library script's "common_groups".
std::string CommonGroupsText(const FcGraph& graph) {
  std::ostringstream text;
  for (const char* name : {"*Model_Space", "FLAG"}) {
    const FcBlock* block = graph.GetBlockList().FindByName(name);
    if (block == nullptr) continue;
    for (const FcEntity* entity : block->GetEntities()) {
      if (entity->GetRecordName() == "SEQEND") continue;
      const FcLayer* layer = entity->GetLayer();
      text << name << ' ' << entity->GetRecordName() << ' '
           << (layer != nullptr ? layer->GetName() : entity->GetLayerName().str()) << ' ' << entity->GetColor()
           << ' ' << LinetypeNameOf(entity->GetLinetype()) << ' ' << entity->GetLineweight() << ' '
           << entity->GetLinetypeScale() << ' ' << entity->GetInvisible() << ' ' << PlotStyleName(graph, *entity)
           << '\n';
    }
  }
  return text.str();
}

// Each kind's values differ from its neighbours', so that a value taken by
// the wrong entity shows.
constexpr const char* kCommonGroupsWritten =
    "*Model_Space LINE Walls 3 DOT 9 1 0 Thick\n"
    "*Model_Space POINT Doors 4 DASHED 13 1.25 1 Thin\n"
    "*Model_Space SOLID Walls 5 CENTER 15 1.5 0 Thick\n"
    "*Model_Space TRACE Doors 6 DOT 18 1.75 1 Thin\n"
    "*Model_Space 3DFACE Walls 7 DASHED 20 2 0 Thick\n"
    "*Model_Space RAY Doors 8 CENTER 25 2.25 1 Thin\n"
    "*Model_Space XLINE Walls 9 DOT 30 2.5 0 Thick\n"
    "*Model_Space CIRCLE Doors 10 DASHED 35 2.75 1 Thin\n"
    "*Model_Space ARC Walls 11 CENTER 40 3 0 Thick\n"
    "*Model_Space ELLIPSE Doors 12 DOT 50 3.25 1 Thin\n"
    "*Model_Space SPLINE Walls 13 DASHED 53 3.5 0 Thick\n"
    "*Model_Space LWPOLYLINE Doors 14 CENTER 60 3.75 1 Thin\n"
    "*Model_Space LWPOLYLINE Walls 15 DOT 70 4 0 Thick\n"
    "*Model_Space POLYLINE Doors 16 DASHED 80 4.25 1 Thin\n"
    "*Model_Space POLYLINE Walls 17 CENTER 90 4.5 0 Thick\n"
    "*Model_Space POLYLINE Doors 18 DOT 100 4.75 1 Thin\n"
    "*Model_Space TEXT Walls 19 DASHED 106 5 0 Thick\n"
    "*Model_Space MTEXT Doors 20 CENTER 120 5.25 1 Thin\n"
    "*Model_Space HATCH Walls 21 DOT 140 5.5 0 Thick\n"
    "*Model_Space IMAGE Doors 22 DASHED 158 5.75 1 Thin\n"
    "*Model_Space INSERT Walls 23 CENTER 200 6 0 Thick\n"
    "*Model_Space ATTRIB Doors 32 CENTER 18 8.25 1 Thin\n"
    "*Model_Space DIMENSION Doors 24 DOT 211 6.25 1 Thin\n"
    "*Model_Space DIMENSION Walls 25 DASHED -2 6.5 0 Thick\n"
    "*Model_Space DIMENSION Doors 26 CENTER -3 6.75 1 Thin\n"
    "*Model_Space DIMENSION Walls 27 DOT 0 7 0 Thick\n"
    "*Model_Space DIMENSION Doors 28 DASHED 5 7.25 1 Thin\n"
    "*Model_Space DIMENSION Walls 29 CENTER 9 7.5 0 Thick\n"
    "*Model_Space LEADER Doors 30 DOT 13 7.75 1 Thin\n"
    "*Model_Space TOLERANCE Walls 31 DASHED 15 8 0 Thick\n"
    "FLAG LINE Walls 1 DASHED 0 0.5 0 Thick\n"
    "FLAG ATTDEF Doors 2 CENTER 5 0.75 1 Thin\n";

TEST(CommonGroupFilesTest, EveryKindKeepsTheCommonGroupsWrittenAfterItsOwnMarker) {
  TempDir folder;
  const CommandResult written =
      RunCommand("/usr/bin/python3 '" + LibraryScript() + "' common_groups_drawing '" + folder.path() + "'");
  if (written.status != 0) GTEST_SKIP() << "python3 with ezdxf is not installed";
  FcGraph graph;
  ASSERT_EQ(OpenDrawing(graph, folder.path() + "common_groups.dxf", false, nullptr), FcOpenResult::kDone);
  ASSERT_EQ(CommonGroupsText(graph), kCommonGroupsWritten);
  ExpectEverySavedFormReads(graph, false, CommonGroupsText, "common_groups", kCommonGroupsWritten);
}

}  // namespace
