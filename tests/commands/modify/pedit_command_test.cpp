#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "entities/curves/arc.h"
#include "entities/curves/circle.h"
#include "entities/shapes/line.h"
#include "files/drawing_file.h"
#include "tests/support/fitted_polyline_expect.h"
#include "tests/support/temp_dir.h"
#include "tests/commands/modify/polyline_edit_fixture.h"

namespace {

using PEditCommandTest = PolylineEditTest;

TEST_F(PEditCommandTest, ALineArcOrCircleIsTurnedIntoAPolylineOnlyWhenTheUserAgrees) {
  AddCircle({100, 150}, 40);
  AddArc({300, 150}, 50, 0, 90);
  AddLine({50, 50}, {150, 50});
  ASSERT_TRUE(Run("pedit", {"100,50", "No"}));
  EXPECT_EQ(Kinds(), (std::vector<EntityKind>{kEntityCircle, kEntityArc, kEntityLine}));
  EXPECT_TRUE(Contains(Prompts(), "The object selected isn't a polyline. Turn it into one?[Yes/No]<Yes>"));

  const std::vector<std::string> before = UndoNames();
  ASSERT_TRUE(Run("pedit", {"140,150", "", ""}));
  ASSERT_TRUE(Run("pedit", {PointText(PointAtPolar({300, 150}, 50, kPi / 4)), "Yes", "x"}));
  EXPECT_EQ(Kinds(), (std::vector<EntityKind>{kEntityLine, kEntityPolyline, kEntityPolyline}));
  const std::vector<const FcPolyline*> polylines = EntitiesOf<FcPolyline>();
  ExpectEditedVertices(*polylines[0], {{140, 150, 1}, {60, 150, 1}}, "circle");
  EXPECT_TRUE(polylines[0]->IsClosed());
  ExpectEditedVertices(*polylines[1], {{350, 150, std::tan(kPi / 8)}, {300, 200}}, "arc");
  // Nothing was edited after the conversions: they are the only steps.
  std::vector<std::string> after = before;
  after.insert(after.end(), {"Convert entity to polyline", "Convert entity to polyline"});
  EXPECT_EQ(UndoNames(), after);
  ASSERT_TRUE(Run("undo", {}));
  ASSERT_TRUE(Run("undo", {}));
  // Back in the order they were drawn in.
  EXPECT_EQ(Kinds(), (std::vector<EntityKind>{kEntityCircle, kEntityArc, kEntityLine}));
}

TEST_F(PEditCommandTest, JoinTakesChainsInTurnAndOneDrawingUndoBringsThemBack) {
  const FcPolyline* polyline = AddPolyline({{50, 50}, {100, 50}});
  // Listed so that each line touches the polyline only after the one
  // before it in the chain has been joined.
  AddLine({150, 100}, {150, 150});
  AddLine({100, 100}, {150, 100});
  AddLine({100, 50}, {100, 100});
  AddLine({300, 250}, {350, 250});
  AddArc({25, 50}, 25, 0, 180);
  const std::vector<std::string> before = UndoNames();
  ASSERT_TRUE(Run("pedit", {"75,50", "Join", "all", "", "x"}));
  EXPECT_TRUE(Contains(Printed(), "Select entities to join"));
  EXPECT_TRUE(Contains(Printed(), "4 segments added to polyline."));
  ExpectEditedVertices(*polyline, {{0, 50, -1}, {50, 50}, {100, 50}, {100, 100}, {150, 100}, {150, 150}}, "joined");
  EXPECT_EQ(Kinds(), (std::vector<EntityKind>{kEntityPolyline, kEntityLine}));

  std::vector<std::string> after = before;
  after.push_back("PEdit");
  EXPECT_EQ(UndoNames(), after);
  ASSERT_TRUE(Run("undo", {}));
  EXPECT_EQ(Kinds(), (std::vector<EntityKind>{kEntityPolyline, kEntityLine, kEntityLine, kEntityLine, kEntityLine,
                                              kEntityArc}));
  ExpectEditedVertices(*polyline, {{50, 50}, {100, 50}}, "undone");
}

TEST_F(PEditCommandTest, RefusedOrAbandonedOptionsLeaveThePolylineAndNoUndoStep) {
  const FcPolyline* square = AddPolyline({{50, 50}, {100, 50}, {100, 100}}, true);
  const FcPolyline* open = AddPolyline({{200, 50}, {250, 50}});
  AddLine({300, 250}, {350, 250});
  const std::vector<std::string> before = UndoNames();
  ASSERT_TRUE(Run("pedit", {"75,50", "j", "x"}));
  EXPECT_EQ(LastPrinted(), "Unable to join to a closed polyline.");
  ASSERT_TRUE(Run("pedit", {"225,50", "j", "325,250", "", "x"}));
  EXPECT_EQ(LastPrinted(), "0 segment added to polyline.");
  // Esc at an option's own prompt only abandons the option.
  ASSERT_TRUE(Run("pedit", {"225,50", "Width", kEsc, "Taper", "1", kEsc, "x"}));
  EXPECT_EQ(square->GetVertexCount(), 3);
  EXPECT_EQ(open->GetVertexCount(), 2);
  EXPECT_EQ(Kinds(), (std::vector<EntityKind>{kEntityPolyline, kEntityPolyline, kEntityLine}));
  EXPECT_EQ(UndoNames(), before);
}

TEST_F(PEditCommandTest, UndoInsideTheCommandStepsBackOneOptionAtATime) {
  const FcPolyline* polyline = AddPolyline({{50, 50}, {100, 50}, {150, 100}, {200, 50}});
  AddLine({200, 50}, {250, 50});
  ASSERT_TRUE(Run("pedit", {"75,50", "Close", "Width", "3", "Join", "Undo", "x"}));
  EXPECT_TRUE(Contains(Printed(), "Unable to join to a closed polyline."));
  ASSERT_TRUE(Run("pedit", {"75,50", "Open", "Join", "250,50", "", "Fit", "Undo", "Undo", "Undo", "x"}));
  const std::vector<std::string> printed = Printed();
  EXPECT_EQ(std::vector<std::string>(printed.end() - 3, printed.end()),
            (std::vector<std::string>{"Undo : Fit", "Undo : Join", "Undo : Open"}));
  EXPECT_EQ(Kinds(), (std::vector<EntityKind>{kEntityPolyline, kEntityLine}));
  EXPECT_FALSE(polyline->IsFitted());
  // The first run kept Close and took the widths back; the second took
  // back all it did.
  EXPECT_TRUE(polyline->IsClosed());
  EXPECT_EQ(polyline->GetVertexCount(), 4);
  EXPECT_EQ(Widths(polyline->GetVertices())[0], (std::pair<double, double>{0, 0}));
  // Only the first run left a step; a drawing undo opens the polyline again.
  EXPECT_EQ(NewestUndoName(script_), "PEdit");
  ASSERT_TRUE(Run("undo", {}));
  EXPECT_FALSE(polyline->IsClosed());
}

TEST_F(PEditCommandTest, FitSplineDecurveOpenAndWidthsReshapeThePolyline) {
  const FcPolyline* polyline = AddPolyline({{50, 50, 0.5}, {100, 100}, {150, 50}, {200, 100}}, true);
  ASSERT_TRUE(Run("pedit", {"50,50", "Fit", "x"}));
  EXPECT_TRUE((polyline->GetFlags() & kPolylineCurveFit) != 0);
  const std::size_t curveFit = polyline->GetFitVertices().size();
  ASSERT_TRUE(Run("pedit", {"50,50", "Spline", "Open", "Width", "2", "x"}));
  EXPECT_TRUE((polyline->GetFlags() & kPolylineSplineFit) != 0);
  EXPECT_FALSE(polyline->IsClosed());
  EXPECT_FALSE(polyline->GetFitVertices().empty());
  EXPECT_NE(polyline->GetFitVertices().size(), curveFit);
  for (const auto* list : {&polyline->GetVertices(), &polyline->GetFitVertices()})
    for (const auto& [start, end] : Widths(*list)) {
      EXPECT_EQ(start, 2.0);
      EXPECT_EQ(end, 2.0);
    }
  ASSERT_TRUE(Run("pedit", {"50,50", "Decurve", "Taper", "", "6", "x"}));
  EXPECT_FALSE(polyline->IsFitted());
  ExpectEditedVertices(*polyline, {{50, 50}, {100, 100}, {150, 50}, {200, 100}}, "decurved");
  EXPECT_NEAR(polyline->GetVertices()[1].startWidth, 2.0, 1e-9);
  EXPECT_NEAR(polyline->GetVertices()[2].endWidth, 6.0, 1e-9);
  EXPECT_TRUE(Contains(Prompts(), "Enter new starting polyline width<0.0>"));
}

// At SPLINESEGS 32767 a fit of 40 vertices would take more points than a
// fit may hold: Fit and Spline say so and leave the polyline as it was,
// its earlier fit included, where they dropped it without a word.
TEST_F(PEditCommandTest, AFitOfTooManyPointsIsRefusedAndLeavesThePolylineAsItWas) {
  std::vector<VertexIn> vertices;
  for (int i = 0; i < 40; ++i) vertices.push_back({50.0 + 8 * i, 50.0 + 30 * (i % 2)});
  const FcPolyline* polyline = AddPolyline(vertices);
  ASSERT_TRUE(Run("pedit", {"50,50", "Spline", "x"}));
  const std::vector<PolylineVertex> fit = polyline->GetFitVertices();
  ASSERT_FALSE(fit.empty());
  script_.OnWindowThread([this] {
    script_.Drawing().GetSysVars().SetSplineSegs(32767);
    return true;
  });
  for (const char* option : {"Fit", "Spline"}) {
    SCOPED_TRACE(option);
    ASSERT_TRUE(Run("pedit", {"50,50", option, "x"}));
    EXPECT_TRUE(Contains(Printed(), "Can't fit the polyline: SPLINESEGS would give it too many points."));
    EXPECT_EQ(polyline->GetFlags(), kPolylineSplineFit);
    ASSERT_EQ(polyline->GetFitVertices().size(), fit.size());
    EXPECT_EQ(polyline->GetFitVertices().back().x, fit.back().x);
    EXPECT_EQ(polyline->GetVertexCount(), 40);
  }
}

// A fit takes its width from the polyline's first vertex: a width given
// to the vertices of a fitted polyline reaches its fit at once, not only
// at the next change of shape or when the drawing is opened again.
TEST_F(PEditCommandTest, WidthsGivenToAFittedPolylineReachItsFit) {
  const struct {
    const char* name;
    std::vector<std::string> answers;
    double width;
  } cases[] = {
      {"taper of a curve fit", {"Fit", "Taper", "3", "5", "x"}, 3.0},
      {"first vertex of a spline fit", {"Spline", "EditVertex", "Width", "4", "", "x", "x"}, 4.0},
  };
  double y = 50;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FcPolyline* polyline = AddPolyline({{50, y}, {100, y + 50}, {150, y}, {200, y + 50}});
    std::vector<std::string> answers = {PointText({50, y})};
    answers.insert(answers.end(), c.answers.begin(), c.answers.end());
    ASSERT_TRUE(Run("pedit", answers));
    ASSERT_TRUE(polyline->IsFitted());
    ASSERT_FALSE(polyline->GetFitVertices().empty());
    for (const auto& [start, end] : Widths(polyline->GetFitVertices())) {
      EXPECT_EQ(start, c.width);
      EXPECT_EQ(end, c.width);
    }
    y += 200;
  }
}

