#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "entities/hatch/hatch.h"
#include "entities/hatch/hatch_sweep.h"

namespace {

std::unique_ptr<FcPLineEdge> RegularPolygon(int sides, double radius, const FcPoint2d& centre, double bulge) {
  auto loop = std::make_unique<FcPLineEdge>();
  for (int i = 0; i < sides; ++i) {
    const double angle = kTwoPi * i / sides;
    loop->AddVertex({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)}, bulge);
  }
  loop->SetClosed(true);
  return loop;
}

// An outer polygon with bulged sides, a hole of line, arc and elliptic
// edges with a spline edge that keeps no geometry, and a small circle.
void MixedLoops(FcHatchEdgeList& loops) {
  loops.Append(RegularPolygon(7, 50.0, {0, 0}, 0.2));
  auto hole = std::make_unique<FcOtherEdge>();
  hole->AppendFlattened(std::make_unique<FcLineEdge>(FcPoint2d{-20, -10}, FcPoint2d{20, -10}));
  hole->AppendFlattened(std::make_unique<FcArcEdge>(FcPoint2d{20, 0}, 10.0, -kHalfPi, kHalfPi, true));
  hole->AppendFlattened(std::make_unique<FcLineEdge>(FcPoint2d{20, 10}, FcPoint2d{-20, 10}));
  hole->AppendFlattened(std::make_unique<FcEllipseEdge>(FcPoint2d{-20, 0}, FcPoint2d{0, 10}, 0.5, 0.0, kPi, true));
  hole->AppendFlattened(std::make_unique<FcSPLineEdge>());
  loops.Append(std::move(hole));
  loops.Append(RegularPolygon(2, 3.0, {30, 30}, 1.0));
}

bool Before(const FcPoint2d& a, const FcPoint2d& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

// Each line of a family, through vertices and tangents too, finds exactly
// the crossings that testing every loop gives.
TEST(HatchLineSweepTest, EachLineFindsTheCrossingsOfEveryLoop) {
  FcHatchEdgeList loops;
  MixedLoops(loops);
  for (const double degrees : {0.0, 30.0, 90.0, 135.0, 200.0}) {
    SCOPED_TRACE(degrees);
    const double angle = degrees * kDegToRad;
    const FcPoint2d direction{1000.0 * std::cos(angle), 1000.0 * std::sin(angle)};
    // Half a unit apart across the whole figure, from one side to the
    // other: lines pass through vertices and touch arcs.
    const FcPoint2d step{-0.5 * std::sin(angle), 0.5 * std::cos(angle)};
    const FcPoint2d base = FcPoint2d{0, 0} - 120.0 * step;
    const std::int64_t lines = 240;
    HatchLineSweep sweep(loops, base, step, direction, lines);
    std::size_t crossings = 0;
    for (std::int64_t i = 0; i <= lines; ++i) {
      const FcPoint2d p = base + static_cast<double>(i) * step;
      std::vector<FcPoint2d> swept;
      sweep.AppendCrossings(i, swept);
      std::vector<FcPoint2d> every;
      for (const auto& loop : loops.GetLoops()) loop->IntersectLine(p, p + direction, every);
      std::sort(swept.begin(), swept.end(), Before);
      std::sort(every.begin(), every.end(), Before);
      ASSERT_EQ(swept.size(), every.size()) << "line " << i;
      for (std::size_t k = 0; k < every.size(); ++k) {
        EXPECT_EQ(swept[k].x, every[k].x) << "line " << i;
        EXPECT_EQ(swept[k].y, every[k].y) << "line " << i;
      }
      crossings += every.size();
    }
    EXPECT_GT(crossings, 2u * 200u);
  }
}

// A loop of n edges under m lines: each line tests the edges in its path
// only, so the tests grow with n + m, where testing every edge on every
// line takes n x m.
TEST(HatchLineSweepTest, EachLineTestsOnlyThePiecesInItsPath) {
  const struct {
    int edges;
    std::int64_t lines;
  } cases[] = {{1000, 1000}, {100000, 1000}, {1000, 20000}, {200000, 20000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.edges) + " edges, " + std::to_string(c.lines) + " lines");
    FcHatchEdgeList loops;
    loops.Append(RegularPolygon(c.edges, 100.0, {0, 0}, 0.0));
    const double spacing = 200.0 / static_cast<double>(c.lines);
    const FcPoint2d step{0.0, spacing};
    const FcPoint2d base{0.0, -100.0 + spacing / 2.0};
    HatchLineSweep sweep(loops, base, step, {1000.0, 0.0}, c.lines - 1);
    std::vector<FcPoint2d> hits;
    for (std::int64_t i = 0; i < c.lines; ++i) {
      hits.clear();
      sweep.AppendCrossings(i, hits);
      ASSERT_EQ(hits.size(), 2u) << "line " << i;
    }
    EXPECT_LE(sweep.PieceTests(), 3 * (c.edges + c.lines));
  }
}

}  // namespace
