/*
 * Checks how display primitives and their group answer window questions, resolve colours, clip to
 * the view, redraw from cached device points and store rings. The helpers build shapes that carry
 * handle 1; the drawing tests put primitives on a surface fixture whose device logs its calls as
 * strings, so results are compared as text. Two pieces of state link drawing to the rest: the
 * drawn flag, which a window test needs before it can report a hit, and the device cache, which a
 * second Draw reuses once the surface's viewUnchanged is set.
 */
#include "display/display_primitives.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/color_table.h"
#include "display/display_group.h"
#include "tests/support/surface_fixture.h"

namespace {

// The points are taken as given, with no closing segment added, so a caller that wants a closed
// outline must repeat the first point. A single point is accepted too, and the window test relies
// on that.
std::unique_ptr<FcDsPolyline> MakePolyline(std::vector<FcPoint2d> points) {
  auto polyline = std::make_unique<FcDsPolyline>(1, 0);
  polyline->SetPointArray(points.data(), static_cast<int>(points.size()));
  return polyline;
}

// Corners run round the square from (low, low), and the first is not repeated at the end. The
// shape counts as filled, so a window lying wholly within it is crossed.
std::unique_ptr<FcDsPolygon> MakeSquare(double low, double high) {
  auto polygon = std::make_unique<FcDsPolygon>(1, 0);
  const FcPoint2d corners[4] = {{low, low}, {high, low}, {high, high}, {low, high}};
  polygon->SetPointArray(corners, 4);
  return polygon;
}

// The same four corners as one ring, which counts as an outline only: a window wholly within it
// touches nothing. The counts array holds one entry per ring, here a single 4.
std::unique_ptr<FcDsPolyPolygon> MakeSquareRing(double low, double high) {
  auto polygon = std::make_unique<FcDsPolyPolygon>(1, 0);
  const FcPoint2d corners[4] = {{low, low}, {high, low}, {high, high}, {low, high}};
  const std::int32_t counts[1] = {4};
  polygon->SetRings(1, corners, counts);
  return polygon;
}

TEST(DisplayPrimitivesTest, WindowTests) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<FcDsEntity>()> make;
    FcPoint2d min;
    FcPoint2d max;
    bool inside;
    bool crosses;
  };
  // The line past the corner runs along y = x + 4, so at x = 0 it is at 4, above the window's top
  // of 3. Its bounding box still touches the window, so comparing boxes alone would wrongly report
  // a hit. The two ray cases differ only in the second point, which gives the direction: from x =
  // -5 towards -4 reaches the window, towards -6 does not. The infinite line given that same pair
  // runs both ways and does reach it.
  const Case cases[] = {
      {"line inside", [] { return std::make_unique<FcDsLine>(1, 0, FcPoint2d{1, 1}, FcPoint2d{2, 2}); },
       {0, 0}, {3, 3}, true, true},
      {"line through", [] { return std::make_unique<FcDsLine>(1, 0, FcPoint2d{-5, 1}, FcPoint2d{5, 1}); },
       {0, 0}, {3, 3}, false, true},
      {"line past the corner", [] { return std::make_unique<FcDsLine>(1, 0, FcPoint2d{-1, 3}, FcPoint2d{2, 6}); },
       {0, 0}, {3, 3}, false, false},
      {"point on the edge", [] { return std::make_unique<FcDsPoint>(1, 0, FcPoint2d{3, 1}); },
       {0, 0}, {3, 3}, true, true},
      {"polyline around the box",
       [] { return MakePolyline({{-1, -1}, {4, -1}, {4, 4}, {-1, 4}}); }, {0, 0}, {3, 3}, false, false},
      {"polyline one point", [] { return MakePolyline({{9, 9}}); }, {0, 0}, {3, 3}, false, false},
      {"box inside a filled polygon", [] { return MakeSquare(-10, 10); }, {0, 0}, {3, 3}, false, true},
      {"box inside a ring", [] { return MakeSquareRing(-10, 10); }, {0, 0}, {3, 3}, false, false},
      {"ring edge through the box", [] { return MakeSquareRing(1, 10); }, {0, 0}, {3, 3}, false, true},
      {"ray towards the box", [] { return std::make_unique<FcDsRayLine>(1, 0, FcPoint2d{-5, 1}, FcPoint2d{-4, 1}); },
       {0, 0}, {3, 3}, false, true},
      {"ray away from the box",
       [] { return std::make_unique<FcDsRayLine>(1, 0, FcPoint2d{-5, 1}, FcPoint2d{-6, 1}); }, {0, 0}, {3, 3},
       false, false},
      {"line through the box's reverse",
       [] { return std::make_unique<FcDsXLine>(1, 0, FcPoint2d{-5, 1}, FcPoint2d{-6, 1}); }, {0, 0}, {3, 3},
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<FcDsEntity> primitive = c.make();
    // Asked before the flag is set, even a shape lying in the window must answer no, since
    // something that is not on screen cannot be picked.
    EXPECT_FALSE(primitive->CrossesWindow(c.min, c.max)) << "not drawn";
    // Set by hand in place of a Draw, so the geometry is tested without a surface or its clipping.
    primitive->drawn = true;
    EXPECT_EQ(primitive->InsideWindow(c.min, c.max), c.inside);
    EXPECT_EQ(primitive->CrossesWindow(c.min, c.max), c.crosses);
  }
}

