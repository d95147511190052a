#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/matrix2d.h"
#include "database/block.h"
#include "database/entity_sets.h"
#include "database/graph_references.h"
#include "database/layer.h"
#include "display/print_pass.h"
#include "entities/curves/circle.h"
#include "entities/geom_segment_ops.h"
#include "entities/blocks/insert.h"
#include "tests/support/entity_record_support.h"
#include "tests/support/drawn_primitives.h"
#include "tests/support/primitive_sink.h"
#include "tests/support/recording_device.h"

namespace {

class InsertTest : public DrawnPrimitivesTest {
 protected:
  FcBlock* MakeBlock(const char* name, FcPoint2d base = {}) {
    FcBlock* block = graph.GetBlockList().AddNew();
    block->SetName(name);
    block->SetBasePoint(base);
    return block;
  }

  // A line of the block, on layer "0" unless another is named.
  FcLine* AddBlockLine(FcBlock* block, FcPoint2d start, FcPoint2d end, const char* layer = "0") {
    auto* line = new FcLine;
    line->SetStartPoint(start);
    line->SetEndPoint(end);
    graph.TakeHandle(*line);
    line->SetLayer(graph.FindOrCreateLayer(layer));
    EXPECT_TRUE(block->AddEntity(line));
    return line;
  }

  // A reference in model space, on layer "0" unless another is named.
  FcInsert* AddInsert(const char* name, FcPoint2d at, const char* layer = "0") {
    auto* insert = new FcInsert;
    graph.SetCurrentLayer(graph.FindOrCreateLayer(layer)->GetName());
    graph.AddEntity(insert, false);
    graph.SetCurrentLayer("0");
    insert->SetBlockName(name);
    insert->SetInsertionPoint(at);
    return insert;
  }

