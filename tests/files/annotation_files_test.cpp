#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "database/block.h"
#include "database/dim_style.h"
#include "database/graph.h"
#include "entities/dimensions/leader.h"
#include "entities/text/mtext.h"
#include "entities/dimensions/tolerance.h"
#include "files/drawing_file.h"
#include "files/object_registrations.h"
#include "tests/support/corpus_manifest.h"
#include "tests/support/point_expect.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

const char* const kFrameText = "{\\Fgdt;j}%%v%%c0.1{\\Fgdt;m}%%vA^J{\\Fgdt;u}%%v0.02";

// A hooked straight leader that names its multiline text, a spline leader
// and a two-row tolerance along the y axis, in a drawing whose current
// style makes hooks 0.36 long.
void AddAnnotations(FcGraph& graph) {
  FcDimStyle* style = graph.GetCurrentDimStyle();
  style->dimasz = 0.18;
  style->dimscale = 2.0;
  auto* hooked = new FcLeader;
  for (const FcPoint2d& p : {FcPoint2d{0, 0}, FcPoint2d{4, 3}, FcPoint2d{9.64, 3}, FcPoint2d{10, 3}}) {
    hooked->AppendVertex(p);
  }
  hooked->SetHookDirection(0);
  hooked->SetAnnotationWidth(1.5);
  hooked->SetDimStyle(style);
  graph.AddEntity(hooked, false);
  auto* note = new FcMText;
  note->SetContents("NOTE");
  note->SetInsertionPoint({10.5, 3});
  graph.AddEntity(note, false);
  hooked->SetAnnotationHandle(note->GetHandle());
  auto* spline = new FcLeader;
  for (const FcPoint2d& p : {FcPoint2d{20, 0}, FcPoint2d{22, 4}, FcPoint2d{18, 6}}) spline->AppendVertex(p);
  spline->SetPathType(1);
  spline->SetHookLine(0);
  spline->SetArrowhead(0);
  spline->SetDimStyle(style);
  graph.AddEntity(spline, false);
  auto* tolerance = new FcTolerance;
  tolerance->SetText(kFrameText);
  tolerance->SetInsertionPoint({5, -4});
  tolerance->SetDirection({0, 1});
  graph.AddEntity(tolerance, false);
}

std::string Expected(const std::string& style) {
  return "LEADER " + style + " path 0 hook 1 direction 0 arrow 1 along 1,0 vertices 0,0 4,3 9.64,3 10,3 names MTEXT\n" +
         "LEADER " + style + " path 1 hook 0 direction 1 arrow 0 along 1,0 vertices 20,0 22,4 18,6\n" + "TOLERANCE " +
         style + " at 5,-4 direction 0,1 text " + kFrameText + "\n";
}

template <typename Kind>
std::vector<const Kind*> ModelSpace(const FcGraph& graph) {
  std::vector<const Kind*> found;
  for (const FcEntity* entity : graph.GetBlockList().FindByName("*Model_Space")->GetEntities()) {
    if (const auto* kind = dynamic_cast<const Kind*>(entity)) found.push_back(kind);
  }
  return found;
}

class AnnotationFilesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterObjectFactories(); }
};

