/*
 * Checks how a linetype's dashes and dots are laid along a polyline. A pattern text is parsed into
 * a linetype, the applier walks the path with it, and each dash or dot comes out as one chain of
 * vertices in a linked list. The tests copy that list into vectors to compare positions, widths
 * and copied vertex data. The caller passes the length of the path along with its points, and the
 * layout is worked out from that length.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "database/dash_applier.h"
#include "database/linetype.h"

namespace {

// A linetype of the pattern text, its lengths in inches.
struct DashPattern : FcLineType {
  // A pattern that does not parse is reported as a failure here, but the test using it still runs
  // on.
  explicit DashPattern(const std::string& inches) { EXPECT_TRUE(SetPattern(inches)); }
};

// Owns the chains the applier hangs on head and frees them at the end of the test. Chains returns
// copies in list order, so the values can be indexed freely.
struct ChainList {
  ~ChainList() { FreeVertexChains(head); }
  std::vector<std::vector<PolylineVertex>> Chains() const {
    std::vector<std::vector<PolylineVertex>> chains;
    for (const VertexChain* chain = head; chain != nullptr; chain = chain->next)
      chains.emplace_back(chain->vertices.items, chain->vertices.items + chain->vertices.count);
    return chains;
  }
  VertexChain* head = nullptr;
};

// Patterns are given in inches; one inch is 25.4 units, so a scale of
// 1 / 25.4 gives lengths in the pattern's own numbers.
constexpr double kInch = 1.0 / 25.4;

TEST(DashApplierTest, DashesAStraightPath) {
  struct Case {
    const char* name;
    bool fit;
    std::vector<std::pair<double, double>> dashes;  // x from, x to
  };
  // Two periods of 15 fill 30 of the 32 units. Fitting stretches dashes and gaps alike by 32/30,
  // so the path starts with a full dash and ends with a full gap. Without fitting, the 2 left over
  // are shared by the end dashes: each is (10 + 2) / 2 = 6 long, and the dash between them keeps
  // its 10.
  const double d = 10.0 * (1.0 + 2.0 / 30.0);
  const double g = 5.0 * (1.0 + 2.0 / 30.0);
  const Case cases[] = {
      {"cut at the end", false, {{0, 6}, {11, 21}, {26, 32}}},
      {"fitted", true, {{0, d}, {d + g, 2 * d + g}}},
  };
  const DashPattern linetype("A,10,-5");
  const FcPoint2d path[] = {{0, 0}, {32, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChainList out;
    ApplyLinetypeToPolyline(path, 2, c.fit, 0.0, 0.0, 32.0, kInch, 7, out.head, DashPatternOf(linetype));
    const auto chains = out.Chains();
    ASSERT_EQ(chains.size(), c.dashes.size());
    for (std::size_t i = 0; i < chains.size(); ++i) {
      ASSERT_EQ(chains[i].size(), 2u);
      EXPECT_NEAR(chains[i][0].x, c.dashes[i].first, 1e-9);
      EXPECT_NEAR(chains[i][1].x, c.dashes[i].second, 1e-9);
      // The number passed to the applier, 7 here, is handed on to the vertices.
      EXPECT_EQ(chains[i][0].index, 7);
    }
  }
}

TEST(DashApplierTest, ValuesRunAlongThePathAndTheEndIsMarked) {
  const DashPattern linetype("A,10,-5");
  const FcPoint2d path[] = {{0, 0}, {32, 0}};
  ChainList out;
  ApplyLinetypeToPolyline(path, 2, false, 0.0, 3.2, 32.0, kInch, 0, out.head, DashPatternOf(linetype));
  const auto chains = out.Chains();
  ASSERT_EQ(chains.size(), 3u);
  // The width grows from 0 to 3.2 over 32 units, 0.1 for each. The second dash runs from 11 to 21,
  // so its first vertex goes from 1.1 to 2.1. The last vertex of the path has nothing after it and
  // gets an end width of 0.
  EXPECT_NEAR(chains[1][0].startWidth, 1.1, 1e-12);
  EXPECT_NEAR(chains[1][0].endWidth, 2.1, 1e-12);
  EXPECT_NEAR(chains[1][1].startWidth, 2.1, 1e-12);
  EXPECT_DOUBLE_EQ(chains[2][1].startWidth, 3.2);
  EXPECT_DOUBLE_EQ(chains[2][1].endWidth, 0.0);

  // The vertex form copies the last input vertex into the end.
  PolylineVertex vertices[2];
  vertices[1].x = 32.0;
  vertices[1].bulge = 0.5;
  vertices[1].handle = 0x99;
  ChainList out2;
  ApplyLinetypeToPolyline2(vertices, 2, false, 0.0, 3.2, 32.0, kInch, 0, out2.head, DashPatternOf(linetype));
  const auto chains2 = out2.Chains();
  ASSERT_EQ(chains2.size(), 3u);
  EXPECT_EQ(chains2[2][1].handle, 0x99u);
  EXPECT_DOUBLE_EQ(chains2[2][1].bulge, 0.5);
  // Handle and bulge come from the input vertex, but its width is replaced by the one computed for
  // the end of the path.
  EXPECT_DOUBLE_EQ(chains2[2][1].startWidth, 3.2);
}

TEST(DashApplierTest, ADashFollowsACorner) {
  const DashPattern linetype("A,10,-5");
  const FcPoint2d path[] = {{0, 0}, {4, 0}, {4, 30}};
  ChainList out;
  ApplyLinetypeToPolyline(path, 3, false, 0.0, 0.0, 34.0, kInch, 0, out.head, DashPatternOf(linetype));
  const auto chains = out.Chains();
  ASSERT_FALSE(chains.empty());
  // r = 4, so the first dash is 7 long: 4 along x, 3 up.
  ASSERT_EQ(chains[0].size(), 3u);
  // The corner becomes a vertex of its own within the dash; without it the dash would cut straight
  // across from (0, 0) to (4, 3).
  EXPECT_DOUBLE_EQ(chains[0][1].x, 4.0);
  EXPECT_DOUBLE_EQ(chains[0][1].y, 0.0);
  EXPECT_NEAR(chains[0][2].y, 3.0, 1e-12);
}

TEST(DashApplierTest, DotsCarryTheirDirection) {
  const DashPattern linetype("A,0,-5");
  const FcPoint2d path[] = {{0, 0}, {0, 12}};
  ChainList out;
  ApplyLinetypeToPolyline(path, 2, false, 0.0, 0.0, 12.0, kInch, 0, out.head, DashPatternOf(linetype));
  const auto chains = out.Chains();
  ASSERT_EQ(chains.size(), 4u);
  EXPECT_EQ(chains[0].size(), 1u);
  EXPECT_DOUBLE_EQ(chains[0][0].y, 0.0);
  // A dot is a chain of a single vertex, with no second point to take a direction from, so
  // endWidth holds the angle of the path instead: a quarter turn for a path going straight up.
  EXPECT_DOUBLE_EQ(chains[0][0].endWidth, std::atan2(1.0, 0.0));
  // After the dots at 0, 5 and 10 the end of the path gets one more.
  EXPECT_DOUBLE_EQ(chains[3][0].y, 12.0);
}

TEST(DashApplierTest, NothingToDash) {
  const DashPattern linetype("A,10,-5");
  VertexChain sentinel;
  const FcPoint2d same[] = {{1, 1}, {1, 1}};
  ChainList out;
  ApplyLinetypeToPolyline(same, 2, false, 0.0, 0.0, 0.0, kInch, 0, out.head, DashPatternOf(linetype));
  EXPECT_EQ(out.head, nullptr);

  // With a single point the applier must leave the head as it was. The sentinel lives on the
  // stack, so it is held by a plain pointer and not by a ChainList, which would free it.
  VertexChain* head = &sentinel;
  ApplyLinetypeToPolyline(same, 1, false, 0.0, 0.0, 0.0, kInch, 0, head, DashPatternOf(linetype));
  EXPECT_EQ(head, &sentinel);

  // A pattern far too fine for the path is not dashed at all.
  const FcPoint2d longPath[] = {{0, 0}, {1e9, 0}};
  // One period is 15 * 25.4 * 1e-6 = 0.000381 units, so this path would need some 2.6 million
  // million dashes.
  ApplyLinetypeToPolyline(longPath, 2, false, 0.0, 0.0, 1e9, 1e-6, 0, out.head, DashPatternOf(linetype));
  EXPECT_EQ(out.head, nullptr);
}

// The applier's two outputs take the same steps: the plain points are the
// chains' points, for open and fitted paths with corners and dots.
TEST(DashApplierTest, PlainDashPointsAreTheChainsPoints) {
  const DashPattern linetype("A,.5,-.25,0,-.25");
  const FcPoint2d path[] = {{0, 0}, {31.3, 4.1}, {35.2, 60.7}, {-12.9, 61.0}};
  double length = 0.0;
  for (int i = 1; i < 4; ++i) length += std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
  // Shared by both passes on purpose: if a call added to the earlier points, the counts of the
  // second pass would not match.
  DashPoints points;
  for (const bool fit : {false, true}) {
    SCOPED_TRACE(fit ? "fitted" : "open");
    ChainList out;
    ApplyLinetypeToPolyline(path, 4, fit, 0.0, 0.0, length, 0.4, 0, out.head, DashPatternOf(linetype));
    ApplyLinetypeToPoints(path, 4, fit, length, 0.4, DashPatternOf(linetype), points);
    const auto chains = out.Chains();
    // A period is 10.16 units and the path about 136 long, which makes some 13 periods of a dash
    // and a dot each. The bound keeps the comparison from passing on a nearly empty result.
    ASSERT_GT(chains.size(), 20u);
    ASSERT_EQ(points.counts.size(), chains.size());
    // Runs on across the chains, because the plain points lie in one row and only the counts tell
    // where each dash ends.
    std::size_t at = 0;
    for (std::size_t c = 0; c < chains.size(); ++c) {
      ASSERT_EQ(static_cast<std::size_t>(points.counts[c]), chains[c].size());
      for (const PolylineVertex& vertex : chains[c]) {
        // Compared exactly, without a tolerance: both outputs have to come from the same
        // arithmetic in the same order.
        EXPECT_EQ(points.points[at].x, vertex.x);
        EXPECT_EQ(points.points[at].y, vertex.y);
        ++at;
      }
    }
  }
}

}  // namespace
