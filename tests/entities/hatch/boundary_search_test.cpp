#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "core/resbuf.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "entities/curves/arc.h"
#include "entities/hatch/boundary_search.h"
#include "entities/curves/circle.h"
#include "entities/curves/ellipse.h"
#include "entities/shapes/line.h"
#include "entities/polylines/polyline.h"
#include "entities/curves/spline.h"
#include "platform/thread_slot.h"

namespace {

struct Found {
  int status = 0;
  std::vector<PolylineVertex> vertices;
  bool closed = false;
};

class BoundarySearchTest : public testing::Test {
 protected:
  void SetUp() override { CurrentThreadSlot().graph = &graph; }
  void TearDown() override {
    candidates.RemoveAll(true);
    CurrentThreadSlot() = {};
  }

  void AddLine(FcPoint2d a, FcPoint2d b) {
    auto* line = new FcLine;
    line->SetStartPoint(a);
    line->SetEndPoint(b);
    candidates.Add(line);
  }

  // Four separate lines around a box, each drawn either way.
  void AddBox(FcPoint2d low, FcPoint2d high, bool reversed) {
    const FcPoint2d corners[] = {low, {high.x, low.y}, high, {low.x, high.y}};
    for (int i = 0; i < 4; ++i) {
      const FcPoint2d& a = corners[i];
      const FcPoint2d& b = corners[(i + 1) % 4];
      reversed ? AddLine(b, a) : AddLine(a, b);
    }
  }

  Found Search(FcPoint2d pick) {
    FcEntitySets result(16);
    Found found;
    found.status = BuildHatchBoundaryLoops(pick, candidates, result);
    if (result.GetCount() == 1) {
      auto* polyline = dynamic_cast<FcPolyline*>(result.GetAt(0));
      if (polyline != nullptr) {
        found.vertices = polyline->GetVertices();
        found.closed = polyline->IsClosed();
      }
    }
    result.RemoveAll(true);
    return found;
  }

  FcGraph graph;
  FcEntitySets candidates{16};
};

void ExpectFoundVertices(const Found& found, const std::vector<FcPoint2d>& points, const std::vector<double>& bulges) {
  ASSERT_EQ(found.status, kStatusDone);
  EXPECT_TRUE(found.closed);
  ASSERT_EQ(found.vertices.size(), points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(found.vertices[i].x, points[i].x, 1e-9) << i;
    EXPECT_NEAR(found.vertices[i].y, points[i].y, 1e-9) << i;
    EXPECT_NEAR(found.vertices[i].bulge, bulges[i], 1e-9) << i;
  }
}

TEST_F(BoundarySearchTest, FourLinesGiveACounterClockwiseLoopFromTheRaysHit) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    candidates.RemoveAll(true);
    AddBox({0, 0}, {10, 10}, reversed);
    ExpectFoundVertices(Search({5, 5}), {{10, 5}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 5}}, {0, 0, 0, 0, 0, 0});
  }
}

TEST_F(BoundarySearchTest, ACircleGivesItsArcPiecesAsBulges) {
  auto* circle = new FcCircle;
  circle->SetCenter({0, 0});
  circle->SetRadius(2);
  candidates.Add(circle);
  // The ray from the point meets the upper half at t; the loop runs from
  // there over the top, along the lower half and back up to t.
  const double t = std::asin(0.25);
  const FcPoint2d hit{2 * std::cos(t), 0.5};
  ExpectFoundVertices(Search({0.5, 0.5}), {hit, {-2, 0}, {2, 0}, hit},
                      {std::tan((kPi - t) / 4), 1, std::tan(t / 4), 0});
}

// Curves without arcs of their own give their chords: the loop around a
// point inside an ellipse runs along it, counter-clockwise.
TEST_F(BoundarySearchTest, AnEllipseGivesALoopAlongItsChords) {
  auto* ellipse = new FcEllipse;
  ellipse->SetCenter({0, 0});
  ellipse->SetMajorAxis({4, 0});
  ellipse->SetRadiusRatio(0.5);
  candidates.Add(ellipse);
  const Found found = Search({0.5, 0.2});
  ASSERT_EQ(found.status, kStatusDone);
  ASSERT_GT(found.vertices.size(), 20u);
  double area = 0.0;
  for (std::size_t i = 0; i + 1 < found.vertices.size(); ++i) {
    const PolylineVertex& a = found.vertices[i];
    const PolylineVertex& b = found.vertices[i + 1];
    area += a.x * b.y - b.x * a.y;
    EXPECT_NEAR(a.x * a.x / 16 + a.y * a.y / 4, 1.0, 1e-2);
  }
  EXPECT_NEAR(area / 2, kPi * 4 * 2, 0.1);
}

