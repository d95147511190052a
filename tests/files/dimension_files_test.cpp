#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/dim_style.h"
#include "database/graph.h"
#include "entities/dimensions/dim_angular.h"
#include "entities/dimensions/dim_linear.h"
#include "entities/dimensions/dim_ordinate.h"
#include "entities/dimensions/dim_radial.h"
#include "entities/blocks/insert.h"
#include "entities/dimensions/arrowhead_blocks.h"
#include "entities/dimensions/dimension_arrow_choice.h"
#include "entities/shapes/solid.h"
#include "files/drawing_file.h"
#include "files/object_registrations.h"
#include "tests/support/corpus_manifest.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

// As the library's script writes numbers: six decimals, trailing zeros
// dropped.
std::string FixedNumber(double value) {
  if (std::fabs(value) <= 5e-7) return "0";
  std::ostringstream text;
  text.setf(std::ios::fixed);
  text.precision(6);
  text << value;
  std::string s = text.str();
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string FixedPoint(const FcPoint2d& p) { return FixedNumber(p.x) + "," + FixedNumber(p.y); }

// One line per dimension as the script prints it.
std::string Describe(const FcDimension& dimension) {
  const FcBlock* block = dimension.GetReferencedBlock();
  return std::to_string(dimension.GetDimType() & 7) + " " + FixedPoint(dimension.GetDefPoint10()) + " " +
         FixedPoint(dimension.GetDefPoint13()) + " " + FixedPoint(dimension.GetDefPoint14()) + " " +
         FixedPoint(dimension.GetDefPoint15()) + " " + FixedNumber(dimension.GetMeasurement()) + " " +
         std::to_string(block != nullptr ? block->GetEntities().GetCount() : -1) +
         ((dimension.GetDimType() & 7) == kDimTypeAngular2Line ? " " + FixedPoint(dimension.GetDefPoint16()) : "") +
         "\n";
}

std::string DescribeModelSpace(const FcGraph& graph) {
  std::string text;
  for (const FcEntity* entity : graph.GetBlockList().FindByName("*Model_Space")->GetEntities()) {
    if (const auto* dimension = dynamic_cast<const FcDimension*>(entity)) text += Describe(*dimension);
  }
  return text;
}

// A drawing with one dimension of each kind this program lays out.
void AddEveryKind(FcGraph& graph) {
  auto* rotated = new FcDimRotate;
  rotated->SetDefPoint13({0, 0});
  rotated->SetDefPoint14({10, 5});
  rotated->SetDefPoint10({0, 8});
  auto* aligned = new FcDimAligned;
  aligned->SetDefPoint13({0, 0});
  aligned->SetDefPoint14({10, 5});
  aligned->SetDefPoint10({0, 8});
  auto* vertical = new FcDimRotate;
  vertical->SetDefPoint13({20, 0});
  vertical->SetDefPoint14({22, 7.5});
  vertical->SetDefPoint10({25, 0});
  vertical->SetRotation(kHalfPi);
  auto* ordinate = new FcDimOrdinate;
  ordinate->SetDefPoint13({5, 3});
  ordinate->SetDefPoint14({6, 6});
  auto* radius = new FcDimRadius;
  radius->SetDefPoint10({40, 0});
  radius->SetDefPoint15({43, 4});
  radius->SetTextMidpoint({41.5, 2});
  auto* diameter = new FcDimDiameter;
  diameter->SetDefPoint15({50, 0});
  diameter->SetDefPoint10({60, 0});
  auto* twoLines = new FcDim2LAng;
  twoLines->SetDefPoint13({70, 0});
  twoLines->SetDefPoint14({80, 0});
  twoLines->SetDefPoint15({71, 1});
  twoLines->SetDefPoint10({75, 5});
  twoLines->SetDefPoint16({72, -6});
  auto* threePoints = new FcDim3PAng;
  threePoints->SetDefPoint15({90, 0});
  threePoints->SetDefPoint13({100, 0});
  threePoints->SetDefPoint14({90, 10});
  threePoints->SetDefPoint10({85, -5});
  for (FcDimension* dimension :
       std::vector<FcDimension*>{rotated, aligned, vertical, ordinate, radius, diameter, twoLines, threePoints}) {
    graph.AddEntity(dimension, false);
    dimension->RebuildBlock();
  }
}

// The arrow references of the model space dimensions and the entities of
// the blocks they name, as the script prints them.
std::string DescribeArrows(const FcGraph& graph) {
  std::string text;
  std::vector<const FcBlock*> named;
  for (const FcEntity* entity : graph.GetBlockList().FindByName("*Model_Space")->GetEntities()) {
    const auto* dimension = dynamic_cast<const FcDimension*>(entity);
    if (dimension == nullptr) continue;
    for (const FcEntity* each : dimension->GetReferencedBlock()->GetEntities()) {
      const auto* arrow = dynamic_cast<const FcInsert*>(each);
      if (arrow == nullptr) continue;
      text += "INSERT " + arrow->GetBlockName() + " at " + FixedPoint(arrow->GetInsertionPoint()) + " scale " +
              FixedNumber(arrow->GetXScale()) + "," + FixedNumber(arrow->GetYScale()) + " rotation " +
              FixedNumber(arrow->GetRotation() * 180.0 / kPi) + " color " + std::to_string(arrow->GetColor()) + "\n";
      if (std::find(named.begin(), named.end(), arrow->GetBlockRecord()) == named.end()) {
        named.push_back(arrow->GetBlockRecord());
      }
    }
  }
  for (const FcBlock* block : named) {
    text += "BLOCK " + block->GetName() + ":";
    for (const FcEntity* each : block->GetEntities()) text += " " + each->GetRecordName();
    text += "\n";
  }
  return text;
}

// Saves the drawing, has the independent library describe the arrows of a
// DXF file as `written` describes them and audit it, then reads the file
// into `reread`.
void SaveAndReadBack(FcGraph& graph, const std::string& path, FcFileKind kind, bool purge, const std::string& written,
                     FcGraph& reread) {
  ASSERT_EQ(SaveDrawing(graph, path, kind, purge, false), FcSaveResult::kDone);
  if (kind != FcFileKind::kDwg) {
    const CommandResult library =
        RunCommand("/usr/bin/python3 '" + LibraryScript() + "' dimension_arrows '" + path + "'");
    EXPECT_EQ(library.status, 0) << library.output;
    EXPECT_EQ(library.output, written);
  }
  ASSERT_EQ(OpenDrawing(reread, path, false, nullptr), FcOpenResult::kDone);
}

class DimensionFilesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterObjectFactories(); }
};