// A fitted polyline joins as the curve it draws, through its fitted points
// (which stay plain vertices of the polyline), not as its frame; an arc of
// a whole turn has no free end to join and stays as it is.
TEST_F(PEditCommandTest, AFittedPieceJoinsAsItsCurveAndAWholeTurnArcStays) {
  const FcPolyline* polyline = AddPolyline({{20, 20}, {60, 20}});
  FcPolyline* spline = AddPolyline({{60, 20}, {100, 80}, {140, 20}, {180, 80}});
  FcPolyline* curve = AddPolyline({{20, 20}, {20, 100}, {60, 140}, {20, 180}});
  const auto [splinePoints, curvePoints] = script_.OnWindowThread([&] {
    spline->SplineFit(&script_.Drawing());
    curve->CurveFit(&script_.Drawing());
    auto* wholeTurn = new FcArc;
    wholeTurn->SetCenter({200, 80});
    wholeTurn->SetRadius(20);
    script_.Drawing().AddEntity(wholeTurn, true);
    return std::pair(spline->GetFitVertices(), curve->GetFitVertices());
  });
  ASSERT_GT(splinePoints.size(), 4u);
  ASSERT_GT(curvePoints.size(), 4u);
  ASSERT_TRUE(Run("pedit", {"40,20", "Join", "all", "", "x"}));

  // The curve fit walked backwards in front, then the spline fit.
  std::vector<VertexAt> expected;
  for (std::size_t i = curvePoints.size() - 1; i > 0; --i) {
    expected.push_back({curvePoints[i].x, curvePoints[i].y, -curvePoints[i - 1].bulge});
  }
  expected.push_back({20, 20});
  for (const PolylineVertex& v : splinePoints) expected.push_back({v.x, v.y, v.bulge});
  ExpectEditedVertices(*polyline, expected, "joined");
  EXPECT_FALSE(polyline->IsFitted());
  for (const PolylineVertex& v : polyline->GetVertices()) EXPECT_EQ(v.flags, 0);
  EXPECT_TRUE(Contains(Printed(),
                       std::to_string(splinePoints.size() + curvePoints.size() - 2) + " segments added to polyline."));
  EXPECT_EQ(Kinds(), (std::vector<EntityKind>{kEntityPolyline, kEntityArc}));
}

