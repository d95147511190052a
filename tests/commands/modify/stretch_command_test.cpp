#include <string>
#include <vector>

#include "display/display_group.h"
#include "display/display_group_lookup.h"
#include "display/drag_grip_point.h"
#include "entities/text/attribute.h"
#include "entities/dimensions/dim_linear.h"
#include "entities/dimensions/dim_ordinate.h"
#include "entities/blocks/insert.h"
#include "entities/shapes/line.h"
#include "tests/support/pending_band.h"
#include "tests/support/door_block.h"
#include "tests/support/pickable_script.h"

namespace {

// The scripted window shows (0,0)-(400,300), one unit a pixel. Line L runs
// from (50,50) to (150,50), S lies from (60,100) to (80,100), F far off
// from (300,200) to (350,200).
class StretchCommandTest : public PickableScriptTest {
 protected:
  StretchCommandTest() {
    EXPECT_TRUE(script_.Run({"line", "50,50", "150,50", ""}));
    EXPECT_TRUE(script_.Run({"line", "60,100", "80,100", ""}));
    EXPECT_TRUE(script_.Run({"line", "300,200", "350,200", ""}));
  }

  // Each line as "x,y-x,y", in the order drawn.
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (const FcLine* line : EntitiesOf<FcLine>()) {
      const FcPoint2d& s = line->GetStartPoint();
      const FcPoint2d& e = line->GetEndPoint();
      lines.push_back(Text(s) + "-" + Text(e));
    }
    return lines;
  }

  static std::string Text(const FcPoint2d& p) {
    return std::to_string(static_cast<long>(p.x)) + "," + std::to_string(static_cast<long>(p.y));
  }

  int Highlighted() {
    return script_.OnWindowThread([this] {
      int count = 0;
      for (const FcEntity* entity : *script_.Drawing().GetCurrentEntitySet()) {
        FcDsGroupEnts* group = FindDisplayGroup(script_.Drawing().GetDisplaySurface(), entity->GetHandle());
        if (group != nullptr && group->highlighted) ++count;
      }
      return count;
    });
  }

  const std::vector<std::string> kDrawn{"50,50-150,50", "60,100-80,100", "300,200-350,200"};
};

TEST_F(StretchCommandTest, PointsInsideTheWindowMoveSoALineHalfInsideStretchesAndOneWhollyInsideMoves) {
  ASSERT_TRUE(script_.Run({"stretch", "100,120", "40,40", "", "0,0", "10,5"}));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"60,55-150,50", "70,105-90,105", "300,200-350,200"}));
  EXPECT_EQ(UndoNames().back(), "Stretch");
  const std::vector<std::string> prompts = script_.Frame().Prompts();
  const std::vector<std::string> tail(prompts.end() - 5, prompts.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Input 1st corner", "Input other corner", "Input 1st corner",
                                            "Input base point", "Input second point"}));
  EXPECT_EQ(Highlighted(), 0);

  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(Lines(), kDrawn);
  ASSERT_TRUE(script_.Run({"redo"}));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"60,55-150,50", "70,105-90,105", "300,200-350,200"}));
}

// The preview at the second point moves the same points of clones.
TEST_F(StretchCommandTest, TheSecondPointPreviewsTheStretchPointsInsideTheWindow) {
  std::vector<std::vector<int>> indices;
  FcPoint2d base;
  LookAtPendingBand<FcDragGripPoint>(script_, {"stretch", "100,120", "40,40", "", "5,5"},
                                     [&](const FcDragGripPoint* band) {
                                       ASSERT_NE(band, nullptr);
                                       base = band->basePoint;
                                       auto& drag = const_cast<FcDragGripPoint&>(*band);
                                       for (int i = 0; i < drag.GetItemCount(); ++i) {
                                         const GripEditItem& item = drag.GetItem(i);
                                         EXPECT_EQ(item.moveKind, 1);
                                         EXPECT_NE(item.clone.get(), nullptr);
                                         std::vector<int>& points = indices.emplace_back();
                                         for (int k = 0; k < item.indices.count; ++k) points.push_back(item.indices[k]);
                                       }
                                     });
  EXPECT_EQ(indices, (std::vector<std::vector<int>>{{0}, {0, 1}}));
  ExpectPointNear(base, {5, 5}, 1e-9);
  EXPECT_EQ(Lines(), kDrawn);
}

