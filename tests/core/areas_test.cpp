#include "core/areas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "core/arcs.h"
#include "core/bulged_areas.h"
#include "tests/support/tolerances.h"
#include "tests/support/zigzag_outline.h"

namespace {

std::vector<PolylineVertex> Vertices(std::initializer_list<std::array<double, 3>> xyb) {
  std::vector<PolylineVertex> out;
  for (const auto& v : xyb) {
    PolylineVertex vertex;
    vertex.x = v[0];
    vertex.y = v[1];
    vertex.bulge = v[2];
    out.push_back(vertex);
  }
  return out;
}

// The outline with every arc replaced by many short chords, as an
// independent measure of a bulged outline's area.
std::vector<FcPoint2d> Densify(const std::vector<PolylineVertex>& loop) {
  std::vector<FcPoint2d> points;
  for (std::size_t k = 0; k < loop.size(); ++k) {
    FcPoint2d from{loop[k].x, loop[k].y};
    const PolylineVertex& next = loop[(k + 1) % loop.size()];
    points.push_back(from);
    FcPoint2d centre;
    double radius = 0.0;
    if (ArcFromChordBulge(from, loop[k].bulge, {next.x, next.y}, centre, nullptr, &radius) == 0) {
      continue;
    }
    double sweep = 4.0 * std::atan(loop[k].bulge);
    double start = std::atan2(from.y - centre.y, from.x - centre.x);
    const int steps = 600;
    for (int i = 1; i < steps; ++i) {
      double a = start + sweep * i / steps;
      points.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
  }
  return points;
}

TEST(PolygonArea, IsAbsoluteShoelaceArea) {
  const std::vector<FcPoint2d> ccw{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const std::vector<FcPoint2d> cw{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  const std::vector<FcPoint2d> eight{{0, 0}, {2, 2}, {2, 0}, {0, 2}};
  EXPECT_DOUBLE_EQ(PolygonArea(ccw), 1.0);
  EXPECT_DOUBLE_EQ(PolygonArea(cw), 1.0);
  EXPECT_EQ(PolygonArea(std::span<const FcPoint2d>(ccw).first(2)), 0.0);
  EXPECT_EQ(PolygonArea(eight), 0.0);
}

TEST(SelfCrossingPolygonArea, AddsTheLoopsInsteadOfCancellingThem) {
  struct Case {
    std::vector<FcPoint2d> outline;
    double area;
  } cases[] = {
      {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 2.0},
      {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.0},
      // Crosses twice: loops of 5/6, 2/3 and 5/6.
      {{{0, 0}, {1, 0}, {2, 1}, {3, 0}, {4, 0}, {4, 1}, {2, 0}, {0, 1}}, 7.0 / 3.0},
      {{{0, 0}, {1, 1}}, 0.0},
      // A vertex on an edge with both its edges on one side of it only
      // touches the edge there: the outline is cut at its one crossing
      // alone, into two loops that touch at that vertex.
      {{{6, 7}, {8, 8}, {7, 3}, {7, 6}, {3, 0}, {7, 4}}, 64.0 / 9.0},
      // Three passes through one point, two of them doubling back on one
      // line.
      {{{1, 4}, {8, 6}, {0, 4}, {2, 4}, {3, 2}, {0, 5}}, 2.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(SelfCrossingPolygonArea(c.outline), c.area, kNear);
  }
}

TEST(SplitPolygonAtCrossings, CutsAFigureEightIntoTwoTriangles) {
  const std::vector<FcPoint2d> eight{{0, 0}, {2, 2}, {2, 0}, {0, 2}};
  LoopList<FcPoint2d> loops;
  SplitPolygonAtCrossings(eight, loops);
  ASSERT_EQ(loops.sizes, (std::vector<int>{3, 3}));
  const FcPoint2d expected[] = {{0, 0}, {1, 1}, {0, 2}, {2, 2}, {2, 0}, {1, 1}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(loops.points[i].x, expected[i].x, kNear);
    EXPECT_NEAR(loops.points[i].y, expected[i].y, kNear);
  }
}

TEST(PolylineArea, AddsOrRemovesTheCircularSegments) {
  const double segment = 0.78125 * (4 * std::atan(0.5) - std::sin(4 * std::atan(0.5)));
  struct Case {
    std::vector<PolylineVertex> loop;
    double area;
  } cases[] = {
      {Vertices({{0, 0, 1}, {2, 0, 1}}), kPi},
      {Vertices({{0, 0, 1}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}), 4 + kPi / 2},
      {Vertices({{0, 0, -1}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}), 4 - kPi / 2},
      {Vertices({{0, 0, 0.5}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}), 4 + segment},
      {Vertices({{0, 0, -0.5}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}), 4 - segment},
      // Clockwise outline: the signs of the bulges swap roles.
      {Vertices({{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, -1}}), 4 + kPi / 2},
      {Vertices({{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}}), 2.0},
      {Vertices({{0, 0, 1}}), 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(PolylineArea(c.loop), c.area, kNear);
  }
}

// Where passes of an outline only touch, they are not cut apart: a loop
// cut off there could lie in a hole of the rest and be wound against it,
// and its area would count where the outline encloses nothing. Each
// outline is measured from every vertex.
TEST(PolylineArea, PassesThatOnlyTouchAreNotCut) {
  struct Case {
    const char* what;
    std::vector<PolylineVertex> outline;
    double area;
  } cases[] = {
      {"a C whose tips touch at a vertex, round a hole of 5",
       Vertices({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 2, 0}, {1, 3, 0}, {3, 3, 0}, {3, 1, 0}, {1, 1, 0},
                 {0, 2, 0}}),
       11.0},
      {"a square round a square hole, joined by an edge run back over",
       Vertices({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 5, 0}, {3, 5, 0}, {3, 7, 0}, {7, 7, 0}, {7, 3, 0},
                 {3, 3, 0}, {3, 5, 0}, {0, 5, 0}}),
       84.0},
      {"a half disc round a circle wound against it, touching its base",
       Vertices({{-2, 0, 0}, {0, 0, -1}, {0, 1, -1}, {0, 0, 0}, {2, 0, 1}}), 1.75 * kPi},
      // Here the passes cross where they touch, the circle's arc passing
      // from below the base to above it: both loops are wound alike.
      {"a half disc round a circle wound with it, touching its base",
       Vertices({{-2, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 0, 0}, {2, 0, 1}}), 2.25 * kPi},
      {"a square with a half circle on its top edge, touching it at its middle from outside",
       Vertices({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 2, -1}, {1, 3, -1}, {1, 2, 0}, {0, 2, 0}}), 4.0 + 0.25 * kPi},
  };
  for (const Case& c : cases) {
    for (std::size_t first = 0; first < c.outline.size(); ++first) {
      SCOPED_TRACE(testing::Message() << c.what << ", from vertex " << first);
      std::vector<PolylineVertex> turned(c.outline);
      std::rotate(turned.begin(), turned.begin() + static_cast<std::ptrdiff_t>(first), turned.end());
      EXPECT_NEAR(PolylineArea(turned), c.area, 1e-9 * c.area);
    }
  }
}

// Where an outline runs again over a stretch it ran before, the same way,
// the order of its passes along that stretch must be the same at both
// ends of it, or the loops cut there would cross and count an overlap
// twice. Here an edge drawn twice, or two edges along one line, run
// beside others through points where several passes meet. Each outline is
// measured from every vertex and gives the integral of |winding|.
TEST(SelfCrossingPolygonArea, StretchesRunTwiceTheSameWayMeasureAlikeFromEveryVertex) {
  const struct Case {
    std::vector<FcPoint2d> outline;
    double area;
  } cases[] = {
      {{{0, 0}, {0, 4}, {0, 1}, {1, 0}, {2, 2}, {0, 1}, {1, 0}}, 2.0},
      {{{3, 3}, {4, 0}, {3, 2}, {0, 2}, {0, 4}, {3, 1}, {3, 2}, {1, 2}, {3, 0}}, 5.0},
      {{{2, 2}, {0, 4}, {3, 3}, {3, 4}, {1, 0}, {0, 2}, {3, 0}, {3, 4}}, 83.0 / 14.0},
      {{{0, 4}, {1, 4}, {0, 2}, {4, 4}, {4, 0}, {2, 0}, {1, 4}, {0, 2}}, 10.0},
  };
  for (const Case& c : cases) {
    for (std::size_t first = 0; first < c.outline.size(); ++first) {
      SCOPED_TRACE(testing::Message() << c.outline.size() << " corners from " << first);
      std::vector<FcPoint2d> turned(c.outline);
      std::rotate(turned.begin(), turned.begin() + static_cast<std::ptrdiff_t>(first), turned.end());
      EXPECT_NEAR(SelfCrossingPolygonArea(turned), c.area, kNear);
    }
  }
}

TEST(PolylineArea, MatchesTheDensifiedOutline) {
  const std::vector<PolylineVertex> outlines[] = {
      // An arc over a notch whose edges cross the arc's chord.
      Vertices({{0, 0, -1}, {2, 0, 0}, {1.5, -1, 0}, {1, 0.5, 0}, {0.5, -1, 0}}),
      // Figure eights whose crossing lies on lines, on a line and an arc,
      // and on two arcs.
      Vertices({{0, 0, 0}, {2, 2, 0.2}, {2, 0, 0}, {0, 2, -0.2}}),
      Vertices({{0, 0, 0.1}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}}),
      Vertices({{0, 0, 0.1}, {2, 2, 0}, {2, 0, 0.1}, {0, 2, 0}}),
      // Adjacent arcs crossing away from their shared vertex.
      Vertices({{0, 0, 0}, {4, 0, 0}, {4, 3, 1.5}, {2, 3, -1.5}, {0, 3, 0}}),
      // Two large arcs on one chord.
      Vertices({{0, 0, 2}, {2, 0, 2}}),
      // Teeth of arcs, each crossed by the closing chord.
      Vertices({{0, 0, 0}, {1, -1, 0.3}, {2, 1, -0.3}, {3, -1, 0.3}, {4, 1, -0.3}, {5, -1, 0}, {6, 0, 0}}),
  };
  for (const auto& outline : outlines) {
    SCOPED_TRACE(outline.size());
    EXPECT_NEAR(PolylineArea(outline), SelfCrossingPolygonArea(Densify(outline)), 1e-4);
  }
}

TEST(EllipseArcArea, MeasuresBetweenArcAndChord) {
  struct Case {
    double start, end, area;
  } cases[] = {
      {0, kTwoPi, 2 * kPi},      {0.3, 0.3 + kTwoPi, 2 * kPi},  {0, kPi, kPi},
      {0, kHalfPi, kHalfPi - 1}, {0, 1.5 * kPi, 1.5 * kPi + 1}, {kHalfPi, kPi, kHalfPi - 1},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(EllipseArcArea(2, 1, c.start, c.end), c.area, kNear) << c.start << " " << c.end;
  }
}

TEST(PolygonHasInsideTriangleCentroid, FollowsTheWinding) {
  const std::vector<FcPoint2d> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const std::vector<FcPoint2d> squareCw{{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  // The first centroid lies outside, under the notch.
  const std::vector<FcPoint2d> notched{{0, 0}, {2, 1}, {4, 0}, {2, 4}};
  const std::vector<FcPoint2d> notchedCw{{2, 4}, {4, 0}, {2, 1}, {0, 0}};
  EXPECT_TRUE(PolygonHasInsideTriangleCentroid(square));
  EXPECT_FALSE(PolygonHasInsideTriangleCentroid(squareCw));
  EXPECT_TRUE(PolygonHasInsideTriangleCentroid(notched));
  EXPECT_FALSE(PolygonHasInsideTriangleCentroid(notchedCw));
  EXPECT_TRUE(PolygonHasInsideTriangleCentroid(std::span<const FcPoint2d>(squareCw).first(2)));
}

}  // namespace

// A closing vertex a rounding error away from the first one, as outlines
// from other programs repeat their first vertex, adds nothing to the area,
// whichever side of the first it falls and whatever bulge it carries.
TEST(PolylineArea, IgnoresAClosingVertexOnTheFirst) {
  const std::vector<PolylineVertex> outlines[] = {
      Vertices({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0.25}}),
      Vertices({{0, 0, 0.4}, {10, 0, 0}, {10, 10, -0.3}, {0, 10, 0.25}}),
      Vertices({{0, 0, 0}, {20, 0, 0.5}, {20, 12, 0}, {5, 15, 0}, {0, 12, 0.25}}),
  };
  for (const auto& outline : outlines) {
    for (const FcPoint2d off : {FcPoint2d{1e-14, 0}, FcPoint2d{0, -1e-14}, FcPoint2d{-1e-14, 1e-14}}) {
      for (const double bulge : {0.0, 0.4}) {
        std::vector<PolylineVertex> closed = outline;
        PolylineVertex again = outline.front();
        again.x += off.x;
        again.y += off.y;
        again.bulge = bulge;
        closed.push_back(again);
        SCOPED_TRACE(testing::Message() << outline.size() << " vertices, off " << off.x << "," << off.y << ", bulge "
                                        << bulge);
        EXPECT_NEAR(PolylineArea(closed), PolylineArea(outline), kNear);
      }
    }
  }
}

// A square of side s with corners rounded to radius r about its own
// corners, as an outward offset makes it: the corners of one a few
// millionths wide, 1.4e-7 across, were dropped as edges of no length, and
// the sides of one 1e6 wide were taken to cross 0.05 past their ends. Each
// is measured from every vertex, near the origin and far from it.
TEST(PolylineArea, RoundedSquaresOfAnySizeMeasureTheirCorners) {
  const double q = std::tan(kPi / 8);
  for (const auto& [side, r] : {std::pair{3e-6, 1e-7}, std::pair{1e6, 0.05}, std::pair{1.0, 0.05}}) {
    for (const double shift : {0.0, 12929.461585}) {
      const std::vector<PolylineVertex> outline =
          Vertices({{shift, shift - r, 0}, {shift + side, shift - r, q}, {shift + side + r, shift, 0},
                    {shift + side + r, shift + side, q}, {shift + side, shift + side + r, 0},
                    {shift, shift + side + r, q}, {shift - r, shift + side, 0}, {shift - r, shift, q}});
      const double area = side * side + 4 * side * r + kPi * r * r;
      // Far out, the corners round by units of the last place there.
      const double slack = 1e-9 * area + 64 * std::numeric_limits<double>::epsilon() * shift * 4 * (side + 2 * r);
      for (std::size_t first = 0; first < outline.size(); ++first) {
        std::vector<PolylineVertex> turned = outline;
        std::rotate(turned.begin(), turned.begin() + static_cast<std::ptrdiff_t>(first), turned.end());
        SCOPED_TRACE(testing::Message() << "side " << side << ", moved by " << shift << ", from vertex " << first);
        EXPECT_NEAR(PolylineArea(turned), area, slack);
      }
    }
  }
}

// An open zigzag whose closing chord crosses every tooth: the outline is
// cut into a triangle per crossing and one more, 3/4 at each end and 1/2
// between. Each edge is made once and each pair of edges whose boxes meet
// tried once, not again for every piece cut off.
TEST(PolylineArea, MakesEachEdgeOnceHoweverOftenTheOutlineCrossesItself) {
  const int teeth = 2000;
  const std::vector<PolylineVertex> vertices = ZigzagOutline(teeth);
  std::vector<FcPoint2d> zigzag;
  for (const PolylineVertex& vertex : vertices) zigzag.push_back(VertexPoint(vertex));
  const double area = 1.5 + 0.5 * (teeth - 3);
  struct Case {
    const char* what;
    std::function<double()> measure;
  } cases[] = {
      {"polyline", [&] { return PolylineArea(vertices); }},
      {"points", [&] { return SelfCrossingPolygonArea(zigzag); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t checksBefore = BulgedCrossingChecksOnThisThread();
    const std::size_t edgesBefore = BulgedEdgesMadeOnThisThread();
    EXPECT_NEAR(c.measure(), area, 1e-9 * area);
    EXPECT_EQ(BulgedEdgesMadeOnThisThread() - edgesBefore, zigzag.size());
    EXPECT_LE(BulgedCrossingChecksOnThisThread() - checksBefore, 4u * zigzag.size());
  }
}