  // A reference placed into another block.
  FcInsert* AddNestedInsert(FcBlock* owner, const char* name, FcPoint2d at, const char* layer = "0") {
    auto* insert = new FcInsert;
    graph.TakeHandle(*insert);
    insert->SetLayer(graph.FindOrCreateLayer(layer));
    insert->SetBlockName(name);
    insert->SetInsertionPoint(at);
    if (!owner->AddEntity(insert)) {
      delete insert;
      return nullptr;
    }
    return insert;
  }
};

TEST_F(InsertTest, AnArrayOfThreeRowsAndTwoColumnsDrawsSixCopiesInTheReferencesGroup) {
  FcBlock* block = MakeBlock("TICK");
  const FcLine* line = AddBlockLine(block, {0, 0}, {1, 0});
  FcInsert* insert = AddInsert("TICK", {10, 20});
  insert->SetRows(3);
  insert->SetColumns(2);
  insert->SetRowSpacing(7);
  insert->SetColumnSpacing(5);

  graph.Regen();

  const std::vector<Drawn> drawn = PrimitivesOf(*insert);
  ASSERT_EQ(drawn.size(), 6u);
  for (int cell = 0; cell < 6; ++cell) {
    SCOPED_TRACE(cell);
    const int row = cell / 2;
    const int column = cell % 2;
    EXPECT_EQ(drawn[cell].entity, line->GetHandle());
    EXPECT_EQ(drawn[cell].cell, cell);
    EXPECT_NEAR(drawn[cell].min.x, 10 + 5 * column, 1e-9);
    EXPECT_NEAR(drawn[cell].min.y, 20 + 7 * row, 1e-9);
    EXPECT_NEAR(drawn[cell].max.x, 11 + 5 * column, 1e-9);
  }
  // The block's line is drawn, never copied: the block keeps its one entity.
  EXPECT_EQ(block->GetEntities().GetCount(), 1);
}

TEST_F(InsertTest, TheCellMatrixScalesAndTurnsAboutTheBasePoint) {
  MakeBlock("B", {1, 1});
  FcInsert* insert = AddInsert("B", {10, 10});
  struct Case {
    const char* name;
    double xScale, yScale, rotation;
    int row, column;
    FcPoint2d in, out;
  };
  const Case cases[] = {
      {"base point lands on the insertion point", 1, 1, 0, 0, 0, {1, 1}, {10, 10}},
      {"scaled", 2, 3, 0, 0, 0, {2, 2}, {12, 13}},
      {"mirrored in x", -1, 1, 0, 0, 0, {2, 1}, {9, 10}},
      {"quarter turn", 1, 1, kHalfPi, 0, 0, {2, 1}, {10, 11}},
      {"array steps turn with the reference", 1, 1, kHalfPi, 1, 1, {1, 1}, {8, 11}},
  };
  insert->SetRowSpacing(2);
  insert->SetColumnSpacing(1);
  insert->SetRows(2);
  insert->SetColumns(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    insert->SetXScale(c.xScale);
    insert->SetYScale(c.yScale);
    insert->SetRotation(c.rotation);
    FcPoint2d p = c.in;
    TransformPoint(insert->CellMatrix(c.row, c.column), p);
    EXPECT_NEAR(p.x, c.out.x, 1e-9);
    EXPECT_NEAR(p.y, c.out.y, 1e-9);
  }
}

TEST_F(InsertTest, LayerZeroAndByBlockEntitiesTakeTheReferencesProperties) {
  graph.FindOrCreateLayer("A")->SetColor(3);
  graph.FindOrCreateLayer("B")->SetColor(5);
  FcBlock* inner = MakeBlock("INNER");
  AddBlockLine(inner, {0, 0}, {1, 0});
  FcLine* byBlock = AddBlockLine(inner, {0, 1}, {1, 1}, "A");
  byBlock->SetColor(kColorByBlock);
  FcBlock* outer = MakeBlock("OUTER");
  ASSERT_NE(AddNestedInsert(outer, "INNER", {0, 0}), nullptr);
  AddBlockLine(outer, {0, 2}, {1, 2});

  FcInsert* direct = AddInsert("INNER", {0, 0}, "A");
  direct->SetColor(2);
  FcInsert* nested = AddInsert("OUTER", {50, 0}, "B");
  FcInsert* byBlockReference = AddInsert("INNER", {100, 0}, "B");
  byBlockReference->SetColor(kColorByBlock);
  FcBlock* passing = MakeBlock("PASSING");
  FcInsert* passingInner = AddNestedInsert(passing, "INNER", {0, 0});
  ASSERT_NE(passingInner, nullptr);
  passingInner->SetColor(kColorByBlock);
  FcInsert* outerColored = AddInsert("PASSING", {150, 0}, "B");
  outerColored->SetColor(4);
  graph.Regen();

  struct Case {
    const char* name;
    FcInsert* insert;
    std::vector<int> colors;
  };
  const Case cases[] = {
      // The layer-0 line takes layer A's colour; the ByBlock line the reference's.
      {"reference on A with colour 2", direct, {3, 2}},
      // Layer-0 entities of both blocks draw with B, through the nested reference too.
      // The ByBlock line follows the inner reference, which is ByLayer: layer A.
      {"reference on B holding a reference on 0", nested, {5, 3, 5}},
      // A ByBlock reference leaves ByBlock entities to their layer.
      {"ByBlock reference", byBlockReference, {5, 3}},
      // Nested, a ByBlock reference passes on the colour its block is drawn with.
      {"colour 4 reference holding a ByBlock reference", outerColored, {5, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> colors;
    for (const Drawn& item : PrimitivesOf(*c.insert)) colors.push_back(item.color);
    EXPECT_EQ(colors, c.colors);
  }
}

TEST_F(InsertTest, BlockEntitiesOnALayerThatIsOffAreHidden) {
  graph.FindOrCreateLayer("HIDDEN")->SetOn(false);
  FcBlock* block = MakeBlock("B");
  AddBlockLine(block, {0, 0}, {1, 0});
  AddBlockLine(block, {0, 1}, {1, 1}, "HIDDEN");
  FcInsert* insert = AddInsert("B", {0, 0});
  graph.Regen();
  FcDsGroupEnts* group = GroupOf(*insert);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->GetCount(), 2);
  EXPECT_TRUE(group->GetPrimitive(0)->visible);
  EXPECT_FALSE(group->GetPrimitive(1)->visible);
}

// A block of a circle about (5, 5) and a long line marked invisible,
// referenced at (10, 10) and, through a block that holds a reference to
// it, at (10, 100): the references show the circle alone, as model space
// would, on screen, in their extents, to a pick, in print and in export.
class InvisibleBlockEntityTest : public InsertTest {
 protected:
  InvisibleBlockEntityTest() {
    FcBlock* block = MakeBlock("B");
    auto* circle = new FcCircle;
    circle->SetCenter({5, 5});
    circle->SetRadius(1);
    graph.TakeHandle(*circle);
    circle->SetLayer(graph.FindOrCreateLayer("0"));
    EXPECT_TRUE(block->AddEntity(circle));
    circleHandle = circle->GetHandle();
    line = AddBlockLine(block, {0, 0}, {50, 0}, "LINES");
    line->SetInvisible(1);
    AddNestedInsert(MakeBlock("N"), "B", {0, 0});
    direct = AddInsert("B", {10, 10});
    nested = AddInsert("N", {10, 100});
    graph.GetDisplaySurface()->SetDevice(std::make_unique<RecordingDevice>());
  }

  // What a print and an export of the whole view send to their devices.
  std::vector<std::string> PrintedAndExported() {
    KeptRecordingDevice::Kept().clear();
    SetPrintDeviceFactory(&KeptRecordingDevice::Make);
    EXPECT_TRUE(graph.PrintWindow(nullptr, 400, 400, 0, 0, 0, 0, {0, 0}, {180, 240}, 2.0, 300));
    SetPrintDeviceFactory(nullptr);
    EXPECT_TRUE(graph.ExportWindow({0, 0}, {180, 240}, std::make_unique<KeptRecordingDevice>(), 400, 400,
                                   ::testing::TempDir() + "/invisible_block_entity.out"));
    return KeptRecordingDevice::Kept();
  }

  FcHandle circleHandle = 0;
  FcLine* line = nullptr;
  FcInsert* direct = nullptr;
  FcInsert* nested = nullptr;
};

TEST_F(InvisibleBlockEntityTest, ScreenExtentsAndPickShowOnlyTheVisibleEntities) {
  graph.Regen();
  for (const FcInsert* insert : {direct, nested}) {
    SCOPED_TRACE(insert == direct ? "direct" : "nested");
    const std::vector<Drawn> drawn = PrimitivesOf(*insert);
    ASSERT_FALSE(drawn.empty());
    for (const Drawn& primitive : drawn) EXPECT_EQ(primitive.entity, circleHandle);
  }
  FcPoint2d min;
  FcPoint2d max;
  ASSERT_TRUE(graph.GetDisplaySurface()->GetExtents(min, max));
  // The line would reach x = 60.
  ExpectPointNear(min, {14, 14}, 0.5);
  ExpectPointNear(max, {16, 106}, 0.5);

  // Selection sees what the last redraw drew.
  graph.Redraw();
  const std::unique_ptr<FcEntitySets> onTheLine = graph.PickEntities({40, 10});
  EXPECT_TRUE(onTheLine == nullptr || onTheLine->GetCount() == 0);
  const std::unique_ptr<FcEntitySets> onTheCircle = graph.PickEntities({15, 16});
  ASSERT_NE(onTheCircle, nullptr);
  ASSERT_EQ(onTheCircle->GetCount(), 1);
  EXPECT_EQ(onTheCircle->GetAt(0), direct);
}

// Print and export send what they send with the line on a frozen layer,
// and not what they send with the line shown.
TEST_F(InvisibleBlockEntityTest, PrintAndExportLeaveTheInvisibleEntityOut) {
  const std::vector<std::string> invisible = PrintedAndExported();
  line->SetInvisible(0);
  const std::vector<std::string> shown = PrintedAndExported();
  graph.FindOrCreateLayer("LINES")->SetFrozen(true);
  const std::vector<std::string> frozen = PrintedAndExported();
  EXPECT_EQ(invisible, frozen);
  EXPECT_NE(invisible, shown);
}

TEST_F(InvisibleBlockEntityTest, ExplodedPiecesKeepTheFlag) {
  FcEntitySets out(8);
  ASSERT_TRUE(direct->Explode(out));
  ASSERT_EQ(out.GetCount(), 2);
  EXPECT_EQ(out.GetAt(0)->GetInvisible(), 0);
  EXPECT_EQ(out.GetAt(1)->GetInvisible(), 1);
  out.RemoveAll(true);
}

TEST_F(InsertTest, ReferencesThatCannotBeDrawnWholeStopSafely) {
  // A chain deeper than any drawing needs: each block holds a reference
  // to the next, the last a line.
  const int depth = kMaxInsertNesting + 20;
  for (int i = 0; i < depth; ++i) MakeBlock(("LEVEL" + std::to_string(i)).c_str());
  for (int i = 0; i + 1 < depth; ++i) {
    ASSERT_NE(AddNestedInsert(graph.GetBlockList().FindByName("LEVEL" + std::to_string(i)),
                              ("LEVEL" + std::to_string(i + 1)).c_str(), {1, 0}),
              nullptr);
  }
  AddBlockLine(graph.GetBlockList().FindByName("LEVEL" + std::to_string(depth - 1)), {0, 0}, {1, 0});
  FcInsert* deep = AddInsert("LEVEL0", {0, 0});

  MakeBlock("DOT");
  AddBlockLine(graph.GetBlockList().FindByName("DOT"), {0, 0}, {0, 1});
  FcInsert* huge = AddInsert("DOT", {0, 0});
  huge->SetRows(1000000);
  huge->SetColumns(1000000);
  FcInsert* missing = AddInsert("DOT", {0, 0});
  graph.GetBlockList().RemoveByName("DOT");
  MakeBlock("DOT2");
  AddBlockLine(graph.GetBlockList().FindByName("DOT2"), {0, 0}, {0, 1});
  huge->SetBlockName("DOT2");

  graph.Regen();

  EXPECT_TRUE(PrimitivesOf(*deep).empty());
  // An array too large to draw shows its first cell only.
  EXPECT_EQ(PrimitivesOf(*huge).size(), 1u);
  EXPECT_TRUE(PrimitivesOf(*missing).empty());
  EXPECT_EQ(missing->GetBlockRecord(), nullptr);
  FcEntitySets exploded(8);
  EXPECT_FALSE(huge->Explode(exploded));
  EXPECT_EQ(exploded.GetCount(), 0);
}

TEST_F(InsertTest, ReferencesThatMultiplyTheirCopiesDrawUpToTheirLimit) {
  // An array of arrays: 300 x 300 copies of a 300 x 300 array of a line.
  MakeBlock("TICK");
  AddBlockLine(graph.GetBlockList().FindByName("TICK"), {0, 0}, {0.5, 0.5});
  FcInsert* inner = AddNestedInsert(MakeBlock("FIELD"), "TICK", {0, 0});
  ASSERT_NE(inner, nullptr);
  inner->SetRows(300);
  inner->SetColumns(300);
  FcInsert* fields = AddInsert("FIELD", {0, 0});
  fields->SetRows(300);
  fields->SetColumns(300);
  fields->SetRowSpacing(400);
  fields->SetColumnSpacing(400);
  // Forty blocks, each a line and two references to the next: 2^40 lines.
  constexpr int kLevels = 40;
  for (int i = 0; i <= kLevels; ++i) MakeBlock(("TREE" + std::to_string(i)).c_str());
  for (int i = 0; i <= kLevels; ++i) {
    FcBlock* level = graph.GetBlockList().FindByName("TREE" + std::to_string(i));
    AddBlockLine(level, {0, 0}, {1, 0});
    if (i == kLevels) continue;
    const std::string next = "TREE" + std::to_string(i + 1);
    ASSERT_NE(AddNestedInsert(level, next.c_str(), {0, 0}), nullptr);
    ASSERT_NE(AddNestedInsert(level, next.c_str(), {0, 1}), nullptr);
  }
  FcInsert* tree = AddInsert("TREE0", {0, 0});

  graph.Regen();

  for (const FcInsert* reference : {fields, tree}) {
    const std::size_t drawn = PrimitivesOf(*reference).size();
    EXPECT_GT(drawn, 1000u);
    EXPECT_LE(drawn, static_cast<std::size_t>(kMaxInsertDraws));
  }
  const std::vector<std::string> lines = frame.HistoryLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), kInsertTooLargeMessage), 2);
}

