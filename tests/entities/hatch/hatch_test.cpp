#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/matrix2d.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "entities/hatch/hatch.h"
#include "entities/shapes/line.h"
#include "platform/recording_frame_link.h"
#include "platform/thread_slot.h"
#include "tests/support/curve_sink.h"

namespace {

// The box of an edge's points sampled finely, which its extents must hold.
void ExpectBoxHoldsPoints(const FcHatchEdge& edge) {
  FcPoint2d min;
  FcPoint2d max;
  ASSERT_TRUE(edge.GetExtents(min, max));
  std::vector<FcPoint2d> points;
  ASSERT_TRUE(edge.AppendPoints(1e-6, points));
  FcPoint2d sampledMin = points[0];
  FcPoint2d sampledMax = points[0];
  for (const FcPoint2d& p : points) {
    sampledMin = {std::min(sampledMin.x, p.x), std::min(sampledMin.y, p.y)};
    sampledMax = {std::max(sampledMax.x, p.x), std::max(sampledMax.y, p.y)};
  }
  // As tight as the sampling and no tighter.
  EXPECT_NEAR(min.x, sampledMin.x, 1e-4);
  EXPECT_NEAR(min.y, sampledMin.y, 1e-4);
  EXPECT_NEAR(max.x, sampledMax.x, 1e-4);
  EXPECT_NEAR(max.y, sampledMax.y, 1e-4);
}

TEST(HatchEdgeTest, EllipticArcExtentsAreTheTrueBoxWhateverTheAxisTurn) {
  const struct {
    FcPoint2d axis;
    double start;
    double end;
    bool counterClockwise;
  } cases[] = {
      {{4, 0}, 0, kHalfPi, true},
      // A quarter arc of an ellipse turned 45 degrees: the circle of the
      // major radius over the same angles would miss its top.
      {{3, 3}, 0, kHalfPi, true},
      {{-2, 5}, 1, 4, true},
      {{3, 3}, 0, kTwoPi, true},
      {{1, -4}, kTwoPi - 2, kTwoPi - 0.5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.axis.x);
    ExpectBoxHoldsPoints(FcEllipseEdge({1, 2}, c.axis, 0.4, c.start, c.end, c.counterClockwise));
  }
}

TEST(HatchEdgeTest, ArcsRunTheirWayAndReverseTwiceToThemselves) {
  // A clockwise arc from 90 to 0 degrees keeps the negated angles.
  FcArcEdge clockwise({0, 0}, 2, kTwoPi - kHalfPi, 0, false);
  FcPoint2d start;
  FcPoint2d end;
  ASSERT_TRUE(clockwise.StartPoint(start) && clockwise.EndPoint(end));
  EXPECT_NEAR(start.x, 0, 1e-12);
  EXPECT_NEAR(start.y, 2, 1e-12);
  EXPECT_NEAR(end.x, 2, 1e-12);
  std::vector<FcPoint2d> points;
  ASSERT_TRUE(clockwise.AppendPoints(10, points));
  ASSERT_EQ(points.size(), 7u);
  EXPECT_NEAR(points.front().y, 2, 1e-12);
  EXPECT_NEAR(points.back().x, 2, 1e-12);
  FcArcEdge twice = clockwise;
  twice.Reverse();
  ASSERT_TRUE(twice.StartPoint(start));
  EXPECT_NEAR(start.x, 2, 1e-12);
  twice.Reverse();
  EXPECT_NEAR(twice.GetStartAngle(), clockwise.GetStartAngle(), 1e-12);
  EXPECT_NEAR(twice.GetEndAngle(), clockwise.GetEndAngle(), 1e-12);
  EXPECT_EQ(twice.IsCounterClockwise(), clockwise.IsCounterClockwise());
}

std::unique_ptr<FcPLineEdge> Square(double size) {
  auto loop = std::make_unique<FcPLineEdge>();
  loop->AddVertex({0, 0}, 0);
  loop->AddVertex({size, 0}, 0);
  loop->AddVertex({size, size}, 0);
  loop->AddVertex({0, size}, 0);
  loop->SetClosed(true);
  return loop;
}

TEST(HatchTest, ExplodedLinesAndMovedSegmentsFollowThePattern) {
  FcGraph graph;
  CurrentThreadSlot().graph = &graph;
  FcHatch hatch;
  hatch.GetLoops().Append(Square(10));
  FcHPLine family;
  family.base = {0, 0.5};
  hatch.GetPattern().AddLine(family);
  hatch.SetLinetype(LinetypeByBlock());
  FcEntitySets lines(16);
  // A predefined pattern's lines are continuous whatever the hatch's
  // linetype; a user-defined one's keep it.
  for (std::int16_t type : {kPatternPredefined, kPatternUserDefined}) {
    hatch.GetPattern().SetType(type);
    ASSERT_TRUE(hatch.Explode(lines));
    ASSERT_EQ(lines.GetCount(), 10);
    for (FcEntity* line : lines) {
      EXPECT_EQ(line->GetLinetype(), type == kPatternPredefined ? nullptr : LinetypeByBlock());
    }
    lines.RemoveAll(true);
  }

  FcMatrix2d shift;
  TranslationMatrix(100, 0, shift);
  hatch.Transform(shift);
  ASSERT_TRUE(hatch.Explode(lines));
  ASSERT_EQ(hatch.GetSegments().size(), 10u);
  EXPECT_NEAR(hatch.GetSegments()[0].start.x, 100, 1e-9);
  lines.RemoveAll(true);
  FcPoint2dArray grips;
  hatch.GetGripPoints(grips);
  ASSERT_EQ(grips.count, 1);
  EXPECT_NEAR(grips[0].x, 105, 1e-9);

  hatch.SetSolid(true);
  EXPECT_FALSE(hatch.Explode(lines));
  CurrentThreadSlot() = {};
}

// A hatch drawn, then turned, scaled and moved, draws the very lines a
// hatch with its new boundary and pattern draws, to the last bit: the
// lines it kept are drawn again, not carried along, so that what a drawing
// draws, explodes into and saves as its extents does not depend on the
// steps that made it (an undo step reads a hatch afresh from its record).
// The lines an entity draws, each by its two ends.
class LineSink : public CurveSink {
 public:
  explicit LineSink(FcGraph* graph) : CurveSink(graph, 0.01) {}
  void AddLine(const FcPoint2d& start, const FcPoint2d& end, int, FcHandle) override { lines.push_back({start, end}); }
  std::vector<std::pair<FcPoint2d, FcPoint2d>> lines;
};

TEST(HatchTest, ATransformedHatchDrawsTheLinesOfItsNewRecord) {
  FcGraph graph;
  CurrentThreadSlot().graph = &graph;
  FcHatch hatch;
  hatch.SetLayer(graph.GetCurrentLayer());
  hatch.GetLoops().Append(Square(10));
  FcHPLine family;
  family.angle = 0.7;
  family.base = {0.3, 0.1};
  family.offset = {-0.31, 0.57};
  hatch.GetPattern().AddLine(family);
  LineSink before(&graph);
  hatch.Draw(&before);
  ASSERT_GT(before.lines.size(), 5u);
  FcMatrix2d turn;
  RotationMatrix(3.7, -1.1, 0.5235987755982988, turn);
  FcMatrix2d scale;
  ScaleAboutPointMatrix(-2.3, 0.9, 1.7, scale);
  hatch.Transform(turn);
  hatch.Transform(scale);
  FcHatch fresh;
  fresh.Copy(&hatch);
  fresh.FreeDisplayCache();
  LineSink moved(&graph);
  LineSink made(&graph);
  hatch.Draw(&moved);
  fresh.Draw(&made);
  ASSERT_EQ(moved.lines.size(), made.lines.size());
  int differing = 0;
  for (std::size_t i = 0; i < made.lines.size(); ++i) {
    if (moved.lines[i].first != made.lines[i].first || moved.lines[i].second != made.lines[i].second) ++differing;
  }
  EXPECT_EQ(differing, 0);
  CurrentThreadSlot() = {};
}

// A hatch whose lines are too dense to draw is kept rather than exploded
// into none of them, whether its one family or a later one is too dense.
TEST(HatchTest, AHatchTooDenseToDrawIsNotExploded) {
  FcGraph graph;
  CurrentThreadSlot().graph = &graph;
  RecordingFrameLink link;
  SetFrameLink(&link);
  FcHPLine sparse;
  sparse.base = {0, 0.5};
  FcHPLine dense;
  dense.offset = {0, 5e-5};
  const std::vector<std::vector<FcHPLine>> patterns = {{dense}, {sparse, dense}, {dense, sparse}};
  for (const std::vector<FcHPLine>& families : patterns) {
    FcHatch hatch;
    hatch.GetLoops().Append(Square(10));
    for (const FcHPLine& family : families) hatch.GetPattern().AddLine(family);
    FcEntitySets lines(16);
    link.Clear();
    EXPECT_FALSE(hatch.Explode(lines));
    EXPECT_EQ(lines.GetCount(), 0);
    lines.RemoveAll(true);
    EXPECT_EQ(link.HistoryLines(), std::vector<std::string>{kHatchTooDenseMessage});
  }
  SetFrameLink(nullptr);
  CurrentThreadSlot() = {};
}

// Fill rings made while the view was far out are made again, finer, once
// the view has come closer, where their chords would show; going out again
// keeps the finer ones.
TEST(HatchTest, SolidFillIsMadeAgainForAViewThatCameCloser) {
  FcGraph graph;
  auto* hatch = new FcHatch;
  hatch->SetSolid(true);
  auto circle = std::make_unique<FcOtherEdge>();
  circle->AppendFlattened(std::make_unique<FcArcEdge>(FcPoint2d{0, 0}, 10.0, 0.0, kTwoPi, true));
  hatch->GetLoops().Append(std::move(circle));
  graph.AddEntity(hatch, false);
  CurveSink far(&graph, 1.0);
  CurveSink near(&graph, 0.001);
  hatch->Draw(&far);
  const std::size_t coarse = hatch->GetFillPoints().size();
  hatch->Draw(&near);
  const std::size_t fine = hatch->GetFillPoints().size();
  EXPECT_GT(fine, 4 * coarse);
  hatch->Draw(&far);
  EXPECT_EQ(hatch->GetFillPoints().size(), fine);
}

TEST(HatchTest, FillRingsLeaveOutLoopsThatDoNotClose) {
  FcHatch hatch;
  hatch.GetLoops().Append(Square(10));
  auto open = std::make_unique<FcOtherEdge>();
  open->AppendFlattened(std::make_unique<FcLineEdge>(FcPoint2d{2, 2}, FcPoint2d{4, 2}));
  open->AppendFlattened(std::make_unique<FcLineEdge>(FcPoint2d{4, 2.5}, FcPoint2d{2, 2}));
  hatch.GetLoops().Append(std::move(open));
  auto island = std::make_unique<FcOtherEdge>();
  island->AppendFlattened(std::make_unique<FcArcEdge>(FcPoint2d{5, 5}, 1.0, 0.0, kTwoPi, true));
  hatch.GetLoops().Append(std::move(island));
  hatch.BuildFillPolygons(10.0);
  EXPECT_EQ(hatch.GetFillRingCounts(), (std::vector<std::int32_t>{4, 7}));
  EXPECT_EQ(hatch.GetFillPoints().size(), 11u);
}

}  // namespace
