#include "entities/polylines/polyline_offset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/arcs.h"
#include "core/matrix2d.h"
#include "core/point_ops.h"
#include "entities/polylines/polyline.h"
#include "entities/polylines/polyline_offset_parts.h"
#include "tests/support/polyline_distance.h"
#include "tests/support/polyline_expect.h"

namespace {

// The copy of a source whose copy is one piece; null when there is none.
std::unique_ptr<FcPolyline> Offset(const FcPolyline& source, const FcPoint2d& point, double distance,
                                   OffsetGapType gap = kGapExtend) {
  std::vector<std::unique_ptr<FcPolyline>> copies = MakeOffsetPolyline(source, point, distance, gap);
  EXPECT_LE(copies.size(), 1U) << "copies";
  if (copies.empty()) return nullptr;
  return std::move(copies.front());
}

const double kQuarter = std::tan(std::atan(1.0) / 2.0);  // bulge of a quarter circle

// A 10 by 6 rectangle, counter-clockwise.
FcPolyline Rectangle() { return PolylineOf({{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}}, true); }

TEST(PolylineOffset, AClosedRectangleOutwardTakesTheGapStyleAtEveryCorner) {
  struct Case {
    OffsetGapType gap;
    std::vector<VertexXYB> expected;
  } cases[] = {
      {kGapExtend, {{-1, -1, 0}, {11, -1, 0}, {11, 7, 0}, {-1, 7, 0}}},
      // Quarter arcs of radius 1 about the source corners, counter-clockwise
      // like the rectangle; the last one runs from the closing side back to
      // the first vertex.
      {kGapRound,
       {{0, -1, 0}, {10, -1, kQuarter}, {11, 0, 0}, {11, 6, kQuarter}, {10, 7, 0}, {0, 7, kQuarter}, {-1, 6, 0},
        {-1, 0, kQuarter}}},
      {kGapStraight, {{0, -1, 0}, {10, -1, 0}, {11, 0, 0}, {11, 6, 0}, {10, 7, 0}, {0, 7, 0}, {-1, 6, 0}, {-1, 0, 0}}},
  };
  for (const Case& c : cases) {
    const std::string where = "gap type " + std::to_string(c.gap);
    const std::unique_ptr<FcPolyline> result = Offset(Rectangle(), {5, -3}, 1.0, c.gap);
    ASSERT_NE(result, nullptr) << where;
    EXPECT_TRUE(result->IsClosed()) << where;
    ExpectVertices(*result, c.expected, where);
  }
}

// A repeated vertex, and a closing vertex that repeats the first, make
// segments of no length: the copy is the one of the plain rectangle.
TEST(PolylineOffset, RepeatedVerticesChangeNothing) {
  const FcPolyline repeats = PolylineOf({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}, {0, 0, 0}}, true);
  for (OffsetGapType gap : {kGapExtend, kGapRound}) {
    const std::unique_ptr<FcPolyline> expected = Offset(Rectangle(), {5, -3}, 1.0, gap);
    const std::unique_ptr<FcPolyline> result = Offset(repeats, {5, -3}, 1.0, gap);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->IsClosed());
    std::vector<VertexXYB> corners;
    for (const PolylineVertex& v : expected->GetVertices()) corners.push_back({v.x, v.y, v.bulge});
    ExpectVertices(*result, corners, "gap type " + std::to_string(gap));
  }
}

// Inward every corner is concave on the offset side: the pieces cross and
// are trimmed, the closing one against both the first and the last, so
// the gap style never shows.
TEST(PolylineOffset, AClosedRectangleInwardIsTrimmedAtEveryCornerWhateverTheGapStyle) {
  for (OffsetGapType gap : {kGapExtend, kGapRound, kGapStraight}) {
    const std::unique_ptr<FcPolyline> result = Offset(Rectangle(), {5, 1}, 2.0, gap);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->IsClosed());
    ExpectVertices(*result, {{2, 2, 0}, {8, 2, 0}, {8, 4, 0}, {2, 4, 0}}, "gap type " + std::to_string(gap));
  }
}

