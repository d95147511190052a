#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "database/app_id.h"
#include "database/block.h"
#include "database/dim_style.h"
#include "database/extended_data.h"
#include "database/graph.h"
#include "database/linetype.h"
#include "database/system_var.h"
#include "entities/dimensions/leader.h"
#include "entities/hatch/hatch.h"
#include "entities/hatch/hatch_loops.h"
#include "entities/polylines/polyline.h"
#include "entities/polylines/polyline_3d.h"
#include "files/drawing_file.h"
#include "fuzz/roundtrip_check.h"
#include "tests/support/converted_values_drawing.h"
#include "tests/support/library_reading.h"
#include "tests/support/round_trip_drawings.h"
#include "tests/support/saved_twice_fixtures.h"
#include "tests/support/second_save.h"
#include "tests/support/skipped_records_text.h"
#include "tests/support/temp_dir.h"
#include "tests/support/twin_name_drawings.h"
#include "tests/support/whole_file.h"

namespace {

// The drawing saved twice as each kind writes the same bytes both times.
void ExpectEveryKindSavedTwiceTheSame(FcGraph& drawing, const TempDir& dir) {
  for (const auto& [kind, name] : {std::pair{FcFileKind::kAsciiDxf, "ASCII DXF"},
                                   std::pair{FcFileKind::kBinaryDxf, "binary DXF"},
                                   std::pair{FcFileKind::kDwg, "DWG"}}) {
    const std::string difference = SecondSaveDifference(drawing, kind, dir);
    EXPECT_EQ(difference, "") << name;
  }
}

// Every drawing of the corpus the program reads, and the drawings other
// writers shape as the library writes them, opened once and saved as
// ASCII DXF, binary DXF and DWG, then opened and saved again as the same
// kind, writes the same bytes the second time: opening takes no handles it
// does not give back, keeps the order of what it reads, and reals read
// back write the same digits.
TEST(SaveReproducibleTest, EveryCorpusDrawingSavedTwiceWritesTheSameBytes) {
  const std::vector<std::string> files = RoundTripDrawings();
  if (files.empty()) GTEST_SKIP() << "no corpus manifest in " << CorpusDirectory();
  TempDir dir;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    FcGraph original;
    ASSERT_EQ(OpenDrawing(original, file, false, nullptr), FcOpenResult::kDone);
    ExpectEveryKindSavedTwiceTheSame(original, dir);
  }
}

// Each drawing that held a value a save wrote otherwise than the save
// after it: saved once as each kind, what the first save wrote reads back
// as it, and the library finds no error in the DXF it wrote.
class SavedTwiceFixture : public testing::TestWithParam<const char*> {};