TEST(DisplayPrimitivesTest, LineOutsideTheViewIsCachedAsNotDrawn) {
  SurfaceFixture f;
  FcDsLine line(1, 0, {500, 500}, {600, 600});
  // Being out of view is a cached result as well: the line is marked not drawn, yet its cache
  // becomes valid, which saves clipping it again while the view stands still.
  line.Draw(f.surface);
  EXPECT_FALSE(line.drawn);
  EXPECT_TRUE(line.deviceCacheValid);
  // From here Draw trusts the cache and does not look at the end points. Code that moves a
  // primitive's points must therefore also invalidate its cache, or the old picture stays.
  f.surface.viewUnchanged = true;
  line.first = {10, 10};  // would be visible if it were clipped again
  line.Draw(f.surface);
  EXPECT_TRUE(f.device->calls.empty());
}

TEST(DisplayPrimitivesTest, CachedLineDrawsTheSameDevicePoints) {
  SurfaceFixture f;
  // The line runs 100 units past the right edge at x = 400, so the cache has to hold the clipped
  // end, 400, and not the original 500.
  FcDsLine line(1, 0, {10, 20}, {500, 20});
  line.Draw(f.surface);
  f.surface.viewUnchanged = true;
  line.Draw(f.surface);
  const std::vector<std::string> expected = {"MoveTo 10 20", "LineTo 400 20", "MoveTo 10 20", "LineTo 400 20"};
  EXPECT_EQ(f.device->calls, expected);
}

TEST(DisplayPrimitivesTest, PointOnTheWindowEdgeIsDrawn) {
  SurfaceFixture f;
  // The view's bounds are inclusive: x = 400 and y = 0 both lie exactly on an edge and still give
  // a pixel.
  FcDsPoint point(1, 0, {400, 0});
  point.Draw(f.surface);
  EXPECT_TRUE(point.drawn);
  EXPECT_EQ(f.device->calls, std::vector<std::string>{"SetPixel 400 0"});
}

