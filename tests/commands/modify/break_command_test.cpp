/*
 * Tests breaking lines, arcs, circles, ellipses, rays, unbounded lines and polylines at two
 * points. Most tests draw a figure, run the break command with typed answers and then compare what
 * is left in the drawing with worked positions or angles. The test of very small figures calls
 * BreakLine and BreakPolyline itself. Pointers kept from before a break are read again afterwards,
 * which shows that the figure drawn first is edited in place and that a further piece is a new
 * entity.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "commands/modify/break_operations.h"
#include "database/undo_items.h"
#include "entities/curves/ellipse.h"
#include "entities/text/text.h"
#include "tests/commands/modify/edge_command_fixture.h"
#include "tests/support/tolerances.h"

namespace {

using BreakCommandTest = EdgeCommandTest;

TEST_F(BreakCommandTest, ALineSplitsAtOnePointLosesAPieceOrStaysWholeAtItsEnd) {
  FcLine* split = AddLine({100, 100}, {300, 100});
  // A layer and a colour of its own let the checks below show that the new piece takes both from
  // the line it was split from.
  Change([&](FcGraph& graph) {
    split->SetLayer(graph.FindOrCreateLayer("Walls"));
    split->SetColor(3);
  });
  const FcLine* cut = AddLine({100, 200}, {300, 200});
  const FcLine* whole = AddLine({100, 250}, {300, 250});
  // The pick lies 1 above the line and the split falls at its foot, (150,100). The answer @
  // repeats the last point, so both break points are the same and nothing is removed.
  ASSERT_TRUE(Run("break", {"150,101", "@"}));
  // The second point is 50 past the line's end at x 300, so everything from 150 to that end goes
  // and no second piece remains.
  ASSERT_TRUE(Run("break", {"150,200", "350,200"}));
  ASSERT_TRUE(Run("break", {"300,250", "@"}));
  EXPECT_TRUE(Contains(Prompts(), "Enter second point (or F for first point)"));
  const std::vector<const FcLine*> lines = EntitiesOf<FcLine>();
  // Three lines were drawn, and only the split adds one. The new piece comes last in the list.
  ASSERT_EQ(lines.size(), 4u);
  ExpectPointNear(split->GetEndPoint(), {150, 100}, kCrossingNear);
  const FcLine* piece = lines.back();
  ExpectPointNear(piece->GetStartPoint(), {150, 100}, kCrossingNear);
  ExpectPointNear(piece->GetEndPoint(), {300, 100}, kCrossingNear);
  EXPECT_NE(piece->GetHandle(), split->GetHandle());
  EXPECT_EQ(piece->GetLayer()->GetName(), "Walls");
  EXPECT_EQ(piece->GetColor(), 3);
  ExpectPointNear(cut->GetStartPoint(), {100, 200}, kCrossingNear);
  ExpectPointNear(cut->GetEndPoint(), {150, 200}, kCrossingNear);
  ExpectPointNear(whole->GetStartPoint(), {100, 250}, kCrossingNear);
  ExpectPointNear(whole->GetEndPoint(), {300, 250}, kCrossingNear);

  // A single undo brings back the second line, so the third break, at the line's own end, left no
  // undo step. A break that only shortens a line is named Lengthen.
  ASSERT_TRUE(Run("undo", {}));
  EXPECT_EQ(LastPrinted(), "Undo : Lengthen");
  ExpectPointNear(cut->GetEndPoint(), {300, 200}, kCrossingNear);
}

// A line and a polyline a millionth long, 100 out, broken at points a
// twentieth of them from an end or from each other: by the fixed
// tolerance, a tenth of the figure, such a point was at the end, or the
// two points one, and the break took the stub beside it, did nothing or
// only split.
TEST_F(BreakCommandTest, FiguresAMillionthLongBreakAtPointsATwentiethOfThemApart) {
  const double s = 1e-6;
  const struct {
    const char* what;
    bool polyline;
    double first, second;
    std::vector<std::pair<double, double>> pieces;
  } cases[] = {
      {"a line, a stub left at the start", false, 0.05, 0.5, {{0, 0.05}, {0.5, 1}}},
      {"a line, a stub left at the end", false, 0.5, 0.95, {{0, 0.5}, {0.95, 1}}},
      {"a line split a twentieth from the start", false, 0.05, 0.05, {{0, 0.05}, {0.05, 1}}},
      {"a polyline, a twentieth between the points", true, 0.2, 0.25, {{0, 0.2}, {0.25, 1}}},
  };
  double y = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Earlier figures stay in the drawing, so each case gets a height of its own, by which its
    // pieces are found again.
    y += 10;
    FcEntity* entity = nullptr;
    if (c.polyline) {
      entity = Draw<FcPolyline>("pline", {PointText({100, y}), PointText({100 + s, y}), ""});
    } else {
      entity = AddLine({100, y}, {100 + s, y});
    }
    ASSERT_NE(entity, nullptr);
    Change([&](FcGraph& graph) {
      FcEntSetsUndoItem undo;
      // The points are given as fractions of the figure's length: 0.05 becomes x = 100 + 5e-8.
      const BreakPoints at{graph, undo, {100 + c.first * s, y}, {100 + c.second * s, y}};
      if (c.polyline) {
        BreakPolyline(static_cast<FcPolyline&>(*entity), at);
      } else {
        BreakLine(static_cast<FcLine&>(*entity), at);
      }
    });
    std::vector<std::pair<double, double>> pieces;
    for (const FcLine* line : EntitiesOf<FcLine>()) {
      // The exact comparison holds because the figure and both break points were given the very
      // same y.
      if (line->GetStartPoint().y == y) pieces.emplace_back(line->GetStartPoint().x, line->GetEndPoint().x);
    }
    for (const FcPolyline* polyline : EntitiesOf<FcPolyline>()) {
      const std::vector<PolylineVertex>& v = polyline->GetVertices();
      if (v.front().y == y) pieces.emplace_back(v.front().x, v.back().x);
    }
    // The drawing's order need not run from left to right, while the expected pieces are listed
    // that way.
    std::sort(pieces.begin(), pieces.end());
    EXPECT_EQ(pieces.size(), c.pieces.size());
    // A wrong number of pieces has already failed above. Going on to the next case keeps the loop
    // below from reading past the shorter list.
    if (pieces.size() != c.pieces.size()) continue;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      // The tolerance is far below the 5e-8 between the closest points, yet above the rounding of
      // doubles near 100, about 1e-14.
      EXPECT_NEAR(pieces[k].first, 100 + c.pieces[k].first * s, 1e-12) << "piece " << k;
      EXPECT_NEAR(pieces[k].second, 100 + c.pieces[k].second * s, 1e-12) << "piece " << k;
    }
  }
}

TEST_F(BreakCommandTest, ACircleOrEllipseLosesThePartCounterClockwiseFromTheFirstPointToTheSecond) {
  AddCircle({200, 150}, 50);
  const FcEllipse* ellipse = Draw<FcEllipse>("ellipse", {"100,250", "300,250", "20"});
  ASSERT_TRUE(Run("break", {"200,270", "100,250"}));
  // The ellipse's centre is (200,250), so the points lie at 90 and 180 degrees and that quarter is
  // lost. The rest runs from 180 to 450 degrees: the end angle is kept above the start by adding a
  // full turn.
  EXPECT_NEAR(ellipse->GetStartAngle(), kPi, kCrossingNear);
  EXPECT_NEAR(ellipse->GetEndAngle(), kPi / 2 + kTwoPi, kCrossingNear);

  // With both points the same there is no part to lose, and the circle does not become an arc.
  ASSERT_TRUE(Run("break", {"200,200", "@"}));
  ASSERT_TRUE(EntitiesOf<FcArc>().empty());
  ASSERT_TRUE(Run("break", {"200,200", "150,150"}));
  const std::vector<const FcArc*> arcs = EntitiesOf<FcArc>();
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(EntitiesOf<FcCircle>().size(), 1u);
  EXPECT_NEAR(arcs[0]->GetStartAngle(), kPi, kCrossingNear);
  EXPECT_NEAR(arcs[0]->GetEndAngle(), kPi / 2 + kTwoPi, kCrossingNear);
}

// The second point off the arc takes the piece on its side of the gap; a
// first point on the arc's start leaves the rest of the arc, not a whole
// turn.
TEST_F(BreakCommandTest, AnArcLosesThePieceTowardsTheSecondPointOffIt) {
  const FcPoint2d centre{200, 150};
  const auto at = [&](double deg) { return PointText(PointAtPolar(centre, 50, deg * kDegToRad)); };
  struct Case {
    const char* what;
    std::vector<std::string> answers;
    double start, end;
  };
  // The arc covers 0 to 180 degrees and its gap 180 to 360, with the middle at 270. A second point
  // at 300 is nearer the start, so 0 to 90 is lost; one at 200 is nearer the end, so 90 to 180 is
  // lost.
  const Case cases[] = {
      {"second point in the gap half next to the start", {at(90), at(300)}, 90, 180},
      {"second point in the gap half next to the end", {at(90), at(200)}, 0, 90},
      {"first point on the start", {at(0), at(90)}, 90, 180},
  };
  for (const Case& c : cases) {
    const FcArc* arc = AddArc(centre, 50, 0, 180);
    ASSERT_TRUE(Run("break", c.answers)) << c.what;
    EXPECT_EQ(EntitiesOf<FcArc>().size(), 1u) << c.what;
    EXPECT_NEAR(arc->GetStartAngle(), c.start * kDegToRad, kCrossingNear) << c.what;
    EXPECT_NEAR(arc->GetEndAngle(), c.end * kDegToRad, kCrossingNear) << c.what;
    // The break, then the arc.
    ASSERT_TRUE(Run("undo", {}));
    // Both steps must be undone, since the next case expects its own arc to be the only one.
    ASSERT_TRUE(Run("undo", {}));
  }
}

TEST_F(BreakCommandTest, UnboundedLinesKeepTheirOutsidePiecesAsRaysAndALine) {
  AddXLine({200, 150}, {210, 150});
  const FcRay* ray = AddRay({100, 250}, {110, 250});
  ASSERT_TRUE(Run("break", {"150,150", "250,150"}));
  ASSERT_TRUE(Run("break", {"150,250", "200,250"}));
  EXPECT_TRUE(EntitiesOf<FcXLine>().empty());
  const std::vector<const FcRay*> rays = EntitiesOf<FcRay>();
  // The ray drawn at first comes first in the list, followed by the two that replace the unbounded
  // line. Those start at the break points and point away from each other.
  ASSERT_EQ(rays.size(), 3u);
  ExpectPointNear(rays[1]->GetBasePoint(), {150, 150}, kCrossingNear);
  ExpectPointNear(rays[1]->GetDirection(), {-1, 0}, kCrossingNear);
  ExpectPointNear(rays[2]->GetBasePoint(), {250, 150}, kCrossingNear);
  ExpectPointNear(rays[2]->GetDirection(), {1, 0}, kCrossingNear);
  // The drawn ray keeps its unbounded side by moving its base to the second point. The bounded
  // side, from the old base to the first point, becomes the one new line.
  ExpectPointNear(ray->GetBasePoint(), {200, 250}, kCrossingNear);
  const std::vector<const FcLine*> lines = EntitiesOf<FcLine>();
  ASSERT_EQ(lines.size(), 1u);
  ExpectPointNear(lines[0]->GetStartPoint(), {100, 250}, kCrossingNear);
  ExpectPointNear(lines[0]->GetEndPoint(), {150, 250}, kCrossingNear);
}

TEST_F(BreakCommandTest, AClosedPolylineBecomesTwoOpenOnesMeetingAtItsFirstVertex) {
  const FcPolyline* square = Draw<FcPolyline>("pline", {"100,100", "200,100", "200,200", "100,200", "Close"});
  ASSERT_TRUE(Run("break", {"200,150", "150,200"}));
  const std::vector<const FcPolyline*> polylines = EntitiesOf<FcPolyline>();
  ASSERT_EQ(polylines.size(), 2u);
  EXPECT_FALSE(square->IsClosed());
  // The square itself keeps the run from its first vertex to the first point. The new polyline
  // takes the rest, and its last segment, from (100,200) to (100,100), is the former closing one,
  // now with a vertex at its end.
  ExpectEditedVertices(*square, {{100, 100}, {200, 100}, {200, 150}}, "up to the first point");
  ExpectEditedVertices(*polylines[1], {{150, 200}, {100, 200}, {100, 100}}, "from the second point");
}

TEST_F(BreakCommandTest, NothingUnderThePickOrAnObjectOfAnotherKindIsAskedAgain) {
  const FcText* text = Draw<FcText>("dtext", {"300,250", "10", "0", "ABC", ""});
  ASSERT_NE(text, nullptr);
  const std::array<FcPoint2d, 4> box = text->GetBox();
  // The first pick hits empty space and the second the side of the text's frame. Each is answered
  // with its own message and the command asks again, so Esc is needed to end it.
  ASSERT_TRUE(Run("break", {"50,50", PointText(MidPoint(box[0], box[1])), kEsc}));
  const std::vector<std::string> printed = Printed();
  ASSERT_GE(printed.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(printed.end() - 2, printed.end()),
            (std::vector<std::string>{"No object found", "Object can't be broken."}));
  // The text is still the last undo step, so the cancelled break recorded nothing.
  EXPECT_EQ(UndoNames().back(), "DText");
}

}  // namespace
