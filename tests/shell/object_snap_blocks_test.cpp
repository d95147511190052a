#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "database/block.h"
#include "database/graph.h"
#include "display/display_surface.h"
#include "entities/curves/arc.h"
#include "entities/curves/circle.h"
#include "entities/curves/ellipse.h"
#include "entities/geom_segment_ops.h"
#include "entities/blocks/insert.h"
#include "entities/shapes/line.h"
#include "entities/polylines/polyline.h"
#include "platform/program_settings.h"
#include "shell/object_snap.h"
#include "tests/support/annotation_entities.h"
#include "tests/support/degree.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/point_expect.h"
#include "tests/support/recording_device.h"

namespace {

// The block's curves: an arc about the origin from 30 to 150 degrees, a
// circle at (20, 0), an ellipse at (40, 0) three units by six, and a
// polyline's half circle below (5, 20).
void FillCurves(FcGraph& graph) {
  auto* arc = new FcArc;
  arc->SetRadius(5);
  arc->SetStartAngle(30 * kDegree);
  arc->SetEndAngle(150 * kDegree);
  graph.AddEntity(arc, false);
  auto* circle = new FcCircle;
  circle->SetCenter({20, 0});
  circle->SetRadius(5);
  graph.AddEntity(circle, false);
  auto* ellipse = new FcEllipse;
  ellipse->SetCenter({40, 0});
  ellipse->SetMajorAxis({6, 0});
  ellipse->SetRadiusRatio(0.5);
  graph.AddEntity(ellipse, false);
  auto* polyline = new FcPolyline;
  polyline->AppendVertex({0, 20}, 0, 0, 1);
  polyline->AppendVertex({10, 20}, 0, 0, 0);
  graph.AddEntity(polyline, false);
}

// A reference to the block in the current space.
FcInsert* PlaceBlock(FcGraph& graph, FcBlock* block, FcPoint2d at, double rotation = 0, double xScale = 1,
                     double yScale = 1) {
  auto* insert = new FcInsert;
  insert->SetBlockRecord(block);
  insert->SetInsertionPoint(at);
  insert->SetXScale(xScale);
  insert->SetYScale(yScale);
  insert->SetRotation(rotation);
  graph.AddEntity(insert, false);
  return insert;
}

// The curves' block placed three ways, and a line across each placed
// ellipse: stretched twice along x at (300, 100), stretched and turned a
// quarter at (100, 100), mirrored at (100, 300).
struct PlacedCurves {
  PlacedCurves() {
    FcBlock* block = DefineTestBlock(graph, "CURVES", FillCurves);
    PlaceBlock(graph, block, {300, 100}, 0, 2);
    PlaceBlock(graph, block, {100, 100}, 90 * kDegree, 2);
    PlaceBlock(graph, block, {100, 300}, 0, -1);
    AddTestLine(graph, {386, 90}, {386, 110});
    AddTestLine(graph, {63, 290}, {63, 310});
    graph.GetDisplaySurface()->SetDevice(std::make_unique<RecordingDevice>());
    graph.Regen();
  }

  // Searched with the view zoomed in around the cursor, so that the
  // aperture holds only what lies within a unit of it.
  bool Snap(const FcPoint2d* base, const FcPoint2d& cursor, int& mask, FcPoint2d& point) {
    graph.GetDisplaySurface()->ZoomWindow({cursor.x - 9, cursor.y - 12}, {cursor.x + 9, cursor.y + 12});
    graph.Redraw();
    return SnapSearch(*graph.GetDisplaySurface(), nullptr, base, cursor, mask, point);
  }

  FcGraph graph;
};

class ObjectSnapBlocksTest : public testing::Test {
 protected:
  ObjectSnapBlocksTest() : savedBoxSize_(GetProgramSettings().snap_box_size) { GetProgramSettings().snap_box_size = 5; }
  ~ObjectSnapBlocksTest() override { GetProgramSettings().snap_box_size = savedBoxSize_; }