TEST(DisplayPrimitivesTest, PolylineRuns) {
  struct Case {
    const char* name;
    std::vector<FcPoint2d> points;
    std::vector<std::string> calls;
  };
  // In the second case the first segment is cut at x = 400, the one at x = 500 is wholly outside,
  // and the last comes back in at x = 400, which splits the polyline in two. Repeats are judged on
  // rounded device points: (10.2, 10.1) and (10.3, 10) both fall on (10,10) and are dropped. A run
  // that collapses to one pixel keeps two equal points, so there is still a segment to draw.
  const Case cases[] = {
      {"inside: one run, no closing segment",
       {{10, 10}, {20, 10}, {20, 20}},
       {"SetLineWidth 0", "Polyline (10,10) (20,10) (20,20)"}},
      {"leaves and re-enters: two runs",
       {{390, 10}, {500, 10}, {500, 20}, {390, 20}},
       {"SetLineWidth 0", "Polyline (390,10) (400,10)", "Polyline (400,20) (390,20)"}},
      {"outside", {{500, 10}, {600, 10}}, {}},
      {"a point on the pixel before it is left out",
       {{10, 10}, {10.2, 10.1}, {10.3, 10}, {20, 10}, {20.1, 10.2}, {20, 20}},
       {"SetLineWidth 0", "Polyline (10,10) (20,10) (20,20)"}},
      {"within one pixel: still two points", {{10, 10}, {10.2, 10.1}, {10.1, 10.3}, {10, 10}},
       {"SetLineWidth 0", "Polyline (10,10) (10,10)"}},
      {"cut by the view, repeats left out",
       {{390, 10}, {390.2, 10}, {500, 10}, {500, 20}, {390.3, 20}, {390, 20}},
       {"SetLineWidth 0", "Polyline (390,10) (400,10)", "Polyline (400,20) (390,20)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SurfaceFixture f;
    f.device->logColors = true;
    std::unique_ptr<FcDsPolyline> polyline = MakePolyline(c.points);
    // Returns the calls made since the last time it was asked, without the colour changes, and
    // empties the log so that the first draw and the redraw are compared separately.
    const auto drawnCalls = [&] {
      std::vector<std::string> calls;
      for (const std::string& call : f.device->calls) {
        if (call.rfind("SetColor", 0) != 0) calls.push_back(call);
      }
      f.device->calls.clear();
      return calls;
    };
    polyline->Draw(f.surface);
    EXPECT_EQ(drawnCalls(), c.calls);
    // The flag follows what reached the device, so the case lying wholly outside stays undrawn and
    // cannot be picked.
    EXPECT_EQ(polyline->drawn, !c.calls.empty());
    // A redraw of the unchanged view draws from the device cache.
    f.surface.viewUnchanged = true;
    polyline->Draw(f.surface);
    EXPECT_EQ(drawnCalls(), c.calls);
  }
}

TEST(DisplayPrimitivesTest, ResolveColor) {
  struct Case {
    const char* name;
    int index;
    int backgroundIndex;
    FcColorRef backgroundRgb;
    FcColorRef expected;
  };
  const FcColorRef shade250 = ColorIndexRgb(250);  // a dark grey
  // Scales the three 8-bit channels separately and truncates: 51 times 1.2 is 61.2, giving 61.
  // Nothing is clamped, so with 1.2 a channel above 213 would spill into the next one; use that
  // factor for dark colours only.
  const auto scaled = [](FcColorRef color, double factor) {
    FcColorRef out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      out |= static_cast<FcColorRef>(static_cast<int>(((color >> shift) & 0xFF) * factor)) << shift;
    }
    return out;
  };
  // Index 7 contrasts with the background, black on white and white on black, and a background
  // index of -1 means the RGB value decides. An entity whose index equals the background's would
  // vanish, so a dark shade is lightened by 1.2 and a bright one darkened by 0.8. Index 7 on
  // background 7 does not follow that scaling: it becomes plain black.
  const Case cases[] = {
      {"7 on white background index", 7, 7, 0, 0x000000},
      {"7 on black RGB", 7, -1, 0x000000, 0xFFFFFF},
      {"7 on white RGB", 7, -1, 0xFFFFFF, 0x000000},
      {"1 on any background", 1, -1, 0, 0x0000FF},
      {"true colour", -1, 7, 0, 0x123456},
      {"background's own dark colour", 250, 250, 0, scaled(shade250, 1.2)},
      {"background's own bright colour", 254, 254, 0, scaled(ColorIndexRgb(254), 0.8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcDsPoint point(1, 0, {0, 0});
    point.colorIndex = c.index;
    // Set in every case, so the indexed ones also show that the true colour is ignored unless the
    // index is -1.
    point.trueColor = 0x123456;
    EXPECT_EQ(ResolveColor(point, c.backgroundIndex, c.backgroundRgb), c.expected);
  }
}

TEST(DisplayPrimitivesTest, HiddenGroupDrawsNothingAndIsNotSelectable) {
  SurfaceFixture f;
  FcDsGroupEnts group;
  group.Add(std::make_unique<FcDsLine>(1, 0, FcPoint2d{1, 1}, FcPoint2d{2, 2}));
  group.Draw(f.surface);
  EXPECT_TRUE(group.drawn);
  EXPECT_TRUE(group.InsideWindow({0, 0}, {3, 3}));
  // Drops the calls of the visible draw, so that the empty log below speaks for the hidden one
  // alone.
  f.device->calls.clear();
  group.visible = false;
  group.Draw(f.surface);
  EXPECT_FALSE(group.drawn);
  EXPECT_TRUE(f.device->calls.empty());
  EXPECT_FALSE(group.CrossesWindow({0, 0}, {3, 3}));
}

TEST(DisplayPrimitivesTest, PrintingUsesTheRotatedOperationsAndKeepsNoCache) {
  SurfaceFixture f;
  FcDsPolyPolygon rings(1, 0);
  const FcPoint2d corners[3] = {{10, 10}, {20, 10}, {20, 20}};
  const std::int32_t counts[1] = {3};
  rings.SetRings(1, corners, counts);
  rings.Draw(f.surface);
  EXPECT_TRUE(rings.deviceCacheValid);
  // Printing goes through a different device operation and leaves the cache invalid, so the next
  // screen draw has to work out its points afresh.
  rings.DrawRotated(f.surface);
  EXPECT_FALSE(rings.deviceCacheValid);
  EXPECT_EQ(f.device->calls, (std::vector<std::string>{"PolyPolygon rings 1 first 3", "PolyPolygonRotated 1"}));
}

TEST(DisplayPrimitivesTest, BadRingCountsLeaveNoPoints) {
  FcDsPolyPolygon rings(1, 0);
  const FcPoint2d corners[3] = {{10, 10}, {20, 10}, {20, 20}};
  // The first ring alone would be valid, but one negative count rejects the whole set; the counts
  // also add up to 2, so checking only their sum against the three points would not catch it.
  const std::int32_t counts[2] = {3, -1};
  rings.SetRings(2, corners, counts);
  EXPECT_TRUE(rings.GetPoints().empty());
}

// Rings handed over as lists keep the lists' own storage, with the points
// past the counts dropped, and hand it back to be filled again; counts
// that do not fit the points leave none.
TEST(DisplayPrimitivesTest, RingsTakenOverKeepTheirStorage) {
  struct Case {
    const char* what;
    std::vector<FcPoint2d> points;
    std::vector<std::int32_t> counts;
    std::size_t kept;
  };
  // Five points, one more than the square needs: counts {3, 2} use them all, {4} leaves the fifth
  // to be dropped, and {4, 2} asks for six and is refused.
  const std::vector<FcPoint2d> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {5, 5}};
  const Case cases[] = {
      {"two rings", square, {3, 2}, 5},
      {"a point past the counts", square, {4}, 4},
      {"more points counted than given", square, {4, 2}, 0},
      {"a negative count", square, {4, -1}, 0},
      {"no rings", square, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FcDsPolyPolygon rings(1, 0);
    std::vector<FcPoint2d> points = c.points;
    // Remembered before the move, because the address of the buffer is what proves that the points
    // were taken over and not copied.
    const FcPoint2d* storage = points.data();
    rings.SetRings(std::move(points), std::vector<std::int32_t>(c.counts));
    ASSERT_EQ(rings.GetPoints().size(), c.kept);
    if (c.kept == 0) {
      EXPECT_TRUE(rings.GetRingCounts().empty());
      continue;
    }
    EXPECT_EQ(rings.GetPoints().data(), storage);
    EXPECT_EQ(rings.GetRingCounts(), c.counts);
    EXPECT_EQ(rings.GetPoints().front(), c.points.front());
    std::vector<FcPoint2d> back;
    std::vector<std::int32_t> backCounts;
    // Handing the lists back leaves the primitive with neither points nor counts, while the buffer
    // returns at the same address, ready to be refilled.
    rings.GiveBackRings(back, backCounts);
    EXPECT_EQ(back.data(), storage);
    EXPECT_EQ(back.size(), c.kept);
    EXPECT_EQ(backCounts, c.counts);
    EXPECT_TRUE(rings.GetPoints().empty());
    EXPECT_TRUE(rings.GetRingCounts().empty());
  }
}

}  // namespace
