/*
 * Checks what survives an open and a save by turning it into text: one line per view, named block
 * and text style, sorted and compared as a whole string. KeptParts builds that text from a graph
 * and LibraryParts gets it from the library script, so the two must agree character for character.
 * The first test runs library-written drawings through the save forms, the second compares a DXF
 * and DWG pair of one drawing, and the third damages a view record and expects the rest to open.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "core/point2d.h"
#include "database/graph.h"
#include "database/view.h"
#include "files/drawing_file.h"
#include "tests/support/corpus_manifest.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/library_reading.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

// Named views, block descriptions and the vertical flag of text styles:
// parts of a drawing the program does not draw with, which an open and a
// save must still keep.

namespace {

// Joins the coordinates with commas and no spaces, as the expected text has them.
std::string SpacePoint(const FcViewPoint& point) {
  return LibraryNumber(point.x) + "," + LibraryNumber(point.y) + "," + LibraryNumber(point.z);
}

// Makes the comparison independent of the order in which records are listed. Repeated lines stay,
// so a record kept twice still shows, and every line gets a newline even if the last one came
// without it.
std::string SortedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream rows(text);
  for (std::string row; std::getline(rows, row);) lines.push_back(row);
  std::sort(lines.begin(), lines.end());
  std::string sorted;
  for (const std::string& line : lines) sorted += line + "\n";
  return sorted;
}

// The labels, their order and the spacing are part of the comparison: a change here needs the same
// change in the script's output. The twist is held in radians and printed in degrees.
std::string ViewLine(const FcGraph& graph, const FcView& view) {
  std::string text = "VIEW " + view.GetName() + " flags " + std::to_string(view.GetFlags()) + " size " +
                     LibraryNumber(view.width) + "x" + LibraryNumber(view.height) + " centre " +
                     LibraryPoint(view.centre) + " direction " + SpacePoint(view.direction) + " target " +
                     SpacePoint(view.target) + " lens " + LibraryNumber(view.lensLength) + " clip " +
                     LibraryNumber(view.frontClip) + "," + LibraryNumber(view.backClip) + " twist " +
                     LibraryNumber(view.twist * kRadToDeg) + " mode " + std::to_string(view.viewMode) + " render " +
                     std::to_string(view.renderMode) + " ucs " + (view.hasUcs ? "1" : "0");
  // Without a UCS of its own the line ends at "ucs 0", and the UCS fields are left out.
  if (!view.hasUcs) return text;
  // The named UCS is printed by name rather than by handle. A handle that finds no UCS leaves a
  // null pointer here and prints as "-".
  const auto* named = dynamic_cast<const FcUCS*>(graph.GetUcsList().FindByHandle(view.namedUcs));
  return text + " " + SpacePoint(view.ucsOrigin) + " " + SpacePoint(view.ucsXAxis) + " " + SpacePoint(view.ucsYAxis) +
         " ortho " + std::to_string(view.orthographicType) + " elevation " + LibraryNumber(view.ucsElevation) +
         " named " + (named != nullptr ? named->GetName() : "-");
}

// What the library script's "views" command prints, in sorted lines.
std::string KeptParts(const FcGraph& graph) {
  std::string text;
  const FcViewList& views = graph.GetViewList();
  for (int i = 0; i < views.GetCount(); ++i) text += ViewLine(graph, *views.GetAt(i)) + "\n";
  const FcBlockList& blocks = graph.GetBlockList();
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    const FcBlock* block = blocks.GetAt(i);
    // Skips blocks such as *Model_Space, whose names start with an asterisk.
    if (!block->GetName().starts_with('*')) {
      text += "BLOCK " + block->GetName() + " description " + block->GetDescription() + "\n";
    }
  }
  const FcTextStyleList& styles = graph.GetTextStyleList();
  for (int i = 0; i < styles.GetCount(); ++i) {
    text += "STYLE " + styles.GetAt(i)->GetName() + " vertical " + (styles.GetAt(i)->IsVertical() ? "1" : "0") + "\n";
  }
  return SortedLines(text);
}

// The library's reading of the file, in sorted lines; an audit error is
// among them.
std::string LibraryParts(const std::string& path) {
  // A non-zero exit status adds a line that KeptParts never produces, so a file the script rejects
  // cannot compare equal even when its listing is right.
  const CommandResult listed = RunCommand("/usr/bin/python3 '" + LibraryScript() + "' views '" + path + "'");
  return SortedLines(listed.output) + (listed.status == 0 ? "" : "audit failed\n");
}

TEST(NamedViewsFilesTest, KeptThroughEverySaveAndReadBackByTheLibrary) {
  const std::string& folder = LibraryDrawings();
  if (folder.empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  // This one reading is the expected text for both source files and for all their saves, so
  // views.dxf and views_bin.dxf must hold the same parts.
  const std::string written = LibraryParts(folder + "views.dxf");
  // The drawing the library wrote holds what the test is about.
  ASSERT_NE(written.find("VIEW Front flags 0 size 20.25x12.5"), std::string::npos) << written;
  // Proves that at least one view refers to a named UCS, so the handle lookup in ViewLine is
  // exercised.
  ASSERT_NE(written.find("named Tilted"), std::string::npos) << written;
  ASSERT_NE(written.find("BLOCK DOOR description Swing door, 900 mm"), std::string::npos) << written;
  ASSERT_NE(written.find("STYLE Upright vertical 1"), std::string::npos) << written;
  const struct {
    const char* name;
    FcFileKind kind;
  } saves[] = {
      {"saved.dxf", FcFileKind::kAsciiDxf}, {"saved_bin.dxf", FcFileKind::kBinaryDxf}, {"saved.dwg", FcFileKind::kDwg}};
  TempDir saved;
  for (const char* file : {"views.dxf", "views_bin.dxf"}) {
    SCOPED_TRACE(file);
    FcGraph graph;
    ASSERT_EQ(OpenDrawing(graph, folder + file, false, nullptr), FcOpenResult::kDone);
    // Checked before any save, so a fault in reading the source is told apart from one in saving.
    EXPECT_EQ(KeptParts(graph), written);
    for (const auto& save : saves) {
      SCOPED_TRACE(save.name);
      const std::string path = saved.path() + save.name;
      ASSERT_EQ(SaveDrawing(graph, path, save.kind, true, false), FcSaveResult::kDone);
      FcGraph again;
      ASSERT_EQ(OpenDrawing(again, path, false, nullptr), FcOpenResult::kDone);
      EXPECT_EQ(KeptParts(again), written);
      // The library reads DXF, so the DWG copy is checked only by opening it again here.
      if (save.kind != FcFileKind::kDwg) {
        EXPECT_EQ(LibraryParts(path), written);
      }
    }
  }
}

// A file of another program: its DWG form gives the view its DXF form
// gives, and both keep it through a DWG save.
TEST(NamedViewsFilesTest, CorpusViewReadsAlikeFromBothForms) {
  FcGraph fromDxf;
  FcGraph fromDwg;
  const CorpusTwinsOpen opened = OpenCorpusTwins("libredwg__example_2000", fromDxf, fromDwg);
  if (opened == CorpusTwinsOpen::kNoCorpus) GTEST_SKIP() << "no corpus";
  ASSERT_EQ(opened, CorpusTwinsOpen::kOpened);
  ASSERT_EQ(fromDxf.GetViewList().GetCount(), 1);
  const std::string view = ViewLine(fromDxf, *fromDxf.GetViewList().GetAt(0));
  // Only the name, flags and size are pinned to literal values; cutting at " centre " leaves the
  // remaining fields to the comparison between the two forms below.
  EXPECT_EQ(view.substr(0, view.find(" centre ")), "VIEW TEST flags 0 size 19003.498504x13314.951254");
  ASSERT_EQ(fromDwg.GetViewList().GetCount(), 1);
  EXPECT_EQ(ViewLine(fromDwg, *fromDwg.GetViewList().GetAt(0)), view);
  TempDir saved;
  ASSERT_EQ(SaveDrawing(fromDwg, saved.path() + "saved.dwg", FcFileKind::kDwg, true, false), FcSaveResult::kDone);
  FcGraph again;
  ASSERT_EQ(OpenDrawing(again, saved.path() + "saved.dwg", false, nullptr), FcOpenResult::kDone);
  ASSERT_EQ(again.GetViewList().GetCount(), 1);
  EXPECT_EQ(ViewLine(again, *again.GetViewList().GetAt(0)), view);
}

// Views are kept but nothing depends on them: a view the reader refuses
// is left out, counted, and the drawing opens.
TEST(NamedViewsFilesTest, ARefusedViewDoesNotRefuseTheDrawing) {
  FcGraph graph;
  graph.InitDefaults();
  graph.TakeHandle(*graph.GetViewList().AddNamed("Front"));
  AddTestLine(graph, {0.0, 0.0}, {1.0, 1.0});
  std::string text = AsciiDxfOf(graph);
  // The drawing has a single view, so the first match is its subclass marker. The insertion turns
  // it into "NotAcDbViewTableRecord" within its own line, which leaves the pairing of group codes
  // and values intact and the record type still VIEW.
  const std::size_t marker = text.find("AcDbViewTableRecord");
  ASSERT_NE(marker, std::string::npos);
  text.insert(marker, "Not");
  FcGraph again;
  ASSERT_EQ(OpenDrawingFromMemory(again, std::vector<char>(text.begin(), text.end()), nullptr), FcOpenResult::kDone);
  EXPECT_EQ(again.GetViewList().GetCount(), 0);
  // The refused record is counted once under its record type, and the next check makes sure it is
  // not also reported as a repaired value.
  EXPECT_EQ(again.GetSkippedRecords(), (FcSkippedRecords{{"VIEW", 1}}));
  EXPECT_EQ(again.GetRepairedValues(), FcSkippedRecords());
  // Entities follow the tables in a DXF file, so the line's presence shows that reading went on
  // past the refused view.
  EXPECT_EQ(EntitiesByKind(again), "LINE:1 ");
}

}  // namespace