 private:
  int savedBoxSize_;
};

// What a curve offers inside a block is a point of the curve as the block
// shows it, or nothing.
TEST_F(ObjectSnapBlocksTest, CurvesOfStretchedAndMirroredBlocksSnapOntoTheCurveAsShown) {
  constexpr int kNone = 0;
  const double cos30 = std::cos(30 * kDegree);
  // Stretched, the ellipse is twelve units by three about (380, 100); the
  // tangents from (380, 110) touch it at y = 100.9.
  const FcPoint2d stretchedTangent{380 + 12 * std::sqrt(0.91), 100.9};
  const double crossingY = 3 * std::sqrt(0.75);
  // The tangents from 20 units above a circle of radius 5 leave its top
  // by the angle whose cosine is a quarter.
  const double side = std::acos(0.25);
  const FcPoint2d mirroredTangent{80 - 5 * std::sin(side), 300 + 5 * std::cos(side)};
  struct Case {
    const char* what;
    int mask;
    bool hasBase;
    FcPoint2d base;
    FcPoint2d cursor;
    int found;
    FcPoint2d point;
  };
  const Case cases[] = {
      {"the quadrant of an arc stretched and turned",
       kOsnapQuadrant,
       false,
       {},
       {95.2, 100.1},
       kOsnapQuadrant,
       {95, 100}},
      {"the end of an arc stretched and turned",
       kOsnapEndpoint,
       false,
       {},
       {97.6, 108.5},
       kOsnapEndpoint,
       {97.5, 100 + 10 * cos30}},
      {"the end of a stretched arc",
       kOsnapEndpoint,
       false,
       {},
       {308.5, 102.6},
       kOsnapEndpoint,
       {300 + 10 * cos30, 102.5}},
      {"the tangent to a stretched ellipse",
       kOsnapTangent,
       true,
       {380, 110},
       stretchedTangent + FcPoint2d{0.1, 0.1},
       kOsnapTangent,
       stretchedTangent},
      {"a line across a stretched ellipse",
       kOsnapIntersection,
       false,
       {},
       {386.1, 100 + crossingY + 0.1},
       kOsnapIntersection,
       {386, 100 + crossingY}},
      {"a line across a mirrored ellipse",
       kOsnapIntersection,
       false,
       {},
       {63.1, 300 + crossingY + 0.1},
       kOsnapIntersection,
       {63, 300 + crossingY}},
      {"the tangent to a mirrored circle",
       kOsnapTangent,
       true,
       {80, 320},
       mirroredTangent + FcPoint2d{-0.1, 0.1},
       kOsnapTangent,
       mirroredTangent},
      {"the nearest point of a mirrored polyline arc", kOsnapNearest, false, {}, {95, 314.8}, kOsnapNearest, {95, 315}},
      {"no tangent from inside a mirrored circle", kOsnapTangent, true, {81, 301}, {84.9, 300.1}, kNone, {}},
  };
  PlacedCurves drawing;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int mask = c.mask;
    FcPoint2d point{-1, -1};
    const bool found = drawing.Snap(c.hasBase ? &c.base : nullptr, c.cursor, mask, point);
    EXPECT_EQ(found, c.found != kNone);
    EXPECT_EQ(mask, c.found);
    if (c.found != kNone) ExpectPointNear(point, c.point, 1e-9);
  }
}

// One line a hundred units long, placed by other blocks: twice in PAIR,
// along x at the origin and turned a quarter at (50, 20); as three rows ten
// apart in ROWS; twice in TWIN, half a unit apart, so that their copies
// follow each other in the display list.
struct NestedCopies {
  NestedCopies() {
    FcBlock* line = DefineTestBlock(graph, "LINE", [](FcGraph& g) { AddTestLine(g, {0, 0}, {100, 0}); });
    FcBlock* pair = DefineTestBlock(graph, "PAIR", [&](FcGraph& g) {
      PlaceBlock(g, line, {0, 0});
      PlaceBlock(g, line, {50, 20}, 90 * kDegree);
    });
    FcBlock* rows = DefineTestBlock(graph, "ROWS", [&](FcGraph& g) {
      FcInsert* insert = PlaceBlock(g, line, {0, 0});
      insert->SetRows(3);
      insert->SetRowSpacing(10);
    });
    FcBlock* twin = DefineTestBlock(graph, "TWIN", [&](FcGraph& g) {
      PlaceBlock(g, line, {0, 0});
      PlaceBlock(g, line, {0, 0.5});
    });
    PlaceBlock(graph, pair, {0, 0});
    PlaceBlock(graph, rows, {0, 100});
    PlaceBlock(graph, twin, {0, 300});
    graph.GetDisplaySurface()->SetDevice(std::make_unique<RecordingDevice>());
    graph.Regen();
  }

  FcGraph graph;
};

// A block placed several times inside another draws the same entity more
// than once; the snap comes from the copy under the aperture.
TEST_F(ObjectSnapBlocksTest, NestedCopiesOfAnEntitySnapOnlyWhereTheyAreShown) {
  struct Case {
    const char* what;
    FcPoint2d cursor;
    FcPoint2d point;
  };
  const Case cases[] = {
      {"not the end of the other copy, which is nearer but out of reach", {60, 0.5}, {100, 0}},
      {"the turned copy", {50.5, 100}, {50, 120}},
      {"a row of a nested array", {60, 110.3}, {100, 110}},
      {"the second of two copies that follow each other", {99, 300.6}, {100, 300.5}},
  };
  NestedCopies drawing;
  FcDisplaySurface& surface = *drawing.graph.GetDisplaySurface();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    surface.ZoomWindow({c.cursor.x - 9, c.cursor.y - 12}, {c.cursor.x + 9, c.cursor.y + 12});
    drawing.graph.Redraw();
    int mask = kOsnapEndpoint;
    FcPoint2d point{-1, -1};
    EXPECT_TRUE(SnapSearch(surface, nullptr, nullptr, c.cursor, mask, point));
    ExpectPointNear(point, c.point, 1e-9);
  }
}

