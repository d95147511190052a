#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/resbuf.h"
#include "database/block.h"
#include "database/graph.h"
#include "entities/shapes/line.h"
#include "entities/hatch/hatch.h"
#include "entities/hatch/hatch_loops.h"
#include "filers/filer.h"
#include "files/drawing_file.h"
#include "filers/filer_dwg.h"
#include "platform/thread_slot.h"
#include "tests/support/corpus_manifest.h"
#include "tests/support/object_test_support.h"
#include "tests/support/point_expect.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

// A patterned hatch with a polyline loop that has an arc and an island of
// a line, an arc, a line and a half ellipse; and a solid one.
void AddHatches(FcGraph& graph) {
  CurrentThreadSlot().graph = &graph;
  auto* patterned = new FcHatch;
  patterned->GetPattern().SetName("USER");
  patterned->GetPattern().SetType(kPatternUserDefined);
  FcHPLine family;
  family.base = {1, 2};
  family.offset = {0.5, 3};
  family.dashCount = 3;
  family.dashes = {2, -1, 0};
  patterned->GetPattern().AddLine(family);
  auto outer = std::make_unique<FcPLineEdge>();
  outer->AddVertex({0, 0}, 0);
  outer->AddVertex({10, 0}, 0.5);
  outer->AddVertex({10, 10}, 0);
  outer->AddVertex({0, 10}, 0);
  outer->SetClosed(true);
  patterned->GetLoops().Append(std::move(outer));
  auto island = std::make_unique<FcOtherEdge>();
  island->AppendFlattened(std::make_unique<FcLineEdge>(FcPoint2d{2, 2}, FcPoint2d{4, 2}));
  island->AppendFlattened(std::make_unique<FcArcEdge>(FcPoint2d{4, 3}, 1.0, -kHalfPi, kHalfPi, true));
  island->AppendFlattened(std::make_unique<FcLineEdge>(FcPoint2d{4, 4}, FcPoint2d{2, 4}));
  island->AppendFlattened(std::make_unique<FcEllipseEdge>(FcPoint2d{2, 3}, FcPoint2d{0, 1}, 0.5, 0.0, kPi, true));
  patterned->GetLoops().Append(std::move(island));
  patterned->AddSeedPoint({5, 5});
  graph.AddEntity(patterned, false);

  auto* solid = new FcHatch;
  solid->GetPattern().SetName("SOLID");
  solid->SetSolid(true);
  auto ring = std::make_unique<FcPLineEdge>();
  ring->AddVertex({20, 0}, 0);
  ring->AddVertex({30, 0}, 0);
  ring->AddVertex({25, 8}, 0);
  ring->SetClosed(true);
  solid->GetLoops().Append(std::move(ring));
  graph.AddEntity(solid, false);
  CurrentThreadSlot() = {};
}

const char* const kExpected =
    "HATCH USER solid 0\n"
    "polyline closed 1: 0,0,0 10,0,0.5 10,10,0 0,10,0\n"
    "edges: line 2,2 4,2; arc 4,3 r 1 270 450 ccw 1; line 4,4 2,4; ellipse 2,3 axis 0,1 ratio 0.5 0 180 ccw 1\n"
    "line 0 1,2 0.5,3 2 -1 0\n"
    "seeds 5,5\n"
    "HATCH SOLID solid 1\n"
    "polyline closed 1: 20,0,0 30,0,0 25,8,0\n"
    "seeds\n";

std::string IndependentReading(const std::string& path) {
  const CommandResult read = RunCommand("/usr/bin/python3 '" + LibraryScript() + "' hatches '" + path + "'");
  EXPECT_EQ(read.status, 0) << read.output;
  return read.output;
}