// An array of more cells than are drawn shows its first cell, at the top
// or nested in a block, and tells the user once per drawing of its
// outermost reference, as one of too many entity draws is told.
TEST_F(InsertTest, AnArrayPastTheCellBoundDrawsItsFirstCellAndSaysSo) {
  AddBlockLine(MakeBlock("DOT"), {0, 0}, {0, 1});
  FcInsert* huge = AddInsert("DOT", {0, 0});
  huge->SetRows(1000);
  huge->SetColumns(1000);
  FcInsert* inner = AddNestedInsert(MakeBlock("FIELD"), "DOT", {0, 0});
  ASSERT_NE(inner, nullptr);
  inner->SetRows(400);
  inner->SetColumns(400);
  FcInsert* field = AddInsert("FIELD", {0, 0});
  FcInsert* small = AddInsert("DOT", {0, 0});
  small->SetRows(3);
  small->SetColumns(3);

  int told = 0;
  for (auto [reference, lines, cut] : {std::tuple{huge, 1, true}, std::tuple{field, 1, true}, std::tuple{small, 9, false}}) {
    PrimitiveSink sink(&graph);
    reference->Draw(&sink);
    EXPECT_EQ(sink.lines.size(), static_cast<std::size_t>(lines));
    if (cut) ++told;
    const std::vector<std::string> history = frame.HistoryLines();
    EXPECT_EQ(std::count(history.begin(), history.end(), kInsertTooLargeMessage), told);
  }
}

