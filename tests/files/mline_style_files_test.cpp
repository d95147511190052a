#include <gtest/gtest.h>

#include <string>

#include "database/graph.h"
#include "files/drawing_file.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

// Multiline styles written by an independent DXF library, kept through
// every form the program saves.

namespace {

std::string LibraryStyles(const std::string& path) {
  return RunCommand("/usr/bin/python3 '" + LibraryScript() + "' mline_styles '" + path + "'").output;
}

// A table read from DXF lists "ByBlock" before "ByLayer", the order a DWG
// file never has; each element must keep its own linetype all the same.
TEST(MlineStyleFilesTest, ElementLinetypesComeBackFromEveryFileForm) {
  const TempDir folder;
  const std::string original = folder.path() + "mline_styles.dxf";
  if (RunCommand("/usr/bin/python3 '" + LibraryScript() + "' mline_style_drawing '" + original + "'").status != 0)
    GTEST_SKIP() << "python3 with ezdxf is not installed";
  const std::string expected = LibraryStyles(original);
  ASSERT_NE(expected.find("EDGES: 0.5/1/BYBLOCK -0.5/2/DASHED"), std::string::npos) << expected;
  FcGraph graph;
  ASSERT_EQ(OpenDrawing(graph, original, false, nullptr), FcOpenResult::kDone);
  for (const auto& [kind, name] :
       {std::pair{FcFileKind::kAsciiDxf, "saved.dxf"}, std::pair{FcFileKind::kDwg, "saved.dwg"}}) {
    SCOPED_TRACE(name);
    const std::string path = folder.path() + name;
    ASSERT_EQ(SaveDrawing(graph, path, kind, false, false), FcSaveResult::kDone);
    FcGraph again;
    ASSERT_EQ(OpenDrawing(again, path, false, nullptr), FcOpenResult::kDone);
    const std::string resaved = path + ".dxf";
    ASSERT_EQ(SaveDrawing(again, resaved, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
    EXPECT_EQ(LibraryStyles(resaved), expected);
  }
}

}  // namespace
