#include "display/display_dashed_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "database/dash_applier.h"
#include "database/linetype.h"
#include "display/primitive_builders.h"
#include "tests/support/surface_fixture.h"

namespace {

// The dashes as the list held them before it kept the line alone: the
// applier's chains, each dash a primitive part of its own.
void AddDashCopies(FcDisplaySurface& surface, const FcPoint2d& start, const FcPoint2d& end, FcHandle handle,
                   int partTag) {
  const FcPoint2d ends[2] = {start, end};
  VertexChain* head = nullptr;
  ApplyLinetypeToPolyline(ends, 2, false, 0.0, 0.0, std::hypot(end.x - start.x, end.y - start.y),
                          surface.entityLinetypeScale, 0, head, DashPatternOf(*surface.currentLinetype));
  const FcVertexChainList dashes(head);
  AddChainListToSurface(&surface, dashes.get(), handle, partTag);
}

// The world points of the primitive's parts, or of the primitive itself,
// in order: a set of strokes gives its points, a dot its point.
void AppendPoints(const FcDsEntity& primitive, std::vector<FcPoint2d>& points) {
  if (const auto* dashed = dynamic_cast<const FcDsDashedLine*>(&primitive)) {
    dashed->ForEachPart([&](const FcDsEntity& part) { AppendPoints(part, points); });
  } else if (const auto* set = dynamic_cast<const FcDsStrokes*>(&primitive)) {
    points.insert(points.end(), set->GetPoints().begin(), set->GetPoints().end());
  } else if (const auto* dot = dynamic_cast<const FcDsPoint*>(&primitive)) {
    points.push_back(dot->point);
  }
}

std::vector<FcPoint2d> PointsOf(FcDisplaySurface& surface) {
  std::vector<FcPoint2d> points;
  for (int i = 0; i < surface.GetGroupCount(); ++i) {
    const FcDsGroupEnts& group = *surface.GetGroup(i);
    for (int j = 0; j < group.GetCount(); ++j) AppendPoints(*group.GetPrimitive(j), points);
  }
  return points;
}

struct Drawn {
  std::vector<std::string> screen;
  std::vector<std::string> printed;
  FcPoint2d min;
  FcPoint2d max;
  std::vector<bool> crossings;
};

// Draws the surface's groups on the screen and through the print
// operations, then asks each group about the boxes.
Drawn DrawGroups(SurfaceFixture& f, const std::vector<std::pair<FcPoint2d, FcPoint2d>>& boxes) {
  Drawn drawn;
  f.device->logColors = true;
  f.surface.GetExtents(drawn.min, drawn.max);
  for (int i = 0; i < f.surface.GetGroupCount(); ++i) f.surface.GetGroup(i)->Draw(f.surface);
  drawn.screen = f.device->calls;
  f.device->calls.clear();
  for (int i = 0; i < f.surface.GetGroupCount(); ++i) {
    FcDsGroupEnts& group = *f.surface.GetGroup(i);
    for (int j = 0; j < group.GetCount(); ++j) group.GetPrimitive(j)->DrawRotated(f.surface);
  }
  drawn.printed = f.device->calls;
  for (const auto& [min, max] : boxes) {
    bool crosses = false;
    for (int i = 0; i < f.surface.GetGroupCount(); ++i) crosses = crosses || f.surface.GetGroup(i)->CrossesWindow(min, max);
    drawn.crossings.push_back(crosses);
  }
  return drawn;
}

// A dashed line held as its ends and pattern lays its dashes on the points
// its copies held, and draws, prints, measures and picks as they did, call
// for call: dashes alone, dots
// between sets of dashes, a pattern that starts with a dot, lines wholly in
// view, across its edge and out of it, at pixel and sub-pixel dash sizes.
// On the screen a pattern of at most 3 pixels draws the line solid, as a
// ray's does; built for a print or an export, the line draws every dash.
TEST(DashedLineTest, DrawsAsTheCopiesOfItsDashesDid) {
  const struct {
    const char* name;
    const char* pattern;
    double scale;
    FcPoint2d start;
    FcPoint2d end;
    bool shows;
    bool solidOnScreen;
  } cases[] = {
      {"dashes in view", "A,.5,-.25", 1.0, {10.3, 20.7}, {380.1, 250.9}, true, false},
      {"dashes and dots", "A,.5,-.25,0,-.25", 1.0, {5.5, 290.2}, {395.0, 3.3}, true, false},
      {"a dot first", "A,0,-.2,.5,-.2", 1.0, {0.0, 150.0}, {400.0, 150.0}, true, false},
      {"across the edge", "A,.5,-.25,0,-.25", 1.0, {-150.4, -30.2}, {250.6, 420.8}, true, false},
      {"out of view", "A,.5,-.25", 1.0, {500.0, 500.0}, {900.0, 700.0}, false, false},
      {"dashes below a pixel", "A,.5,-.25", 0.02, {12.25, 40.5}, {310.75, 41.0}, true, true},
      {"dashes of 3 pixels", "A,.5,-.25", 0.15, {12.25, 40.5}, {310.75, 41.0}, true, true},
      {"dashes of 4 pixels", "A,.5,-.25", 0.2, {12.25, 40.5}, {310.75, 41.0}, true, false},
  };
  const std::vector<std::pair<FcPoint2d, FcPoint2d>> boxes = {
      {{0, 0}, {400, 300}}, {{100, 50}, {140, 300}}, {{200, 0}, {201, 1}}, {{-200, -200}, {-100, -100}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FcLineType linetype;
    ASSERT_TRUE(linetype.SetPattern(c.pattern));
    SurfaceFixture copies;
    SurfaceFixture kept;
    SurfaceFixture output;
    SurfaceFixture solid;
    output.surface.output = true;
    for (SurfaceFixture* f : {&copies, &kept, &output, &solid}) {
      f->surface.currentLinetype = f == &solid ? nullptr : &linetype;
      f->surface.entityLinetypeScale = c.scale;
      f->surface.currentColorIndex = 3;
    }
    AddDashCopies(copies.surface, c.start, c.end, 9, 4);
    AddLineToSurface(&kept.surface, c.start, c.end, 4, 9);
    AddLineToSurface(&output.surface, c.start, c.end, 4, 9);
    AddLineToSurface(&solid.surface, c.start, c.end, 4, 9);
    ASSERT_EQ(kept.surface.GetGroupCount(), 1);
    ASSERT_EQ(kept.surface.GetGroup(0)->GetCount(), 1);
    ASSERT_NE(dynamic_cast<FcDsDashedLine*>(kept.surface.GetGroup(0)->GetPrimitive(0)), nullptr);
    const std::vector<FcPoint2d> expectedPoints = PointsOf(copies.surface);
    const std::vector<FcPoint2d> points = PointsOf(kept.surface);
    ASSERT_EQ(points.size(), expectedPoints.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_EQ(points[i].x, expectedPoints[i].x) << "point " << i;
      EXPECT_EQ(points[i].y, expectedPoints[i].y) << "point " << i;
    }
    const Drawn expected = DrawGroups(copies, boxes);
    const Drawn drawn = DrawGroups(kept, boxes);
    EXPECT_EQ(!expected.screen.empty(), c.shows);
    EXPECT_EQ(!expected.printed.empty(), c.shows);
    EXPECT_EQ(drawn.screen, c.solidOnScreen ? DrawGroups(solid, boxes).screen : expected.screen);
    EXPECT_EQ(DrawGroups(output, boxes).screen, expected.screen);
    EXPECT_EQ(drawn.printed, expected.printed);
    EXPECT_EQ(drawn.min.x, expected.min.x);
    EXPECT_EQ(drawn.min.y, expected.min.y);
    EXPECT_EQ(drawn.max.x, expected.max.x);
    EXPECT_EQ(drawn.max.y, expected.max.y);
    EXPECT_EQ(drawn.crossings, expected.crossings);
  }
}

// A line and a ray dashed by a linetype draw, print, measure and pick as
// they were built once the record changes its pattern or is deleted, as an
// undo that replaces the drawing's records deletes those it replaced while
// the list still holds what was drawn from them.
TEST(DashedLineTest, KeepsItsPatternPastItsLinetypeRecord) {
  const std::vector<std::pair<FcPoint2d, FcPoint2d>> boxes = {{{0, 0}, {400, 300}}, {{100, 50}, {140, 300}}};
  for (const bool deleted : {false, true}) {
    SCOPED_TRACE(deleted ? "the record deleted" : "the pattern changed");
    SurfaceFixture f;
    auto linetype = std::make_unique<FcLineType>();
    ASSERT_TRUE(linetype->SetPattern("A,.5,-.25,0,-.25"));
    f.surface.currentLinetype = linetype.get();
    AddLineToSurface(&f.surface, {10.3, 20.7}, {380.1, 250.9}, 0, 1);
    AddRayToSurface(&f.surface, {5.0, 5.0}, {1.0, 0.5}, 2, 0);
    f.surface.currentLinetype = nullptr;
    const Drawn built = DrawGroups(f, boxes);
    f.device->calls.clear();
    ASSERT_FALSE(built.screen.empty());
    if (deleted) {
      linetype.reset();
    } else {
      ASSERT_TRUE(linetype->SetPattern("A,2,-1"));
    }
    const Drawn drawn = DrawGroups(f, boxes);
    EXPECT_EQ(drawn.screen, built.screen);
    EXPECT_EQ(drawn.printed, built.printed);
    EXPECT_EQ(drawn.crossings, built.crossings);
  }
}

// A long line whose pattern merges in the view costs one stroke at each
// paint, not a part for each of its hundreds of dots; zoomed in far enough
// for the pattern to show, the same line draws its dots again without a
// regen, and a print lays out every dot whatever the screen's view.
TEST(DashedLineTest, LaysOutNoDotsWhereThePatternMergesInTheView) {
  FcLineType linetype;
  ASSERT_TRUE(linetype.SetPattern("A,0,-.25"));
  SurfaceFixture f;
  f.surface.currentLinetype = &linetype;
  // A dot every third of a pixel.
  f.surface.entityLinetypeScale = 0.05;
  AddLineToSurface(&f.surface, {10.0, 40.0}, {390.0, 40.0}, 0, 1);
  f.surface.currentLinetype = nullptr;
  ASSERT_EQ(f.surface.GetGroupCount(), 1);
  const auto count = [&](const std::string& call) {
    return std::count_if(f.device->calls.begin(), f.device->calls.end(),
                         [&](const std::string& line) { return line.starts_with(call); });
  };
  const auto drawn = [&](bool printed) {
    f.device->calls.clear();
    FcDsGroupEnts& group = *f.surface.GetGroup(0);
    if (!printed) {
      group.Draw(f.surface);
      return;
    }
    for (int j = 0; j < group.GetCount(); ++j) group.GetPrimitive(j)->DrawRotated(f.surface);
  };
  drawn(false);
  EXPECT_EQ(f.device->calls, (std::vector<std::string>{"MoveTo 10 40", "LineTo 390 40"}));
  drawn(true);
  EXPECT_GT(count("SetPixelRotated"), 1000);
  // Twenty times nearer: a dot every six pixels.
  FcViewTransform& view = *f.surface.GetView();
  view.x0 = 10.0;
  view.y0 = 30.0;
  view.x1 = 30.0;
  view.y1 = 45.0;
  view.Update();
  f.surface.ViewChanged();
  drawn(false);
  EXPECT_GT(count("SetPixel "), 50);
  EXPECT_EQ(count("LineTo"), 0);
}

}  // namespace