TEST_F(InsertTest, ABlockLargerThanTheLimitDrawsWholeOnceButNotItsCopies) {
  FcBlock* block = MakeBlock("SITE");
  const int lines = static_cast<int>(kMaxInsertDraws) + 1;
  for (int i = 0; i < lines; ++i) AddBlockLine(block, {0, static_cast<double>(i)}, {1, static_cast<double>(i)});
  FcInsert* once = AddInsert("SITE", {0, 0});
  FcInsert* twice = AddInsert("SITE", {0, 0});
  twice->SetColumns(2);
  twice->SetColumnSpacing(10);

  for (auto [reference, told] : {std::pair{once, 0}, std::pair{twice, 1}}) {
    PrimitiveSink sink(&graph);
    reference->Draw(&sink);
    EXPECT_EQ(sink.lines.size(), static_cast<std::size_t>(lines));
    const std::vector<std::string> history = frame.HistoryLines();
    EXPECT_EQ(std::count(history.begin(), history.end(), kInsertTooLargeMessage), told);
  }
}

TEST_F(InsertTest, ABlockCanNeverReachItself) {
  FcBlock* a = MakeBlock("A");
  FcBlock* b = MakeBlock("B");
  ASSERT_NE(AddNestedInsert(a, "B", {0, 0}), nullptr);
  EXPECT_EQ(AddNestedInsert(a, "A", {0, 0}), nullptr);
  EXPECT_EQ(AddNestedInsert(b, "A", {0, 0}), nullptr);
  EXPECT_EQ(b->GetEntities().GetCount(), 0);
}

TEST_F(InsertTest, DefaultsWriteNoScaleRotationOrArrayGroups) {
  MakeBlock("FLAG");
  FcInsert* insert = AddInsert("FLAG", {2, 3});
  for (FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    std::string written;
    ASSERT_NE(DxfRoundTrip(*insert, kind, graph, &written), nullptr);
    if (kind != FcFileKind::kAsciiDxf) continue;
    for (const char* code : {"41", "42", "50", "70", "71", "44", "45", "66"}) {
      EXPECT_EQ(written.find("\n " + std::string(code) + "\n"), std::string::npos) << code;
      EXPECT_EQ(written.find("\n" + std::string(code) + "\n"), std::string::npos) << code;
    }
  }
}

TEST_F(InsertTest, DxfRecordsKeepEveryField) {
  MakeBlock("FLAG");
  FcInsert* insert = AddInsert("FLAG", {2, 3});
  insert->SetXScale(2);
  insert->SetYScale(-3);
  insert->SetRotation(0.5);
  insert->SetRows(3);
  insert->SetColumns(2);
  insert->SetRowSpacing(7);
  insert->SetColumnSpacing(5);
  insert->SetEntitiesFollow(1);
  for (FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    SCOPED_TRACE(static_cast<int>(kind));
    std::unique_ptr<FcInsert> read = DxfRoundTrip(*insert, kind, graph);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetBlockName(), "FLAG");
    ExpectPointNear(read->GetInsertionPoint(), {2, 3}, 1e-9);
    EXPECT_DOUBLE_EQ(read->GetXScale(), 2);
    EXPECT_DOUBLE_EQ(read->GetYScale(), -3);
    EXPECT_NEAR(read->GetRotation(), 0.5, 1e-12);
    EXPECT_EQ(read->GetRows(), 3);
    EXPECT_EQ(read->GetColumns(), 2);
    EXPECT_DOUBLE_EQ(read->GetRowSpacing(), 7);
    EXPECT_DOUBLE_EQ(read->GetColumnSpacing(), 5);
    EXPECT_EQ(read->GetEntitiesFollow(), 1);
  }
}