// The independent library reads every dimension back with its kind,
// definition points, measurement and block, and finds nothing to mend;
// this program reads the same back, the blocks as they were written.
TEST_F(DimensionFilesTest, DxfDimensionsReadBackAlike) {
  TempDir dir;
  FcGraph graph;
  AddEveryKind(graph);
  const std::string written = DescribeModelSpace(graph);
  ASSERT_FALSE(written.empty());
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const std::string path = dir.path() + (kind == FcFileKind::kAsciiDxf ? "ascii.dxf" : "binary.dxf");
    ASSERT_EQ(SaveDrawing(graph, path, kind, false, false), FcSaveResult::kDone);
    const CommandResult library = RunCommand("/usr/bin/python3 '" + LibraryScript() + "' dimensions '" + path + "'");
    EXPECT_EQ(library.status, 0) << library.output;
    EXPECT_EQ(library.output, written);
    FcGraph reread;
    ASSERT_EQ(OpenDrawing(reread, path, false, nullptr), FcOpenResult::kDone);
    EXPECT_EQ(DescribeModelSpace(reread), written);
  }
}

// Arrows drawn from the style's blocks: the independent library finds each
// reference in the dimension's block with the block it names, and nothing
// to mend in any of the arrow blocks; this program reads the same back
// from DXF and DWG.
TEST_F(DimensionFilesTest, ArrowBlocksReadBackAlike) {
  TempDir dir;
  FcGraph graph;
  for (const std::string_view name : DimArrowheadNames()) ASSERT_NE(CreateArrowheadBlock(graph, name), nullptr);
  FcDimStyle& style = *graph.GetCurrentDimStyle();
  style.dimsah = 1;
  style.dimasz = 0.5;
  style.dimclrd = 1;
  style.SetDimblk1("_Dot");
  style.SetDimblk2("_Integral");
  AddEveryKind(graph);
  const std::string written = DescribeArrows(graph);
  ASSERT_NE(written.find("BLOCK _Dot: LINE LWPOLYLINE\nBLOCK _Integral: ARC ARC\n"), std::string::npos) << written;
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf, FcFileKind::kDwg}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const std::string path = dir.path() + (kind == FcFileKind::kDwg ? "arrows.dwg" : "arrows.dxf");
    FcGraph reread;
    ASSERT_NO_FATAL_FAILURE(SaveAndReadBack(graph, path, kind, false, written, reread));
    EXPECT_EQ(DescribeArrows(reread), written);
  }
}

