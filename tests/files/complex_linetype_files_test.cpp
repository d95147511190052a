/*
 * Checks that linetype elements carrying texts or shapes survive saving, reopening and insertion
 * into another drawing. Two descriptions are compared: the program's own, built from the opened
 * graph, and the one the library script prints from a file on disk. The first test takes both from
 * the original drawing, then repeats them for each saved form and for a DXF saved again from the
 * reopened graph. The second test inserts the same drawing twice into an empty graph and compares
 * only the program's description. Both tests skip when the library's drawings could not be made.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "database/graph.h"
#include "database/linetype.h"
#include "database/text_style.h"
#include "files/drawing_file.h"
#include "files/graph_insert.h"
#include "tests/support/library_reading.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

// Linetypes whose elements carry texts and shapes, written by an
// independent DXF library, kept through every form the program saves.

namespace {

// Only the output is returned, not the exit status, so a failed run shows up as text that differs
// from what the caller expects.
std::string LibraryLinetypes(const std::string& path) {
  return RunCommand("/usr/bin/python3 '" + LibraryScript() + "' linetypes '" + path + "'").output;
}

// The cast to unsigned char is needed because tolower is undefined for negative char values other
// than EOF.
std::string Lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Each text or shape with the style it names, looked up in the drawing
// by the handle the element holds; style names in small letters, as the
// drawing compares them.
std::string DrawingShapes(const FcGraph& graph) {
  std::string text;
  const FcLinetypeList& linetypes = graph.GetLinetypeList();
  for (int i = 0; i < linetypes.GetCount(); ++i) {
    const FcLineType& linetype = *linetypes.GetAt(i);
    for (int j = 0; j < linetype.GetElementCount(); ++j) {
      const FcLinetypeShape& shape = linetype.GetShape(j);
      // Plain elements add no line but still count in j: a shape in the second element is printed
      // as 1 even when the first is plain.
      if (shape.IsPlain()) continue;
      // The handle itself stays out of the text, so two graphs that number their styles
      // differently can still compare equal.
      const FcTextStyle* style = graph.GetTextStyleList().FindByHandle(shape.style);
      const std::string styleText = style == nullptr       ? "missing"
                                    : style->IsShapeFile() ? "shapes " + style->GetFontFile()
                                                           : Lowered(style->GetName());
      text += linetype.GetName() + " " + std::to_string(j) + " flags " + std::to_string(shape.flags) + " number " +
              std::to_string(shape.shapeNumber) + " style " + styleText + " scale " + LibraryNumber(shape.scale) +
              " rotation " + LibraryNumber(shape.rotation) + " offset " + LibraryNumber(shape.xOffset) + "," +
              LibraryNumber(shape.yOffset) + " text " + shape.text + "\n";
    }
  }
  return text;
}

int ShapeFileCount(const FcGraph& graph) {
  int count = 0;
  const FcTextStyleList& styles = graph.GetTextStyleList();
  for (int i = 0; i < styles.GetCount(); ++i) count += styles.GetAt(i)->IsShapeFile() ? 1 : 0;
  return count;
}

TEST(ComplexLinetypeFilesTest, TextsAndShapesComeBackFromEveryFileForm) {
  if (LibraryDrawings().empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  const TempDir folder;
  const std::string original = LibraryDrawings() + "complex_linetypes.dxf";
  const std::string expected = LibraryLinetypes(original);
  // These two checks keep the later comparisons from passing on empty or failed script output.
  ASSERT_NE(expected.find("text GAS"), std::string::npos) << expected;
  ASSERT_NE(expected.find("shapes ltypeshp.shx"), std::string::npos) << expected;
  FcGraph graph;
  ASSERT_EQ(OpenDrawing(graph, original, false, nullptr), FcOpenResult::kDone);
  const std::string shapes = DrawingShapes(graph);
  // A style lost at the first open would be "missing" in both descriptions and still compare equal
  // later.
  EXPECT_EQ(shapes.find("missing"), std::string::npos) << shapes;
  EXPECT_TRUE(graph.GetRepairedValues().empty());
  for (const auto& [kind, name] :
       {std::pair{FcFileKind::kAsciiDxf, "saved.dxf"}, std::pair{FcFileKind::kBinaryDxf, "binary.dxf"},
        std::pair{FcFileKind::kDwg, "saved.dwg"}}) {
    SCOPED_TRACE(name);
    const std::string path = folder.path() + name;
    ASSERT_EQ(SaveDrawing(graph, path, kind, false, false), FcSaveResult::kDone);
    // The script is given only DXF files; what the DWG holds reaches it through the DXF saved
    // again below.
    if (kind != FcFileKind::kDwg) {
      EXPECT_EQ(AuditErrors(path), "");
      EXPECT_EQ(LibraryLinetypes(path), expected);
    }
    FcGraph again;
    ASSERT_EQ(OpenDrawing(again, path, false, nullptr), FcOpenResult::kDone);
    EXPECT_EQ(DrawingShapes(again), shapes);
    EXPECT_TRUE(again.GetRepairedValues().empty());
    const std::string resaved = path + ".dxf";
    ASSERT_EQ(SaveDrawing(again, resaved, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
    EXPECT_EQ(AuditErrors(resaved), "");
    EXPECT_EQ(LibraryLinetypes(resaved), expected);
  }
}

// A drawing brought in as a block brings the styles its linetypes name,
// and a shape file once however often it comes.
TEST(ComplexLinetypeFilesTest, InsertedDrawingBringsTheStylesOfItsLinetypes) {
  if (LibraryDrawings().empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  FcGraph other;
  ASSERT_EQ(OpenDrawing(other, LibraryDrawings() + "complex_linetypes.dxf", false, nullptr), FcOpenResult::kDone);
  FcGraph graph;
  ASSERT_NE(InsertDrawing(graph, other), nullptr);
  ASSERT_NE(InsertDrawing(graph, other), nullptr);
  // Equality after two insertions also shows that the second added no further linetypes with
  // shapes, since each would add lines.
  EXPECT_EQ(DrawingShapes(graph), DrawingShapes(other));
  EXPECT_EQ(ShapeFileCount(graph), 1);
}

}  // namespace
