#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "core/bulged_areas.h"
#include "core/matrix2d.h"
#include "database/graph.h"
#include "entities/polylines/polyline.h"
#include "entities/polylines/vertex_2d.h"
#include "filers/filer_dwg.h"
#include "platform/thread_slot.h"
#include "tests/support/polyline_expect.h"

namespace {

TEST(PolylineTest, LengthAndAreaCountTheClosingSegmentOnlyWhenClosed) {
  struct Case {
    bool closed;
    double bulgeOfLast;
    double length;
    double area;
  } cases[] = {
      // A bulge of 1 is a half circle of radius 5 on the left edge, outside the square.
      {true, 1.0, 30.0 + 5.0 * std::numbers::pi, 100.0 + 12.5 * std::numbers::pi},
      {true, 0.0, 40.0, 100.0},
      // The last vertex's bulge of an open polyline belongs to no segment:
      // the area closes it with the straight chord.
      {false, 1.0, 30.0, 100.0},
      {false, 0.0, 30.0, 100.0},
  };
  for (const Case& c : cases) {
    FcPolyline square = PolylineOf({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, c.bulgeOfLast}}, c.closed);
    EXPECT_NEAR(square.GetLength(), c.length, 1e-9) << c.closed << " " << c.bulgeOfLast;
    EXPECT_NEAR(square.GetArea(), c.area, 1e-9) << c.closed << " " << c.bulgeOfLast;
  }
}

// A closed polyline of arcs between points on a circle is that circle, its
// area exact either way round; showing that the outline never crosses
// itself tries the pairs of edges that come near each other, not every
// pair with each arc made again from its bulge for each (a real drawing's
// 3,635 arcs took seconds).
TEST(PolylineTest, AreaOfAnOutlineOfManyArcsIsExactAndTriesOnlyNearEdges) {
  const FcPoint2d centre{1000, -400};
  const double radius = 25;
  for (const int arcs : {2, 7, 3635}) {
    for (const bool clockwise : {false, true}) {
      SCOPED_TRACE(testing::Message() << arcs << (clockwise ? " clockwise" : " counter-clockwise"));
      const double step = (clockwise ? -2 : 2) * std::numbers::pi / arcs;
      std::vector<VertexXYB> vertices;
      for (int i = 0; i < arcs; ++i) {
        vertices.push_back({centre.x + radius * std::cos(i * step), centre.y + radius * std::sin(i * step),
                            std::tan(step / 4)});
      }
      const FcPolyline circle = PolylineOf(vertices, true);
      const std::size_t before = BulgedCrossingChecksOnThisThread();
      const double area = std::numbers::pi * radius * radius;
      EXPECT_NEAR(circle.GetArea(), area, 1e-12 * area);
      EXPECT_LE(BulgedCrossingChecksOnThisThread() - before, static_cast<std::size_t>(4 * arcs));
    }
  }
}

TEST(PolylineTest, ReverseMovesEachBulgeToTheReversedSegmentWithTheOtherSign) {
  FcPolyline open = PolylineOf({{0, 0, 0.5}, {10, 0, -0.25}, {20, 0, 0.75}}, false);
  open.SetVertexWidths(0, 1.0, 3.0);
  open.Reverse();
  const std::vector<PolylineVertex>& v = open.GetVertices();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].x, 20.0);
  EXPECT_DOUBLE_EQ(v[0].bulge, 0.25);
  EXPECT_DOUBLE_EQ(v[1].bulge, -0.5);
  EXPECT_EQ(v[1].startWidth, 3.0);
  EXPECT_EQ(v[1].endWidth, 1.0);
  // Open: the new last vertex keeps its own values.
  EXPECT_DOUBLE_EQ(v[2].bulge, 0.5);

  FcPolyline closed = PolylineOf({{0, 0, 0}, {10, 0, 0}, {10, 10, 0.4}}, true);
  closed.Reverse();
  EXPECT_DOUBLE_EQ(closed.GetVertices()[2].bulge, -0.4);
  EXPECT_DOUBLE_EQ(closed.GetVertices()[0].bulge, 0.0);
}

TEST(PolylineTest, TransformKeepsArcsThroughTheImagesOfEndsAndMidpoint) {
  FcPolyline polyline = PolylineOf({{0, 0, 0.3}, {10, 0, -1.0}, {20, 0, 0}}, false);
  FcMatrix2d mirror;
  MirrorMatrix(0, 0, 0, 1, mirror);
  polyline.Transform(mirror);
  EXPECT_NEAR(polyline.GetVertices()[0].bulge, -0.3, 1e-12);
  EXPECT_NEAR(polyline.GetVertices()[1].bulge, 1.0, 1e-12);

  FcPolyline semicircle = PolylineOf({{0, 0, 1.0}, {10, 0, 0}}, false);
  FcMatrix2d stretch;
  ScaleMatrix(2.0, 1.0, stretch);
  semicircle.Transform(stretch);
  // The arc through (0,0), (10,-5) and (20,0).
  EXPECT_NEAR(semicircle.GetVertices()[0].bulge, 0.5, 1e-12);
}