TEST_F(DimensionFilesTest, DwgDimensionsReadBackAlike) {
  TempDir dir;
  FcGraph graph;
  AddEveryKind(graph);
  const std::string path = dir.path() + "dimensions.dwg";
  ASSERT_EQ(SaveDrawing(graph, path, FcFileKind::kDwg, false, false), FcSaveResult::kDone);
  FcGraph reread;
  ASSERT_EQ(OpenDrawing(reread, path, false, nullptr), FcOpenResult::kDone);
  EXPECT_EQ(DescribeModelSpace(reread), DescribeModelSpace(graph));
}

// Each model space dimension's kind, definition points and text midpoint,
// and whether it has a block to draw.
std::string PointsAndBlocks(const FcGraph& graph) {
  std::string text;
  for (const FcEntity* entity : graph.GetBlockList().FindByName("*Model_Space")->GetEntities()) {
    const auto* dimension = dynamic_cast<const FcDimension*>(entity);
    if (dimension == nullptr) continue;
    const FcBlock* block = dimension->GetReferencedBlock();
    text += std::to_string(dimension->GetDimType() & 7) + " " + FixedPoint(dimension->GetDefPoint10()) + " " +
            FixedPoint(dimension->GetDefPoint13()) + " " + FixedPoint(dimension->GetDefPoint14()) + " " +
            FixedPoint(dimension->GetDefPoint15()) + " " + FixedPoint(dimension->GetDefPoint16()) + " text " +
            FixedPoint(dimension->GetTextMidpoint()) +
            (block != nullptr && block->GetEntities().GetCount() > 0 ? " drawn\n" : " not drawn\n");
  }
  return text;
}

// The ASCII DXF file without the groups of the codes in its dimensions.
std::string WithoutDimensionGroups(const std::string& path, const std::vector<std::string>& codes) {
  std::ifstream lines(path, std::ios::binary);
  std::string kept;
  bool inDimension = false;
  for (std::string code, value; std::getline(lines, code) && std::getline(lines, value);) {
    std::string trimmed = code;
    std::erase_if(trimmed, [](char c) { return c == ' ' || c == '\r'; });
    if (trimmed == "0") inDimension = value.starts_with("DIMENSION");
    if (inDimension && std::find(codes.begin(), codes.end(), trimmed) != codes.end()) continue;
    kept += code + "\n" + value + "\n";
  }
  return kept;
}

// The text midpoint of each model space dimension but a radius, whose
// layout turns the text toward the midpoint it had.
std::string TextMidpoints(const FcGraph& graph) {
  std::string text;
  for (const FcEntity* entity : graph.GetBlockList().FindByName("*Model_Space")->GetEntities()) {
    const auto* dimension = dynamic_cast<const FcDimension*>(entity);
    if (dimension != nullptr && (dimension->GetDimType() & 7) != kDimTypeRadius) {
      text += FixedPoint(dimension->GetTextMidpoint()) + "\n";
    }
  }
  return text;
}