// The independent library reads our leaders (vertices, style, flags) and
// tolerance back and finds nothing to mend; so does this program.
TEST_F(AnnotationFilesTest, DxfLeadersAndTolerancesReadBackAlike) {
  TempDir dir;
  FcGraph graph;
  AddAnnotations(graph);
  const std::string style = graph.GetCurrentDimStyle()->GetName();
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const std::string path = dir.path() + (kind == FcFileKind::kAsciiDxf ? "ascii.dxf" : "binary.dxf");
    ASSERT_EQ(SaveDrawing(graph, path, kind, false, false), FcSaveResult::kDone);
    const CommandResult library = RunCommand("/usr/bin/python3 '" + LibraryScript() + "' annotations '" + path + "'");
    EXPECT_EQ(library.status, 0) << library.output;
    EXPECT_EQ(library.output, Expected(style));
    FcGraph reread;
    ASSERT_EQ(OpenDrawing(reread, path, false, nullptr), FcOpenResult::kDone);
    EXPECT_TRUE(reread.GetSkippedRecords().empty());
    const std::vector<const FcLeader*> leaders = ModelSpace<FcLeader>(reread);
    ASSERT_EQ(leaders.size(), 2u);
    EXPECT_EQ(leaders[0]->GetVertices(), ModelSpace<FcLeader>(graph)[0]->GetVertices());
    ASSERT_EQ(ModelSpace<FcMText>(reread).size(), 1u);
    EXPECT_EQ(leaders[0]->GetAnnotationHandle(), ModelSpace<FcMText>(reread)[0]->GetHandle());
    EXPECT_EQ(leaders[1]->GetAnnotationHandle(), 0u);
    EXPECT_EQ(leaders[1]->GetPathType(), 1);
    ASSERT_EQ(ModelSpace<FcTolerance>(reread).size(), 1u);
    EXPECT_EQ(ModelSpace<FcTolerance>(reread)[0]->GetText(), kFrameText);
  }
}

// A whole DWG file: the hooked leader's hook vertex is left out and put
// back at the style's arrow size; a copy of it whose vertex before the last
// lies elsewhere, as leaders of other programs have it, keeps that vertex
// and comes back without hook line. The tolerance keeps its rows.
TEST_F(AnnotationFilesTest, DwgLeadersAndTolerancesReadBack) {
  TempDir dir;
  FcGraph graph;
  AddAnnotations(graph);
  auto* elsewhere = new FcLeader(*ModelSpace<FcLeader>(graph)[0]);
  elsewhere->SetVertex(2, {9, 3});
  graph.AddEntity(elsewhere, false);
  const std::string path = dir.path() + "annotations.dwg";
  ASSERT_EQ(SaveDrawing(graph, path, FcFileKind::kDwg, false, false), FcSaveResult::kDone);
  FcGraph reread;
  ASSERT_EQ(OpenDrawing(reread, path, false, nullptr), FcOpenResult::kDone);
  EXPECT_TRUE(reread.GetSkippedRecords().empty());
  const std::vector<const FcLeader*> leaders = ModelSpace<FcLeader>(reread);
  ASSERT_EQ(leaders.size(), 3u);
  const std::vector<FcPoint2d> hooked{{0, 0}, {4, 3}, {9.64, 3}, {10, 3}};
  const std::vector<FcPoint2d> kept{{0, 0}, {4, 3}, {9, 3}, {10, 3}};
  for (const auto& [leader, expected, hookLine] :
       {std::tuple{leaders[0], hooked, 1}, std::tuple{leaders[2], kept, 0}}) {
    ASSERT_EQ(leader->GetVertexCount(), 4);
    for (std::size_t i = 0; i < expected.size(); ++i) ExpectPointNear(leader->GetVertices()[i], expected[i], 1e-12);
    EXPECT_EQ(leader->GetHookLine(), hookLine);
  }
  EXPECT_EQ(leaders[1]->GetVertices(), ModelSpace<FcLeader>(graph)[1]->GetVertices());
  EXPECT_EQ(leaders[1]->GetHookLine(), 0);
  ASSERT_EQ(ModelSpace<FcTolerance>(reread).size(), 1u);
  EXPECT_EQ(ModelSpace<FcTolerance>(reread)[0]->GetText(), kFrameText);
  ExpectPointNear(ModelSpace<FcTolerance>(reread)[0]->GetDirection(), {0, 1}, 0.0);
}