// A slot: straight sides and half circles at the ends, each arc tangent to
// its neighbours. Each piece meets the one before exactly at its end, so
// the joints need no gap filling and the copy has the source's shape.
TEST(PolylineOffset, TangentArcsAndLinesJoinEndToEndOnBothSides) {
  const FcPolyline slot = PolylineOf({{0, 0, 0}, {10, 0, 1.0}, {10, 4, 0}, {0, 4, 1.0}}, true);
  for (OffsetGapType gap : {kGapExtend, kGapRound, kGapStraight}) {
    const std::string where = "gap type " + std::to_string(gap);
    const std::unique_ptr<FcPolyline> outward = Offset(slot, {5, -3}, 1.0, gap);
    ASSERT_NE(outward, nullptr) << where;
    EXPECT_TRUE(outward->IsClosed()) << where;
    ExpectVertices(*outward, {{0, -1, 0}, {10, -1, 1.0}, {10, 5, 0}, {0, 5, 1.0}}, where + " outward");
    const std::unique_ptr<FcPolyline> inward = Offset(slot, {5, 0.5}, 1.0, gap);
    ASSERT_NE(inward, nullptr) << where;
    ExpectVertices(*inward, {{0, 1, 0}, {10, 1, 1.0}, {10, 3, 0}, {0, 3, 1.0}}, where + " inward");
  }
}

// Two clockwise half circles over (0,0)-(10,0) and (10,0)-(20,0): offset
// upwards their grown arcs cross above the cusp, and each is cut there.
TEST(PolylineOffset, ArcsThatCrossAtAConcaveJointAreCutToTheirCrossing) {
  const FcPolyline humps = PolylineOf({{0, 0, -1.0}, {10, 0, -1.0}, {20, 0, 0}}, false);
  const std::unique_ptr<FcPolyline> result = Offset(humps, {5, 8}, 1.0);
  ASSERT_NE(result, nullptr);
  // Each kept part runs from the horizontal to the crossing: 180 degrees
  // less the crossing's angle of atan2(sqrt(11), 5).
  const double kept = -std::tan((std::acos(-1.0) - std::atan2(std::sqrt(11.0), 5.0)) / 4.0);
  ExpectVertices(*result, {{-1, 0, kept}, {10, std::sqrt(11.0), kept}, {21, 0, 0}});
}