// The first window catches F whole and S; only the second window, round
// the end of L, decides what moves.
TEST_F(StretchCommandTest, OnlyTheLastWindowDecidesWhichPointsMove) {
  ASSERT_TRUE(script_.Run({"stretch", "360,210", "55,90", "160,60", "140,40", "", "0,0", "10,0"}));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"50,50-160,50", "60,100-80,100", "300,200-350,200"}));
}

// Every way out before the second point leaves the drawing as it was,
// with no undo step and nothing highlighted.
TEST_F(StretchCommandTest, ACancelOrAWindowWithoutPointsChangesNothing) {
  const struct {
    const char* name;
    std::vector<std::string> answers;
  } cases[] = {
      {"Esc at the first corner", {kEsc}},
      {"Esc at the other corner", {"100,120", kEsc}},
      {"Esc at the next window", {"100,120", "40,40", kEsc}},
      {"Enter before any window", {""}},
      {"a window across the middle of L only", {"90,40", "110,60", ""}},
      {"Esc at the base point", {"100,120", "40,40", "", kEsc}},
      {"Esc at the second point", {"100,120", "40,40", "", "0,0", kEsc}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(RunScript(script_, "stretch", c.answers));
    EXPECT_EQ(Lines(), kDrawn);
    EXPECT_EQ(UndoNames().back(), "Line");
    EXPECT_EQ(Highlighted(), 0);
  }
}

// Block DOOR: a line from (0,0) to (0,40) and the definition ROOM at
// (10,0), plain or aligned up to (30,0). The reference at (200,100) holds
// B7; a window round its insertion point moves the reference, and its
// attribute with it, whole.
TEST_F(StretchCommandTest, AReferenceWhoseInsertionPointIsInsideTakesItsAttributesAlong) {
  for (const bool aligned : {false, true}) {
    SCOPED_TRACE(aligned ? "aligned" : "plain");
    DrawDoorBlockContents(script_, aligned);
    const std::string name = aligned ? "ALIGNED" : "DOOR";
    ASSERT_TRUE(script_.Run({"-block", name, "0,0", "w", "-5,-5", "45,45", ""}));
    ASSERT_TRUE(script_.Run({"-insert", name, "200,100", "", "", "", "B7"}));
    ASSERT_TRUE(script_.Run({"stretch", "195,95", "205,105", "", "0,0", "50,20"}));
    const std::vector<const FcInsert*> inserts = EntitiesOf<FcInsert>();
    const std::vector<const FcAttribute*> attributes = EntitiesOf<FcAttribute>();
    ASSERT_EQ(inserts.size(), 1u);
    ASSERT_EQ(attributes.size(), 1u);
    ExpectPointNear(inserts[0]->GetInsertionPoint(), {250, 120}, 1e-9);
    ExpectPointNear(attributes[0]->GetInsertionPoint(), {260, 120}, 1e-9);
    if (aligned) ExpectPointNear(attributes[0]->GetAlignmentPoint(), {280, 120}, 1e-9);
    EXPECT_NEAR(attributes[0]->GetRotation(), 0.0, 1e-12);
    EXPECT_EQ(Lines(), kDrawn);

    ASSERT_TRUE(script_.Run({"undo"}));
    ExpectPointNear(EntitiesOf<FcInsert>()[0]->GetInsertionPoint(), {200, 100}, 1e-9);
    ExpectPointNear(EntitiesOf<FcAttribute>()[0]->GetInsertionPoint(), {210, 100}, 1e-9);
    ASSERT_TRUE(script_.Run({"undo"}));
  }
}

// A dimension from (100,150) to (200,150), its line through y 180. A
// window round both extension points stretches both of them; one round
// its line moves the line, once; one round the whole dimension moves it,
// text and all, as it is.
TEST_F(StretchCommandTest, ADimensionFollowsItsPointsAndMovesWholeWhenWhollyInside) {
  const struct {
    const char* name;
    const char* command;
    const char* first;
    const char* other;
    FcPoint2d offset;
    FcPoint2d p13;
    FcPoint2d p14;
    double lineY;
  } cases[] = {
      {"linear, both extension points", "dimlinear", "90,140", "210,160", {10, 0}, {110, 150}, {210, 150}, 180},
      {"aligned, both extension points", "dimaligned", "90,140", "210,160", {10, 0}, {110, 150}, {210, 150}, 180},
      {"linear, its line", "dimlinear", "90,175", "210,230", {0, 10}, {100, 150}, {200, 150}, 190},
      {"aligned, its line", "dimaligned", "90,175", "210,230", {0, 10}, {100, 150}, {200, 150}, 190},
      {"linear, wholly inside", "dimlinear", "90,140", "210,230", {10, 5}, {110, 155}, {210, 155}, 185},
      {"aligned, wholly inside", "dimaligned", "90,140", "210,230", {10, 5}, {110, 155}, {210, 155}, 185},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(script_.Run({c.command, "100,150", "200,150", "150,180", ""}));
    const FcPoint2d text = EntitiesOf<FcDimAligned>()[0]->GetTextMidpoint();
    ASSERT_TRUE(script_.Run({"stretch", c.first, c.other, "", "0,0", Text(c.offset)}));
    const std::vector<const FcDimAligned*> dimensions = EntitiesOf<FcDimAligned>();
    ASSERT_EQ(dimensions.size(), 1u);
    ExpectPointNear(dimensions[0]->GetDefPoint13(), c.p13, 1e-9);
    ExpectPointNear(dimensions[0]->GetDefPoint14(), c.p14, 1e-9);
    EXPECT_NEAR(dimensions[0]->GetDefPoint10().y, c.lineY, 1e-9);
    EXPECT_NEAR(dimensions[0]->GetMeasurement(), 100.0, 1e-9);
    EXPECT_FALSE(dimensions[0]->IsUserText());
    if (c.offset.y != 0.0) ExpectPointNear(dimensions[0]->GetTextMidpoint(), text + c.offset, 1e-9);
    EXPECT_EQ(Lines(), kDrawn);

    ASSERT_TRUE(script_.Run({"undo"}));
    ExpectPointNear(EntitiesOf<FcDimAligned>()[0]->GetDefPoint13(), {100, 150}, 1e-9);
    ASSERT_TRUE(script_.Run({"erase", "l", ""}));
  }
}

// An ordinate dimension of the feature (250,150), its leader ending at
// (250,250) under its text: a window round the leader end and the text
// moves the end once.
TEST_F(StretchCommandTest, AnOrdinateLeaderEndCaughtWithItsTextMovesOnce) {
  ASSERT_TRUE(script_.Run({"dimordinate", "250,150", "250,250", ""}));
  ASSERT_TRUE(script_.Run({"stretch", "230,240", "270,290", "", "0,0", "0,10"}));
  const std::vector<const FcDimOrdinate*> dimensions = EntitiesOf<FcDimOrdinate>();
  ASSERT_EQ(dimensions.size(), 1u);
  ExpectPointNear(dimensions[0]->GetDefPoint13(), {250, 150}, 1e-9);
  ExpectPointNear(dimensions[0]->GetDefPoint14(), {250, 260}, 1e-9);
  EXPECT_NEAR(dimensions[0]->GetMeasurement(), 250.0, 1e-9);
  EXPECT_EQ(Lines(), kDrawn);
}

}  // namespace