// Written in every form, read back, and written as DXF again: the
// independent library finds the same pattern, loops, lines and seeds each
// time, with a clean audit.
TEST(HatchFilesTest, EveryFileFormKeepsLoopsPatternAndSeeds) {
  TempDir dir;
  FcGraph graph;
  AddHatches(graph);
  const std::string first = dir.path() + "first.dxf";
  ASSERT_EQ(SaveDrawing(graph, first, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  EXPECT_EQ(IndependentReading(first), kExpected);
  const struct {
    const char* name;
    FcFileKind kind;
  } forms[] = {{"ascii.dxf", FcFileKind::kAsciiDxf}, {"binary.dxf", FcFileKind::kBinaryDxf}, {"drawing.dwg", FcFileKind::kDwg}};
  for (const auto& form : forms) {
    SCOPED_TRACE(form.name);
    const std::string path = dir.path() + form.name;
    ASSERT_EQ(SaveDrawing(graph, path, form.kind, false, false), FcSaveResult::kDone);
    FcGraph read;
    ASSERT_EQ(OpenDrawing(read, path, false, nullptr), FcOpenResult::kDone);
    EXPECT_EQ(read.GetSkippedRecords().count("HATCH"), 0u);
    const std::string again = dir.path() + "again.dxf";
    ASSERT_EQ(SaveDrawing(read, again, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
    EXPECT_EQ(IndependentReading(again), kExpected);
  }
}

// Hatches that no one here drew: each corpus drawing with hatches, opened
// and saved as DXF, reads back in the independent library with the same
// patterns, loops, pattern lines and seeds as the original.
TEST(HatchFilesTest, CorpusHatchesSavedAsDxfReadBackAsTheOriginals) {
  const std::string directory = CorpusDirectory();
  const std::vector<CorpusFile> files = CorpusFiles(directory, "dxf/");
  if (files.empty()) GTEST_SKIP() << "no corpus manifest in " << directory;
  TempDir dir;
  int compared = 0;
  for (const CorpusFile& file : files) {
    if (file.role != "target" || file.types.find("HATCH") == std::string::npos) continue;
    SCOPED_TRACE(file.name);
    const std::string original = IndependentReading(directory + "/" + file.name);
    FcGraph graph;
    ASSERT_EQ(OpenDrawing(graph, directory + "/" + file.name, false, nullptr), FcOpenResult::kDone);
    const std::string saved = dir.path() + "saved.dxf";
    ASSERT_EQ(SaveDrawing(graph, saved, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
    EXPECT_EQ(IndependentReading(saved), original);
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

// Sets the reader at the start of what the writer wrote, padded to whole
// bytes.
void ReadBack(FcFilerDwg& writer, FcFilerDwg& reader) {
  while (writer.GetBitsWritten() % 8 != 0) writer.WriteBit(0);
  reader.AttachFile(writer.DetachFile(), FcFileKind::kDwg);
  reader.Seek(0, FcSeekOrigin::kBegin);
}

int ReadHatch(const std::string& groups, FcHatch& hatch) {
  FcGraph graph;
  FcFiler filer;
  StartReading(filer, groups, FcFileKind::kAsciiDxf, &graph);
  return hatch.ReadDxf(filer);
}

const char* const kHatchHead = "5\n2A\n100\nAcDbEntity\n8\n0\n100\nAcDbHatch\n2\nX\n70\n0\n";
const char* const kSquareLoop = "91\n1\n92\n2\n72\n0\n73\n1\n93\n3\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n";

TEST(HatchFilesTest, DxfRecordsThatCannotBeKeptAreRefused) {
  const struct {
    const char* name;
    std::string groups;
    int result;
  } cases[] = {
      {"whole",
       std::string(kHatchHead) + kSquareLoop +
           "75\n0\n76\n1\n52\n0\n41\n1\n77\n0\n78\n0\n98\n1\n10\n1\n20\n2\n0\nEOF\n",
       0},
      // A solid hatch whose record ends after its style and type.
      {"solid without seeds", std::string(kHatchHead) + kSquareLoop + "75\n0\n76\n1\n0\nEOF\n", 0},
      // A spline edge drops the hatch, its groups read to the end.
      {"spline edge",
       std::string(kHatchHead) +
           "91\n1\n92\n1\n93\n1\n72\n4\n94\n3\n73\n0\n74\n0\n95\n2\n96\n1\n40\n0\n40\n1\n10\n0\n20\n0\n"
           "42\n1\n98\n0\n0\nEOF\n",
       kHatchSplineDropped},
      // A rational spline edge as most writers give it: each weight follows
      // its control point.
      {"rational spline edge",
       std::string(kHatchHead) + "91\n1\n92\n1\n93\n1\n72\n4\n94\n2\n73\n1\n74\n0\n95\n6\n96\n3\n40\n0\n40\n0\n"
                                 "40\n0\n40\n1\n40\n1\n40\n1\n10\n0\n20\n0\n42\n1\n10\n1\n20\n1\n42\n0.5\n"
                                 "10\n0\n20\n1\n42\n1\n97\n0\n75\n0\n76\n1\n98\n0\n0\nEOF\n",
       kHatchSplineDropped},
      // A seed count larger than the seeds given, as some writers count
      // them: the count is a hint, and the record goes on.
      {"seed", std::string(kHatchHead) + kSquareLoop + "98\n2\n10\n1\n20\n2\n40\n1\n0\nEOF\n", 0},
      // Arc edge groups out of order.
      {"arc order", std::string(kHatchHead) + "91\n1\n92\n1\n93\n1\n72\n2\n40\n1\n10\n0\n20\n0\n0\nEOF\n", 2},
      // A vertex count larger than the record: nothing is reserved for it.
      {"huge count", std::string(kHatchHead) + "91\n1\n92\n2\n72\n0\n73\n1\n93\n2000000000\n10\n0\n20\n0\n", 1},
      {"not a number", std::string(kHatchHead) + "91\n1\n92\n1\n93\n1\n72\n1\n10\nnan\n20\n0\n11\n1\n21\n1\n0\nEOF\n",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FcHatch hatch;
    EXPECT_EQ(ReadHatch(c.groups, hatch), c.result);
  }
}

std::string PolylineLoop(int count) {
  return "92\n2\n72\n0\n73\n1\n93\n" + std::to_string(count) + "\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n97\n0\n";
}

// A square of line edges, or its first edges alone.
std::string EdgeLoop(int count, int given = 4) {
  const char* const edges[] = {"72\n1\n10\n2\n20\n2\n11\n4\n21\n2\n", "72\n1\n10\n4\n20\n2\n11\n4\n21\n4\n",
                               "72\n1\n10\n4\n20\n4\n11\n2\n21\n4\n", "72\n1\n10\n2\n20\n4\n11\n2\n21\n2\n"};
  std::string loop = "92\n1\n93\n" + std::to_string(count) + "\n";
  for (int i = 0; i < given; ++i) loop += edges[i];
  return loop + "97\n0\n";
}

// The hatch's loops as read: P and the vertex count of a polyline loop, E
// and the edge count of an edge loop; then D and the dash count of each
// pattern line.
std::string ReadLoopsAndLines(const FcHatch& hatch) {
  std::string read;
  for (const auto& loop : hatch.GetLoops().GetLoops()) {
    if (const auto* polyline = dynamic_cast<const FcPLineEdge*>(loop.get())) {
      read += "P" + std::to_string(polyline->GetVertices().size()) + " ";
    } else if (const auto* edges = dynamic_cast<const FcOtherEdge*>(loop.get())) {
      read += "E" + std::to_string(edges->GetEdges().size()) + " ";
    }
  }
  for (const FcHPLine& line : hatch.GetPattern().GetLines()) read += "D" + std::to_string(line.dashCount) + " ";
  return read;
}

// Writers count loops, vertices, edges, boundary objects, pattern lines
// and dashes other than they give them; read by the counts, a hatch took
// the next record's groups for its own or was dropped. The groups tell
// where each ends: a loop that is whole is kept, one that is not (an edge
// of an unknown type, edges that no longer close) is left out, and the
// hatch is refused only when no loop it gave is whole. Each belied count
// is a repair, and the record after the hatch is read as its own.
TEST(HatchFilesTest, CountsTheGroupsBelieAreReadAsHints) {
  const std::string unknownEdge = "92\n1\n93\n2\n72\n1\n10\n0\n20\n0\n11\n1\n21\n0\n72\n9\n10\n5\n20\n5\n97\n0\n";
  const std::string solid = "75\n0\n76\n1\n98\n0\n";
  const std::string pattern = "75\n0\n76\n1\n52\n0\n41\n1\n77\n0\n";
  const std::string line = "53\n45\n43\n0\n44\n0\n45\n0\n46\n1\n";
  const struct {
    const char* name;
    std::string groups;
    int result;
    const char* read;
    int repairs;
  } cases[] = {
      {"as counted", "91\n2\n" + PolylineLoop(3) + EdgeLoop(4) + solid, 0, "P3 E4 ", 0},
      {"loops counted over", "91\n3\n" + PolylineLoop(3) + EdgeLoop(4) + solid, 0, "P3 E4 ", 1},
      {"loops counted under", "91\n1\n" + PolylineLoop(3) + EdgeLoop(4) + solid, 0, "P3 E4 ", 1},
      {"vertices counted over", "91\n1\n" + PolylineLoop(5) + solid, 0, "P3 ", 1},
      {"vertices counted under", "91\n1\n" + PolylineLoop(2) + solid, 0, "P3 ", 1},
      {"edges counted under", "91\n1\n" + EdgeLoop(3) + solid, 0, "E4 ", 1},
      {"boundary objects counted over", "91\n1\n" + PolylineLoop(3) + "97\n2\n330\n2B\n" + solid, 0, "P3 ", 1},
      {"an edge of an unknown type", "91\n2\n" + PolylineLoop(3) + unknownEdge + solid, 0, "P3 ", 1},
      {"edges counted over that do not close", "91\n2\n" + PolylineLoop(3) + EdgeLoop(4, 2) + solid, 0, "P3 ", 1},
      {"no loop whole", "91\n1\n" + unknownEdge + solid, 2, "", 1},
      {"dashes counted over",
       "91\n1\n" + PolylineLoop(3) + pattern + "78\n1\n" + line + "79\n3\n49\n1\n49\n-1\n98\n0\n", 0, "P3 D2 ", 1},
      {"pattern lines counted over", "91\n1\n" + PolylineLoop(3) + pattern + "78\n2\n" + line + "79\n0\n98\n0\n", 0,
       "P3 D0 ", 1},
      {"pattern lines counted under",
       "91\n1\n" + PolylineLoop(3) + pattern + "78\n1\n" + line + "79\n0\n" + line + "79\n0\n98\n0\n", 0, "P3 D0 D0 ",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph graph;
    FcFiler filer;
    StartReading(filer, std::string(kHatchHead) + c.groups + "0\nLINE\n", FcFileKind::kAsciiDxf, &graph);
    FcHatch hatch;
    EXPECT_EQ(hatch.ReadDxf(filer), c.result);
    int repairs = 0;
    for (const auto& [kind, count] : filer.GetRepairedByKind()) repairs += kind == "HATCH" ? count : 0;
    EXPECT_EQ(repairs, c.repairs);
    if (c.result != 0) continue;
    EXPECT_EQ(ReadLoopsAndLines(hatch), c.read);
    FcResBuf next;
    ASSERT_TRUE(filer.ReadGroup(next));
    EXPECT_EQ(next.type, 0);
    EXPECT_STREQ(next.text, "LINE");
  }
}

// A hatch in a plane of its own reads where that plane puts it seen from
// above, in DXF and in DWG alike: drawn from below, as other programs
// write a mirrored one, it has the extrusion (0, 0, -1), and its loop,
// pattern and seed lie mirrored about the y axis in world coordinates. A
// plane tilted towards world x has its x axis along world y and its y axis
// along world (-0.8, 0, 0.6); one tilted towards world -y and seen from
// below has its x axis along world x and its y axis along (0, -0.8, 0.6).
// Each is shifted by the elevation along its normal.
TEST(HatchFilesTest, AHatchInAPlaneOfItsOwnReadsWhereItLiesSeenFromAbove) {
  struct Case {
    const char* name;
    double extrusion[3];
    double elevation;
    FcPoint2d min;
    FcPoint2d max;
    FcPoint2d seed;
    FcPoint2d base;
  } cases[] = {
      {"seen from below", {0, 0, -1}, 0, {-20, 0}, {-10, 10}, {-15, 5}, {-1, 0}},
      {"tilted towards x", {0.6, 0, 0.8}, 5, {-5, 10}, {3, 20}, {-1, 15}, {3, 1}},
      {"tilted towards -y, seen from below", {0, -0.6, -0.8}, 5, {10, -11}, {20, -3}, {15, -7}, {1, -3}},
  };
  const std::string square =
      "91\n1\n92\n2\n72\n0\n73\n1\n93\n4\n10\n10\n20\n0\n10\n20\n20\n0\n10\n20\n20\n10\n"
      "10\n10\n20\n10\n97\n0\n";
  const std::string pattern = "75\n0\n76\n0\n52\n0\n41\n1\n77\n0\n78\n1\n53\n" + std::to_string(0.5 * 180 / kPi) +
                              "\n43\n1\n44\n0\n45\n0\n46\n1\n79\n0\n98\n1\n10\n15\n20\n5\n0\nEOF\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool mirror = c.extrusion[2] == -1;
    const auto expectPlaced = [&c, mirror](FcHatch& hatch) {
      FcPoint2d min;
      FcPoint2d max;
      hatch.GetLoops().GetExtents(min, max);
      ExpectPointNear(min, c.min, 1e-12);
      ExpectPointNear(max, c.max, 1e-12);
      ASSERT_EQ(hatch.GetSeedPoints().size(), 1u);
      ExpectPointNear(hatch.GetSeedPoints()[0], c.seed, 1e-12);
      ASSERT_EQ(hatch.GetPattern().GetLines().size(), 1u);
      ExpectPointNear(hatch.GetPattern().GetLines()[0].base, c.base, 1e-12);
      if (mirror) {
        EXPECT_NEAR(hatch.GetPattern().GetLines()[0].angle, kPi - 0.5, 1e-6);
      }
    };
    FcHatch fromDxf;
    ASSERT_EQ(ReadHatch("5\n2A\n100\nAcDbEntity\n8\n0\n100\nAcDbHatch\n10\n0\n20\n0\n30\n" +
                            std::to_string(c.elevation) + "\n210\n" + std::to_string(c.extrusion[0]) + "\n220\n" +
                            std::to_string(c.extrusion[1]) + "\n230\n" + std::to_string(c.extrusion[2]) +
                            "\n2\nX\n70\n0\n71\n0\n" + square + pattern,
                        fromDxf),
              0);
    expectPlaced(fromDxf);

    FcHatch plain;
    ASSERT_EQ(ReadHatch(std::string(kHatchHead) + square + pattern, plain), 0);
    FcFilerDwg writer;
    StartMemory(writer, FcFileKind::kDwg, nullptr);
    writer.WriteBitDouble(c.elevation);
    for (double value : c.extrusion) writer.WriteBitDouble(value);
    writer.WriteText("X");
    writer.WriteBit(0);
    writer.WriteBit(0);
    plain.GetLoops().WriteDwg(writer);
    plain.GetPattern().WriteDwg(writer, false);
    writer.WriteBitLong(1);
    writer.WriteRawDouble(15);
    writer.WriteRawDouble(5);
    FcFilerDwg reader;
    ReadBack(writer, reader);
    FcHatch fromDwg;
    ASSERT_EQ(fromDwg.ReadDwgData(reader), 0);
    expectPlaced(fromDwg);
  }
}

// The DWG reader of a loop trusts no count: a loop that announces more
// vertices than its record holds fails without reserving them.
TEST(HatchFilesTest, DwgLoopCountsBeyondTheDataFail) {
  FcFilerDwg writer;
  StartMemory(writer, FcFileKind::kDwg, nullptr);
  writer.WriteBitLong(1);
  writer.WriteBitLong(2);
  writer.WriteBit(0);
  writer.WriteBit(1);
  writer.WriteBitLong(2000000000);
  writer.WriteRawDouble(1.0);
  FcFilerDwg reader;
  ReadBack(writer, reader);
  FcHatchEdgeList loops;
  bool pixelSize = false;
  EXPECT_EQ(loops.ReadDwg(reader, pixelSize), -2);
}

// A spline edge cannot be kept: in DXF its hatch is dropped, counted with
// the records passed over so that the user is told, and the drawing goes
// on loading; in DWG the edge alone is passed over and the loop keeps its
// other edges in order.
TEST(HatchFilesTest, SplineEdgesDropTheirHatchInDxfAndThemselvesInDwg) {
  const std::string text = std::string("0\nSECTION\n2\nENTITIES\n0\nHATCH\n") + kHatchHead +
                           "91\n1\n92\n1\n93\n2\n72\n1\n10\n0\n20\n0\n11\n1\n21\n0\n"
                           "72\n4\n94\n3\n73\n0\n74\n0\n95\n2\n96\n1\n40\n0\n40\n1\n10\n1\n20\n0\n"
                           "97\n0\n75\n0\n76\n1\n98\n0\n"
                           "0\nLINE\n5\n2B\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n11\n1\n21\n1\n"
                           "0\nENDSEC\n0\nEOF\n";
  FcGraph graph;
  ASSERT_EQ(OpenDrawingFromMemory(graph, std::vector<char>(text.begin(), text.end()), nullptr), FcOpenResult::kDone);
  ASSERT_EQ(graph.GetCurrentEntitySet()->GetCount(), 1);
  EXPECT_NE(dynamic_cast<FcLine*>(graph.GetCurrentEntitySet()->GetAt(0)), nullptr);
  EXPECT_EQ(graph.GetSkippedRecords(), (FcSkippedRecords{{"HATCH", 1}}));

  FcFilerDwg writer;
  StartMemory(writer, FcFileKind::kDwg, nullptr);
  writer.WriteBitLong(3);
  writer.WriteRawByte(kHatchLineEdge);
  for (double value : {0.0, 0.0, 4.0, 0.0}) writer.WriteRawDouble(value);
  writer.WriteRawByte(kHatchSplineEdge);
  writer.WriteBitLong(3);
  writer.WriteBit(1);
  writer.WriteBit(0);
  writer.WriteBitLong(2);
  writer.WriteBitLong(1);
  writer.WriteBitDouble(0.0);
  writer.WriteBitDouble(1.0);
  writer.WriteRawDouble(4.0);
  writer.WriteRawDouble(4.0);
  writer.WriteBitDouble(1.0);
  writer.WriteRawByte(kHatchLineEdge);
  for (double value : {4.0, 4.0, 0.0, 0.0}) writer.WriteRawDouble(value);
  FcFilerDwg reader;
  ReadBack(writer, reader);
  FcOtherEdge loop;
  ASSERT_EQ(loop.ReadDwg(reader), 0);
  ASSERT_EQ(loop.GetEdges().size(), 2u);
  const auto* first = dynamic_cast<const FcLineEdge*>(loop.GetEdges()[0].get());
  const auto* second = dynamic_cast<const FcLineEdge*>(loop.GetEdges()[1].get());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->GetEnd(), (FcPoint2d{4, 0}));
  EXPECT_EQ(second->GetStart(), (FcPoint2d{4, 4}));
}

}  // namespace