TEST_F(InsertTest, DxfReadingMendsWhatFilesGetWrong) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::string>> groups;
    double x, xScale;
    int rows, columns;
  };
  const std::vector<std::pair<int, std::string>> head = {
      {5, "2A"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockReference"}, {2, "FLAG"},
      {10, "5"},  {20, "1"},          {30, "0"}};
  auto with = [&head](std::vector<std::pair<int, std::string>> extra, const char* marker = "AcDbBlockReference") {
    std::vector<std::pair<int, std::string>> groups = head;
    groups[3].second = marker;
    groups.insert(groups.end(), extra.begin(), extra.end());
    groups.push_back({0, "EOF"});
    return groups;
  };
  const Case cases[] = {
      {"seen from below: x and its scale turn over", with({{210, "0"}, {220, "0"}, {230, "-1"}}), -5, -1, 1, 1},
      {"upward extrusion changes nothing", with({{210, "0"}, {220, "0"}, {230, "1"}}), 5, 1, 1, 1},
      {"zero scale is ignored", with({{41, "0"}}), 5, 1, 1, 1},
      {"counts below one are one", with({{70, "0"}, {71, "-4"}}), 5, 1, 1, 1},
      {"an array marked as other writers mark it", with({{70, "3"}, {71, "2"}}, "AcDbMInsertBlock"), 5, 1, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcInsert insert;
    ASSERT_EQ(ReadFromGroups(insert, c.groups, graph), kFcStatusOk);
    EXPECT_DOUBLE_EQ(insert.GetInsertionPoint().x, c.x);
    EXPECT_DOUBLE_EQ(insert.GetXScale(), c.xScale);
    EXPECT_EQ(insert.GetRows(), c.rows);
    EXPECT_EQ(insert.GetColumns(), c.columns);
  }
}

// A reference in a plane of its own lands where that plane puts its block
// seen from above, from DXF and from each release's DWG record alike: each
// point of each cell of its array, the rotation, the scales and the
// spacing taken through the plane with the rest. Seen from below (0, 0, -1)
// the plane is the world's mirrored across the y axis. A plane tilted
// towards world x has its x axis along world y and its y axis along world
// (-0.8, 0, 0.6); one tilted towards world -y and seen from below has its x
// axis along world x and its y axis along (0, -0.8, 0.6). Each is shifted
// by the elevation along its normal. Turned by right angles, a block in a
// tilted plane keeps right angles seen from above.
TEST_F(InsertTest, AReferenceInAPlaneOfItsOwnPlacesItsBlockWhereItLiesSeenFromAbove) {
  struct Case {
    const char* name;
    double extrusion[3];
    double elevation;
    double rotationDegrees;
    // Where the plane's (1, 0) and (0, 1) go seen from above, and its
    // (0, 0).
    FcPoint2d xAxis;
    FcPoint2d yAxis;
    FcPoint2d origin;
  } cases[] = {
      {"seen from below", {0, 0, -1}, 0, 30, {-1, 0}, {0, 1}, {0, 0}},
      {"tilted towards x", {0.6, 0, 0.8}, 3, 90, {0, 1}, {-0.8, 0}, {1.8, 0}},
      {"tilted towards x, unturned", {0.6, 0, 0.8}, 3, 0, {0, 1}, {-0.8, 0}, {1.8, 0}},
      {"tilted towards -y, seen from below", {0, -0.6, -0.8}, 3, 90, {1, 0}, {0, -0.8}, {0, -1.8}},
      {"tilted towards -y, turned back", {0, -0.6, -0.8}, 3, -180, {1, 0}, {0, -0.8}, {0, -1.8}},
  };
  const FcPoint2d insertion{5, 1};
  const double xScale = 2;
  const double yScale = 1.5;
  const int columns = 3;
  const int rows = 2;
  const double columnSpacing = 4;
  const double rowSpacing = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double rotation = c.rotationDegrees * kDegToRad;
    // The block's point p of cell (row, column) in the plane, then seen
    // from above.
    const auto expected = [&](FcPoint2d p, int row, int column) {
      FcPoint2d inCell{xScale * p.x + column * columnSpacing, yScale * p.y + row * rowSpacing};
      RotateVector(rotation, inCell);
      const FcPoint2d inPlane{insertion.x + inCell.x, insertion.y + inCell.y};
      return FcPoint2d{c.origin.x + c.xAxis.x * inPlane.x + c.yAxis.x * inPlane.y,
                       c.origin.y + c.xAxis.y * inPlane.x + c.yAxis.y * inPlane.y};
    };
    const auto expectPlaced = [&](const FcInsert& insert) {
      ASSERT_EQ(insert.GetColumns(), columns);
      ASSERT_EQ(insert.GetRows(), rows);
      for (const auto& [row, column] : {std::pair{0, 0}, std::pair{1, 2}}) {
        for (const FcPoint2d p : {FcPoint2d{0, 0}, FcPoint2d{1, 0}, FcPoint2d{0, 1}}) {
          SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column) + " " + std::to_string(p.x) + "," +
                       std::to_string(p.y));
          FcPoint2d placed = p;
          TransformPoint(insert.CellMatrix(row, column), placed);
          ExpectPointNear(placed, expected(p, row, column), 1e-12);
        }
      }
    };
    {
      SCOPED_TRACE("DXF");
      FcInsert insert;
      ASSERT_EQ(ReadFromGroups(insert,
                               {{5, "2A"},
                                {100, "AcDbEntity"},
                                {8, "0"},
                                {100, "AcDbMInsertBlock"},
                                {2, "FLAG"},
                                {10, std::to_string(insertion.x)},
                                {20, std::to_string(insertion.y)},
                                {30, std::to_string(c.elevation)},
                                {41, std::to_string(xScale)},
                                {42, std::to_string(yScale)},
                                {50, std::to_string(c.rotationDegrees)},
                                {70, std::to_string(columns)},
                                {71, std::to_string(rows)},
                                {44, std::to_string(columnSpacing)},
                                {45, std::to_string(rowSpacing)},
                                {210, std::to_string(c.extrusion[0])},
                                {220, std::to_string(c.extrusion[1])},
                                {230, std::to_string(c.extrusion[2])},
                                {0, "EOF"}},
                               graph),
                kFcStatusOk);
      expectPlaced(insert);
    }
    for (const std::int32_t version : {FcFilerDwg::kVersionR14, FcFilerDwg::kVersion2000}) {
      SCOPED_TRACE(version);
      const std::vector<char> bytes = DwgBits([&](FcFilerDwg& writer) {
        writer.WriteBitDouble(insertion.x);
        writer.WriteBitDouble(insertion.y);
        writer.WriteBitDouble(c.elevation);
        if (version == FcFilerDwg::kVersion2000) {
          writer.WriteBit(0);
          writer.WriteBit(0);
          writer.WriteRawDouble(xScale);
          writer.WriteDefaultDouble(xScale, yScale);
          writer.WriteDefaultDouble(xScale, 1);
        } else {
          writer.WriteBitDouble(xScale);
          writer.WriteBitDouble(yScale);
          writer.WriteBitDouble(1);
        }
        writer.WriteBitDouble(rotation);
        for (const double component : c.extrusion) writer.WriteBitDouble(component);
        writer.WriteBit(0);
        writer.WriteBitShort(columns);
        writer.WriteBitShort(rows);
        writer.WriteBitDouble(columnSpacing);
        writer.WriteBitDouble(rowSpacing);
      });
      FcInsert insert;
      insert.SetDwgType(FcInsert::kDwgTypeArray);
      ASSERT_EQ(ReadDwgDataPrefix(insert, bytes, bytes.size(), version), kFcStatusOk);
      expectPlaced(insert);
    }
  }
}

