#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "database/block.h"
#include "database/graph.h"
#include "entities/shapes/face3d.h"
#include "entities/shapes/solid.h"
#include "entities/shapes/trace.h"
#include "files/drawing_file.h"
#include "platform/recording_frame_link.h"
#include "tests/support/dxf_groups.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

// A TRACE as other programs write it, a rectangle whose corner groups come
// in the file's order (1, 2, 4, 3 around the outline), reads into outline
// order, and is written back in the file's order as an independent DXF
// library reads it.
TEST(TraceDxfTest, AnotherProgramsTraceReadsAndWritesInTheFilesCornerOrder) {
  TempDir dir;
  const std::string text =
      CrLfGroups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"}, {0, "SECTION"},
                  {2, "ENTITIES"}, {0, "TRACE"}, {5, "2A"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbTrace"},
                  {10, "0"}, {20, "0"}, {30, "0"}, {11, "4"}, {21, "0"}, {31, "0"}, {12, "0"}, {22, "3"}, {32, "0"},
                  {13, "4"}, {23, "3"}, {33, "0"}, {0, "ENDSEC"}, {0, "EOF"}});
  FcGraph graph;
  std::uint8_t skipped = 0;
  RecordingFrameLink link;
  SetFrameLink(&link);
  const FcOpenResult opened = OpenDrawingFromMemory(graph, std::vector<char>(text.begin(), text.end()), &skipped);
  SetFrameLink(nullptr);
  std::string messages;
  for (const std::string& line : link.HistoryLines()) messages += line + "\n";
  ASSERT_EQ(opened, FcOpenResult::kDone) << messages;
  const FcBlock* modelSpace = graph.GetBlockList().FindByName("*Model_Space");
  ASSERT_NE(modelSpace, nullptr);
  const FcTrace* trace = nullptr;
  for (int i = 0; i < modelSpace->GetEntities().GetCount(); ++i) {
    if (auto* found = dynamic_cast<const FcTrace*>(modelSpace->GetEntities().GetAt(i))) trace = found;
  }
  ASSERT_NE(trace, nullptr);
  const FcPoint2d outline[] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
  for (int k = 0; k < FcCornerEntity::kCornerCount; ++k) {
    EXPECT_EQ(trace->GetCorner(k).x, outline[k].x) << k;
    EXPECT_EQ(trace->GetCorner(k).y, outline[k].y) << k;
  }

  const std::string output = dir.path() + "saved.dxf";
  graph.SetFileKind(FcFileKind::kAsciiDxf);
  ASSERT_EQ(WriteDxf(graph, output, false), FcSaveResult::kDone);
  const CommandResult corners = RunPython(
      "import sys, ezdxf; t = ezdxf.readfile(sys.argv[1]).modelspace().query('TRACE')[0]; "
      "print(*[(v.x, v.y) for v in (t.dxf.vtx0, t.dxf.vtx1, t.dxf.vtx2, t.dxf.vtx3)])",
      output);
  EXPECT_EQ(corners.status, 0) << corners.output;
  EXPECT_EQ(corners.output, "(0.0, 0.0) (4.0, 0.0) (0.0, 3.0) (4.0, 3.0)\n");
}

// A solid or trace that another program wrote with the extrusion
// (0, 0, -1), as a mirrored one comes, lies in a plane seen from below and
// reads mirrored across the Y axis into the drawing's plane; one in a plane
// tilted about the world y axis, at elevation 5, has its corner (x, y) at
// (3 - 0.8 y, x) seen from above. A 3D face's corners are the drawing's own
// whatever extrusion a writer added.
TEST(TraceDxfTest, FilledCornersInAPlaneOfTheirOwnReadWhereTheyLieAndFacesAsGiven) {
  using Points = std::vector<FcPoint2d>;
  const Points given = {{1, 0}, {4, 0}, {1, 3}, {4, 3}};
  struct Plane {
    const char* name;
    std::string x, z, elevation;
    Points filled;
  } planes[] = {
      {"seen from below", "0", "-1", "0", {{-1, 0}, {-4, 0}, {-1, 3}, {-4, 3}}},
      {"tilted", "0.6", "0.8", "5", {{3, 1}, {3, 4}, {0.6, 1}, {0.6, 4}}},
  };
  for (const Plane& plane : planes) {
    for (const auto& [record, marker, filled] :
         {std::tuple{"SOLID", "AcDbTrace", true}, std::tuple{"TRACE", "AcDbTrace", true},
          std::tuple{"3DFACE", "AcDbFace", false}}) {
      SCOPED_TRACE(std::string(plane.name) + " " + record);
      const std::string& z = plane.elevation;
      const std::string text = CrLfGroups(
          {{0, "SECTION"},  {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"},       {0, "ENDSEC"}, {0, "SECTION"},
           {2, "ENTITIES"}, {0, record},   {5, "2A"},       {100, "AcDbEntity"}, {8, "0"},      {100, marker},
           {10, "1"},       {20, "0"},     {30, z},         {11, "4"},           {21, "0"},     {31, z},
           {12, "1"},       {22, "3"},     {32, z},         {13, "4"},           {23, "3"},     {33, z},
           {210, plane.x},  {220, "0"},    {230, plane.z},  {0, "ENDSEC"},       {0, "EOF"}});
      FcGraph graph;
      ASSERT_EQ(OpenDrawingFromMemory(graph, std::vector<char>(text.begin(), text.end()), nullptr),
                FcOpenResult::kDone);
      const FcBlock* modelSpace = graph.GetBlockList().FindByName("*Model_Space");
      ASSERT_NE(modelSpace, nullptr);
      ASSERT_EQ(modelSpace->GetEntities().GetCount(), 1);
      const auto* corners = dynamic_cast<const FcCornerEntity*>(modelSpace->GetEntities().GetAt(0));
      ASSERT_NE(corners, nullptr);
      const Points& expected = filled ? plane.filled : given;
      for (int k = 0; k < FcCornerEntity::kCornerCount; ++k) {
        const FcPoint2d corner = corners->GetCorner(k);
        const bool found = std::any_of(expected.begin(), expected.end(), [&corner](const FcPoint2d& place) {
          return std::fabs(corner.x - place.x) < 1e-12 && std::fabs(corner.y - place.y) < 1e-12;
        });
        EXPECT_TRUE(found) << k << ": " << corner.x << ", " << corner.y;
      }
    }
  }
}

}  // namespace