TEST_P(SavedTwiceFixture, SavedTwiceWritesTheSameBytes) {
  TempDir dir;
  const std::vector<std::string> fixtures = WriteSavedTwiceFixtures(dir);
  const auto path = std::find_if(fixtures.begin(), fixtures.end(),
                                 [](const std::string& fixture) { return fixture.ends_with(GetParam()); });
  ASSERT_NE(path, fixtures.end());
  FcGraph original;
  ASSERT_EQ(OpenDrawing(original, *path, false, nullptr), FcOpenResult::kDone);
  ExpectEveryKindSavedTwiceTheSame(original, dir);
  if (LibraryDrawings().empty()) return;
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    const std::string saved = dir.path() + "audited.dxf";
    ASSERT_EQ(SaveDrawing(original, saved, kind, true, false), FcSaveResult::kDone);
    EXPECT_EQ(AuditErrors(saved), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Causes, SavedTwiceFixture,
                         testing::Values(saved_twice::kHatchPatternLinesFile, saved_twice::kLinetypeLengthFile,
                                         saved_twice::kTurnedTextsFile, saved_twice::kEllipseRatioFile,
                                         saved_twice::kTurnedUcsFile, saved_twice::kSkippedDimensionBlockFile,
                                         saved_twice::kClassesTwiceFile, saved_twice::kNamesInOtherCaseFile,
                                         saved_twice::kMlineByLayerRecordFile),
                         [](const auto& info) {
                           std::string name = info.param;
                           name = name.substr(0, name.find('.'));
                           std::erase(name, '_');
                           return name;
                         });

FcFileKind KindOfLetter(char letter) {
  if (letter == 'a') return FcFileKind::kAsciiDxf;
  return letter == 'b' ? FcFileKind::kBinaryDxf : FcFileKind::kDwg;
}

// Saves the drawing as the kind, a DWG for d, ASCII DXF for a and binary
// DXF for b, and opens the file again in its place; the bytes it wrote.
std::vector<char> SaveAndOpenAgain(std::unique_ptr<FcGraph>& graph, char kind, const TempDir& dir) {
  const std::string path = dir.path() + "saved_in_turn";
  if (SaveDrawing(*graph, path, KindOfLetter(kind), true, false) != FcSaveResult::kDone) return {};
  graph = std::make_unique<FcGraph>();
  if (OpenDrawing(*graph, path, false, nullptr) != FcOpenResult::kDone) return {};
  return ReadFileBytes(path);
}

std::unique_ptr<FcGraph> OpenConvertedValues(const TempDir& dir) {
  auto graph = std::make_unique<FcGraph>();
  const std::string fixture = dir.Write(converted_values::kFileName, converted_values::kDrawing);
  if (OpenDrawing(*graph, fixture, false, nullptr) != FcOpenResult::kDone) return nullptr;
  return graph;
}

// Each value the readers and writers turn between units or forms (degrees
// and radians, an ellipse's or a hatch edge's parameters and angles) in a
// drawing saved as each kind, opened and saved again twice: every save
// after the first writes the bytes of the one before. A hatch's elliptic
// edge, turned from its parameters into angles on reading a DWG and back
// on writing it, moved a last digit at every DWG save.
TEST(SaveReproducibleTest, ConvertedValuesSettleAfterTheFirstSaveOfEachKind) {
  TempDir dir;
  {
    const std::unique_ptr<FcGraph> read = OpenConvertedValues(dir);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(SkippedText(read->GetSkippedRecords()) + SkippedText(read->GetRepairedValues()), "--");
  }
  for (const char kind : {'a', 'b', 'd'}) {
    SCOPED_TRACE(kind);
    std::unique_ptr<FcGraph> graph = OpenConvertedValues(dir);
    ASSERT_NE(graph, nullptr);
    std::vector<char> before = SaveAndOpenAgain(graph, kind, dir);
    ASSERT_FALSE(before.empty());
    for (const char* save : {"second", "third"}) {
      SCOPED_TRACE(save);
      const std::vector<char> saved = SaveAndOpenAgain(graph, kind, dir);
      EXPECT_EQ(FirstDifferingByte(before, saved), saved.size());
      EXPECT_EQ(before.size(), saved.size());
      before = saved;
    }
  }
}

// The start and end angles of every curved edge of the model space's
// hatches, in order.
std::vector<double> HatchEdgeAngles(const FcGraph& graph) {
  std::vector<double> angles;
  for (const FcEntity* entity : graph.GetBlockList().GetAt(0)->GetEntities()) {
    const auto* hatch = dynamic_cast<const FcHatch*>(entity);
    if (hatch == nullptr) continue;
    for (const auto& loop : hatch->GetLoops().GetLoops()) {
      const auto* edges = dynamic_cast<const FcOtherEdge*>(loop.get());
      if (edges == nullptr) continue;
      for (const auto& edge : edges->GetEdges()) {
        if (const auto* curved = dynamic_cast<const FcCurvedEdge*>(edge.get())) {
          angles.push_back(curved->GetStartAngle());
          angles.push_back(curved->GetEndAngle());
        }
      }
    }
  }
  return angles;
}

// A hatch's curved edges, saved in turn as DWG and as DXF, keep the angles
// their first DWG save gave them to the last digit: a DWG file gives an
// elliptic edge by its parameters, and each parameter is written as one
// that gives back the very angle, where the plain conversion moved it a
// last digit at each DWG save of a drawing opened from DXF.
TEST(SaveReproducibleTest, HatchEdgeAnglesKeepTheirLastDigitThroughEveryForm) {
  TempDir dir;
  std::unique_ptr<FcGraph> graph = OpenConvertedValues(dir);
  ASSERT_NE(graph, nullptr);
  ASSERT_FALSE(SaveAndOpenAgain(graph, 'd', dir).empty());
  const std::vector<double> first = HatchEdgeAngles(*graph);
  ASSERT_EQ(first.size(), 4u);
  for (const char kind : std::string("adbdad")) {
    SCOPED_TRACE(kind);
    ASSERT_FALSE(SaveAndOpenAgain(graph, kind, dir).empty());
    EXPECT_EQ(HatchEdgeAngles(*graph), first);
  }
}

// A name the file gives in another case than its record's is written as
// the record spells it on the first save: written as the file spelt it,
// the dimension style's text style was read back bound to the record, and
// the header named it in the record's spelling only on the second save.
TEST(SaveReproducibleTest, NamesAreWrittenAsTheirRecordsSpellThemOnTheFirstSave) {
  TempDir dir;
  FcGraph graph;
  ASSERT_EQ(OpenDrawing(graph, dir.Write(saved_twice::kNamesInOtherCaseFile, saved_twice::kNamesInOtherCase), false,
                        nullptr),
            FcOpenResult::kDone);
  const std::string saved = dir.path() + "saved.dxf";
  ASSERT_EQ(SaveDrawing(graph, saved, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  std::istringstream text(ReadWholeFile(saved));
  std::set<std::string> lines;
  for (std::string line; std::getline(text, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.insert(line);
  }
  for (const std::string& spelling : saved_twice::kSpellingsInOtherCase) {
    EXPECT_EQ(lines.count(spelling), 0u) << spelling;
  }
  for (const char* record : {"Walls", "DASHED", "quote", "Iso", "Door"}) EXPECT_EQ(lines.count(record), 1u) << record;
}

// A linetype's pattern length is kept as the file gives it, in every form
// it is saved to: summed again from the dashes it came out a last digit
// less, so a drawing opened from DWG wrote another length on its second
// save as DXF.
TEST(SaveReproducibleTest, LinetypePatternLengthIsKeptAsStored) {
  TempDir dir;
  const std::string fixture = dir.Write(saved_twice::kLinetypeLengthFile, saved_twice::kLinetypeLength);
  const std::string dwg = dir.path() + "dashed.dwg";
  const std::string dxf = dir.path() + "dashed.dxf";
  FcGraph fromDxf;
  ASSERT_EQ(OpenDrawing(fromDxf, fixture, false, nullptr), FcOpenResult::kDone);
  ASSERT_EQ(SaveDrawing(fromDxf, dwg, FcFileKind::kDwg, true, false), FcSaveResult::kDone);
  FcGraph fromDwg;
  ASSERT_EQ(OpenDrawing(fromDwg, dwg, false, nullptr), FcOpenResult::kDone);
  ASSERT_EQ(SaveDrawing(fromDwg, dxf, FcFileKind::kAsciiDxf, true, false), FcSaveResult::kDone);
  FcGraph again;
  ASSERT_EQ(OpenDrawing(again, dxf, false, nullptr), FcOpenResult::kDone);
  for (const FcGraph* graph : {&fromDxf, &fromDwg, &again}) {
    const FcLineType* dashed = graph->GetLinetypeList().FindByName("DASHED");
    ASSERT_NE(dashed, nullptr);
    EXPECT_EQ(dashed->GetPatternLength(), 19.05);
  }
  const std::vector<char> text = ReadFileBytes(dxf);
  EXPECT_NE(std::string(text.begin(), text.end()).find(" 40\r\n19.05\r\n"), std::string::npos);
}

// A UCS's axes that a file gives of unit length are kept to the bit
// through every form: rebuilt as the point origin + axis less the origin
// and divided by their length, the axes of a UCS far from the origin moved
// in their last digits on every save.
TEST(SaveReproducibleTest, TurnedUcsAxesAreKeptAsStored) {
  TempDir dir;
  const std::string fixture = dir.Write(saved_twice::kTurnedUcsFile, saved_twice::kTurnedUcs);
  const FcPoint2d xAxis{0.8358073613682703, 0.5490228179981317};
  const FcPoint2d yAxis{-0.5490228179981317, 0.8358073613682703};
  FcGraph fromDxf;
  ASSERT_EQ(OpenDrawing(fromDxf, fixture, false, nullptr), FcOpenResult::kDone);
  const std::string dwg = dir.path() + "turned.dwg";
  ASSERT_EQ(SaveDrawing(fromDxf, dwg, FcFileKind::kDwg, true, false), FcSaveResult::kDone);
  FcGraph fromDwg;
  ASSERT_EQ(OpenDrawing(fromDwg, dwg, false, nullptr), FcOpenResult::kDone);
  for (FcGraph* graph : {&fromDxf, &fromDwg}) {
    const FcSystemVar& vars = graph->GetSysVars();
    EXPECT_EQ(vars.ucsorg, (FcPoint2d{100000.1, 200000.3}));
    EXPECT_EQ(vars.ucsxdir, xAxis);
    EXPECT_EQ(vars.ucsydir, yAxis);
    EXPECT_TRUE(graph->RestoreNamedUcs("TURNED"));
    EXPECT_EQ(vars.ucsxdir, xAxis);
    EXPECT_EQ(vars.ucsydir, yAxis);
  }
}

// A drawing that passed over records on opening keeps the anonymous blocks
// nothing read draws, as what was passed over may draw them, and marks
// them kept as it opens: marked by the first save, a drawing saved
// unchanged took a handle that its reopening did not, so the first save
// of a dimension block left by a dimension the reader passes over, from
// DXF or from a writer's DWG, differed from every later one.
TEST(SaveReproducibleTest, ADrawingSavedUnchangedTakesNoHandle) {
  TempDir dir;
  std::vector<std::pair<std::string, FcFileKind>> files = {
      {dir.Write(saved_twice::kSkippedDimensionBlockFile, saved_twice::kSkippedDimensionBlock),
       FcFileKind::kAsciiDxf}};
  const std::string writersDwg = CorpusDirectory() + "/dwg/libredwg__2000_TS1.dwg";
  if (std::filesystem::exists(writersDwg)) files.emplace_back(writersDwg, FcFileKind::kDwg);
  for (const auto& [file, kind] : files) {
    SCOPED_TRACE(file);
    FcGraph graph;
    ASSERT_EQ(OpenDrawing(graph, file, false, nullptr), FcOpenResult::kDone);
    ASSERT_TRUE(graph.HasSkippedRecords());
    const FcHandle seed = graph.GetHandleSeed();
    const int blocks = graph.GetBlockList().GetBlockCount();
    ASSERT_EQ(SaveDrawing(graph, dir.path() + "saved", kind, true, false), FcSaveResult::kDone);
    EXPECT_EQ(graph.GetHandleSeed(), seed);
    EXPECT_EQ(graph.GetBlockList().GetBlockCount(), blocks);
  }
}

// The handles a DXF file gives its records (5, and 105 of a dimension
// style) and the seed its header gives.
struct SavedHandles {
  std::multiset<std::string> handles;
  FcHandle seed = 0;
  FcHandle largest = 0;
};

SavedHandles HandlesOfDxf(const std::string& path) {
  std::istringstream text(ReadWholeFile(path));
  SavedHandles saved;
  std::string code;
  std::string value;
  bool seedNext = false;
  while (std::getline(text, code) && std::getline(text, value)) {
    if (!value.empty() && value.back() == '\r') value.pop_back();
    const int number = std::stoi(code);
    if (number == 9) seedNext = value == "$HANDSEED";
    if (number != 5 && number != 105) continue;
    const FcHandle handle = std::stoull(value, nullptr, 16);
    if (seedNext) {
      saved.seed = handle;
      seedNext = false;
      continue;
    }
    saved.handles.insert(value);
    saved.largest = std::max(saved.largest, handle);
  }
  return saved;
}

// A copy of a 2D polyline with a fit or of a 3D polyline, made in its own
// drawing or pasted into another, has a SEQEND of its own before the
// drawing is saved: the writer took its handle from the seed while
// writing, after the header had given the seed, so the file named a seed
// it had used, and the next save wrote another seed.
TEST(SaveReproducibleTest, ACopiedHeavyPolylineSavedTwiceWritesTheSameBytes) {
  const auto fitted = [] {
    auto* polyline = new FcPolyline;
    for (const FcPoint2d point : {FcPoint2d{0, 0}, FcPoint2d{10, 5}, FcPoint2d{20, 0}, FcPoint2d{30, 8}}) {
      polyline->AppendVertex(point, 0.0, 0.0, 0.0);
    }
    polyline->SplineFit();
    return static_cast<FcEntity*>(polyline);
  };
  const auto path3d = [] {
    auto* polyline = new FcPolyline3d;
    for (const double x : {0.0, 4.0, 9.0}) polyline->AppendVertex({x, x / 2, x / 3});
    return static_cast<FcEntity*>(polyline);
  };
  TempDir dir;
  for (const auto& [kind, make] : {std::pair{"fitted 2D polyline", +fitted}, std::pair{"3D polyline", +path3d}}) {
    for (const bool intoAnother : {false, true}) {
      SCOPED_TRACE(std::string(kind) + (intoAnother ? " pasted into another drawing" : " copied in its drawing"));
      FcGraph source;
      FcGraph other;
      FcEntity* original = nullptr;
      {
        FcCurrentGraphScope scope(source);
        original = make();
        source.AddEntity(original, false);
      }
      FcGraph& target = intoAnother ? other : source;
      {
        FcCurrentGraphScope scope(target);
        target.AddEntity(intoAnother ? original->CloneFromOtherGraph(target) : original->Clone(), false);
      }
      const std::string once = dir.path() + "once.dxf";
      const std::string twice = dir.path() + "twice.dxf";
      ASSERT_EQ(SaveDrawing(target, once, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
      ASSERT_EQ(SaveDrawing(target, twice, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
      EXPECT_EQ(ReadFileBytes(once), ReadFileBytes(twice));
      const SavedHandles saved = HandlesOfDxf(once);
      for (const std::string& handle : saved.handles) EXPECT_EQ(saved.handles.count(handle), 1u) << handle;
      EXPECT_GT(saved.seed, saved.largest);
      if (!LibraryDrawings().empty()) {
        EXPECT_EQ(AuditErrors(once), "");
      }
    }
  }
}

using twin_names::ShownName;

// The applications in table order, the blocks with their entity counts,
// the dimension styles, and what each entity of model space names: the
// block it references, the style of a leader, or the application of its
// extended data.
std::string TwinNames(const FcGraph& graph) {
  std::string text = "appids";
  const FcAppIDList& applications = graph.GetAppIdList();
  for (int i = 0; i < applications.GetCount(); ++i) text += " " + ShownName(applications.GetAt(i)->GetName());
  text += "\nblocks";
  const FcBlockList& blocks = graph.GetBlockList();
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    const FcBlock* block = blocks.GetAt(i);
    text += " " + ShownName(block->GetName()) + ":" + std::to_string(block->GetEntities().GetCount());
  }
  text += "\ndimstyles";
  const FcDimStyleList& dimStyles = graph.GetDimStyleList();
  for (int i = 0; i < dimStyles.GetCount(); ++i) text += " " + ShownName(dimStyles.GetAt(i)->GetName());
  text += "\nnamed";
  for (const FcEntity* entity : blocks.GetAt(0)->GetEntities()) {
    if (const FcBlock* block = entity->GetReferencedBlock()) text += " " + ShownName(block->GetName());
    if (const auto* leader = dynamic_cast<const FcLeader*>(entity); leader != nullptr && leader->GetDimStyle()) {
      text += " " + ShownName(leader->GetDimStyle()->GetName());
    }
    const FcExtendDataList& xdata = entity->GetXdata();
    if (xdata.GetCount() > 0 && xdata.GetAt(0)->application != nullptr) {
      text += " " + ShownName(xdata.GetAt(0)->application->GetName());
    }
  }
  return text + "\n";
}

// Records that one look-up takes for one, names that differ only in case
// or long names alike in all a name field keeps, are named apart once, as
// the drawing opens: the later one takes a number, nothing is added,
// each block keeps its own record, and every saved form opens with the
// same records and saves the same bytes twice. Merged on a DXF open, an
// application's twin handed it its extended data; cut only by the DXF
// reader, each reopening added an application for the long name its
// extended data gave, each long block name made a record apart from the
// cut one of its table, which stayed empty, and each long dimension style
// a leader named made a style of the cut name beside the table's; a DWG
// block whose name another's held was dropped with what referenced it;
// and what a DXF file named by the second of two long names found the
// first.
TEST(SaveReproducibleTest, RecordsOfOneNameToALookUpAreNamedApartOnceAtOpen) {
  using namespace twin_names;
  TempDir dir;
  const std::string twoCasesDwg = WriteDwgOfApplications(dir, "MyApp", "MYAPP");
  const std::string longNamesDwg = WriteDwgOfApplications(dir, kFirstLong, kSecondLong);
  const struct {
    const char* name;
    std::string path;
    const char* names;
    const char* repaired;
  } cases[] = {
      {"applications in two cases from DWG", twoCasesDwg,
       "appids ACAD MyApp MYAPP0\nblocks *Model_Space:2 *Paper_Space:0\ndimstyles ISO-25\nnamed MyApp MYAPP0\n",
       "APPID:1 "},
      {"applications in two cases from DXF", dir.Write("two_cases.dxf", ApplicationsNamed("MyApp", "MYAPP")),
       "appids ACAD MyApp MYAPP0\nblocks *Model_Space:2 *Paper_Space:0\ndimstyles ISO-25\nnamed MyApp MYAPP0\n",
       "APPID:1 "},
      {"long application names from DWG", longNamesDwg,
       "appids ACAD <511 N> <500 N>0\nblocks *Model_Space:2 *Paper_Space:0\ndimstyles ISO-25\n"
       "named <511 N> <500 N>0\n",
       "APPID:1 "},
      // What the file names by a long name, in whatever group, finds the
      // record it spells in full; each cut of a name is told with the
      // record it was cut in.
      {"long application names from DXF",
       dir.Write("long_applications.dxf", ApplicationsNamed(kFirstLong, kSecondLong)),
       "appids ACAD <511 N> <500 N>0\nblocks *Model_Space:2 *Paper_Space:0\ndimstyles ISO-25\n"
       "named <511 N> <500 N>0\n",
       "APPID:2 "},
      {"long block names from DXF", dir.Write("long_blocks.dxf", BlocksNamed(kFirstLong, kSecondLong)),
       "appids ACAD\nblocks *Model_Space:2 *Paper_Space:0 <511 N>:1 <500 N>0:1\ndimstyles ISO-25\n"
       "named <511 N> <500 N>0\n",
       "BLOCK:2 BLOCK_RECORD:2 INSERT:2 "},
      {"long dimension style names from DXF", dir.Write("long_dimstyles.dxf", DimStylesNamed(kFirstLong, kSecondLong)),
       "appids ACAD\nblocks *Model_Space:2 *Paper_Space:0\ndimstyles <511 N> <500 N>0\nnamed <511 N> <500 N>0\n",
       "DIMSTYLE:2 "},
      // Each finds the block it spells, a dimension too, which is bound
      // to its block before the open names the blocks apart.
      {"blocks in two cases from DXF",
       dir.Write("two_case_blocks.dxf", BlocksNamed("Door", "DOOR", DimensionOf("52", "DOOR"))),
       "appids ACAD\nblocks *Model_Space:3 *Paper_Space:0 Door:1 DOOR0:1\ndimstyles ISO-25\n"
       "named Door DOOR0 DOOR0\n",
       "BLOCK_RECORD:1 "},
      // A DWG file's references find their blocks by handle.
      {"blocks in two cases from DWG", WriteDwgOfBlocksInTwoCases(dir),
       "appids ACAD\nblocks *Model_Space:2 *Paper_Space:0 Door:1 DOOR0:1\ndimstyles ISO-25\nnamed Door DOOR0\n",
       "BLOCK_RECORD:1 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.path.empty());
    FcGraph graph;
    ASSERT_EQ(OpenDrawing(graph, c.path, false, nullptr), FcOpenResult::kDone);
    EXPECT_EQ(TwinNames(graph), c.names);
    EXPECT_EQ(SkippedText(graph.GetRepairedValues()), c.repaired);
    for (int i = 0; i < graph.GetBlockList().GetBlockCount(); ++i) {
      FcBlock* block = graph.GetBlockList().GetAt(i);
      EXPECT_EQ(graph.GetBlockList().FindByHandle(block->GetHandle()), block) << ShownName(block->GetName());
    }
    EXPECT_EQ(RoundTripDifference(graph), "");
    ExpectEveryKindSavedTwiceTheSame(graph, dir);
    for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kDwg}) {
      const std::string saved = dir.path() + "twins_saved";
      ASSERT_EQ(SaveDrawing(graph, saved, kind, false, false), FcSaveResult::kDone);
      FcGraph again;
      ASSERT_EQ(OpenDrawing(again, saved, false, nullptr), FcOpenResult::kDone);
      EXPECT_EQ(TwinNames(again), c.names);
      EXPECT_EQ(SkippedText(again.GetRepairedValues()), "-");
    }
  }
}

}  // namespace