// A dimension whose block the file lacks gets one when opened, drawn from
// its points; the points themselves, which other writers place where this
// program's layouts would not (the text off its default place, the
// definition point elsewhere along the dimension line), stay as the file
// gave them, and a save keeps them. A file that gives no text midpoint
// either has the text where the layout puts it.
TEST_F(DimensionFilesTest, DimensionsReadWithoutTheirBlocksKeepTheirPoints) {
  TempDir dir;
  FcGraph graph;
  AddEveryKind(graph);
  const std::string laidOut = TextMidpoints(graph);
  for (FcEntity* entity : graph.GetBlockList().FindByName("*Model_Space")->GetEntities()) {
    auto* dimension = static_cast<FcDimension*>(entity);
    dimension->SetTextMidpoint(dimension->GetTextMidpoint() + FcPoint2d{0.5, 0.25});
    if ((dimension->GetDimType() & 7) == kDimTypeRotated && dimension->GetRotation() == 0.0) {
      dimension->SetDefPoint10(dimension->GetDefPoint10() + FcPoint2d{-3.0, 0.0});
    }
  }
  const std::string path = dir.path() + "with_blocks.dxf";
  ASSERT_EQ(SaveDrawing(graph, path, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  FcGraph withBlocks;
  ASSERT_EQ(OpenDrawing(withBlocks, path, false, nullptr), FcOpenResult::kDone);
  const std::string read = PointsAndBlocks(withBlocks);
  ASSERT_EQ(std::count(read.begin(), read.end(), '\n'), 8) << read;
  const std::string lacking = dir.path() + "without_blocks.dxf";
  std::ofstream(lacking, std::ios::binary) << WithoutDimensionGroups(path, {"2"});
  FcGraph without;
  ASSERT_EQ(OpenDrawing(without, lacking, false, nullptr), FcOpenResult::kDone);
  EXPECT_EQ(PointsAndBlocks(without), read);
  const std::string saved = dir.path() + "saved.dxf";
  ASSERT_EQ(SaveDrawing(without, saved, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  FcGraph again;
  ASSERT_EQ(OpenDrawing(again, saved, false, nullptr), FcOpenResult::kDone);
  EXPECT_EQ(PointsAndBlocks(again), read);

  const std::string bare = dir.path() + "without_midpoints.dxf";
  std::ofstream(bare, std::ios::binary) << WithoutDimensionGroups(path, {"2", "11", "21", "31"});
  FcGraph withoutMidpoints;
  ASSERT_EQ(OpenDrawing(withoutMidpoints, bare, false, nullptr), FcOpenResult::kDone);
  EXPECT_EQ(TextMidpoints(withoutMidpoints), laidOut);
}

// The definition points of other programs' dimensions of every kind come
// from a DWG file where its DXF twin puts them: a diameter's record holds
// its point 15 before its point 10.
TEST_F(DimensionFilesTest, CorpusDimensionsReadAsTheirDxfTwins) {
  const auto points = [](const FcGraph& graph) {
    std::string text;
    for (const FcEntity* entity : graph.GetBlockList().FindByName("*Model_Space")->GetEntities()) {
      const auto* dimension = dynamic_cast<const FcDimension*>(entity);
      if (dimension == nullptr) continue;
      text += std::to_string(dimension->GetDimType() & 7) + " " + FixedPoint(dimension->GetDefPoint10()) + " " +
              FixedPoint(dimension->GetDefPoint13()) + " " + FixedPoint(dimension->GetDefPoint14()) + " " +
              FixedPoint(dimension->GetDefPoint15()) + " " + FixedPoint(dimension->GetDefPoint16()) + "\n";
    }
    return text;
  };
  const bool corpus = CheckCorpusTwins({"libredwg__2000_TS1", "libredwg__example_2000", "libredwg__example_r14"},
                                       [&](const FcGraph& fromDxf, const FcGraph& fromDwg) {
                                         EXPECT_NE(points(fromDxf), "");
                                         EXPECT_EQ(points(fromDwg), points(fromDxf));
                                       });
  if (!corpus) GTEST_SKIP() << "no corpus in " << CorpusDirectory();
}

// The type bit that says a dimension's block serves it alone, which other
// programs' files set, comes back from DWG as it was, beside the user-text
// bit.
TEST_F(DimensionFilesTest, DwgKeepsTheOwnBlockBit) {
  TempDir dir;
  FcGraph graph;
  AddEveryKind(graph);
  std::vector<std::uint8_t> written;
  int i = 0;
  for (FcEntity* entity : *graph.GetCurrentEntitySet()) {
    auto* dimension = dynamic_cast<FcDimension*>(entity);
    if (dimension == nullptr) continue;
    std::uint8_t type = dimension->GetDimType();
    if (i % 2 == 0) type |= 32;
    if (i % 3 == 0) type |= kDimUserText;
    dimension->SetDimType(type);
    written.push_back(type);
    ++i;
  }
  const std::string path = dir.path() + "dimensions.dwg";
  ASSERT_EQ(SaveDrawing(graph, path, FcFileKind::kDwg, false, false), FcSaveResult::kDone);
  FcGraph reread;
  ASSERT_EQ(OpenDrawing(reread, path, false, nullptr), FcOpenResult::kDone);
  std::vector<std::uint8_t> read;
  for (const FcEntity* entity : *reread.GetCurrentEntitySet()) {
    if (const auto* dimension = dynamic_cast<const FcDimension*>(entity)) read.push_back(dimension->GetDimType());
  }
  EXPECT_EQ(read, written);
}

// A style choosing no arrow at one end keeps that choice through DXF and
// DWG, also when unused blocks are purged on saving: "_None" goes out as an
// empty block, as the files of other programs carry it, and the dimension
// rebuilt from the file read back still has its one arrow.
TEST_F(DimensionFilesTest, NoArrowChoiceReadsBack) {
  TempDir dir;
  FcGraph graph;
  FcDimStyle& style = *graph.GetCurrentDimStyle();
  style.dimsah = 1;
  style.SetDimblk1(PrepareDimArrow(graph, "_none").value_or("?"));
  style.SetDimblk2(PrepareDimArrow(graph, "_DOT").value_or("?"));
  ASSERT_EQ(style.dimblk1.str(), "_None");
  ASSERT_EQ(style.dimblk2.str(), "_Dot");
  SetDimVarsFromStyle(graph.GetSysVars(), style);
  auto* rotated = new FcDimRotate;
  rotated->SetDefPoint13({0, 0});
  rotated->SetDefPoint14({10, 0});
  rotated->SetDefPoint10({5, 5});
  graph.AddEntity(rotated, false);
  rotated->RebuildBlock();
  const std::string written = DescribeArrows(graph);
  ASSERT_EQ(written.find("INSERT _Dot"), written.rfind("INSERT _Dot")) << written;
  ASSERT_NE(written.find("BLOCK _Dot: LINE LWPOLYLINE\n"), std::string::npos) << written;
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kDwg}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const std::string path = dir.path() + (kind == FcFileKind::kDwg ? "none.dwg" : "none.dxf");
    FcGraph reread;
    ASSERT_NO_FATAL_FAILURE(SaveAndReadBack(graph, path, kind, true, written, reread));
    const FcDimStyle& back = *reread.GetCurrentDimStyle();
    EXPECT_EQ(back.dimblk1.str(), "_None");
    EXPECT_EQ(back.dimblk2.str(), "_Dot");
    EXPECT_EQ(reread.GetSysVars().dimblk1.str(), "_None");
    const FcBlock* none = reread.GetBlockList().FindByHandle(back.dimblk1Handle);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetEntities().GetCount(), 0);
    for (FcEntity* entity : reread.GetBlockList().FindByName("*Model_Space")->GetEntities()) {
      auto* dimension = dynamic_cast<FcDimension*>(entity);
      if (dimension == nullptr) continue;
      dimension->RebuildBlock();
      EXPECT_EQ(DescribeArrows(reread), written);
      const auto& parts = dimension->GetReferencedBlock()->GetEntities();
      EXPECT_EQ(std::count_if(parts.begin(), parts.end(),
                              [](const FcEntity* part) { return dynamic_cast<const FcSolid*>(part) != nullptr; }),
                0);
    }
  }
}

}  // namespace