TEST(PolylineTest, CurveFitWithOneSegmentPerSpanGivesTheVertices) {
  FcPolyline polyline = PolylineOf({{0, 0, 0}, {10, 5, 0}, {20, 0, 0}, {30, 8, 0}}, false);
  polyline.SetVertexWidths(0, 1.0, 3.0);
  ASSERT_TRUE(polyline.CurveFit());
  // Without a current drawing the fit takes a new drawing's eight points
  // per span: every vertex is among them, with the taper's start width.
  const std::vector<PolylineVertex>& fit = polyline.GetFitVertices();
  ASSERT_EQ(fit.size(), 3u * 8u + 1u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(fit[static_cast<std::size_t>(i * 8)].x, polyline.GetVertices()[static_cast<std::size_t>(i)].x, 1e-9);
    EXPECT_NEAR(fit[static_cast<std::size_t>(i * 8)].y, polyline.GetVertices()[static_cast<std::size_t>(i)].y, 1e-9);
  }
  for (const PolylineVertex& v : fit) {
    EXPECT_EQ(v.startWidth, 1.0);
    EXPECT_EQ(v.endWidth, 1.0);
  }
  EXPECT_EQ(polyline.GetVertices()[0].endWidth, 3.0);
  EXPECT_EQ(polyline.GetRecordName(), "POLYLINE");
  polyline.Decurve();
  EXPECT_EQ(polyline.GetRecordName(), "LWPOLYLINE");
}

TEST(PolylineTest, SplineFitRunsFromTheFirstToTheLastVertex) {
  FcPolyline polyline = PolylineOf({{0, 0, 0.5}, {10, 5, 0}, {20, 0, 0}, {30, 8, 0}}, false);
  ASSERT_TRUE(polyline.SplineFit());
  const std::vector<PolylineVertex>& fit = polyline.GetFitVertices();
  ASSERT_GT(fit.size(), 4u);
  EXPECT_NEAR(fit.front().x, 0.0, 1e-9);
  EXPECT_NEAR(fit.back().x, 30.0, 1e-9);
  EXPECT_NEAR(fit.back().y, 8.0, 1e-9);
  EXPECT_EQ(polyline.GetVertices()[0].bulge, 0.0);
  EXPECT_EQ(polyline.GetCurveType(), kCurveCubic);
}

TEST(PolylineTest, ApplyFitOfAFitNotYetComputedKeepsTheCurve) {
  FcPolyline polyline = PolylineOf({{0, 0, 0}, {10, 5, 0}, {20, 0, 0}}, false);
  ASSERT_TRUE(polyline.CurveFit());
  const std::size_t fitCount = polyline.GetFitVertices().size();
  polyline.ApplyFit();
  EXPECT_EQ(polyline.GetVertices().size(), fitCount);
  EXPECT_FALSE(polyline.IsFitted());
}

TEST(PolylineTest, GripsGiveVerticesAndArcMidpointsAndAMovedMidpointBendsTheArc) {
  FcPolyline polyline = PolylineOf({{0, 0, 1.0}, {10, 0, 0}}, false);
  FcPoint2dArray grips;
  polyline.GetGripPoints(grips);
  ASSERT_EQ(grips.count, 3);
  EXPECT_NEAR(grips[1].x, 5.0, 1e-12);
  EXPECT_NEAR(grips[1].y, -5.0, 1e-12);
  CIntArray midpoint;
  midpoint.Add(1);
  polyline.MoveGripPoints(midpoint, {0.0, 5.0});
  EXPECT_EQ(polyline.GetVertices()[0].bulge, 0.0);
}