// A spline takes no part in a boundary: three sides of a box closed by a
// spline close nothing.
TEST_F(BoundarySearchTest, ASplineClosesNoBoundary) {
  for (bool spline : {false, true}) {
    SCOPED_TRACE(spline);
    candidates.RemoveAll(true);
    AddLine({0, 10}, {0, 0});
    AddLine({0, 0}, {10, 0});
    AddLine({10, 0}, {10, 10});
    if (spline) {
      auto* top = new FcSPline;
      top->AppendFitPoint({10, 10});
      top->AppendFitPoint({5, 12});
      top->AppendFitPoint({0, 10});
      candidates.Add(top);
    } else {
      AddLine({10, 10}, {0, 10});
    }
    EXPECT_EQ(Search({5, 5}).status, spline ? 5000 : kStatusDone);
  }
}

TEST_F(BoundarySearchTest, ARegionBesideThePointIsPassedForTheOneAroundIt) {
  AddBox({0, 0}, {10, 10}, false);
  // A closed box to the right of the point, which the ray meets first.
  AddBox({6, 4}, {8, 6}, true);
  ExpectFoundVertices(Search({5, 5}), {{10, 5}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 5}}, {0, 0, 0, 0, 0, 0});
}

TEST_F(BoundarySearchTest, CrossingRectanglesGiveTheirCommonPart) {
  AddBox({0, 0}, {6, 4}, false);
  AddBox({3, 2}, {9, 8}, false);
  ExpectFoundVertices(Search({4, 3}), {{6, 3}, {6, 4}, {3, 4}, {3, 2}, {6, 2}, {6, 3}}, {0, 0, 0, 0, 0, 0});
}

// The area of the circular segment between a bulged segment and its
// chord: positive for a counter-clockwise arc.
double SegmentArea(const FcPoint2d& a, const FcPoint2d& b, double bulge) {
  if (bulge == 0.0) return 0.0;
  const double angle = 4 * std::atan(std::fabs(bulge));
  const double radius = std::hypot(b.x - a.x, b.y - a.y) / 2 / std::sin(angle / 2);
  return std::copysign(radius * radius / 2 * (angle - std::sin(angle)), bulge);
}

// The area a closed loop of bulged vertices holds, counter-clockwise
// positive.
double LoopArea(const std::vector<PolylineVertex>& vertices) {
  double area = 0.0;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const PolylineVertex& v = vertices[i];
    const PolylineVertex& w = vertices[(i + 1) % vertices.size()];
    area += (v.x * w.y - w.x * v.y) / 2 + SegmentArea({v.x, v.y}, {w.x, w.y}, v.bulge);
  }
  return area;
}

