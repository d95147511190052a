#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/arcs.h"
#include "entities/polylines/polyline.h"
#include "entities/polylines/polyline_offset.h"
#include "tests/support/polyline_distance.h"
#include "tests/support/polyline_expect.h"

// A copy is what lies at the distance from the source and nothing else:
// none where nothing does, every part where the distance parts it, and
// the same whatever vertex the source starts at and whichever way it runs.

namespace {

constexpr OffsetGapType kEveryGap[] = {kGapExtend, kGapRound, kGapStraight};

std::string GapName(OffsetGapType gap) {
  return gap == kGapExtend ? "extended" : gap == kGapRound ? "rounded" : "straight";
}

// Points along the segment from a with the bulge to b: its ends, middle
// and quarters.
std::vector<FcPoint2d> PointsAlong(const FcPoint2d& a, double bulge, const FcPoint2d& b) {
  const auto middle = [](const FcPoint2d& from, double turn, const FcPoint2d& to) {
    FcPoint2d centre;
    FcPoint2d mid;
    if (ArcFromChordBulge(from, turn, to, centre, &mid, nullptr) == 0) mid = {(from.x + to.x) / 2, (from.y + to.y) / 2};
    return mid;
  };
  const double half = std::tan(std::atan(bulge) / 2.0);
  const FcPoint2d m = middle(a, bulge, b);
  return {a, middle(a, half, m), m, middle(m, half, b)};
}

// No point of any copy lies nearer the source than the distance; with
// round gaps none lies farther either. A straight filling of a gap cuts
// across the corner, nearer than the distance: with straight gaps only
// the ends of straight segments are held to it.
void ExpectAtTheDistance(const FcPolyline& source, const std::vector<std::unique_ptr<FcPolyline>>& copies,
                         double distance, OffsetGapType gap, const std::string& where) {
  for (const std::unique_ptr<FcPolyline>& copy : copies) {
    const std::vector<PolylineVertex>& v = copy->GetVertices();
    const std::size_t count = copy->IsClosed() ? v.size() : v.size() - 1;
    for (std::size_t k = 0; k < count; ++k) {
      const PolylineVertex& next = v[(k + 1) % v.size()];
      std::vector<FcPoint2d> points = PointsAlong(VertexPoint(v[k]), v[k].bulge, VertexPoint(next));
      if (gap == kGapStraight && v[k].bulge == 0.0) points.resize(1);
      for (const FcPoint2d& p : points) {
        const double off = DistanceToOutline(source, p) - distance;
        EXPECT_GE(off, -1e-7 * distance) << where << ", segment " << k << " at " << p.x << ", " << p.y;
        if (gap == kGapRound) EXPECT_LE(off, 1e-7 * distance) << where << ", segment " << k;
      }
    }
  }
}

// What a set of copies measures, in an order that does not hang on the
// source's start or direction.
struct CopyMeasure {
  bool closed;
  double length;
  double area;
};

std::vector<CopyMeasure> Measures(const std::vector<std::unique_ptr<FcPolyline>>& copies) {
  std::vector<CopyMeasure> measures;
  for (const std::unique_ptr<FcPolyline>& copy : copies) {
    measures.push_back({copy->IsClosed(), copy->GetLength(), std::fabs(copy->GetArea())});
  }
  std::sort(measures.begin(), measures.end(), [](const CopyMeasure& a, const CopyMeasure& b) {
    return a.length != b.length ? a.length < b.length : a.area < b.area;
  });
  return measures;
}

void ExpectSameMeasures(const std::vector<CopyMeasure>& got, const std::vector<CopyMeasure>& expected, double within,
                        const std::string& where) {
  ASSERT_EQ(got.size(), expected.size()) << where;
  for (std::size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(got[k].closed, expected[k].closed) << where << ", copy " << k;
    EXPECT_NEAR(got[k].length, expected[k].length, within * expected[k].length) << where << ", copy " << k;
    EXPECT_NEAR(got[k].area, expected[k].area, within * std::fmax(1.0, expected[k].area)) << where << ", copy " << k;
  }
}

// An offset asked of a polyline from every start and both ways, and its
// copies: as given, or else the same from every form.
struct OffsetCase {
  const char* what;
  std::vector<VertexXYB> outline;
  bool closed;
  FcPoint2d point;
  double distance;
  std::vector<OffsetGapType> gaps;
  std::vector<CopyMeasure> expected;
};

void ExpectCopiesFromEveryForm(const OffsetCase& c) {
  for (const OffsetGapType gap : c.gaps) {
    std::vector<CopyMeasure> first = c.expected;
    bool given = !first.empty();
    for (const auto& [form, source] : EveryStartBothWays(c.outline, c.closed)) {
      const std::string where = std::string(c.what) + ", " + GapName(gap) + ", " + form;
      const std::vector<std::unique_ptr<FcPolyline>> copies = MakeOffsetPolyline(source, c.point, c.distance, gap);
      ExpectAtTheDistance(source, copies, c.distance, gap, where);
      if (!given) {
        first = Measures(copies);
        given = true;
        EXPECT_FALSE(first.empty()) << where;
        continue;
      }
      ExpectSameMeasures(Measures(copies), first, 1e-9, where);
    }
  }
}

const std::vector<VertexXYB> kStrip{{0, 0, 0}, {1, 0, 0}, {1, 0.2, 0}, {0, 0.2, 0}};
const std::vector<VertexXYB> kUnitSquare{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
const std::vector<VertexXYB> kSquare10{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
const std::vector<VertexXYB> kTwoHalfCircles{{-0.5, 0, 1}, {0.5, 0, 1}};

// An equilateral triangle whose circle within has radius 2.7, about
// (0, 0).
std::vector<VertexXYB> Triangle() {
  std::vector<VertexXYB> corners;
  for (int k = 0; k < 3; ++k) {
    const double angle = std::acos(-1.0) * (0.5 + 2.0 * k / 3.0);
    corners.push_back({5.4 * std::cos(angle), 5.4 * std::sin(angle), 0});
  }
  return corners;
}

// Inwards by more than an outline is deep, or by just its depth, nothing
// lies at the distance: a copy turned inside out, or of no width, was
// added.
TEST(PolylineOffsetAtDistance, NothingLiesAtTheDistanceInwardsPastTheDepth) {
  const struct {
    const char* what;
    std::vector<VertexXYB> outline;
    FcPoint2d point;
    double distance;
  } cases[] = {
      {"a 1 by 0.2 strip by 0.15", kStrip, {0.5, 0.1}, 0.15},
      {"a 1 by 0.2 strip by its half-width", kStrip, {0.5, 0.1}, 0.1},
      {"a unit square by 0.6", kUnitSquare, {0.5, 0.5}, 0.6},
      {"a unit square by its half-width", kUnitSquare, {0.5, 0.4}, 0.5},
      {"a 10 by 10 square by 6", kSquare10, {5, 5}, 6},
      {"a triangle of inradius 2.7 by 4", Triangle(), {0, 0}, 4},
      {"a circle of two half circles of radius 0.5 by 0.6", kTwoHalfCircles, {0, 0.1}, 0.6},
      {"a circle of two half circles of radius 0.5 by its radius", kTwoHalfCircles, {0, 0.1}, 0.5},
  };
  for (const auto& c : cases) {
    for (const OffsetGapType gap : kEveryGap) {
      for (const auto& [form, source] : EveryStartBothWays(c.outline)) {
        const std::vector<std::unique_ptr<FcPolyline>> copies = MakeOffsetPolyline(source, c.point, c.distance, gap);
        EXPECT_TRUE(copies.empty()) << c.what << ", " << GapName(gap) << ", " << form << ": " << copies.size()
                                    << " copies, the first " << copies.front()->GetLength() << " long";
      }
    }
  }
}

// A comb's gaps narrower than twice the distance close: the sides of a
// gap offset onto lines that never cross, 0.25 from the teeth, which
// stayed as a slit down every gap. A concave arc of radius below the
// distance gives way, and the gaps at its ends are rounded however the
// gaps are filled: its chord was extended as a straight side, 3.5 out.
// A cap a hair over half a circle meets the sides beside it at a glancing
// angle, where loops stayed.
TEST(PolylineOffsetAtDistance, CopiesKeepNothingNearerThanTheDistance) {
  const std::vector<VertexXYB> comb{{0, -5, 0}, {3, -5, 0}, {3, 10, 0}, {2, 10, 0},
                                    {2, 0, 0},  {1, 0, 0},  {1, 10, 0}, {0, 10, 0}};
  const std::vector<VertexXYB> concaveArc{{0.5330, 0.5773, 0},
                                          {-0.0356, 0.3605, -0.3756},
                                          {-0.5304, 0.1929, 0.7091},
                                          {-0.0345, -0.4836, 0},
                                          {0.7109, -0.4807, 0}};
  const std::vector<VertexXYB> slot{{-0.5, -0.36, 0}, {0.5, -0.36, 0}, {0.5, 0.36, 1.0001}, {-0.5, 0.36, 0}};
  // The top side's copy lies 1e-8 within the circle of the copy of the cap
  // after it, which it crosses just before its end.
  const std::vector<VertexXYB> nearTangentSlot{{-0.28181417245040968, -0.38791820216749873, 0},
                                               {-0.14747619179797583, -0.38791820216749873, 0.99873442311388727},
                                               {-0.14747619179797583, -0.28404554625181277, 0},
                                               {-0.28181417245040968, -0.28404554625181277, 1.0006222969151539}};
  const OffsetCase cases[] = {
      {"a two-tooth comb by 0.75", comb, true, {-1, 0}, 0.75, {kGapExtend}, {{true, 42, 74.25}}},
      {"an outline with a concave arc by 0.6227", concaveArc, true, {10, 10}, 0.6227, {kGapExtend, kGapRound}, {}},
      {"a slot whose cap is a hair over half a circle by 0.1", slot, true, {0, -1}, 0.1, {kGapRound},
       {{true, 4.6392149, 0}}},
      {"a slot whose caps are a hair off half a circle either way, outwards", nearTangentSlot, true,
       {0.56483211150704615, -0.076139768127095178}, 0.010195938855703119,
       std::vector<OffsetGapType>(std::begin(kEveryGap), std::end(kEveryGap)), {}},
  };
  for (const OffsetCase& c : cases) {
    for (const OffsetGapType gap : c.gaps) {
      if (c.expected.empty() || c.expected[0].area > 0.0) continue;
      // The slot's area is not asked for: measured from its first form.
      const std::vector<std::unique_ptr<FcPolyline>> copies =
          MakeOffsetPolyline(PolylineOf(c.outline, c.closed), c.point, c.distance, gap);
      ASSERT_EQ(copies.size(), 1U) << c.what;
      EXPECT_NEAR(copies[0]->GetLength(), c.expected[0].length, 1e-7) << c.what;
    }
    OffsetCase asked = c;
    if (!c.expected.empty() && c.expected[0].area == 0.0) asked.expected.clear();
    ExpectCopiesFromEveryForm(asked);
  }
}

// An open polyline's copy was cut only against the piece before each
// piece: what came nearer than the distance stayed, and drawn the other
// way it was another copy.
TEST(PolylineOffsetAtDistance, AnOpenPolylineGivesTheSameCopyDrawnEitherWay) {
  const std::vector<VertexXYB> hook{{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {6, 4, 0}, {6, -4, 0}};
  const std::vector<VertexXYB> arcs{{0, 0, 0.8}, {4, 0, 0}, {4, 3, -1.5}, {1, 3, 0}, {1, 1, 0.3}, {3, 1.5, 0}};
  const std::vector<VertexXYB> zigzag{{0, 0, 0}, {1, 2, 0.4}, {2, 0, 0}, {3, 2, -0.6}, {4, 0, 0}, {5, 2, 0}};
  const std::vector<OffsetGapType> gaps(std::begin(kEveryGap), std::end(kEveryGap));
  const OffsetCase cases[] = {
      {"a hook by 1", hook, false, {5, 0.5}, 1.0, gaps, {}},
      {"arcs turning both ways by 0.6", arcs, false, {2, -1}, 0.6, gaps, {}},
      {"arcs turning both ways by 0.6 on their other side", arcs, false, {2, 0.5}, 0.6, gaps, {}},
      {"a zigzag by 0.7", zigzag, false, {0.5, -1}, 0.7, gaps, {}},
  };
  for (const OffsetCase& c : cases) ExpectCopiesFromEveryForm(c);
}

// Where an inward copy parts in two, both parts are the copy: which was
// kept hung on the vertex the outline started at.
TEST(PolylineOffsetAtDistance, AnInwardCopyThatPartsKeepsEveryPart) {
  // Squares of the sides given, side by side, joined by a neck 1 wide
  // about their middles' height and 2 long.
  const auto joined = [](double left, double right) {
    const double neckLow = left / 2 - 0.5;
    const double neckHigh = left / 2 + 0.5;
    const double x = left + 2;
    const double rightLow = left / 2 - right / 2;
    return std::vector<VertexXYB>{{0, 0, 0},
                                  {left, 0, 0},
                                  {left, neckLow, 0},
                                  {x, neckLow, 0},
                                  {x, rightLow, 0},
                                  {x + right, rightLow, 0},
                                  {x + right, rightLow + right, 0},
                                  {x, rightLow + right, 0},
                                  {x, neckHigh, 0},
                                  {left, neckHigh, 0},
                                  {left, left, 0},
                                  {0, left, 0}};
  };
  const OffsetCase cases[] = {
      {"two 10 by 10 squares by 0.75", joined(10, 10), true, {3, 3}, 0.75, {kGapExtend},
       {{true, 34, 72.25}, {true, 34, 72.25}}},
      {"a 4 by 4 and a 3 by 3 square by 0.6", joined(4, 3), true, {1, 1}, 0.6, {kGapExtend},
       {{true, 7.2, 3.24}, {true, 11.2, 7.84}}},
      {"two 10 by 10 squares by 0.75, rounded", joined(10, 10), true, {3, 3}, 0.75, {kGapRound}, {}},
  };
  for (const OffsetCase& c : cases) ExpectCopiesFromEveryForm(c);
}

// Where an arc of nearly a whole circle meets a vertex, its chord runs
// the other way from its end: the turn was taken through the chord, a
// left turn of 79 degrees read as a right one of 281, and the gap on the
// side the segments part from was left open (an open copy in two pieces)
// or one filled on the side they close on (an extra copy). An outward
// copy of a closed outline always exists; of these none was made.
TEST(PolylineOffsetAtDistance, ACornerBesideANearlyWholeCircleTurnsAsItsTangentsDo) {
  const std::vector<OffsetGapType> gaps(std::begin(kEveryGap), std::end(kEveryGap));
  const OffsetCase cases[] = {
      {"an arc of 339 degrees, then a side turning 79 left",
       {{161.15776048442524, 263.21116025828331, 10.903981257101334},
        {162.38262378105475, 275.95113084656856, 0},
        {178.22658021017159, 267.99897347349884, 0}},
       false,
       {231.22976006099435, 262.9030708453073},
       0.068698972125949054,
       gaps,
       {}},
      {"a side, then an arc of nearly 360 degrees turning 90 left",
       {{-5.4884271153906843, -2.4817956404478085, 0},
        {-5.0882920982018094, -2.348963588129978, 872.0852893854227},
        {-5.0872193675391566, -2.3522397483872259, 0}},
       false,
       {-6.516235792672898, -2.818336528831435},
       0.012261500142102377,
       gaps,
       {}},
      {"an arc of 348 degrees closed by two sides, outwards",
       {{0.80051506674283968, 3.3437179110528321, 19.526379406856428},
        {0.81774889160710651, 3.2666817977546985, 0},
        {0.76660100790351915, 3.2956852088846853, 0}},
       true,
       {3.7124183126463186, 4.3140679567424476},
       0.00055382323112277278,
       gaps,
       {}},
  };
  for (const OffsetCase& c : cases) {
    ExpectCopiesFromEveryForm(c);
    for (const OffsetGapType gap : kEveryGap) {
      const std::vector<std::unique_ptr<FcPolyline>> copies =
          MakeOffsetPolyline(PolylineOf(c.outline, c.closed), c.point, c.distance, gap);
      ASSERT_EQ(copies.size(), 1U) << c.what << ", " << GapName(gap);
      EXPECT_EQ(copies[0]->IsClosed(), c.closed) << c.what << ", " << GapName(gap);
    }
  }
}

// A nearly whole circle 3.9e5 wide, 1.6e8 out, with a figure of three
// sides in its gap: its copy crosses the circles about two corners of the
// figure 3.5 apart at a glancing angle, and went on past the first, 0.07
// within the other, a depth the circle's own rounding hides. The copy,
// from its start to the figure's other end, is one.
TEST(PolylineOffsetAtDistance, AnOpenCopyRoundANearlyWholeCircleFarOutIsOne) {
  const FcPolyline source = PolylineOf({{115885644.98238623, -110129531.19742331, 230980.40539865562},
                                        {115885644.98238623, -110129527.84240776, -1.0978848518474049e-05},
                                        {115885642.54936546, -110129527.84240776, -2.4179779470453472e-08},
                                        {115885642.54936546, -110129531.19742331, 0}},
                                       false);
  for (const OffsetGapType gap : kEveryGap) {
    const std::vector<std::unique_ptr<FcPolyline>> copies =
        MakeOffsetPolyline(source, {115885094.58030182, -110129529.51991554}, 10959.381273547988, gap);
    ASSERT_EQ(copies.size(), 1U) << GapName(gap);
    EXPECT_FALSE(copies[0]->IsClosed()) << GapName(gap);
  }
}

// A triangle, one side a flat arc, drawn at sizes down to 4e-18 and offset
// outwards, by more than it is deep, through a point off a corner, above
// the line of the side before it: the copy is the same figure at every
// size. Fixed tolerances took its
// sides for ones of no length below a millionth, so the point was read as
// beside that side's line, on the inside, and the flat arc's copy was
// taken for collapsed.
TEST(PolylineOffsetAtDistance, AFigureOfAnySizeIsCopiedOnThePointsSide) {
  for (const double size : {1.0, 1e-6, 1e-9, 1e-12, 1e-18}) {
    const FcPolyline source = PolylineOf({{0, 0, 0}, {4 * size, 0, 1e-9}, {2 * size, 3 * size, 0}}, true);
    for (const OffsetGapType gap : kEveryGap) {
      const std::vector<std::unique_ptr<FcPolyline>> copies =
          MakeOffsetPolyline(source, {15 * size, 1.2 * size}, 1.5 * size, gap);
      ASSERT_EQ(copies.size(), 1U) << "size " << size << ", " << GapName(gap);
      EXPECT_TRUE(copies[0]->IsClosed());
      EXPECT_GE(copies[0]->GetVertexCount(), 3) << "size " << size << ", " << GapName(gap);
      ExpectAtTheDistance(source, copies, 1.5 * size, gap, "size " + std::to_string(size));
    }
  }
}

}  // namespace
