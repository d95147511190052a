/*
 * Checks how spline-fitted polylines become FcSPline objects, first by calling PolylineToSpline
 * and then through the Object option of the spline command. The direct tests compare control
 * points, knots and flags, or for a quadratic fit the curve itself. The command tests start from a
 * drawing with one fitted square and one line, and look at what is replaced, printed, selected and
 * undone. The polylines have their closed flag set before SplineFit runs, since the fit depends on
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/draw/polyline_to_spline.h"
#include "core/splines.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/system_var.h"
#include "entities/shapes/line.h"
#include "entities/polylines/polyline.h"
#include "entities/curves/spline.h"
#include "tests/support/command_script.h"
#include "tests/support/point_expect.h"

namespace {

// The result of SplineFit is not looked at, so a frame too short for a spline can be made here as
// well.
FcPolyline Frame(const std::vector<FcPoint2d>& points, bool closed) {
  FcPolyline polyline;
  for (const FcPoint2d& p : points) polyline.AppendVertex(p, 0, 0, 0);
  polyline.SetClosed(closed);
  polyline.SplineFit();
  return polyline;
}

void ExpectPoints(const std::vector<FcPoint2d>& actual, const std::vector<FcPoint2d>& expected,
                  const std::string& name) {
  ASSERT_EQ(actual.size(), expected.size()) << name;
  for (std::size_t i = 0; i < expected.size(); ++i) ExpectPointNear(actual[i], expected[i], 1e-12, name);
}

// A closed square frame V0..V3 starts and ends at q = (V0 + 4 V1 + V2) / 6
// with the tangent there parallel to V0-V2 meeting the edges at V1.
TEST(PolylineToSplineTest, FramesBecomeTheControlPointsOfTheSameCurve) {
  struct Case {
    const char* name;
    std::vector<FcPoint2d> frame;
    bool closed;
    std::vector<FcPoint2d> control;
    std::vector<double> knots;
    std::int16_t flags;
  };
  // Four thirds, despite the name. For the square, q = ((0 + 16 + 4) / 6, (0 + 0 + 4) / 6) =
  // (10/3, 2/3), and the tangent at 45 degrees through q meets x = 4 at y = 4/3 and y = 0 at x =
  // 8/3.
  const double third = 4.0 / 3.0;
  // A cubic has four more knots than control points: 8 for 4 and 11 for 7. The end knots stand
  // four times, so the curve starts and ends on its outer control points. In the last case q = (0
  // + 12 + 6) / 6 = 3 on the x axis and the tangent runs along the edges, so no crossing can be
  // used and the neighbours are 3 - 1 and 3 + 1.
  const Case cases[] = {
      {"open, four vertices", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, false, {{0, 0}, {4, 0}, {4, 4}, {0, 4}},
       {0, 0, 0, 0, 1, 1, 1, 1}, kSplinePlanar},
      {"open, three vertices: the middle one twice", {{0, 0}, {4, 0}, {4, 4}}, false, {{0, 0}, {4, 0}, {4, 0}, {4, 4}},
       {0, 0, 0, 0, 1, 1, 1, 1}, kSplinePlanar},
      {"closed square", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true,
       {{10.0 / 3, 2.0 / 3}, {4, third}, {4, 4}, {0, 4}, {0, 0}, {2 * third, 0}, {10.0 / 3, 2.0 / 3}},
       {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4}, kSplinePlanar | kSplineClosed | kSplinePeriodic},
      // V0, V1, V2 in a line: A and B lie a sixth of V0-V2 either side of q.
      {"closed, first three vertices in line", {{0, 0}, {3, 0}, {6, 0}, {3, 3}}, true,
       {{3, 0}, {4, 0}, {6, 0}, {3, 3}, {0, 0}, {2, 0}, {3, 0}}, {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4},
       kSplinePlanar | kSplineClosed | kSplinePeriodic},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<FcSPline> spline = PolylineToSpline(Frame(c.frame, c.closed));
    ASSERT_NE(spline, nullptr) << c.name;
    ExpectPoints(spline->GetControlPoints(), c.control, c.name);
    // The knots are small whole numbers, so they can be compared exactly.
    EXPECT_EQ(spline->GetKnots(), c.knots) << c.name;
    EXPECT_EQ(spline->GetFlags(), c.flags) << c.name;
    EXPECT_TRUE(spline->GetFitPoints().empty()) << c.name;
  }
  EXPECT_EQ(PolylineToSpline(Frame({{0, 0}, {4, 0}}, false)), nullptr) << "two vertices make no spline";
}

// A quadratic fit becomes the quadratic spline whose curve passes through
// every point the fit made, not the cubic over the same frame.
TEST(PolylineToSplineTest, AQuadraticFitBecomesTheQuadraticSplineThroughItsPoints) {
  for (const bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    FcPolyline polyline;
    for (const FcPoint2d& p : {FcPoint2d{0, 0}, {4, 0}, {6, 3}, {2, 5}, {-1, 2}}) polyline.AppendVertex(p, 0, 0, 0);
    polyline.SetClosed(closed);
    // Must come before SplineFit, which makes its points for the curve type set at that time.
    polyline.SetCurveType(kCurveQuadratic);
    ASSERT_TRUE(polyline.SplineFit());
    const std::unique_ptr<FcSPline> spline = PolylineToSpline(polyline);
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(spline->GetDegree(), 2);
    std::vector<double> weights = spline->GetWeights();
    FcPoint2dArray curve;
    // Takes the order, one more than the degree. The points are compared index by index below, so
    // the curve has to be divided as finely as the fit was.
    TessellateNurbsFixed(weights, spline->GetControlPoints(), spline->GetDegree() + 1, spline->GetKnots(),
                         FcSystemVar().splinesegs, curve);
    const std::vector<PolylineVertex>& fit = polyline.GetFitVertices();
    // The curve may hold more points than the fit; those beyond the fit's last are not compared.
    ASSERT_GE(curve.count, static_cast<int>(fit.size()));
    for (std::size_t i = 0; i < fit.size(); ++i) {
      ExpectPointNear(curve[static_cast<int>(i)], {fit[i].x, fit[i].y}, 1e-9, "fit point " + std::to_string(i));
    }
  }
}

class SplineObjectTest : public CommandScriptTest {
 protected:
  // A spline-fitted closed square on layer Walls in colour 3, and a line.
  void AddFrameAndLine() {
    script_.OnWindowThread([this] {
      FcGraph& drawing = script_.Drawing();
      auto* polyline = new FcPolyline(Frame({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true));
      drawing.AddEntity(polyline, false);
      polyline->SetLayer(drawing.FindOrCreateLayer("Walls"));
      polyline->SetColor(3);
      // Added after the polyline, so that the answer "l", for the last object, picks the line.
      auto* line = new FcLine;
      line->SetEndPoint({10, 0});
      drawing.AddEntity(line, false);
      return true;
    });
  }
};

TEST_F(SplineObjectTest, SplineFittedPolylinesBecomeSplinesInOneUndoStep) {
  AddFrameAndLine();
  // "all" takes both entities: the polyline is converted, and the line is the one object counted
  // as not convertible.
  ASSERT_TRUE(RunScript(script_, "spline", {"o", "all", ""}));
  EXPECT_EQ(script_.Frame().Prompts().front(), "Enter first point or [Object]");
  const std::vector<std::string> printed = Printed();
  ASSERT_GE(printed.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(printed.end() - 2, printed.end()),
            (std::vector<std::string>{"Only spline fitted polylines can be converted to splines.",
                                      "Unable to convert 1 selected object."}));
  const std::vector<const FcSPline*> splines = EntitiesOf<FcSPline>();
  ASSERT_EQ(splines.size(), 1u);
  // Four frame vertices give seven control points when closed: q at both ends, its two neighbours
  // on the tangent, and three of the vertices.
  EXPECT_EQ(splines[0]->GetControlPoints().size(), 7u);
  EXPECT_EQ(splines[0]->GetColor(), 3);
  // The name is copied into a string on the window thread, so the comparison does not reach into
  // the drawing.
  EXPECT_EQ(script_.OnWindowThread([&] { return std::string(splines[0]->GetLayer()->GetName()); }), "Walls");
  EXPECT_TRUE(EntitiesOf<FcPolyline>().empty());
  EXPECT_EQ(EntitiesOf<FcLine>().size(), 1u);
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"SPLine"});
  // The previous selection now holds the new spline alone, neither the replaced polyline nor the
  // line.
  EXPECT_TRUE(script_.OnWindowThread([&] {
    const FcEntitySets& previous = script_.Drawing().GetPreviousSelection();
    return previous.GetCount() == 1 && previous.GetAt(0) == splines[0];
  }));

  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_TRUE(EntitiesOf<FcSPline>().empty());
  // Fetched afresh, because the undo has changed which entities the drawing holds.
  const std::vector<const FcPolyline*> polylines = EntitiesOf<FcPolyline>();
  ASSERT_EQ(polylines.size(), 1u);
  EXPECT_EQ(polylines[0]->GetVertexCount(), 4);
}

TEST_F(SplineObjectTest, NothingToConvertSaysSoAndChangesNothing) {
  AddFrameAndLine();
  ASSERT_TRUE(RunScript(script_, "spline", {"o", "l", ""}));
  EXPECT_EQ(LastPrinted(), "Unable to convert 1 selected object.");
  EXPECT_TRUE(EntitiesOf<FcSPline>().empty());
  EXPECT_EQ(EntitiesOf<FcPolyline>().size(), 1u);
  // A run that converts nothing must not leave an empty undo item.
  EXPECT_TRUE(UndoNames().empty());
  // Esc at the selection leaves the drawing as it was.
  ASSERT_TRUE(RunScript(script_, "spline", {"o", kEsc}));
  EXPECT_TRUE(EntitiesOf<FcSPline>().empty());
}

}  // namespace