// Turned by other than right angles in a tilted plane, a block would show
// slanted seen from above, which a rotation and two scales cannot draw: its
// x axis lands where the plane puts it, and its y axis stays at right
// angles to that, shortened so that the block's area shrinks as the
// plane's does seen from above. Seen from below the y axis turns to the
// mirror's side.
TEST_F(InsertTest, AReferenceTurnedInATiltedPlaneKeepsItsXAxisAndItsArea) {
  struct Case {
    const char* name;
    const char* normalX;
    const char* normalY;
    const char* normalZ;
    // Where the block's (1, 0) lands from the insertion point at (0, 0),
    // turned 30 degrees and scaled 2 and 1.5, and the plane's area factor
    // seen from above, negative for a mirror.
    FcPoint2d xEnd;
    double area;
  } cases[] = {
      {"tilted towards x", "0.6", "0", "0.8", {-0.8, 1.7320508075688772}, 0.8},
      {"tilted towards -y, seen from below", "0", "-0.6", "-0.8", {1.7320508075688772, -0.8}, -0.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcInsert insert;
    ASSERT_EQ(ReadFromGroups(insert,
                             {{5, "2A"},
                              {100, "AcDbEntity"},
                              {8, "0"},
                              {100, "AcDbBlockReference"},
                              {2, "FLAG"},
                              {10, "0"},
                              {20, "0"},
                              {30, "0"},
                              {41, "2"},
                              {42, "1.5"},
                              {50, "30"},
                              {210, c.normalX},
                              {220, c.normalY},
                              {230, c.normalZ},
                              {0, "EOF"}},
                             graph),
              kFcStatusOk);
    const FcMatrix2d matrix = insert.CellMatrix(0, 0);
    FcPoint2d xEnd{1, 0};
    FcPoint2d yEnd{0, 1};
    TransformPoint(matrix, xEnd);
    TransformPoint(matrix, yEnd);
    ExpectPointNear(xEnd, c.xEnd, 1e-12);
    EXPECT_NEAR(xEnd.x * yEnd.x + xEnd.y * yEnd.y, 0.0, 1e-12);
    EXPECT_NEAR(xEnd.x * yEnd.y - xEnd.y * yEnd.x, 2 * 1.5 * c.area, 1e-12);
  }
}

TEST_F(InsertTest, AReferenceWithoutItsBlockWritesNothing) {
  FcInsert insert;
  insert.SetBlockName("NOWHERE");
  FcFiler filer;
  StartMemory(filer, FcFileKind::kAsciiDxf, &graph);
  EXPECT_NE(insert.WriteDxf(filer), kFcStatusOk);
  EXPECT_EQ(Contents(filer), "");
}

// An array is a record of its own in DWG; a reference that is none keeps
// the plain record.
TEST_F(InsertTest, DwgRecordsKeepScalesRotationBlockAndArray) {
  FcBlock* block = MakeBlock("FLAG");
  struct Case {
    double xScale, yScale;
    int rows, columns;
    DwgObjectType type;
  };
  const Case cases[] = {{1, 1, 3, 4, FcInsert::kDwgTypeArray},
                        {1, 4, 1, 1, FcInsert::kDwgType},
                        {2.5, 2.5, 1, 6, FcInsert::kDwgTypeArray},
                        {-2, 3, 2, 1, FcInsert::kDwgTypeArray}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.xScale) + " " + std::to_string(c.yScale) + " " + std::to_string(c.rows) + "x" +
                 std::to_string(c.columns));
    FcInsert* insert = AddInsert("FLAG", {2, 3});
    insert->SetXScale(c.xScale);
    insert->SetYScale(c.yScale);
    insert->SetRotation(1.25);
    insert->SetRows(c.rows);
    insert->SetColumns(c.columns);
    insert->SetRowSpacing(7.5);
    insert->SetColumnSpacing(-2);
    EXPECT_EQ(insert->GetDwgType(), c.type);
    std::unique_ptr<FcInsert> read = DwgRoundTrip(*insert, graph);
    ASSERT_NE(read, nullptr);
    ExpectPointNear(read->GetInsertionPoint(), {2, 3}, 1e-9);
    EXPECT_DOUBLE_EQ(read->GetXScale(), c.xScale);
    EXPECT_DOUBLE_EQ(read->GetYScale(), c.yScale);
    EXPECT_DOUBLE_EQ(read->GetRotation(), 1.25);
    EXPECT_EQ(read->GetBlockRecordHandle(), block->GetHandle());
    EXPECT_EQ(read->GetRows(), c.rows);
    EXPECT_EQ(read->GetColumns(), c.columns);
    EXPECT_EQ(read->GetDwgType(), c.type);
    if (c.rows > 1) {
      EXPECT_DOUBLE_EQ(read->GetRowSpacing(), 7.5);
    }
    if (c.columns > 1) {
      EXPECT_DOUBLE_EQ(read->GetColumnSpacing(), -2);
    }
  }
}

