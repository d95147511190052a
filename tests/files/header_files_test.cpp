#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "database/dim_style.h"
#include "database/graph.h"
#include "files/drawing_file.h"
#include "tests/support/library_reading.h"
#include "tests/support/object_test_support.h"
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

// A header whose current layer, linetype, text style or dimension style
// names no record of the file opens with a record of the drawing current
// and named, the same that a DWG save and reopen keeps.
TEST(HeaderFilesTest, CurrentRecordsTheFileLacksFallBackToOnesItHas) {
  struct Variable {
    const char* name;
    int code;
    FcFixedText FcSystemVar::*field;
  };
  const Variable variables[] = {
      {"$CLAYER", 8, &FcSystemVar::clayer},
      {"$CELTYPE", 6, &FcSystemVar::celtype},
      {"$TEXTSTYLE", 7, &FcSystemVar::textstyle},
      {"$DIMSTYLE", 2, &FcSystemVar::dimstyle},
  };
  TempDir folder;
  for (const auto& [name, code, field] : variables) {
    SCOPED_TRACE(name);
    const std::string text = Groups({{0, "SECTION"},
                                     {2, "HEADER"},
                                     {9, "$ACADVER"},
                                     {1, "AC1015"},
                                     {9, name},
                                     {code, "Missing"},
                                     {0, "ENDSEC"},
                                     {0, "SECTION"},
                                     {2, "ENTITIES"},
                                     {0, "ENDSEC"},
                                     {0, "EOF"}});
    FcGraph graph;
    std::uint8_t skipped = 0;
    ASSERT_EQ(OpenDrawingFromMemory(graph, std::vector<char>(text.begin(), text.end()), &skipped), FcOpenResult::kDone);
    EXPECT_NE((graph.GetSysVars().*field).str(), "Missing");

    const std::string dwg = folder.path() + "missing.dwg";
    ASSERT_EQ(SaveDrawing(graph, dwg, FcFileKind::kDwg, false, false), FcSaveResult::kDone);
    FcGraph reopened;
    ASSERT_EQ(OpenDrawing(reopened, dwg, false, nullptr), FcOpenResult::kDone);
    EXPECT_EQ((reopened.GetSysVars().*field).str(), (graph.GetSysVars().*field).str());
  }
}

}  // namespace