// The straight sides of a rectangle with round corners carry the bulges
// converters leave on straight segments: each side is a straight segment
// for every computation, where its arc, about a centre some 1e17 away,
// went into the hatch boundary and the snaps, measured NaN and gave a
// midpoint grip; the bulges themselves stay as read, turned with a mirror.
TEST(PolylineTest, NoiseBulgesOnStraightSidesAreStraightForEveryComputation) {
  const double corner = std::tan(std::numbers::pi / 8.0);
  for (const double noise : {6e-18, -1e-16}) {
    SCOPED_TRACE(noise);
    FcPolyline rounded = PolylineOf({{5, 0, noise}, {45, 0, corner}, {50, 5, noise}, {50, 35, corner},
                                     {45, 40, noise}, {5, 40, corner}, {0, 35, noise}, {0, 5, corner}},
                                    true);
    GeomSegmentList bounds;
    rounded.GetBoundarySegments(FcMatrix2d(), bounds);
    ASSERT_EQ(bounds.size(), 8u);
    for (std::size_t k = 0; k < bounds.size(); ++k) {
      EXPECT_EQ(bounds[k]->type, k % 2 == 0 ? kGeomSegmentLine : kGeomSegmentArc) << "segment " << k;
    }
    EXPECT_NEAR(rounded.GetLength(), 140.0 + 10.0 * std::numbers::pi, 1e-9);
    EXPECT_NEAR(rounded.GetArea(), 2000.0 - (4.0 - std::numbers::pi) * 25.0, 1e-9);
    FcPoint2dArray grips;
    rounded.GetGripPoints(grips);
    EXPECT_EQ(grips.count, 12);
    FcMatrix2d mirror;
    MirrorMatrix(0, 0, 0, 1, mirror);
    rounded.Transform(mirror);
    EXPECT_EQ(rounded.GetVertices()[0].bulge, -noise);
  }
}

// A drawing's SPLINESEGS steers the fit: 1 gives the vertices themselves,
// and a value that would make more points than a fit may hold is refused,
// leaving the polyline as it was.
TEST(PolylineTest, SplinesegsOfTheDrawingSteersTheFitAndAnUnboundedFitIsRefused) {
  FcGraph graph;
  CurrentThreadSlot().graph = &graph;
  struct Case {
    short splinesegs;
    int vertices;
    bool fitted;
    std::size_t fitCount;
  } cases[] = {
      {1, 4, true, 4},
      {2, 4, true, 3 * 2 + 1},
      {32767, 40, false, 0},
  };
  for (const Case& c : cases) {
    graph.GetSysVars().SetSplineSegs(c.splinesegs);
    FcPolyline polyline;
    for (int i = 0; i < c.vertices; ++i) polyline.AppendVertex({10.0 * i, (i % 2) * 5.0}, 0.0, 0.0, 0.0);
    EXPECT_EQ(polyline.CurveFit(), c.fitted) << c.splinesegs;
    EXPECT_EQ(polyline.IsFitted(), c.fitted) << c.splinesegs;
    ASSERT_EQ(polyline.GetFitVertices().size(), c.fitCount) << c.splinesegs;
    if (c.splinesegs != 1) continue;
    for (int i = 0; i < c.vertices; ++i) {
      EXPECT_EQ(polyline.GetFitVertices()[static_cast<std::size_t>(i)].x, polyline.GetVertices()[static_cast<std::size_t>(i)].x);
      EXPECT_EQ(polyline.GetFitVertices()[static_cast<std::size_t>(i)].y, polyline.GetVertices()[static_cast<std::size_t>(i)].y);
    }
  }
  CurrentThreadSlot() = {};
}

// A DWG VERTEX record whose start width is negative stands for both widths.
TEST(PolylineTest, DwgVertexWithANegativeStartWidthReadsAsBothWidths) {
  const struct {
    double widths[2];
    int count;
    double start, end;
  } cases[] = {{{-2.0, 0.0}, 1, 2.0, 2.0}, {{1.0, 3.0}, 2, 1.0, 3.0}};
  for (const auto& c : cases) {
    FcFilerDwg writer;
    writer.AttachFile(std::make_unique<FcFile>(), FcFileKind::kDwg);
    writer.WriteRawByte(0);
    for (double v : {4.0, 5.0, 0.0}) writer.WriteBitDouble(v);
    for (int i = 0; i < c.count; ++i) writer.WriteBitDouble(c.widths[i]);
    writer.WriteBitDouble(0.5);
    writer.WriteBitDouble(0.0);
    while (writer.GetBitsWritten() % 8 != 0) writer.WriteBit(0);
    FcFilerDwg reader;
    reader.AttachFile(std::make_unique<FcFile>(writer.DetachFile()->TakeBytes()), FcFileKind::kDwg);
    Fc2DVertex vertex;
    ASSERT_EQ(vertex.ReadDwgData(reader), kFcStatusOk);
    EXPECT_EQ(vertex.x, 4.0);
    EXPECT_EQ(vertex.startWidth, c.start);
    EXPECT_EQ(vertex.endWidth, c.end);
    EXPECT_EQ(vertex.bulge, 0.5);
  }
}

}  // namespace