// The fourth piece crosses the first: the copy is what lies at the
// distance, the first piece up to a unit short of the fourth side, the
// square the hook's box holds, and the fourth piece below the first side.
TEST(PolylineOffset, APieceThatCrossesAnEarlierOneLeavesWhatLiesAtTheDistance) {
  const FcPolyline hook = PolylineOf({{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {6, 4, 0}, {6, -4, 0}}, false);
  const std::vector<std::unique_ptr<FcPolyline>> copies = MakeOffsetPolyline(hook, {5, 0.5}, 1.0, kGapExtend);
  ASSERT_EQ(copies.size(), 3U);
  ExpectVertices(*copies[0], {{0, 1, 0}, {5, 1, 0}}, "along the first side");
  EXPECT_FALSE(copies[0]->IsClosed());
  ExpectVertices(*copies[1], {{7, -1, 0}, {7, -4, 0}}, "below the first side");
  EXPECT_FALSE(copies[1]->IsClosed());
  ExpectVertices(*copies[2], {{7, 1, 0}, {9, 1, 0}, {9, 3, 0}, {7, 3, 0}}, "within the hook");
  EXPECT_TRUE(copies[2]->IsClosed());
}

// A counter-clockwise half circle below its chord, centre (5,0), radius 5.
TEST(PolylineOffset, AnArcGrowsOrShrinksByTheSideOfThePoint) {
  const FcPolyline bowl = PolylineOf({{0, 0, 1.0}, {10, 0, 0}}, false);
  struct Case {
    const char* what;
    FcPoint2d point;
    double distance;
    double radius;
  } cases[] = {
      {"outside the circle", {5, -8}, 1.0, 6.0},
      {"between the chord and the arc", {5, -1}, 1.0, 4.0},
      {"beyond the chord, outside the circle", {5, 8}, 1.0, 4.0},
      {"through a point beyond the chord", {5, 8}, -1.0, 2.0},
      {"through a point outside", {5, -7}, -1.0, 7.0},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<FcPolyline> result = Offset(bowl, c.point, c.distance);
    ASSERT_NE(result, nullptr) << c.what;
    ExpectVertices(*result, {{5 - c.radius, 0, 1.0}, {5 + c.radius, 0, 0}}, c.what);
  }
}

// A side point on a straight segment's line counts as its right; a
// clockwise arc after it goes the same way, towards its centre, and the
// convex corner between them is rounded about the joint.
TEST(PolylineOffset, APointOnAStraightSegmentsLineSendsTheWholePolylineOneWay) {
  const FcPolyline hump = PolylineOf({{0, 0, 0}, {10, 0, -1.0}, {20, 0, 0}}, false);
  const std::unique_ptr<FcPolyline> result = Offset(hump, {5, 0}, 1.0);
  ASSERT_NE(result, nullptr);
  ExpectVertices(*result, {{0, -1, 0}, {10, -1, kQuarter}, {11, 0, -1.0}, {19, 0, 0}});
}

// The small arc in the middle would need a negative radius: it is left
// out, and the gaps at its ends, where an arc takes part, are rounded
// about its ends up to where those arcs meet, 2 from both: a straight
// join across lay farther than the distance.
TEST(PolylineOffset, AnArcThatCollapsesIsLeftOutAndTheGapsAtItsEndsAreRounded) {
  const FcPolyline dip = PolylineOf({{-10, 0, 0}, {0, 0, 1.0}, {2, 0, 0}, {12, 0, 0}}, false);
  const std::unique_ptr<FcPolyline> result = Offset(dip, {-5, 3}, 2.0);
  ASSERT_NE(result, nullptr);
  const double sixth = -std::tan(std::acos(-1.0) / 24.0);  // a clockwise turn of 30 degrees
  ExpectVertices(*result, {{-10, 2, 0}, {0, 2, sixth}, {1, std::sqrt(3.0), sixth}, {2, 2, 0}, {12, 2, 0}});
}

// Collinear segments offset to collinear pieces, which meet at one
// vertex. Each vertex keeps its source's widths.
TEST(PolylineOffset, KeepsWidthsPerVertex) {
  FcPolyline source;
  source.AppendVertex({0, 0}, 1, 2, 0);
  source.AppendVertex({5, 0}, 3, 4, 0);
  source.AppendVertex({10, 0}, 5, 6, 0);
  source.AppendVertex({10, 5}, 7, 8, 0);
  source.SetColor(3);
  const std::unique_ptr<FcPolyline> result = Offset(source, {2, -1}, 1.0);
  ASSERT_NE(result, nullptr);
  ExpectVertices(*result, {{0, -1, 0}, {5, -1, 0}, {11, -1, 0}, {11, 5, 0}});
  const double widths[][2] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(result->GetVertices()[i].startWidth, widths[i][0]) << i;
    EXPECT_EQ(result->GetVertices()[i].endWidth, widths[i][1]) << i;
  }
  EXPECT_EQ(result->GetColor(), 3);
  EXPECT_FALSE(result->IsClosed());
}

// A point off a sharp corner, square to no segment, lies on the corner's
// convex side, though within the line of a segment that meets there: the
// copy goes round the corner on the outside, where it went inside.
TEST(PolylineOffset, APointOffASharpCornerSendsTheCopyRoundItsOutside) {
  struct Case {
    const char* what;
    FcPolyline source;
    FcPoint2d point;
    // A vertex of the copy, on the segment's outside.
    FcPoint2d outside;
  } cases[] = {
      {"thin triangle", PolylineOf({{0, 0, 0}, {10, 0, 0}, {10, 1, 0}}, true), {-1, 0.5}, {10.1, -0.1}},
      {"open wedge", PolylineOf({{10, 1, 0}, {0, 0, 0}, {10, 0, 0}}, false), {-1, 0.5}, {10, -0.1}},
      // An arc below its chord, of radius 6.25 about (5,3.75), closed by
      // the chord: the point lies off the arc's start, below the chord.
      {"segment of a disc", PolylineOf({{0, 0, 0.5}, {10, 0, 0}}, true), {-2, -0.5}, {0, 0.1}},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<FcPolyline> result = Offset(c.source, c.point, 0.1);
    ASSERT_NE(result, nullptr) << c.what;
    const std::vector<PolylineVertex>& vertices = result->GetVertices();
    EXPECT_TRUE(std::any_of(vertices.begin(), vertices.end(), [&](const PolylineVertex& v) {
      return std::hypot(v.x - c.outside.x, v.y - c.outside.y) < 1e-9;
    })) << c.what;
    if (c.source.IsClosed()) {
      EXPECT_GT(result->GetArea(), c.source.GetArea()) << c.what;
    }
  }
}