TEST_F(InsertTest, TransformMovesTheDrawnBlockAsTheMatrixMovesItsPoints) {
  MakeBlock("B", {1, 1});
  struct Case {
    const char* name;
    FcMatrix2d matrix;
    double xScale, yScale;
  };
  const Case cases[] = {
      // The mirror turns the x scale over; turning by pi as well would
      // mirror about the other axis.
      {"mirror about the y axis", {-1, 0, 0, 0, 1, 0}, -2, 1},
      {"mirror about the x axis", {1, 0, 0, 0, -1, 0}, -2, 1},
      {"uniform scale by 3 and a shift", {3, 0, 4, 0, 3, -1}, 6, 3},
      {"quarter turn", {0, -1, 0, 1, 0, 0}, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcInsert* insert = AddInsert("B", {1, 0});
    insert->SetXScale(2);
    insert->SetRotation(0.3);
    const FcMatrix2d before = insert->CellMatrix(0, 0);
    insert->Transform(c.matrix);
    EXPECT_DOUBLE_EQ(insert->GetXScale(), c.xScale);
    EXPECT_DOUBLE_EQ(insert->GetYScale(), c.yScale);
    for (FcPoint2d p : {FcPoint2d{0, 0}, FcPoint2d{3, 1}, FcPoint2d{-2, 5}}) {
      FcPoint2d expected = p;
      TransformPoint(before, expected);
      TransformPoint(c.matrix, expected);
      TransformPoint(insert->CellMatrix(0, 0), p);
      ExpectPointNear(p, expected, 1e-9);
    }
  }
}

TEST_F(InsertTest, ExplodeGivesTransformedCopiesOnlyForEqualScales) {
  FcBlock* block = MakeBlock("B");
  AddBlockLine(block, {0, 0}, {1, 0}, "WALLS");
  FcInsert* insert = AddInsert("B", {10, 10});
  insert->SetXScale(-1);
  FcEntitySets out(8);
  frame.Clear();
  EXPECT_FALSE(insert->Explode(out));
  EXPECT_EQ(out.GetCount(), 0);
  EXPECT_EQ(frame.HistoryLines(), std::vector<std::string>{"Can't explode the block that the X scale don't equal Y scale."});

  insert->SetYScale(-2);
  insert->SetXScale(-2);
  insert->SetColumns(2);
  insert->SetColumnSpacing(5);
  ASSERT_TRUE(insert->Explode(out));
  ASSERT_EQ(out.GetCount(), 2);
  struct Expected {
    FcPoint2d start, end;
  };
  // Scale -2 turns the copy by half a turn; the column spacing is not scaled.
  const Expected expected[] = {{{10, 10}, {8, 10}}, {{15, 10}, {13, 10}}};
  for (int i = 0; i < 2; ++i) {
    const auto* line = dynamic_cast<const FcLine*>(out.GetAt(i));
    ASSERT_NE(line, nullptr);
    ExpectPointNear(line->GetStartPoint(), expected[i].start, 1e-9);
    ExpectPointNear(line->GetEndPoint(), expected[i].end, 1e-9);
    ASSERT_NE(line->GetLayer(), nullptr);
    EXPECT_EQ(line->GetLayer()->GetName(), "WALLS");
    EXPECT_EQ(line->GetBlock(), nullptr);
  }
  out.RemoveAll(true);
}

TEST_F(InsertTest, SnapFindsTheInsertionPointAndTheCopyOfACell) {
  FcBlock* block = MakeBlock("B");
  const FcLine* line = AddBlockLine(block, {0, 0}, {1, 0});
  FcInsert* insert = AddInsert("B", {10, 20});
  insert->SetRows(3);
  insert->SetColumns(2);
  insert->SetRowSpacing(7);
  insert->SetColumnSpacing(5);
  const FcMatrix2d identity;

  GeomSegmentList own;
  insert->GetSnapSegments(kOsnapEndpoint, {}, 0, identity, own);
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0]->snapModes, kOsnapInsert);
  ExpectPointNear(own[0]->point, {10, 20}, 1e-9);

  GeomSegmentList cell;
  insert->GetBlockSnapSegments(kOsnapEndpoint, {}, line->GetHandle(), 0, 5, identity, cell);
  ASSERT_EQ(cell.size(), 1u);
  // Row 2, column 1.
  ExpectPointNear(cell[0]->first, {15, 34}, 1e-9);
  ExpectPointNear(cell[0]->second, {16, 34}, 1e-9);
  GeomSegmentList outside;
  insert->GetBlockSnapSegments(kOsnapEndpoint, {}, line->GetHandle(), 0, 6, identity, outside);
  EXPECT_TRUE(outside.empty());
}

