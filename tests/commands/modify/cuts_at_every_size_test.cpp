#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "commands/modify/boundary_edges.h"
#include "commands/modify/break_operations.h"
#include "commands/modify/edge_command_run.h"
#include "commands/modify/trim_operations.h"
#include "core/extend_edge_list.h"
#include "entities/curves/arc.h"
#include "entities/curves/circle.h"
#include "entities/curves/ellipse.h"
#include "entities/polylines/polyline.h"
#include "entities/shapes/line.h"
#include "tests/commands/modify/test_thread_drawing.h"

namespace {

using Wide = long double;

using CutsAtEverySize = TestThreadDrawing;

// The point a length along a circle counter-clockwise from an angle.
FcPoint2d AlongCircle(const FcPoint2d& centre, double radius, double from, double length) {
  const Wide angle = Wide(from) + Wide(length) / radius;
  return {static_cast<double>(centre.x + radius * std::cos(angle)),
          static_cast<double>(centre.y + radius * std::sin(angle))};
}

std::vector<double> SortedLengths(const std::vector<FcArc*>& arcs) {
  std::vector<double> lengths;
  for (const FcArc* arc : arcs) lengths.push_back(arc->GetLength());
  std::sort(lengths.begin(), lengths.end());
  return lengths;
}

// Break judged the angles of an arc's or a circle's points with one fixed
// 1e-7 radians, whatever its radius: an arc of radius 1e9 turning 1e-7
// (100 long) broken 30 and 60 along was left whole, one of radius 1e6 0.3
// long broken 0.09 and 0.18 along lost 0.18 from its start, and a circle
// of radius 1e9 broken at points 50 apart stayed a circle. The tolerance
// is now a part of the curve's length seen from its centre.
TEST_F(CutsAtEverySize, ArcsAndCirclesBreakAtPointsAPartOfTheirLengthApart) {
  const struct {
    const char* what;
    FcPoint2d centre;
    double radius, length, first, second;
    std::vector<double> pieces;
  } arcs[] = {
      {"radius 1e9, 100 long", {0, 0}, 1e9, 100, 30, 60, {30, 40}},
      {"radius 1e6, 0.3 long", {0, 0}, 1e6, 0.3, 0.09, 0.18, {0.09, 0.12}},
      {"radius 1e6, 0.3 long, 1e3 out", {1e3, -2e3}, 1e6, 0.3, 0.2, 0.25, {0.05, 0.2}},
      {"radius 1e-3, 1e-9 long, split", {0, 0}, 1e-3, 1e-9, 4e-10, 4e-10, {4e-10, 6e-10}},
  };
  for (const auto& c : arcs) {
    SCOPED_TRACE(c.what);
    const double start = 0.3;
    auto* arc = new FcArc;
    arc->SetCenter(c.centre);
    arc->SetRadius(c.radius);
    arc->SetStartAngle(start);
    arc->SetEndAngle(start + c.length / c.radius);
    BreakArc(Add(arc), {graph_, undo_, AlongCircle(c.centre, c.radius, start, c.first),
                        AlongCircle(c.centre, c.radius, start, c.second)});
    const std::vector<double> lengths = SortedLengths(Held<FcArc>(kEntityArc));
    Clear();
    EXPECT_EQ(lengths.size(), c.pieces.size());
    if (lengths.size() != c.pieces.size()) continue;
    for (std::size_t k = 0; k < lengths.size(); ++k) EXPECT_NEAR(lengths[k], c.pieces[k], 1e-6 * c.length) << k;
  }
  const double radius = 1e9;
  auto* circle = new FcCircle;
  circle->SetRadius(radius);
  BreakCircle(Add(circle), {graph_, undo_, AlongCircle({}, radius, 0.3, 0), AlongCircle({}, radius, 0.3, 50)});
  EXPECT_TRUE(Held<FcCircle>(kEntityCircle).empty());
  const std::vector<double> lengths = SortedLengths(Held<FcArc>(kEntityArc));
  ASSERT_EQ(lengths.size(), 1u);
  EXPECT_NEAR(lengths[0], 2 * kPi * radius - 50, 1e-3);
}

// Trim of an arc of radius 1e9 turning 1e-7 (100 long) between lines
// crossing it 30 and 60 along, and of one of radius 1e6 0.3 long between
// lines 0.09 and 0.18 along: by the fixed angle both cuts lay at the arc's
// ends, and nothing was cut.
TEST_F(CutsAtEverySize, ArcsTrimBetweenCrossingsAPartOfTheirLengthApart) {
  const struct {
    double radius, length, first, second;
  } cases[] = {{1e9, 100, 30, 60}, {1e6, 0.3, 0.09, 0.18}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "radius " << c.radius);
    const double start = 0.3;
    auto* arc = new FcArc;
    arc->SetRadius(c.radius);
    arc->SetStartAngle(start);
    arc->SetEndAngle(start + c.length / c.radius);
    FcExtendEdgeList edges;
    for (const double along : {c.first, c.second}) {
      // Square to the arc through its point there.
      const FcPoint2d on = AlongCircle({}, c.radius, start, along);
      auto* line = new FcLine;
      line->SetStartPoint({on.x * (1 - 1e-9), on.y * (1 - 1e-9)});
      line->SetEndPoint({on.x * (1 + 1e-9), on.y * (1 + 1e-9)});
      BuildExtendEdgeList(Add(line), edges);
    }
    const FcPoint2d pick = AlongCircle({}, c.radius, start, (c.first + c.second) / 2);
    TrimArc(Add(arc), {graph_, edges, false, undo_, pick, 0});
    const std::vector<double> lengths = SortedLengths(Held<FcArc>(kEntityArc));
    Clear();
    ASSERT_EQ(lengths.size(), 2u);
    EXPECT_NEAR(lengths[0], c.first, 1e-6 * c.length);
    EXPECT_NEAR(lengths[1], c.length - c.second, 1e-6 * c.length);
  }
}