// Arcs that bulge away from the point, arcs whose chord runs through it,
// and arcs that meet level with it wind round it as much as straight
// sides do: the loop is found, and it holds the whole area, arcs included.
TEST_F(BoundarySearchTest, ArcsBulgingOutwardOrCutByTheRayCloseTheLoop) {
  const auto circle = [this](double radius) {
    auto* added = new FcCircle;
    added->SetCenter({0, 0});
    added->SetRadius(radius);
    candidates.Add(added);
  };
  const auto ring = [&circle] {
    circle(3);
    circle(2);
  };
  const auto half = [this] {
    auto* arc = new FcArc;
    arc->SetCenter({0, 0});
    arc->SetRadius(3);
    arc->SetStartAngle(-kHalfPi);
    arc->SetEndAngle(kHalfPi);
    candidates.Add(arc);
    AddLine({0, -3}, {0, 3});
  };
  const auto at = [](double x, double y, double bulge) {
    PolylineVertex v;
    v.x = x;
    v.y = y;
    v.bulge = bulge;
    return v;
  };
  const std::vector<PolylineVertex> square = {at(0, 0, 0.5), at(10, 0, -0.3), at(10, 10, 0), at(0, 10, 0)};
  const std::vector<PolylineVertex> diamond = {at(10, 0, 0.3), at(20, 10, -0.2), at(10, 20, 0.4), at(0, 10, 0)};
  const auto closed = [this](const std::vector<PolylineVertex>& vertices) {
    return [this, vertices] {
      auto* polyline = new FcPolyline;
      for (const PolylineVertex& v : vertices) polyline->AppendVertex({v.x, v.y}, 0, 0, v.bulge);
      polyline->SetClosed(true);
      candidates.Add(polyline);
    };
  };
  const struct {
    const char* name;
    std::function<void()> draw;
    FcPoint2d pick;
    double area;
  } cases[] = {
      {"half disc", half, {1, 0.5}, 4.5 * kPi},
      {"half disc, point level with the centre", half, {1, 0}, 4.5 * kPi},
      {"outward and inward bulges", closed(square), {5, 4}, LoopArea(square)},
      {"outward and inward bulges, ray through the inward arc's middle", closed(square), {5, 5}, LoopArea(square)},
      {"ring of two circles, point level with the centre", ring, {2.5, 0}, 9 * kPi},
      {"bulged diamond, point level with the corners where arcs meet", closed(diamond), {10, 10}, LoopArea(diamond)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    candidates.RemoveAll(true);
    c.draw();
    FcEntitySets result(1);
    ASSERT_EQ(BuildHatchBoundaryLoops(c.pick, candidates, result), kStatusDone);
    ASSERT_EQ(result.GetCount(), 1);
    EXPECT_NEAR(LoopArea(dynamic_cast<FcPolyline*>(result.GetAt(0))->GetVertices()), c.area, 1e-6);
    result.RemoveAll(true);
  }
}

// Lines along one line meet nowhere a crossing test sees: the walk goes on
// from one to the next where it starts, whether they only touch, overlap
// or one lies within the other, and round a line that ends inside the area.
TEST_F(BoundarySearchTest, SidesOfSeveralPiecesAlongOneLineCloseTheLoop) {
  const struct {
    const char* name;
    std::vector<std::pair<FcPoint2d, FcPoint2d>> bottom;
  } cases[] = {
      {"touching", {{{0, 0}, {5, 0}}, {{5, 0}, {10, 0}}}},
      {"touching, drawn towards each other", {{{0, 0}, {5, 0}}, {{10, 0}, {5, 0}}}},
      {"overlapping", {{{0, 0}, {6, 0}}, {{4, 0}, {10, 0}}}},
      {"one within the other", {{{0, 0}, {10, 0}}, {{2, 0}, {5, 0}}}},
      {"a line ending inside the area", {{{0, 0}, {10, 0}}, {{5, 0}, {5, 5}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    candidates.RemoveAll(true);
    for (const auto& [a, b] : c.bottom) AddLine(a, b);
    AddLine({10, 0}, {10, 10});
    AddLine({10, 10}, {0, 10});
    AddLine({0, 10}, {0, 0});
    for (const FcPoint2d pick : {FcPoint2d{2, 2}, FcPoint2d{7, 3}}) {
      const Found found = Search(pick);
      EXPECT_EQ(found.status, kStatusDone);
      EXPECT_NEAR(LoopArea(found.vertices), 100.0, 1e-9);
    }
  }
}

// A circle touching every side of a box: where the walk along the circle
// meets a side, the short piece of arc left before its start still bends
// away from the side, so the walk keeps to the circle round the point;
// from its centre the ray meets circle and side at once, and the walk
// starts on the circle.
TEST_F(BoundarySearchTest, ACircleTouchingTheSidesOfABoxBoundsThePointInsideIt) {
  for (const FcPoint2d pick : {FcPoint2d{5, 5.3}, FcPoint2d{5, 4.7}, FcPoint2d{3, 6}, FcPoint2d{5, 5}}) {
    SCOPED_TRACE(testing::PrintToString(std::make_pair(pick.x, pick.y)));
    candidates.RemoveAll(true);
    AddBox({0, 0}, {10, 10}, false);
    auto* circle = new FcCircle;
    circle->SetCenter({5, 5});
    circle->SetRadius(5);
    candidates.Add(circle);
    const Found found = Search(pick);
    EXPECT_EQ(found.status, kStatusDone);
    EXPECT_NEAR(LoopArea(found.vertices), 25 * kPi, 1e-6);
  }
}

// A point left of a row of peaks, level with their tips: the ray meets
// every tip, and the walk tries each as a start in turn. Each start looks
// through the pool once, not once more for every record it passes over.
TEST_F(BoundarySearchTest, ManyOpenPiecesAlongTheRayFindNothingInQuadraticWork) {
  constexpr int kPeaks = 200;
  for (int i = 0; i < kPeaks; ++i) {
    AddLine({static_cast<double>(i), 0}, {i + 0.5, 1});
    AddLine({static_cast<double>(i), 2}, {i + 0.5, 1});
  }
  EXPECT_EQ(Search({-5, 1}).status, 5000);
  const std::size_t records = 2 * kPeaks;
  EXPECT_LE(LastBoundarySearchWork(), records * records);
}

// A point a hair right of a side, a thousandth or less: the side to its
// left is behind the ray, so the walk starts on the right and goes round
// counter-clockwise, also when the box on the left shares that side.
TEST_F(BoundarySearchTest, APointJustRightOfASideFindsTheLoopFromItsRight) {
  const struct {
    const char* name;
    std::function<void()> draw;
    FcPoint2d pick;
    FcPoint2d start;
    double area;
  } cases[] = {
      {"box",
       [this] {
         AddBox({0, 0}, {10, 10}, false);
       },
       {5e-4, 5},
       {10, 5},
       100},
      {"box beside a box",
       [this] {
         AddBox({-10, 0}, {0, 10}, true);
         AddBox({0, 0}, {10, 10}, false);
       },
       {1e-6, 5},
       {10, 5},
       100},
      {"circle",
       [this] {
         auto* circle = new FcCircle;
         circle->SetRadius(5);
         candidates.Add(circle);
       },
       {-5 + 5e-4, 0},
       {5, 0},
       25 * kPi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    candidates.RemoveAll(true);
    c.draw();
    const Found found = Search(c.pick);
    ASSERT_EQ(found.status, kStatusDone);
    ASSERT_FALSE(found.vertices.empty());
    EXPECT_NEAR(found.vertices[0].x, c.start.x, 1e-9);
    EXPECT_NEAR(found.vertices[0].y, c.start.y, 1e-9);
    EXPECT_NEAR(LoopArea(found.vertices), c.area, 1e-6);
  }
}

// A box a ten-thousandth or a millionth across, halved by a line that
// meets its sides in T-junctions: its sides meet as those of a large one.
TEST_F(BoundarySearchTest, ATinyBoxIsFoundAsALargeOneIs) {
  for (const double size : {1e-4, 1e-6}) {
    SCOPED_TRACE(size);
    candidates.RemoveAll(true);
    AddBox({0, 0}, {10 * size, 10 * size}, false);
    AddLine({3 * size, 0}, {3 * size, 10 * size});
    const Found found = Search({5 * size, 5 * size});
    ASSERT_EQ(found.status, kStatusDone);
    EXPECT_EQ(found.vertices.size(), 6u);
    EXPECT_NEAR(LoopArea(found.vertices) / (size * size), 70.0, 1e-6);
  }
}

// A round boundary of ten thousand short pieces, as separate lines or as
// one polyline: each step of the walk tests the pieces near its own, not
// every piece left, so the work grows with the pieces, not their square.
TEST_F(BoundarySearchTest, ABoundaryOfManyShortPiecesIsWalkedInLinearWork) {
  constexpr int kPieces = 10000;
  const auto corner = [](int i) {
    const double angle = kTwoPi * i / kPieces;
    return FcPoint2d{100 * std::cos(angle), 100 * std::sin(angle)};
  };
  const struct {
    const char* name;
    std::function<void()> draw;
  } cases[] = {
      {"lines",
       [&] {
         for (int i = 0; i < kPieces; ++i) AddLine(corner(i), corner(i + 1));
       }},
      {"polyline",
       [&] {
         auto* polyline = new FcPolyline;
         for (int i = 0; i < kPieces; ++i) polyline->AppendVertex(corner(i), 0, 0, 0);
         polyline->SetClosed(true);
         candidates.Add(polyline);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    candidates.RemoveAll(true);
    c.draw();
    const Found found = Search({0, 0});
    ASSERT_EQ(found.status, kStatusDone);
    EXPECT_EQ(found.vertices.size(), kPieces + 1u);
    EXPECT_NEAR(LoopArea(found.vertices), kPieces * 5000 * std::sin(kTwoPi / kPieces), 1e-6);
    EXPECT_LE(LastBoundarySearchWork(), 100u * kPieces);
  }
}

// Five thousand peaks on the ray: each start takes the nearest hit left,
// found once for every piece, not by meeting every piece with the ray again.
TEST_F(BoundarySearchTest, ManyStartsAlongTheRayFindTheirHitsOnce) {
  constexpr int kPeaks = 5000;
  for (int i = 0; i < kPeaks; ++i) {
    AddLine({static_cast<double>(i), 0}, {i + 0.5, 1});
    AddLine({static_cast<double>(i), 2}, {i + 0.5, 1});
  }
  EXPECT_EQ(Search({-5, 1}).status, 5000);
  EXPECT_LE(LastBoundarySearchWork(), 100u * 2 * kPeaks);
}

TEST_F(BoundarySearchTest, PointsOutsideEveryClosedAreaFindNothing) {
  const struct {
    const char* name;
    FcPoint2d pick;
    bool gap;
  } cases[] = {
      {"outside", {20, 5}, false},
      {"beside", {-5, 5}, false},
      // The right side stops short of the top.
      {"gap", {5, 5}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    candidates.RemoveAll(true);
    AddLine({0, 0}, {10, 0});
    AddLine({10, 0}, {10, c.gap ? 9.9 : 10});
    AddLine({10, 10}, {0, 10});
    AddLine({0, 10}, {0, 0});
    const Found found = Search(c.pick);
    EXPECT_EQ(found.status, 5000);
    EXPECT_TRUE(found.vertices.empty());
  }
  candidates.RemoveAll(true);
  EXPECT_EQ(Search({0, 0}).status, 5000);
}

}  // namespace