// A line of a block marked invisible is not shown where the block is
// placed, directly or through another block, and offers no point there.
TEST_F(ObjectSnapBlocksTest, AnEntityMarkedInvisibleInABlockOffersNothing) {
  FcGraph graph;
  FcLine* hidden = nullptr;
  FcBlock* marks = DefineTestBlock(graph, "MARKS", [&hidden](FcGraph& g) {
    AddTestLine(g, {0, 0}, {10, 0});
    hidden = AddTestLine(g, {0, 20}, {10, 20});
  });
  FcBlock* outer = DefineTestBlock(graph, "OUTER", [marks](FcGraph& g) { PlaceBlock(g, marks, {0, 0}); });
  PlaceBlock(graph, marks, {100, 100});
  PlaceBlock(graph, outer, {200, 100});
  graph.GetDisplaySurface()->SetDevice(std::make_unique<RecordingDevice>());
  FcDisplaySurface& surface = *graph.GetDisplaySurface();
  for (const int invisible : {0, 1}) {
    hidden->SetInvisible(static_cast<std::int16_t>(invisible));
    graph.Regen();
    for (const FcPoint2d end : {FcPoint2d{110, 120}, FcPoint2d{210, 120}}) {
      SCOPED_TRACE(std::to_string(invisible) + " at " + std::to_string(end.x));
      const FcPoint2d cursor{end.x - 0.2, end.y + 0.1};
      surface.ZoomWindow({cursor.x - 9, cursor.y - 12}, {cursor.x + 9, cursor.y + 12});
      graph.Redraw();
      int mask = kOsnapEndpoint;
      FcPoint2d point{-1, -1};
      EXPECT_EQ(SnapSearch(surface, nullptr, nullptr, cursor, mask, point), invisible == 0);
      if (invisible == 0) ExpectPointNear(point, end, 1e-9);
    }
  }
}

// A line that counts the snap questions it is asked.
class CountedLine : public FcLine {
 public:
  explicit CountedLine(int& asked) : asked_(asked) {}
  void GetSnapSegments(int mode, const FcPoint2d& pickPoint, int subIndex, const FcMatrix2d& matrix,
                       GeomSegmentList& segments) override {
    ++asked_;
    FcLine::GetSnapSegments(mode, pickPoint, subIndex, matrix, segments);
  }

 private:
  int& asked_;
};

// A floor plan's block of a thousand chairs: a hit on one chair must not
// gather the records of all of them, whose crossings would then be
// sought pair by pair on every move of the mouse.
TEST_F(ObjectSnapBlocksTest, AHitOnANestedCopyAsksThatCopyAlone) {
  constexpr int kChairs = 1000;
  int asked = 0;
  FcGraph graph;
  FcBlock* chair = DefineTestBlock(graph, "CHAIR", [&](FcGraph& g) {
    auto* line = new CountedLine(asked);
    line->SetEndPoint({10, 0});
    g.AddEntity(line, false);
  });
  FcBlock* floor = DefineTestBlock(graph, "FLOOR", [&](FcGraph& g) {
    for (int k = 0; k < kChairs; ++k) PlaceBlock(g, chair, {0, 20.0 * k});
  });
  PlaceBlock(graph, floor, {0, 0});
  graph.GetDisplaySurface()->SetDevice(std::make_unique<RecordingDevice>());
  graph.Regen();
  const FcPoint2d cursor{5, 200.2};
  graph.GetDisplaySurface()->ZoomWindow({cursor.x - 9, cursor.y - 12}, {cursor.x + 9, cursor.y + 12});
  graph.Redraw();
  int mask = kOsnapEndpoint | kOsnapIntersection;
  FcPoint2d point;
  ASSERT_TRUE(SnapSearch(*graph.GetDisplaySurface(), nullptr, nullptr, cursor, mask, point));
  ExpectPointNear(point, {0, 200}, 1e-9);
  EXPECT_EQ(asked, 1);
}

// A dimension draws its block under its own handle; object snap still
// finds the points of the lines and the definition points it is made of.
TEST_F(ObjectSnapBlocksTest, ADimensionOffersThePointsOfItsBlock) {
  FcGraph graph;
  AddAlignedDimension(graph, {0, 0}, {60, 0}, {30, 20});
  graph.GetDisplaySurface()->SetDevice(std::make_unique<RecordingDevice>());
  graph.Regen();
  struct Case {
    const char* what;
    int mask;
    FcPoint2d cursor;
    int found;
    FcPoint2d point;
  };
  const Case cases[] = {
      {"the end of the dimension line", kOsnapEndpoint, {59.8, 19.8}, kOsnapEndpoint, {60, 20}},
      {"a definition point", kOsnapNode, {0.2, 0.3}, kOsnapNode, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    graph.GetDisplaySurface()->ZoomWindow({c.cursor.x - 9, c.cursor.y - 12}, {c.cursor.x + 9, c.cursor.y + 12});
    graph.Redraw();
    int mask = c.mask;
    FcPoint2d point{-1, -1};
    EXPECT_TRUE(SnapSearch(*graph.GetDisplaySurface(), nullptr, nullptr, c.cursor, mask, point));
    EXPECT_EQ(mask, c.found);
    ExpectPointNear(point, c.point, 1e-9);
  }
}

}  // namespace
