#include <gtest/gtest.h>

#include <string>

#include "database/dim_style.h"
#include "database/graph.h"
#include "files/drawing_file.h"
#include "tests/support/library_reading.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

// The settings another program's drawing keeps in its header, as the
// independent library reads them back from what we save.

namespace {

std::string LibraryHeader(const std::string& path) {
  const CommandResult read = RunCommand("/usr/bin/python3 '" + LibraryScript() + "' header '" + path + "'");
  EXPECT_EQ(read.status, 0) << read.output;
  return read.output;
}

TEST(HeaderFilesTest, LibraryDrawingKeepsItsHeaderThroughEveryForm) {
  if (LibraryDrawings().empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  TempDir folder;
  const std::string source = folder.path() + "header.dxf";
  const CommandResult written =
      RunCommand("/usr/bin/python3 '" + LibraryScript() + "' header_drawing '" + source + "'");
  ASSERT_EQ(written.status, 0) << written.output;
  const std::string expected = LibraryHeader(source);

  FcGraph graph;
  ASSERT_EQ(OpenDrawing(graph, source, false, nullptr), FcOpenResult::kDone);
  const std::string dxf = folder.path() + "saved.dxf";
  ASSERT_EQ(SaveDrawing(graph, dxf, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  EXPECT_EQ(LibraryHeader(dxf), expected);

  const std::string dwg = folder.path() + "saved.dwg";
  ASSERT_EQ(SaveDrawing(graph, dwg, FcFileKind::kDwg, false, false), FcSaveResult::kDone);
  FcGraph reopened;
  ASSERT_EQ(OpenDrawing(reopened, dwg, false, nullptr), FcOpenResult::kDone);
  const std::string fromDwg = folder.path() + "from_dwg.dxf";
  ASSERT_EQ(SaveDrawing(reopened, fromDwg, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  EXPECT_EQ(LibraryHeader(fromDwg), expected);
}

// Another program's DWG whose header names no dimension style as current
// opens with one current all the same, as a DXF file does, and the
// dimension variables are that style's rather than the header's.
TEST(HeaderFilesTest, DwgNamingNoCurrentDimensionStyleOpensWithOne) {
  FcGraph graph;
  graph.GetSysVars().dimscale = -2.0;
  graph.GetDimStyleList().SetCurrent(nullptr);
  TempDir folder;
  const std::string dwg = folder.path() + "no_style.dwg";
  ASSERT_EQ(SaveDrawing(graph, dwg, FcFileKind::kDwg, false, false), FcSaveResult::kDone);

  FcGraph reopened;
  ASSERT_EQ(OpenDrawing(reopened, dwg, false, nullptr), FcOpenResult::kDone);
  const FcDimStyle* current = reopened.GetCurrentDimStyle();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(reopened.GetSysVars().dimstyle, current->GetName());
  EXPECT_DOUBLE_EQ(reopened.GetSysVars().dimscale, current->dimscale);
}

}  // namespace