// A style from a file whose arrows have no size (DIMASZ 0) gives a hook of
// no length: its vertex is the last one, which a reader puts back nowhere,
// so the hook line under the text survives the file.
TEST_F(AnnotationFilesTest, DwgLeaderWithAHookOfNoLengthKeepsItsHookLine) {
  FcGraph graph;
  FcDimStyle* style = graph.GetCurrentDimStyle();
  style->dimasz = 0.0;
  auto* leader = new FcLeader;
  for (const FcPoint2d& p : {FcPoint2d{0, 0}, FcPoint2d{10, 5}, FcPoint2d{10, 5}}) leader->AppendVertex(p);
  leader->SetHookDirection(0);
  leader->SetAnnotationWidth(4.0);
  leader->SetDimStyle(style);
  graph.AddEntity(leader, false);
  TempDir dir;
  const std::string path = dir.path() + "hook.dwg";
  ASSERT_EQ(SaveDrawing(graph, path, FcFileKind::kDwg, false, false), FcSaveResult::kDone);
  FcGraph reread;
  ASSERT_EQ(OpenDrawing(reread, path, false, nullptr), FcOpenResult::kDone);
  ASSERT_EQ(ModelSpace<FcLeader>(reread).size(), 1u);
  const FcLeader& read = *ModelSpace<FcLeader>(reread)[0];
  EXPECT_EQ(read.GetVertices(), leader->GetVertices());
  EXPECT_EQ(read.GetHookLine(), 1);
}

// A leader record that leaves out its annotation type (73) and hook-line
// flag (75), as other programs write it, has neither annotation nor hook
// line: its last segment is its own, and a save says so. A new leader's
// hook line is no default of the file format.
TEST_F(AnnotationFilesTest, DxfLeaderWithoutItsFlagsHasNoHookLine) {
  const std::string text =
      "0\nSECTION\n2\nENTITIES\n0\nLEADER\n5\n2A\n100\nAcDbEntity\n8\n0\n100\nAcDbLeader\n3\nStandard\n76\n3\n"
      "10\n0\n20\n0\n30\n0\n10\n4\n20\n3\n30\n0\n10\n6\n20\n3\n30\n0\n0\nENDSEC\n0\nEOF\n";
  FcGraph graph;
  std::uint8_t anySkipped = 0;
  ASSERT_EQ(OpenDrawingFromMemory(graph, {text.begin(), text.end()}, &anySkipped), FcOpenResult::kDone);
  ASSERT_EQ(ModelSpace<FcLeader>(graph).size(), 1u);
  const FcLeader& leader = *ModelSpace<FcLeader>(graph)[0];
  EXPECT_EQ(leader.GetHookLine(), 0);
  EXPECT_EQ(leader.GetCreationFlag(), 3);
  EXPECT_FALSE(leader.HasHookVertex());

  TempDir dir;
  const std::string path = dir.path() + "leader.dxf";
  ASSERT_EQ(SaveDrawing(graph, path, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  const CommandResult library = RunCommand("/usr/bin/python3 '" + LibraryScript() + "' annotations '" + path + "'");
  EXPECT_EQ(library.status, 0) << library.output;
  EXPECT_EQ(library.output, "LEADER " + leader.GetDimStyle()->GetName() +
                                " path 0 hook 0 direction 1 arrow 1 along 1,0 vertices 0,0 4,3 6,3\n");
}

// The corpus leaders read from DXF as from their DWG twins: the same
// vertices, annotation type, hook line and annotation offset.
TEST_F(AnnotationFilesTest, CorpusLeadersReadAsTheirDwgTwins) {
  const auto leaderText = [](const FcGraph& graph) {
    std::string text;
    for (const FcLeader* leader : ModelSpace<FcLeader>(graph)) {
      text += "annotation " + std::to_string(leader->GetCreationFlag()) + " hook " +
              std::to_string(leader->GetHookLine()) + " vertices " + std::to_string(leader->GetVertexCount()) +
              " offset " + std::to_string(leader->GetAnnotationOffset().x) + "," +
              std::to_string(leader->GetAnnotationOffset().y) + "; ";
    }
    return text;
  };
  const bool corpus = CheckCorpusTwins({"libredwg__2000_TS1", "libredwg__2000_Leader", "libredwg__r14_Leader"},
                                       [&](const FcGraph& fromDxf, const FcGraph& fromDwg) {
                                         EXPECT_NE(leaderText(fromDxf), "");
                                         EXPECT_EQ(leaderText(fromDxf), leaderText(fromDwg));
                                       });
  if (!corpus) GTEST_SKIP() << "no corpus in " << CorpusDirectory();
}

}  // namespace