// A notch 2 wide in the top of a 20 by 10 outline, offset outwards by 4:
// the round corners at its lips cross above it and are cut there, at
// sqrt(15) above the lips, where the joins at its bottom went round each
// other in a loop that came nearer the outline than the distance. Cut
// straight, each lip's corner crosses straight what is kept of its round
// corner, up to where those cross.
TEST(PolylineOffset, AJoinThatCrossesAnEarlierPartCutsOffTheLoop) {
  const FcPolyline notched = PolylineOf(
      {{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {11, 10, 0}, {11, 1.5, 0}, {9, 1.5, 0}, {9, 10, 0}, {0, 10, 0}}, true);
  const double lip = 10 + std::sqrt(15.0);
  // The bulge of the part of a circle of radius 4 from straight above its
  // centre to the point 1 to the side at the height of `lip`.
  const double cut = std::tan(std::asin(1.0 / 4.0) / 4.0);
  struct Case {
    OffsetGapType gap;
    std::vector<VertexXYB> top;
  } cases[] = {
      {kGapRound, {{20, 14, 0}, {11, 14, cut}, {10, lip, cut}, {9, 14, 0}}},
      {kGapStraight, {{20, 14, 0}, {11, 14, 0}, {10, lip, 0}, {9, 14, 0}}},
  };
  for (const Case& c : cases) {
    const std::string where = "gap type " + std::to_string(c.gap);
    const std::unique_ptr<FcPolyline> result = Offset(notched, {5, -5}, 4.0, c.gap);
    ASSERT_NE(result, nullptr) << where;
    const std::vector<PolylineVertex>& vertices = result->GetVertices();
    // Between the top right corner's join and the top left one.
    const auto from = std::find_if(vertices.begin(), vertices.end(),
                                   [](const PolylineVertex& v) { return std::fabs(v.x - 20) < 1e-9 && v.y > 13; });
    ASSERT_NE(from, vertices.end()) << where;
    std::vector<VertexXYB> top;
    for (auto v = from; v != vertices.end() && top.size() < c.top.size(); ++v) top.push_back({v->x, v->y, v->bulge});
    FcPolyline part = PolylineOf(top, false);
    ExpectVertices(part, c.top, where);
  }
}

// A 10 by 6 outline with corners rounded to radius 1, the last one the
// closing segment, offset inwards by the radius or more: the corners give
// way and the sides meet, closing the copy, where the closing corner's
// giving way left it open, or cut its last side against its first as if
// they made a loop, leaving a sliver at one corner.
TEST(PolylineOffset, AClosedOutlineWhoseClosingArcGivesWayStaysClosed) {
  const FcPolyline rounded = PolylineOf({{1, 0, 0},
                                         {9, 0, kQuarter},
                                         {10, 1, 0},
                                         {10, 5, kQuarter},
                                         {9, 6, 0},
                                         {1, 6, kQuarter},
                                         {0, 5, 0},
                                         {0, 1, kQuarter}},
                                  true);
  for (OffsetGapType gap : {kGapExtend, kGapRound, kGapStraight}) {
    for (const double distance : {1.0, 2.0}) {
      const std::string where = "gap type " + std::to_string(gap) + " by " + std::to_string(distance);
      const std::unique_ptr<FcPolyline> result = Offset(rounded, {5, 3}, distance, gap);
      ASSERT_NE(result, nullptr) << where;
      EXPECT_TRUE(result->IsClosed()) << where;
      const double d = distance;
      ExpectVertices(*result, {{d, d, 0}, {10 - d, d, 0}, {10 - d, 6 - d, 0}, {d, 6 - d, 0}}, where);
    }
  }
}

// A unit square whose bottom side carries the bulge.
std::vector<VertexXYB> SquareWithBottomBulge(double size, double bulge) {
  return {{0, 0, bulge}, {size, 0, 0}, {size, size, 0}, {0, size, 0}};
}

// The lowest point of the circle of the bottom side of SquareWithBottomBulge
// bulged outwards by more than half a circle.
double BottomOfOutwardBulge(double size, double bulge) {
  const double radius = size * (1.0 + bulge * bulge) / (4.0 * bulge);
  const double centreBelow = size * (bulge * bulge - 1.0) / (4.0 * bulge);
  return -(centreBelow + radius);
}

// An offset asked of a closed outline, and what its copy must be from
// every start vertex and either way round: the same copy, on the side
// asked for, of the vertices asked for.
struct CopyFromEveryStart {
  const char* what;
  std::vector<VertexXYB> outline;
  FcPoint2d point;
  double distance;
  // +1 for a copy outside the outline, -1 inside; 0 unasked.
  int side;
  // 0 unasked.
  int vertices;
  OffsetGapType gap = kGapExtend;
};

void ExpectTheSameCopyFromEveryStart(const CopyFromEveryStart& c) {
  int vertices = c.vertices;
  double area = -1.0;
  double length = -1.0;
  for (const auto& [form, source] : EveryStartBothWays(c.outline)) {
    const std::string where = std::string(c.what) + ", " + form;
    const std::unique_ptr<FcPolyline> result = Offset(source, c.point, c.distance, c.gap);
    ASSERT_NE(result, nullptr) << where;
    EXPECT_TRUE(result->IsClosed()) << where;
    if (c.side != 0) EXPECT_EQ(result->GetArea() > source.GetArea(), c.side > 0) << where;
    if (area < 0.0) {
      vertices = vertices == 0 ? result->GetVertexCount() : vertices;
      area = result->GetArea();
      length = result->GetLength();
    }
    EXPECT_EQ(result->GetVertexCount(), vertices) << where;
    EXPECT_NEAR(result->GetArea(), area, 1e-12 * area) << where;
    EXPECT_NEAR(result->GetLength(), length, 1e-12 * length) << where;
  }
}

// The side is the side of the point's nearest point of the outline, arcs
// included, whatever vertex the outline starts at and whichever way it
// runs. Each point outside lies nearest an arc, outside it, and a little
// to the inner side of the line of a straight segment whose foot is off
// that segment: the segment met first in vertex order was kept over the
// arc met after it, sending the copy inwards from some starts.
TEST(PolylineOffset, TheSideIsThatOfTheNearestPointFromEveryStartAndDirection) {
  const std::vector<VertexXYB> slot{{0, 0, 0}, {1, 0, 1}, {1, 0.4, 0}, {0, 0.4, 1}};
  const CopyFromEveryStart cases[] = {
      {"a slot, the point beyond its cap by the line of a side", slot, {1.3, 0.39}, 0.05, 1, 0},
      {"a square with a side of bulge 10", SquareWithBottomBulge(1, 10), {0.95, BottomOfOutwardBulge(1, 10) - 0.3},
       0.05, 1, 0},
      {"a square with a side of bulge 1000", SquareWithBottomBulge(1, 1e3),
       {0.95, BottomOfOutwardBulge(1, 1e3) - 1.0}, 0.05, 1, 0},
      {"a square with a side of bulge 1e6", SquareWithBottomBulge(1, 1e6),
       {0.95, BottomOfOutwardBulge(1, 1e6) - 1.0}, 0.05, 1, 0},
      {"inside a slot, nearest its cap", slot, {1.15, 0.2}, 0.05, -1, 0},
      // The side of a straight segment was the turn of three points against
      // a fixed tolerance: inside by a ten-thousandth of a square 1e-3 wide
      // was outside.
      {"inside a square 1e-3 wide, by a ten-thousandth of it", SquareWithBottomBulge(1e-3, 0), {5e-4, 1e-7}, 1e-5,
       -1, 4},
  };
  for (const CopyFromEveryStart& c : cases) ExpectTheSameCopyFromEveryStart(c);
}

// Where a convex corner's gap is filled, or a loop cut off at a concave
// one, must not hang on which vertex closes the outline nor on which way it
// runs. After an arc of more than half a circle the corner is concave and
// the pieces cross; when it was the closing vertex a small loop stayed. A
// flat inward arc meeting the sides took round corners one way round and
// mitred ones the other, its ends placed from a centre 2.5e14 away. Offset
// by only 0.05, the square's sides, straight or that arc, were taken to
// meet 0.05 past their ends, a ten-millionth of their length: each corner
// was mitred where it was to be round.
TEST(PolylineOffset, TheCopyIsTheSameFromEveryStartAndDirection) {
  const CopyFromEveryStart cases[] = {
      {"a unit square with a side of bulge 2", SquareWithBottomBulge(1, 2), {0.5, 3}, 0.05, 1, 4},
      {"a square of 1e6 with a flat inward side", SquareWithBottomBulge(1e6, -1e-9), {5e5, 3e6}, 1e4, 1, 0},
      {"a square of 1e6 with a flat inward side, far out", SquareWithBottomBulge(1e6, -1e-9), {5e5, 3e6}, 1e5, 1, 0},
      {"a square of 1e6 with a flat inward side by 0.05", SquareWithBottomBulge(1e6, -1e-9), {5e5, 3e6}, 0.05, 1, 4},
      {"a square of 1e6 with a flat inward side by 0.05, rounded", SquareWithBottomBulge(1e6, -1e-9), {5e5, 3e6},
       0.05, 1, 8, kGapRound},
      {"a square of 1e6 with an inward side of bulge -1e-7 by 0.05, rounded", SquareWithBottomBulge(1e6, -1e-7),
       {5e5, 3e6}, 0.05, 1, 8, kGapRound},
  };
  for (const CopyFromEveryStart& c : cases) ExpectTheSameCopyFromEveryStart(c);
}

// Every vertex of the copy and the middle of each of its segments lies at
// the distance from the outline.
void ExpectEveryPointAtTheDistance(const FcPolyline& source, const FcPolyline& copy, double distance,
                                   const std::string& where) {
  const std::vector<PolylineVertex>& v = copy.GetVertices();
  for (std::size_t k = 0; k < v.size(); ++k) {
    const PolylineVertex& next = v[(k + 1) % v.size()];
    FcPoint2d centre;
    FcPoint2d middle;
    const FcPoint2d a{v[k].x, v[k].y};
    const FcPoint2d b{next.x, next.y};
    if (ArcFromChordBulge(a, v[k].bulge, b, centre, &middle, nullptr) == 0) middle = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    for (const FcPoint2d& p : {a, middle}) {
      EXPECT_NEAR(DistanceToOutline(source, p), distance, 1e-7 * distance) << where << ", segment " << k;
    }
  }
}

// An offset farther than a side is long makes pieces that are not
// neighbours cross: the round corners about a short side's ends cross the
// copy of a nearly whole circle beside them, or the copy of a short arc
// curving the other way gives way. The loop kept was the one met first,
// which hung on where the outline started and which way it ran, and some
// of its points came nearer the outline than the distance.
TEST(PolylineOffset, LoopsOfPiecesThatAreNotNeighboursAreCutTheSameFromEveryStart) {
  const std::vector<VertexXYB> tab{{-0.5, -0.33, 7965.87}, {0.5, -0.33, 0}, {0.5, 0.33, 0}, {-0.5, 0.33, 0}};
  // Its right side an arc of radius 1.4 curving inwards, which the
  // distance makes give way.
  const std::vector<VertexXYB> givesWay{
      {-0.5, -0.41, 0.5339}, {0.5, -0.41, 548702.7}, {0.5, 0.41, -0.18}, {-0.5, 0.41, 0}};
  const CopyFromEveryStart cases[] = {
      {"a unit square with a side of bulge 1e4, by 100", SquareWithBottomBulge(1, 1e4), {0.5, -1e4}, 100, 1, 0,
       kGapRound},
      {"a unit square with a side of bulge 1e4, by 2", SquareWithBottomBulge(1, 1e4), {0.5, -1e4}, 2, 1, 0, kGapRound},
      {"a unit square with a side of bulge 1e4, by 100, mitred", SquareWithBottomBulge(1, 1e4), {0.5, -1e4}, 100, 1,
       0, kGapExtend},
      {"a tab on a circle of bulge 7965.87", tab, {0, -5000}, 40, 1, 0, kGapRound},
      {"a tab on a circle with an inward arc that gives way", givesWay, {1e6, 0}, 4000, 1, 0, kGapRound},
  };
  for (const CopyFromEveryStart& c : cases) {
    ExpectTheSameCopyFromEveryStart(c);
    const FcPolyline source = PolylineOf(c.outline, true);
    const std::unique_ptr<FcPolyline> copy = Offset(source, c.point, c.distance, c.gap);
    ASSERT_NE(copy, nullptr) << c.what;
    if (c.gap == kGapRound) ExpectEveryPointAtTheDistance(source, *copy, c.distance, c.what);
  }
}

TEST(PolylineOffset, RefusesFittedPolylinesAndPointsThatGiveNoDistance) {
  FcPolyline fitted = PolylineOf({{0, 0, 0}, {10, 0, 0}, {10, 6, 0}}, false);
  ASSERT_TRUE(fitted.CurveFit());
  EXPECT_EQ(Offset(fitted, {5, -1}, 1.0), nullptr);

  const FcPolyline line = PolylineOf({{0, 0, 0}, {10, 0, 0}}, false);
  EXPECT_EQ(Offset(line, {5, 0}, -1.0), nullptr) << "through a point on the segment";
  EXPECT_EQ(Offset(PolylineOf({{0, 0, 0}}, false), {5, 1}, 1.0), nullptr) << "one vertex";
}

// The hook above with its right side a staircase of a thousand steps: the
// last piece still finds the first segment, far back along the chain.
TEST(PolylineOffset, APieceFindsAnEarlierSegmentPastAThousandOthers) {
  std::vector<VertexXYB> vertices{{0, 0, 0}, {10, 0, 0}};
  for (int i = 1; i <= 1000; ++i) vertices.push_back({10.0 + 0.001 * (i % 2), 4.0 * i / 1000, 0});
  vertices.push_back({6, 4, 0});
  vertices.push_back({6, -4, 0});
  const std::vector<std::unique_ptr<FcPolyline>> copies =
      MakeOffsetPolyline(PolylineOf(vertices, false), {5, 0.5}, 1.0, kGapExtend);
  ASSERT_EQ(copies.size(), 3U);
  ExpectVertices(*copies[0], {{0, 1, 0}, {5, 1, 0}}, "along the first side");
  ExpectVertices(*copies[1], {{7, -1, 0}, {7, -4, 0}}, "below the first side");
  EXPECT_TRUE(copies[2]->IsClosed());
  EXPECT_NEAR(copies[2]->GetLength(), 8.0, 1e-3) << "within the hook";
}

// Each piece of a long chain meets the few pieces and bands its box
// overlaps, not every segment before it.
TEST(PolylineOffset, ALongChainMeetsFewPiecesPerPiece) {
  constexpr int kCount = 20000;
  std::vector<VertexXYB> vertices;
  for (int i = 0; i < kCount; ++i) vertices.push_back({1.0 * i, 1.0 * (i % 2), 0.3 * (i % 3 - 1)});
  const FcPolyline source = PolylineOf(vertices, false);
  OffsetSideChoice choice;
  ASSERT_TRUE(ChooseOffsetSide(source, {0.5, 10}, choice));
  OffsetWork work;
  const std::vector<std::unique_ptr<FcPolyline>> copies = OffsetCopies(source, choice.side, 0.01, kGapExtend, work);
  ASSERT_EQ(copies.size(), 1U);
  EXPECT_GE(copies[0]->GetVertexCount(), kCount);
  EXPECT_LE(work.pairsMet, 100LL * kCount);
}

// A figure far smaller than the circle of one of its arcs, placed far from
// the origin, is copied as at the origin: the rounding that arc magnifies
// loosens only what is measured against it, not the pieces of the figure's
// short sides, which lie a few millionths of the distance nearer, and all
// of it, however wide, so that the circle's copy is not taken as nearer.
TEST(PolylineOffset, AFigurePlacedFarOutIsCopiedAsAtTheOrigin) {
  struct Case {
    const char* what;
    std::vector<VertexXYB> outline;
    FcPoint2d point;
    double distance;
    double turn;
    double scale;
    bool mirror;
    FcPoint2d shift;
    int first;
    // The length and area, relative, that the rounding so far out leaves.
    double within;
  } cases[] = {
      {"a box on a circle of bulge 54013, 4e6 out",
       {{-0.5, -0.43218425892112178, -1.015971387263875e-14},
        {0.5, -0.43218425892112178, -0.17193125203352927},
        {0.5, 0.43218425892112178, -5.9676922344894718e-10},
        {-0.5, 0.43218425892112178, 54012.942496031123}},
       {0, -24},
       467.07,
       -7.853982,
       2.9870049258953152e-05,
       true,
       {4010674.443612, 264527.277620},
       1,
       1e-5},
      {"a box on a circle of bulge 532, 1.4e8 out",
       {{-0.5, -0.33575523159071224, -0.21971441918628346},
        {0.5, -0.33575523159071224, -5.1634958930690037e-09},
        {0.5, 0.33575523159071224, 1.4472937334737741e-15},
        {-0.5, 0.33575523159071224, 531.99168801016822}},
       {0, -0.47921196229510782},
       5.0662788059507466,
       -1.5964082641177879,
       1.465393749022734e-04,
       true,
       {-115585729.8979211, -80124814.10301289},
       0,
       1e-3},
      {"a box on a circle of bulge 667262, 8.7e5 out, copied by 19",
       {{-0.5, -0.41786867055057431, 667262.21353724378},
        {0.5, -0.41786867055057431, 2.3214767837748275e-14},
        {0.5, 0.41786867055057431, 0.00019671964289817449},
        {-0.5, 0.41786867055057431, 1.4673562261068297e-08}},
       {-472.4, 0},
       9437.3,
       6.283185,
       0.001999,
       false,
       {-384114.930929, 774404.145794},
       0,
       1e-3},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<FcPolyline> atOrigin = Offset(PolylineOf(c.outline, true), c.point, c.distance, kGapRound);
    ASSERT_NE(atOrigin, nullptr) << c.what;
    const double flip = c.mirror ? -1.0 : 1.0;
    const double cosine = std::cos(c.turn) * c.scale;
    const double sine = std::sin(c.turn) * c.scale;
    const FcMatrix2d m{cosine, -sine, c.shift.x, flip * sine, flip * cosine, c.shift.y};
    std::vector<VertexXYB> started = c.outline;
    std::rotate(started.begin(), started.begin() + c.first, started.end());
    FcPolyline placed = PolylineOf(started, true);
    placed.Transform(m);
    const FcPoint2d point{m.a * c.point.x + m.b * c.point.y + m.c, m.d * c.point.x + m.e * c.point.y + m.f};
    const std::unique_ptr<FcPolyline> far = Offset(placed, point, c.distance * c.scale, kGapRound);
    ASSERT_NE(far, nullptr) << c.what;
    const double length = atOrigin->GetLength() * c.scale;
    const double area = atOrigin->GetArea() * c.scale * c.scale;
    EXPECT_NEAR(far->GetLength(), length, c.within * length) << c.what;
    EXPECT_NEAR(far->GetArea(), area, c.within * area) << c.what;
  }
}

// A nearly flat arc's centre lies far off, but its points and the
// distances to it are as loose as its ends and that centre, not as its
// radius over its chord: an open near-whole circle with a tab whose last
// side bulges 1.5e-8, placed 3e6 out, kept the copy's start 0.06 from that
// side's end for one 0.21 from it (24.004 long for 23.819).
TEST(PolylineOffset, AFlatArcBesideAFigurePlacedFarOutLoosensNothingAboutIt) {
  const std::vector<VertexXYB> figure = {{-0.2010711553, -0.0081619471, 48.398064710627203},
                                         {-0.2010711553, -0.3042982547, 0},
                                         {0.0665367702, -0.3042982547, -1.5045158915160486e-08},
                                         {0.0665367702, -0.0081619471, 0}};
  const FcPoint2d through{0.0768644074, -0.1562301009};
  const double distance = 0.20655278578899722;
  const std::unique_ptr<FcPolyline> atOrigin = Offset(PolylineOf(figure, false), through, distance, kGapRound);
  ASSERT_NE(atOrigin, nullptr);
  const FcPoint2d shift{-2432136.0, -1978478.5};
  std::vector<VertexXYB> placed = figure;
  for (VertexXYB& v : placed) {
    v.x += shift.x;
    v.y += shift.y;
  }
  const std::unique_ptr<FcPolyline> far =
      Offset(PolylineOf(placed, false), {through.x + shift.x, through.y + shift.y}, distance, kGapRound);
  ASSERT_NE(far, nullptr);
  EXPECT_NEAR(far->GetLength(), atOrigin->GetLength(), 1e-6 * atOrigin->GetLength());
  const FcPoint2d start = VertexPoint(far->GetVertices().front());
  const FcPoint2d tabEnd{placed.back().x, placed.back().y};
  EXPECT_NEAR(DistanceBetween(start, tabEnd), distance, 1e-6 * distance);
}

}  // namespace