// The same of ellipses: a whole one of major radius 1e9 broken at points
// 50 apart stayed whole, an arc of it 100 long about the end of its major
// axis broken 30 and 60 along was left whole.
TEST_F(CutsAtEverySize, EllipsesBreakAtPointsAPartOfTheirLengthApart) {
  const double major = 1e9;
  const auto make = [&](bool whole) {
    auto* ellipse = new FcEllipse;
    ellipse->SetMajorAxis({major, 0});
    ellipse->SetRadiusRatio(0.5);
    if (!whole) {
      ellipse->SetStartAngle(-50 / major);
      ellipse->SetEndAngle(50 / major);
      ellipse->NormalizeAngles();
    }
    return &Add(ellipse);
  };
  // About the end of the major axis a polar angle turns a length over the
  // major radius.
  const auto at = [&](const FcEllipse& e, double along) { return e.GetPointAtAngle((along - 50) / major); };
  FcEllipse* whole = make(true);
  BreakEllipse(*whole, {graph_, undo_, at(*whole, 100), at(*whole, 150)});
  EXPECT_FALSE(whole->IsFull());
  EXPECT_NEAR(whole->GetStartAngle(), 100 / major, 1e-12);
  EXPECT_NEAR(whole->GetEndAngle(), kTwoPi + 50 / major, 1e-12);
  Clear();
  FcEllipse* arc = make(false);
  BreakEllipse(*arc, {graph_, undo_, at(*arc, 30), at(*arc, 60)});
  const std::vector<FcEllipse*> pieces = Held<FcEllipse>(kEntityEllipse);
  ASSERT_EQ(pieces.size(), 2u);
  const auto turn = [](const FcEllipse& e) { return std::remainder(e.GetEndAngle() - e.GetStartAngle(), kTwoPi); };
  EXPECT_NEAR(turn(*pieces[0]) * major, 30, 1e-3);
  EXPECT_NEAR(turn(*pieces[1]) * major, 40, 1e-3);
}

