#include "display/display_chords.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/primitive_builders.h"
#include "tests/support/primitive_passes.h"
#include "tests/support/surface_fixture.h"

namespace {

struct Curve {
  const char* name;
  FcPoint2d centre;
  double radius;
  bool full;
  double startAngle;
  double endAngle;
  // The block reference's matrix the curve is drawn under.
  FcMatrix2d insert;
};

FcMatrix2d Turned(double angle, double dx, double dy) {
  FcMatrix2d m;
  RotationMatrix(0.0, 0.0, angle, m);
  m.c += dx;
  m.f += dy;
  return m;
}

const Curve kCurves[] = {
    {"small circle", {120.25, 80.5}, 1.5, true, 0.0, 0.0, {}},
    {"circle of many chords, past the table", {200, 150}, 1e5, true, 0.0, 0.0, {}},
    {"arc", {70, 70}, 20.0, false, 0.3, 3.5, {}},
    {"arc sweeping clockwise", {70, 70}, 20.0, false, 2.0, -1.0, {}},
    {"circle in a block reference", {1.5, -2.0}, 1.5, true, 0.0, 0.0, Turned(0.7, 100.0, 50.0)},
    {"arc in a mirrored block reference", {3.0, 4.0}, 7.0, false, -0.5, 2.5, {-2.0, 0.0, 90.0, 0.0, 2.0, 10.0}},
};

// The surface's builder for the curve: its one primitive.
FcDsEntity& Build(SurfaceFixture& f, const Curve& c) {
  f.surface.insertMatrix = c.insert;
  if (c.full) {
    AddCurveToSurface(&f.surface, c.centre, c.radius, 7, 3);
  } else {
    AddArcToSurface(&f.surface, c.centre, c.radius, c.startAngle, c.endAngle, 7, 3);
  }
  EXPECT_EQ(f.surface.GetGroupCount(), 1);
  return *f.surface.GetGroup(0)->GetPrimitive(0);
}

// The chain the curve's chords were made from at once before they were
// kept as the curve, through the same matrix.
std::vector<FcPoint2d> ChainOf(SurfaceFixture& f, const Curve& c) {
  const double height = ChordHeight(f.surface, c.radius);
  const std::vector<PolylineVertex> chain =
      c.full ? CircleChain(c.radius, height, c.centre, CircleSegmentCap(f.surface))
             : ArcChain(c.centre, c.radius, height, c.startAngle, c.endAngle, 0.0, 0.0, ArcSegmentCap(f.surface));
  std::vector<FcPoint2d> points;
  for (const PolylineVertex& v : chain) {
    FcPoint2d p{v.x, v.y};
    TransformPoint(c.insert, p);
    points.push_back(p);
  }
  return points;
}

void ExpectSamePoints(const std::vector<FcPoint2d>& got, const std::vector<FcPoint2d>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    // The very doubles: a print or an export of them must not move.
    EXPECT_EQ(got[i].x, expected[i].x) << i;
    EXPECT_EQ(got[i].y, expected[i].y) << i;
  }
}

// Chords made again from the curve are the chords made at once, bit for
// bit, their box is the box of those points, and a transform carries them.
TEST(DisplayChordsTest, ChordsMadeAgainAreTheChainOfTheCurve) {
  for (const Curve& c : kCurves) {
    SCOPED_TRACE(c.name);
    SurfaceFixture f;
    auto* chords = dynamic_cast<FcDsChords*>(&Build(f, c));
    ASSERT_NE(chords, nullptr);
    std::vector<FcPoint2d> expected = ChainOf(f, c);
    ExpectSamePoints(chords->GetPoints(), expected);
    FcPoint2d min;
    FcPoint2d max;
    chords->GetExtents(min, max);
    FcPoint2d expectedMin;
    FcPoint2d expectedMax;
    BoxOfPoints(expected, expectedMin, expectedMax);
    EXPECT_EQ(min, expectedMin);
    EXPECT_EQ(max, expectedMax);

    const FcMatrix2d move = Turned(-0.25, 5.0, -3.0);
    chords->Transform(move);
    for (FcPoint2d& p : expected) TransformPoint(move, p);
    ExpectSamePoints(chords->GetPoints(), expected);
    chords->GetExtents(min, max);
    BoxOfPoints(expected, expectedMin, expectedMax);
    EXPECT_EQ(min, expectedMin);
    EXPECT_EQ(max, expectedMax);
  }
}

// In view, across the view's edge, leaving it and coming back, and out of
// it, the chords draw, print and pick as the polyline of their points.
TEST(DisplayChordsTest, ChordsDrawPrintAndPickAsTheirPolyline) {
  const Curve placed[] = {
      {"arc in view", {70, 70}, 20.0, false, 0.3, 3.5, {}},
      {"circle across the edge", {395, 150}, 30.0, true, 0.0, 0.0, {}},
      {"circle leaving the view and coming back", {200, -5}, 40.0, true, 0.0, 0.0, {}},
      {"arc out of view", {900, 900}, 20.0, false, 0.3, 3.5, {}},
      {"circle smaller than a pixel", {200.2, 50.3}, 0.2, true, 0.0, 0.0, {}},
      {"circle in a block reference", {1.5, -2.0}, 15.0, true, 0.0, 0.0, Turned(0.7, 200.0, 50.0)},
  };
  for (const Curve& c : placed) {
    SCOPED_TRACE(c.name);
    SurfaceFixture f;
    FcDsEntity& chords = Build(f, c);
    const std::vector<FcPoint2d> points = ChainOf(f, c);
    FcDsPolyline polyline(7, 3);
    polyline.SetPointArray(points.data(), static_cast<int>(points.size()));
    EXPECT_EQ(PrimitivePasses(f, {&chords}), PrimitivePasses(f, {&polyline}));
  }
}

}  // namespace
