#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/extend_edge_list.h"
#include "tests/support/degree.h"
#include "tests/support/point_expect.h"
#include "tests/support/tolerances.h"

namespace {

std::unique_ptr<FcExtendEdge> Segment(FcPoint2d a, FcPoint2d b) {
  return std::make_unique<FcExtendLineEdge>(a, b, kExtendSegment);
}
std::unique_ptr<FcExtendEdge> Ray(FcPoint2d base, FcPoint2d through) {
  return std::make_unique<FcExtendLineEdge>(base, through, kExtendRay);
}
std::unique_ptr<FcExtendEdge> ArcEdge(FcPoint2d centre, double radius, double startDeg, double endDeg) {
  return std::make_unique<FcExtendArcEdge>(centre, radius, startDeg * kDegree, endDeg * kDegree, false);
}
std::unique_ptr<FcExtendEdge> CircleEdge(FcPoint2d centre, double radius) {
  return std::make_unique<FcExtendArcEdge>(centre, radius, 0.0, 0.0, true);
}

// A line from (0,0) through (10,0) extended at (10,0) against one edge,
// in both edge modes.
TEST(ExtendEdges, LineExtensionStopsAtAnEdgeOnlyWhereTheModeLetsItCount) {
  struct Case {
    const char* what;
    std::unique_ptr<FcExtendEdge> edge;
    bool hitNoExtend;
    bool hitExtend;
    FcPoint2d at;
  };
  Case cases[] = {
      {"segment across the extension", Segment({20, -5}, {20, 5}), true, true, {20, 0}},
      {"segment whose line alone is met", Segment({20, 5}, {20, 15}), false, true, {20, 0}},
      {"ray pointing across", Ray({20, -5}, {20, -4}), true, true, {20, 0}},
      {"ray met behind its base", Ray({20, 5}, {20, 6}), false, true, {20, 0}},
      {"arc met within its range", ArcEdge({30, 0}, 10, 90, 270), true, true, {20, 0}},
      {"arc widened by the tolerance", ArcEdge({30, 0}, 10, 180 + 1e-7 / kDegree * 0.5, 270), true, true, {20, 0}},
      {"arc met only on its circle", ArcEdge({30, 0}, 10, 200, 340), false, true, {20, 0}},
      {"edge at the moving end itself", Segment({10, -5}, {10, 5}), false, false, {}},
      {"edge behind the line", Segment({-5, -5}, {-5, 5}), false, false, {}},
      {"parallel edge", Segment({0, 5}, {30, 5}), false, false, {}},
  };
  for (Case& c : cases) {
    FcExtendEdgeList list;
    list.Add(std::move(c.edge));
    for (const bool extend : {false, true}) {
      FcPoint2d hit{-99, -99};
      const bool found = list.NearestLineExtension({0, 0}, {10, 0}, extend, hit);
      EXPECT_EQ(found, extend ? c.hitExtend : c.hitNoExtend) << c.what << (extend ? " (Extend)" : " (No extend)");
      if (found) ExpectPointNear(hit, c.at, kNear, c.what);
    }
  }
}

TEST(ExtendEdges, TheNearestHitOfAllEdgesWins) {
  FcExtendEdgeList list;
  list.Add(Segment({40, -5}, {40, 5}));
  list.Add(CircleEdge({30, 0}, 5));  // met at 25 and 35
  list.Add(Segment({25, -5}, {25, 5}));
  FcPoint2d hit;
  ASSERT_TRUE(list.NearestLineExtension({0, 0}, {10, 0}, false, hit));
  ExpectPointNear(hit, {25, 0}, kNear);
}

// An arc of radius 10 about the origin from 0 to 90 degrees extended at
// either end.
TEST(ExtendEdges, ArcExtensionMeetsTheFirstEdgeInTheDirectionOfTravel) {
  FcExtendEdgeList list;
  list.Add(Segment({-20, 0}, {0, 0}));     // the negative x axis: 180 degrees
  list.Add(Segment({0, -20}, {0, 0}));     // the negative y axis: 270 degrees
  list.Add(CircleEdge({20, 20}, 5));           // misses the arc's circle
  FcPoint2d hit;
  ASSERT_TRUE(list.NearestArcExtension({0, 0}, 10, 0.0, kPi / 2, true, false, hit));
  ExpectPointNear(hit, {-10, 0}, kNear, "end moving counter-clockwise");
  ASSERT_TRUE(list.NearestArcExtension({0, 0}, 10, kPi / 2, 0.0, false, false, hit));
  ExpectPointNear(hit, {0, -10}, kNear, "start moving clockwise");

  // A line through the centre crosses the circle twice; the crossing behind
  // the moving end is not taken.
  FcExtendEdgeList through;
  through.Add(std::make_unique<FcExtendLineEdge>(FcPoint2d{-1, -1}, FcPoint2d{1, 1}, kExtendInfinite));
  ASSERT_TRUE(through.NearestArcExtension({0, 0}, 10, 0.0, kPi / 2, true, false, hit));
  ExpectPointNear(hit, {-10 / std::sqrt(2.0), -10 / std::sqrt(2.0)}, 1e-7);
}

TEST(ExtendEdges, AConcentricCircularEdgeNeverMeetsAnArc) {
  FcExtendEdgeList list;
  list.Add(CircleEdge({0, 0}, 10));
  list.Add(ArcEdge({0, 0}, 10, 100, 200));
  FcPoint2d hit;
  EXPECT_FALSE(list.NearestArcExtension({0, 0}, 10, 0.0, kPi / 2, true, true, hit));
  FcPoint2dArray crossings;
  EXPECT_EQ(list.ArcCrossings({0, 0}, 10, 0.0, kTwoPi, true, crossings), 0);
}

TEST(ExtendEdges, CrossingsOfLinesAndArcsFollowTheKindsAndTheMode) {
  struct Case {
    const char* what;
    std::unique_ptr<FcExtendEdge> edge;
    FcPoint2d p1, p2;
    ExtendLineKind kind;
    bool extend;
    int count;
  };
  Case cases[] = {
      {"segment edge across a segment", Segment({5, -5}, {5, 5}), {0, 0}, {10, 0}, kExtendSegment, false, 1},
      {"segment edge beyond a segment's end", Segment({15, -5}, {15, 5}), {0, 0}, {10, 0}, kExtendSegment, true, 0},
      {"segment edge met by a ray", Segment({15, -5}, {15, 5}), {0, 0}, {10, 0}, kExtendRay, false, 1},
      {"segment edge behind a ray", Segment({-5, -5}, {-5, 5}), {0, 0}, {10, 0}, kExtendRay, true, 0},
      {"segment edge behind on a line", Segment({-5, -5}, {-5, 5}), {0, 0}, {10, 0}, kExtendInfinite, false, 1},
      {"short segment edge, No extend", Segment({5, 1}, {5, 5}), {0, 0}, {10, 0}, kExtendSegment, false, 0},
      {"short segment edge, Extend", Segment({5, 1}, {5, 5}), {0, 0}, {10, 0}, kExtendSegment, true, 1},
      {"circle edge across a segment", CircleEdge({5, 0}, 2), {0, 0}, {10, 0}, kExtendSegment, false, 2},
      {"tangent circle edge", CircleEdge({5, 2}, 2), {0, 0}, {10, 0}, kExtendSegment, false, 1},
      {"arc edge, one crossing in range", ArcEdge({5, 0}, 2, 90, 270), {0, 0}, {10, 0}, kExtendSegment, false, 1},
      {"arc edge, both with Extend", ArcEdge({5, 0}, 2, 90, 270), {0, 0}, {10, 0}, kExtendSegment, true, 2},
  };
  for (Case& c : cases) {
    FcExtendEdgeList list;
    list.Add(std::move(c.edge));
    FcPoint2dArray crossings;
    EXPECT_EQ(list.LineCrossings(c.p1, c.p2, c.kind, c.extend, crossings), c.count) << c.what;
    EXPECT_EQ(crossings.count, c.count) << c.what;
  }
}

// Edges a unit across and the same a millionth across meet alike. By the
// fixed tolerance, a segment edge a millionth long held a crossing 5e-8
// past its end, and a circle edge 4e-8 off the centre of an arc of its
// size shared that centre, so that the arc neither reached nor crossed it.
TEST(ExtendEdges, EdgesAMillionthAcrossMeetAsTheirUnitImages) {
  for (const double s : {1.0, 1e-6}) {
    SCOPED_TRACE(testing::Message() << "scale " << s);
    FcExtendEdgeList segment;
    segment.Add(Segment({s, -s}, {s, -0.05 * s}));
    FcPoint2dArray crossings;
    EXPECT_EQ(segment.LineCrossings({0, 0}, {2 * s, 0}, kExtendSegment, false, crossings), 0);
    // The arc of radius 0.04 about the origin from 0 to 90 degrees, and a
    // circle of radius 0.02 about its point at 130 degrees.
    const double r = 0.04 * s;
    const FcPoint2d on{r * std::cos(130 * kDegree), r * std::sin(130 * kDegree)};
    FcExtendEdgeList circle;
    circle.Add(CircleEdge(on, 0.02 * s));
    FcPoint2d hit;
    ASSERT_TRUE(circle.NearestArcExtension({0, 0}, r, 0.0, kPi / 2, true, false, hit));
    const double reach = 130 * kDegree - 2 * std::asin(0.25);
    ExpectPointNear(hit, {r * std::cos(reach), r * std::sin(reach)}, 1e-9 * s);
    EXPECT_EQ(circle.ArcCrossings({0, 0}, r, 90 * kDegree, 180 * kDegree, false, crossings), 2);
  }
}

// A polyline arc segment is the counter-clockwise arc from its vertex for a
// positive bulge and the clockwise one for a negative bulge: a half circle
// over (-10,0)-(10,0) lies above the chord for bulge -1 and below for +1.
TEST(ExtendEdges, PolylineSegmentCrossingsFollowTheBulgeSide) {
  FcExtendEdgeList list;
  list.Add(Segment({0, 0}, {0, 20}));  // the upper half of the y axis
  const PolylineVertex from{-10, 0, 0, 0, 0, -1.0};
  const PolylineVertex to{10, 0};
  FcPoint2dArray crossings;
  ASSERT_EQ(list.PolylineSegmentCrossings(from, to, false, crossings), 1);
  ExpectPointNear(crossings[0], {0, 10}, 1e-7);
  PolylineVertex below = from;
  below.bulge = 1.0;
  EXPECT_EQ(list.PolylineSegmentCrossings(below, to, false, crossings), 0);
  const PolylineVertex straight{-10, 5};
  ASSERT_EQ(list.PolylineSegmentCrossings(straight, {10, 5}, false, crossings), 1);
  ExpectPointNear(crossings[0], {0, 5}, kNear);
}

}  // namespace
