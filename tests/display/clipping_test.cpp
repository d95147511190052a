/*
 * Checks the clipping of segments, rings, sets of rings, infinite lines and rays to a window,
 * first in world coordinates and then through FcViewTransform to device pixels. Most tests run a
 * table of cases on the window from (0, 0) to (10, 10) and compare points in order, so a different
 * starting vertex counts as a failure. The test of rings on the window's sides compares the
 * covered area instead. The last test takes the world clipping as its reference for the device
 * clipping.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "core/point_in_polygon.h"
#include "display/clipping.h"
#include "tests/support/tolerances.h"

namespace {

const FcClipWindow kWindow{0.0, 0.0, 10.0, 10.0};

// The order matters as well as the positions.
void ExpectPoints(const std::vector<FcPoint2d>& got, const std::vector<FcPoint2d>& want, const char* what) {
  // Stops here when the sizes differ, since the loop below indexes both lists by the size of the
  // first.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, kNear) << what << " point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, kNear) << what << " point " << i;
  }
}

// q1 and q2 are the ends after clipping, and each code names the side that moved its end, or says
// that it did not move. For an invisible segment these are not compared.
struct SegmentCase {
  const char* what;
  FcPoint2d p1, p2;
  bool visible;
  FcPoint2d q1, q2;
  int code1, code2;
};

TEST(ClipSegmentByEdges, RegionPairs) {
  // Touching the window is not treated alike in both directions: a segment that comes from outside
  // and ends on the left line is invisible, while the same one reversed is visible as a single
  // point. A corner can also give a single point with two different codes: from (-1, 11) to (11,
  // -121) the line falls 11 for each unit of x and meets both the left and the bottom side at (0,
  // 0).
  const SegmentCase cases[] = {
      {"inside", {2, 3}, {8, 7}, true, {2, 3}, {8, 7}, kClipUnmoved, kClipUnmoved},
      {"on the left line from outside", {-5, 5}, {0, 5}, false, {}, {}, 0, 0},
      {"same segment reversed", {0, 5}, {-5, 5}, true, {0, 5}, {0, 5}, kClipUnmoved, kClipLeft},
      {"touches the top-left corner", {-5, 5}, {5, 15}, false, {}, {}, 0, 0},
      {"top-left to bottom-right through a corner", {-1, 11}, {11, -121}, true, {0, 0}, {0, 0}, kClipLeft,
       kClipBottom},
      {"opposite corners", {-5, 15}, {15, -5}, true, {0, 10}, {10, 0}, kClipLeft, kClipRight},
      {"opposite corners passing outside", {-1, 30}, {30, -1}, false, {}, {}, 0, 0},
      {"left to right", {-5, 5}, {15, 5}, true, {0, 5}, {10, 5}, kClipLeft, kClipRight},
      {"inside to the top-right region", {5, 5}, {15, 20}, true, {5, 5}, {25.0 / 3.0, 10}, kClipUnmoved, kClipTop},
      {"adjacent edge regions", {12, 5}, {5, -3}, true, {10, 19.0 / 7.0}, {7.625, 0}, kClipRight, kClipBottom},
      {"edge region to the far corner, at the corner", {-5, 5}, {15, -15}, false, {}, {}, 0, 0},
      {"edge region to the far corner", {-5, 5}, {15, -5}, true, {0, 2.5}, {5, 0}, kClipLeft, kClipBottom},
      {"wholly below", {-5, -1}, {15, -2}, false, {}, {}, 0, 0},
  };
  for (const auto& c : cases) {
    // The function clips the coordinates in place, so it gets copies and the case stays as
    // written.
    double x1 = c.p1.x, y1 = c.p1.y, x2 = c.p2.x, y2 = c.p2.y;
    int code1 = -1, code2 = -1;
    ASSERT_EQ(ClipSegmentByEdges(x1, y1, x2, y2, code1, code2, 0, 0, 10, 10), c.visible) << c.what;
    if (!c.visible) continue;
    ExpectPoints({{x1, y1}, {x2, y2}}, {c.q1, c.q2}, c.what);
    EXPECT_EQ(code1, c.code1) << c.what;
    EXPECT_EQ(code2, c.code2) << c.what;
  }
}

struct RingCase {
  const char* what;
  std::vector<FcPoint2d> ring;
  bool convex;
  bool visible;
  std::vector<FcPoint2d> want;
};

TEST(ClipPolygonToWindow, RingsAndTurningCorners) {
  const std::vector<FcPoint2d> around{{-5, -5}, {15, -5}, {15, 15}, {-5, 15}};
  // The starting vertex differs between the two functions: around the window the general one
  // begins at (10, 0) and the convex one at (0, 0), and a ring inside comes out of the general one
  // from its second vertex on. For the triangle at the bottom right, the slanted edge y = x - 6
  // cuts the window at (10, 4) and (6, 0), and the corner (10, 0) has to be added to close the
  // ring. An edge of 5e-8 must not change that result.
  const RingCase cases[] = {
      {"surrounding ring", around, false, true, {{10, 0}, {10, 10}, {0, 10}, {0, 0}}},
      {"surrounding convex ring", around, true, true, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
      {"outside, not surrounding", {{20, 20}, {30, 20}, {30, 30}}, false, false, {}},
      {"inside", {{1, 1}, {9, 1}, {5, 9}}, false, true, {{9, 1}, {5, 9}, {1, 1}}},
      {"bottom-right corner, counterclockwise",
       {{4, -2}, {14, -2}, {14, 8}},
       false,
       true,
       {{10, 4}, {6, 0}, {10, 0}}},
      {"bottom-right corner, clockwise", {{4, -2}, {14, 8}, {14, -2}}, false, true, {{6, 0}, {10, 4}, {10, 0}}},
      {"bottom-right corner, convex", {{4, -2}, {14, -2}, {14, 8}}, true, true, {{10, 4}, {6, 0}, {10, 0}}},
      {"tiny edge ignored",
       {{4, -2}, {14, -2}, {14, -2 + 5e-8}, {14, 8}},
       false,
       true,
       {{10, 4}, {6, 0}, {10, 0}}},
      {"band across the window",
       {{-5, 2}, {15, 2}, {15, 4}, {-5, 4}},
       false,
       true,
       {{0, 2}, {10, 2}, {10, 4}, {0, 4}}},
  };
  for (const auto& c : cases) {
    std::vector<FcPoint2d> out;
    // The flag picks the function under test; it is not an argument to the clipping.
    const bool visible = c.convex ? ClipConvexPolygonToWindow(kWindow, c.ring, out)
                                  : ClipPolygonToWindow(kWindow, c.ring, out);
    ASSERT_EQ(visible, c.visible) << c.what;
    if (visible) ExpectPoints(out, c.want, c.what);
  }
}

// Rings that run along the window's sides or touch the diagonals beyond
// its corners: the clipped ring must cover, at every pixel centre of the
// window, what the ring covers there; these once came out as the whole
// window or as nothing.
TEST(ClipPolygonToWindow, RingsOnTheSidesCoverWhatTheRingCovers) {
  // No expected vertices are given, because the same area can be drawn by different rings.
  const struct {
    const char* what;
    std::vector<FcPoint2d> ring;
  } cases[] = {
      {"outside, along the top side", {{-2, 10}, {12, 10}, {5, 15}}},
      {"outside, along the left side", {{0, -3}, {0, 14}, {-5, 5}}},
      {"the window itself", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
      {"the window itself, clockwise", {{0, 10}, {10, 10}, {10, 0}, {0, 0}}},
      {"the left half", {{0, 0}, {5, 0}, {5, 10}, {0, 10}}},
      {"a band on the bottom side, wider than the window", {{-5, 0}, {15, 0}, {15, 5}, {-5, 5}}},
      {"outside, a vertex on the diagonal beyond a corner", {{20, 10}, {20, 0}, {15, -5}}},
      {"the same, clockwise", {{15, -5}, {20, 0}, {20, 10}}},
      {"across the window, a vertex on the diagonal beyond a corner", {{5, 2}, {15, -5}, {20, 20}, {-5, 20}}},
  };
  for (const auto& c : cases) {
    std::vector<FcPoint2d> out;
    const bool visible = ClipPolygonToWindow(kWindow, c.ring, out);
    // The centres run from 0.5 to 9.5 both ways, 100 for each ring, and none lies on a side of the
    // window.
    for (double x = 0.5; x < 10; ++x) {
      for (double y = 0.5; y < 10; ++y) {
        const FcPoint2d q{x, y};
        // A ring reported as invisible counts as covering nothing, whatever is in out.
        ASSERT_EQ(visible && PointInPolygon(q, out) > 0, PointInPolygon(q, c.ring) > 0)
            << c.what << " at " << x << ", " << y;
      }
    }
  }
}

TEST(ClipPolyPolygonToWindow, DropsVanishedRingsAndRefusesBadCounts) {
  // Three triangles lie one after another, and the counts say where each ends. The middle one is
  // outside the window, so it leaves neither points nor a zero count.
  const std::vector<FcPoint2d> points{{1, 1}, {9, 1}, {5, 9}, {20, 20}, {30, 20}, {30, 30}, {2, 2}, {3, 2}, {3, 3}};
  const std::int32_t counts[] = {3, 3, 3};
  std::vector<FcPoint2d> out;
  std::vector<std::int32_t> outCounts;
  ASSERT_TRUE(ClipPolyPolygonToWindow(kWindow, points, counts, out, outCounts));
  EXPECT_EQ(outCounts, (std::vector<std::int32_t>{3, 3}));
  EXPECT_EQ(out.size(), 6u);

  // These counts ask for 10 points where there are 9.
  const std::int32_t tooMany[] = {3, 7};
  EXPECT_FALSE(ClipPolyPolygonToWindow(kWindow, points, tooMany, out, outCounts));
  const std::int32_t negative[] = {-1};
  EXPECT_FALSE(ClipPolyPolygonToWindow(kWindow, points, negative, out, outCounts));
  // The counts of the successful call above do not survive the refusals.
  EXPECT_TRUE(outCounts.empty());
}

// The window (0, 0)-(10, 10) shown on a square of the given pixels.
FcViewTransform WindowView(int pixels) {
  FcViewTransform view;
  view.x1 = 10;
  view.y1 = 10;
  view.deviceX1 = pixels;
  view.deviceY1 = pixels;
  // Called once the window and device corners are set, before the view is used. With 100 pixels
  // the scale is 10 pixels to a unit, and y grows the same way on both sides.
  view.Update();
  return view;
}

TEST(ClipLines, InfiniteLinesAndRays) {
  const FcViewTransform view = WindowView(100);
  FcPoint2d e1, e2;
  ASSERT_TRUE(view.ClipInfiniteLine({-3, -3}, {20, 20}, e1, e2)) << "through two corners";
  ExpectPoints({e1, e2}, {{0, 0}, {10, 10}}, "diagonal");
  // Both points lie to the right of the window; they just fix the line, which runs on past them in
  // both directions.
  ASSERT_TRUE(view.ClipInfiniteLine({100, 5}, {101, 5}, e1, e2));
  ExpectPoints({e1, e2}, {{0, 5}, {10, 5}}, "horizontal");
  EXPECT_FALSE(view.ClipInfiniteLine({0, 20}, {1, 20}, e1, e2));
  // A ray starts at its first point and runs on past the second, so an inside start is kept and
  // the far end is on the window's side.
  ASSERT_TRUE(view.ClipRay({5, 5}, {20, 5}, e1, e2));
  ExpectPoints({e1, e2}, {{5, 5}, {10, 5}}, "ray from inside");
  ASSERT_TRUE(view.ClipRay({-5, 5}, {0, 5}, e1, e2));
  ExpectPoints({e1, e2}, {{0, 5}, {10, 5}}, "ray from outside");
  // The infinite line through these points would cross the window, but the ray starts beyond it
  // and runs further away.
  EXPECT_FALSE(view.ClipRay({20, 5}, {30, 5}, e1, e2)) << "pointing away";
}

TEST(ClipToDevice, ConvertsAndRounds) {
  const FcViewTransform view = WindowView(100);
  int codes[2];
  FcDevicePoint d1, d2;
  // y is 0.25 times 10, exactly 2.5, so this tests a true half. The first end moves to the left
  // side, the second stays inside.
  ASSERT_TRUE(view.ClipSegmentToDevice(codes, {-5, 0.25}, {5, 0.25}, d1, d2));
  EXPECT_EQ(d1, (FcDevicePoint{0, 2})) << "2.5 rounds to the even pixel";
  EXPECT_EQ(d2, (FcDevicePoint{50, 2}));
  EXPECT_EQ(codes[0], kClipLeft);
  EXPECT_EQ(codes[1], kClipUnmoved);
  EXPECT_FALSE(view.ClipSegmentToDevice(codes, {20, 20}, {30, 30}, d1, d2));

  const std::vector<FcPoint2d> around{{-5, -5}, {15, -5}, {15, 15}, {-5, 15}};
  std::vector<FcDevicePoint> ring;
  ASSERT_TRUE(view.ClipPolygonToDevice(around, ring));
  // The same corners in the same order as for the surrounding ring in world coordinates, times 10.
  EXPECT_EQ(ring, (std::vector<FcDevicePoint>{{100, 0}, {100, 100}, {0, 100}, {0, 0}}));
}

// Sets of rings reach the device as the world clipping gives them, point
// for point and ring for ring, converted as each ring is clipped; what
// was there before is replaced, and bad counts leave nothing.
TEST(ClipToDevice, RingSetsAsTheWorldClippingGivesThem) {
  const FcViewTransform view = WindowView(100);
  // In turn: a triangle inside, a diamond with its four tips outside, a triangle outside and a
  // ring around the window. Each edge of the diamond is cut at two sides, which makes 8 points;
  // the outside triangle is dropped and the last ring becomes the 4 corners, hence 3, 8, 4.
  const std::vector<FcPoint2d> points{{1, 1}, {9, 1}, {5, 9},   {-2, 5}, {5, -2}, {12, 5}, {5, 12},
                                      {20, 20}, {30, 20}, {30, 30}, {-5, -5}, {15, -5}, {15, 15}, {-5, 15}};
  const std::int32_t counts[] = {3, 4, 3, 4};
  std::vector<FcPoint2d> world;
  std::vector<std::int32_t> worldCounts;
  ASSERT_TRUE(ClipPolyPolygonToWindow(view.Window(), points, counts, world, worldCounts));
  // Filled beforehand so that anything added to the old contents would show in the sizes.
  std::vector<FcDevicePoint> device{{7, 7}};
  std::vector<std::int32_t> deviceCounts{1};
  ASSERT_TRUE(view.ClipPolyPolygonToDevice(points, counts, device, deviceCounts));
  EXPECT_EQ(deviceCounts, worldCounts);
  // Fixed numbers as well, since the comparison above would also hold if both clippings were wrong
  // alike.
  EXPECT_EQ(deviceCounts, (std::vector<std::int32_t>{3, 8, 4}));
  ASSERT_EQ(device.size(), world.size());
  for (std::size_t i = 0; i < world.size(); ++i) {
    FcDevicePoint converted;
    view.WorldToDevice(world[i].x, world[i].y, &converted.x, &converted.y);
    EXPECT_EQ(device[i], converted) << "point " << i;
  }

  const std::int32_t outside[] = {3};
  // The span begins at the triangle outside the window, and the count takes just that one. With no
  // ring left the result is false, although the counts are valid.
  EXPECT_FALSE(view.ClipPolyPolygonToDevice(std::span(points).subspan(7), outside, device, deviceCounts));
  EXPECT_TRUE(deviceCounts.empty());
  // 23 points are asked for and there are 14.
  const std::int32_t tooMany[] = {3, 20};
  EXPECT_FALSE(view.ClipPolyPolygonToDevice(points, tooMany, device, deviceCounts));
  EXPECT_TRUE(device.empty());
  EXPECT_TRUE(deviceCounts.empty());
}

}  // namespace