// Splines the commands make with one segment per span, typed as -1, and
// with a taper open again from DXF and DWG with the frame and the fit they
// were saved with.
TEST_F(PEditCommandTest, SplinesTheCommandsMakeOpenAgainAsTheyWereSaved) {
  AddPolyline({{50, 50}, {100, 90}, {150, 50}, {200, 90}});
  AddPolyline({{50, 150}, {100, 190}, {150, 150}, {200, 190}}, true);
  AddPolyline({{50, 250}, {100, 290}, {150, 250}, {200, 290}});
  ASSERT_TRUE(Run("splinesegs", {"-1"}));
  ASSERT_TRUE(Run("pedit", {"50,50", "Spline", "x"}));
  ASSERT_TRUE(Run("pedit", {"50,150", "Spline", "x"}));
  ASSERT_TRUE(Run("pedit", {"50,250", "Taper", "1", "3", "Spline", "x"}));
  const std::vector<const FcPolyline*> saved = EntitiesOf<FcPolyline>();
  ASSERT_EQ(saved.size(), 3u);
  // One point for each of the closed spline's four spans.
  ASSERT_EQ(saved[1]->GetFitVertices().size(), 4u);
  ASSERT_NE(saved[2]->GetVertices()[1].startWidth, saved[2]->GetVertices()[2].startWidth);
  TempDir folder;
  for (const auto& [kind, file] :
       {std::pair{FcFileKind::kAsciiDxf, "fit.dxf"}, std::pair{FcFileKind::kDwg, "fit.dwg"}}) {
    SCOPED_TRACE(file);
    const std::string path = folder.path() + file;
    // Clang 14 captures a structured binding only through a capture of its own.
    ASSERT_EQ(script_.OnWindowThread(
                  [&, kind = kind] { return SaveDrawing(script_.Drawing(), path, kind, false, false); }),
              FcSaveResult::kDone);
    FcGraph reopened;
    ASSERT_EQ(OpenDrawing(reopened, path, false, nullptr), FcOpenResult::kDone);
    std::vector<const FcPolyline*> read;
    for (const FcEntity* entity : reopened.GetBlockList().FindByName("*Model_Space")->GetEntities()) {
      if (const auto* polyline = dynamic_cast<const FcPolyline*>(entity)) read.push_back(polyline);
    }
    ASSERT_EQ(read.size(), saved.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
      SCOPED_TRACE(i);
      ExpectSameFittedPolyline(*read[i], *saved[i]);
    }
  }
}

}  // namespace