// A polyline whose first segment is an arc of more than 350 degrees, 1e8
// to 1e9 wide, broken at two points of that arc 0.4 and 0.6 along it,
// each then moved one unit of the last place off it: the tolerance came
// from the box of the vertices, while the arc reaches 10 to 50 times
// farther, where a unit of the last place is as many times larger, and
// 1e9 wide with bulges 40 and 100 the break left one piece of 1.29e9 or
// 1.27e9 of the two. The pieces are the arc up to the first point, and
// from the second on.
TEST_F(CutsAtEverySize, APolylineArcReachingFarBeyondItsVerticesBreaksAtPointsOffItByTheRounding) {
  for (const double bulge : {25.0, 40.0, 100.0}) {
    for (const double chord : {1e8 / bulge * 2, 3e8 / bulge * 2, 1e9 / bulge * 2}) {
      SCOPED_TRACE(testing::Message() << "bulge " << bulge << ", chord " << chord);
      auto* polyline = new FcPolyline;
      polyline->AppendVertex({0, 0}, 0, 0, bulge);
      polyline->AppendVertex({chord, 0}, 0, 0, 0);
      polyline->AppendVertex({chord, chord}, 0, 0, 0);
      // The centre lies (1/b - b)/4 chords to the left of the chord's
      // middle, and the arc turns counter-clockwise from (0, 0).
      const Wide radius = Wide(chord) * (1 / Wide(bulge) + bulge) / 4;
      const Wide cx = Wide(chord) / 2;
      const Wide cy = Wide(chord) * (1 / Wide(bulge) - bulge) / 4;
      const Wide turn = 4 * std::atan(Wide(bulge));
      const Wide from = std::atan2(-cy, -cx);
      const auto along = [&](Wide part, double off) {
        const Wide angle = from + part * turn;
        const double y = static_cast<double>(cy + radius * std::sin(angle));
        return FcPoint2d{static_cast<double>(cx + radius * std::cos(angle)), std::nextafter(y, off * 1e300)};
      };
      const double length = polyline->GetLength();
      BreakPolyline(Add(polyline), {graph_, undo_, along(0.4L, 1), along(0.6L, -1)});
      const std::vector<FcPolyline*> pieces = Held<FcPolyline>(kEntityPolyline);
      const Wide arc = radius * turn;
      EXPECT_EQ(pieces.size(), 2u);
      if (pieces.size() != 2u) {
        Clear();
        continue;
      }
      EXPECT_NEAR(pieces[0]->GetLength(), static_cast<double>(0.4L * arc), 1e-9 * length);
      EXPECT_NEAR(pieces[1]->GetLength(), static_cast<double>(0.4L * arc + chord), 1e-9 * length);
      Clear();
    }
  }
}

// A triangle 1e-6 wide at the origin whose base bulges by 1.6e-8, trimmed
// about the middle of its base, between a line across the triangle and one
// standing a hundredth to a tenth of the base past its end: a crossing
// 1e-7 along the circle past an arc's end was on it, so the second line
// cut the base's circle there, and the part from that cut to the end was
// given the bulge of the rest of the circle, a piece 98 long beside the
// base's first 0.2e-6. As at unit size only the first line cuts.
TEST_F(CutsAtEverySize, AFlatArcOfATinyFigureIsCutOnlyWhereItIsCrossed) {
  for (const double past : {0.01, 0.05, 0.075, 0.09}) {
    for (const double scale : {1e-6, 1.0}) {
      SCOPED_TRACE(testing::Message() << "a line " << past << " of the base past its end, " << scale << " wide");
      auto* triangle = new FcPolyline;
      triangle->AppendVertex({0, 0}, 0, 0, 1.6e-8);
      triangle->AppendVertex({scale, 0}, 0, 0, 0);
      triangle->AppendVertex({0.5 * scale, 0.8 * scale}, 0, 0, 0);
      triangle->SetClosed(true);
      FcExtendEdgeList edges;
      for (const double x : {0.2, 1 + past}) {
        auto* line = new FcLine;
        line->SetStartPoint({x * scale, -0.5 * scale});
        line->SetEndPoint({x * scale, 0.5 * scale});
        BuildExtendEdgeList(Add(line), edges);
      }
      TrimPolyline(Add(triangle), {graph_, edges, false, undo_, {0.5 * scale, 0}, 0});
      std::vector<double> lengths;
      for (const FcPolyline* piece : Held<FcPolyline>(kEntityPolyline)) lengths.push_back(piece->GetLength() / scale);
      std::sort(lengths.begin(), lengths.end());
      Clear();
      // What the first line leaves: the base up to it, and the last side
      // from it.
      ASSERT_EQ(lengths.size(), 2u);
      EXPECT_NEAR(lengths[0], 0.2, 1e-6);
      EXPECT_NEAR(lengths[1], std::hypot(0.2, 0.32), 1e-6);
    }
  }
}

}  // namespace
