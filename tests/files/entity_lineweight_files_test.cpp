#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/graph.h"
#include "files/drawing_file.h"
#include "tests/support/dwg_crc_check.h"
#include "tests/support/library_reading.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

// The lineweights single entities carry, as another writer gives them,
// through every form a drawing is saved in and opened from again.

namespace {

// Each entity of model space and of the named blocks with its lineweight,
// in the words of the library script's "lineweights".
std::string LineweightsText(const FcGraph& graph) {
  std::string text;
  const FcBlockList& blocks = graph.GetBlockList();
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    const FcBlock* block = blocks.GetAt(i);
    if (block->GetName().starts_with('*') && block->GetName() != "*Model_Space") continue;
    for (const FcEntity* entity : block->GetEntities()) {
      text += block->GetName() + " " + entity->GetRecordName() + " " + std::to_string(entity->GetLineweight()) + "\n";
    }
  }
  return text;
}

std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the library wrote: widths of their own, the one entity left by
// layer, by block and the default among them, in model space and in a
// block.
constexpr const char* kWritten =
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
  ASSERT_EQ(LineweightsText(graph), kWritten);

  const struct Form {
    const char* file;
    FcFileKind kind;
  } forms[] = {
      {"saved.dxf", FcFileKind::kAsciiDxf},
      {"saved_bin.dxf", FcFileKind::kBinaryDxf},
      {"saved.dwg", FcFileKind::kDwg},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.file);
    const std::string path = folder.path() + form.file;
    ASSERT_EQ(SaveDrawing(graph, path, form.kind, false, false), FcSaveResult::kDone);
    FcGraph reopened;
    ASSERT_EQ(OpenDrawing(reopened, path, false, nullptr), FcOpenResult::kDone);
    EXPECT_EQ(LineweightsText(reopened), kWritten);
    if (form.kind == FcFileKind::kDwg) {
      EXPECT_EQ(DwgCrcFaults(FileBytes(path)), std::vector<std::string>{});
      continue;
    }
    const CommandResult read = RunCommand("/usr/bin/python3 '" + LibraryScript() + "' lineweights '" + path + "'");
    EXPECT_EQ(read.status, 0) << read.output;
    EXPECT_EQ(read.output, kWritten);
  }
}

}  // namespace