TEST_F(InsertTest, GripMovesTheInsertionPointAndListShowsTheReference) {
  MakeBlock("FLAG");
  FcInsert* insert = AddInsert("FLAG", {2, 3});
  insert->SetXScale(2);
  EXPECT_EQ(GripsOf(*insert), (std::vector<FcPoint2d>{{2, 3}}));
  insert->MoveGripPoints(Indices({}), {1, 1});
  ExpectPointNear(insert->GetInsertionPoint(), {3, 4}, 1e-9);

  graph.GetSysVars().luprec = 2;
  frame.Clear();
  insert->List();
  const std::vector<std::string> lines = frame.HistoryLines();
  ASSERT_GE(lines.size(), 5u);
  const std::vector<std::string> own(lines.end() - 5, lines.end());
  EXPECT_EQ(own[0], "  Block name: FLAG");
  EXPECT_EQ(own[1].rfind("  Insert point: X= ", 0), 0u);
  EXPECT_EQ(own[2], "  X Scale: 2.00");
  EXPECT_EQ(own[3], "  Y Scale: 1.00");
  EXPECT_EQ(own[4].rfind("  Rotate angle: ", 0), 0u);
}

// A drawing of many blocks, each inserted (a dimension's block, say):
// binding every reference finds its block's place in the table through the
// table's index, not by walking the table once for each reference.
TEST_F(InsertTest, BindingReferencesToManyBlocksWalksNoTable) {
  constexpr int kBlocks = 5000;
  std::vector<FcInsert*> inserts;
  for (int i = 0; i < kBlocks; ++i) {
    const std::string name = "B" + std::to_string(i);
    MakeBlock(name.c_str());
    inserts.push_back(AddInsert(name.c_str(), {i * 1.0, 0.0}));
  }
  const FcBlockList& table = graph.GetBlockList();
  for (int i = 0; i < kBlocks; ++i) {
    FcBlock* block = inserts[static_cast<std::size_t>(i)]->GetBlockRecord();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetName(), "B" + std::to_string(i));
  }
  EXPECT_LE(table.GetPositionScanWork(), static_cast<std::size_t>(kBlocks));
}

// One block that many references insert (the arrowheads of every
// dimension) keeps a list of them all: the list's copies while it grows
// stay linear in the references.
TEST_F(InsertTest, MarkingManyReferencesOfOneBlockCopiesTheListLinearly) {
  constexpr int kReferences = 20000;
  FcBlock* arrow = MakeBlock("ARROW");
  std::vector<FcInsert*> inserts;
  for (int i = 0; i < kReferences; ++i) inserts.push_back(AddInsert("ARROW", {i * 1.0, 0.0}));
  graph.GetBlockList().ClearReferenceMarks();
  const CDataArray<FcHandle>& references = arrow->GetReferences();
  long long copied = 0;
  for (FcInsert* insert : inserts) {
    const int capacity = references.capacity;
    insert->MarkReferences();
    if (references.capacity != capacity) copied += references.count - 1;
  }
  ASSERT_EQ(references.count, kReferences);
  EXPECT_EQ(references[kReferences - 1], inserts.back()->GetHandle());
  EXPECT_LE(copied, 4LL * kReferences);
}

TEST_F(InsertTest, MarkingReachesNestedBlocks) {
  FcBlock* inner = MakeBlock("INNER");
  FcBlock* outer = MakeBlock("OUTER");
  FcBlock* unused = MakeBlock("UNUSED");
  ASSERT_NE(AddNestedInsert(outer, "INNER", {0, 0}), nullptr);
  FcInsert* insert = AddInsert("OUTER", {0, 0});
  graph.GetBlockList().ClearReferenceMarks();
  graph.GetCurrentBlock()->MarkReferences();
  EXPECT_FALSE(outer->IsUnreferenced());
  EXPECT_FALSE(inner->IsUnreferenced());
  EXPECT_TRUE(unused->IsUnreferenced());
  ASSERT_EQ(outer->GetReferences().count, 1);
  EXPECT_EQ(outer->GetReferences()[0], insert->GetHandle());
}

// A block's entities are reached both through the references that insert it
// and as a block of the table: each reference is listed once all the same,
// as a saved block record lists each of its references once.
TEST_F(InsertTest, MarkingEveryBlockListsEachReferenceOnce) {
  FcBlock* inner = MakeBlock("INNER");
  FcBlock* outer = MakeBlock("OUTER");
  FcInsert* nested = AddNestedInsert(outer, "INNER", {0, 0});
  ASSERT_NE(nested, nullptr);
  FcInsert* insert = AddInsert("OUTER", {0, 0});
  for (int pass = 0; pass < 2; ++pass) {
    MarkReferences(graph, nullptr);
    ASSERT_EQ(inner->GetReferences().count, 1);
    EXPECT_EQ(inner->GetReferences()[0], nested->GetHandle());
    ASSERT_EQ(outer->GetReferences().count, 1);
    EXPECT_EQ(outer->GetReferences()[0], insert->GetHandle());
  }
}

}  // namespace
