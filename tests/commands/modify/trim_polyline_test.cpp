#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "files/drawing_file.h"
#include "tests/commands/modify/edge_command_fixture.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tolerances.h"

namespace {

using TrimPolylineTest = EdgeCommandTest;

TEST_F(TrimPolylineTest, AnOpenPolylineLosesThePickedPieceBetweenTheNearestCrossings) {
  AddLine({180, 50}, {180, 250});
  AddLine({220, 50}, {220, 250});
  const FcPolyline* middle = Draw<FcPolyline>("pline", {"50,100", "150,100", "250,100", "350,100", ""});
  const FcPolyline* first = Draw<FcPolyline>("pline", {"50,200", "150,200", "250,200", "350,200", ""});
  ASSERT_TRUE(Run("trim", {"180,60", "220,60", "", "200,100", "100,200", ""}));
  const std::vector<const FcPolyline*> polylines = EntitiesOf<FcPolyline>();
  ASSERT_EQ(polylines.size(), 3u);
  ExpectEditedVertices(*middle, {{50, 100}, {150, 100}, {180, 100}}, "picked between crossings on its segment");
  ExpectEditedVertices(*polylines[2], {{220, 100}, {250, 100}, {350, 100}}, "the piece beyond");
  EXPECT_NE(polylines[2]->GetHandle(), middle->GetHandle());
  ExpectEditedVertices(*first, {{180, 200}, {250, 200}, {350, 200}}, "picked on a segment without crossings");

  ASSERT_TRUE(Run("undo", {}));
  ASSERT_EQ(EntitiesOf<FcPolyline>().size(), 2u);
  ExpectEditedVertices(*middle, {{50, 100}, {150, 100}, {250, 100}, {350, 100}}, "undone");
}

// A later pick with nothing to cut leaves the record of the earlier cut,
// which Undo needs to bring the whole polyline back.
TEST_F(TrimPolylineTest, APickThatCutsNothingKeepsTheRunsEarlierCutUndoable) {
  AddLine({150, 20}, {150, 200});
  const FcPolyline* polyline = Draw<FcPolyline>("pline", {"100,100", "200,100", "200,250", "100,250", ""});
  ASSERT_TRUE(Run("trim", {"150,30", "", "180,100", "120,100", ""}));
  ExpectEditedVertices(*polyline, {{100, 100}, {150, 100}}, "cut once");
  EXPECT_EQ(UndoNames().back(), "Trim");
  ASSERT_TRUE(Run("undo", {}));
  const std::vector<const FcPolyline*> polylines = EntitiesOf<FcPolyline>();
  ASSERT_EQ(polylines.size(), 1u);
  ExpectEditedVertices(*polylines[0], {{100, 100}, {200, 100}, {200, 250}, {100, 250}}, "undone");
}

// Two squares across one cutting line: the first picked on its top side,
// the second on its bottom side, which holds the first vertex.
TEST_F(TrimPolylineTest, AClosedPolylineOpensIntoTwoPiecesOrOneWhenThePieceHoldsTheFirstVertex) {
  AddLine({50, 150}, {390, 150});
  const FcPolyline* top = Draw<FcPolyline>("pline", {"100,100", "200,100", "200,200", "100,200", "Close"});
  const FcPolyline* bottom = Draw<FcPolyline>("pline", {"250,100", "350,100", "350,200", "250,200", "Close"});
  ASSERT_TRUE(Run("trim", {"225,150", "", "150,200", "300,100", ""}));
  const std::vector<const FcPolyline*> polylines = EntitiesOf<FcPolyline>();
  ASSERT_EQ(polylines.size(), 3u);
  EXPECT_FALSE(top->IsClosed());
  ExpectEditedVertices(*top, {{100, 100}, {200, 100}, {200, 150}}, "up to the first cut");
  ExpectEditedVertices(*polylines[2], {{100, 150}, {100, 100}}, "from the second cut round to the first vertex");
  EXPECT_FALSE(bottom->IsClosed());
  ExpectEditedVertices(*bottom, {{350, 150}, {350, 200}, {250, 200}, {250, 150}}, "one piece");
}

// A cut at the first vertex of a closed polyline leaves nothing on that
// side: one open polyline remains, with no piece of a single vertex.
TEST_F(TrimPolylineTest, AClosedPolylineCutAtItsFirstVertexBecomesOnePiece) {
  const struct {
    const char* name;
    FcPoint2d edgeFrom, edgeTo;
    FcPoint2d pick;
    std::vector<VertexAt> piece;
  } cases[] = {
      {"picked after the first vertex", {50, 50}, {250, 250}, {150, 100}, {{200, 200}, {100, 200}, {100, 100}}},
      {"picked before the first vertex", {50, 50}, {250, 250}, {100, 150}, {{100, 100}, {200, 100}, {200, 200}}},
      {"cut again within a segment",
       {50, 75},
       {250, 175},
       {150, 100},
       {{200, 150}, {200, 200}, {100, 200}, {100, 100}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FcLine* edge = AddLine(c.edgeFrom, c.edgeTo);
    FcPolyline* square = Draw<FcPolyline>("pline", {"100,100", "200,100", "200,200", "100,200", "Close"});
    ASSERT_TRUE(Run("trim", {PointText(edge->GetEndPoint()), "", PointText(c.pick), ""}));
    const std::vector<const FcPolyline*> polylines = EntitiesOf<FcPolyline>();
    EXPECT_EQ(polylines.size(), 1u);
    EXPECT_FALSE(square->IsClosed());
    ExpectEditedVertices(*square, c.piece, "what stays");
    Change([&](FcGraph& graph) {
      FcEntitySets all(4);
      all.Add(edge);
      for (const FcPolyline* piece : polylines) all.Add(const_cast<FcPolyline*>(piece));
      graph.EraseEntities(all);
    });
  }
}

TEST_F(TrimPolylineTest, ACutSegmentKeepsItsWidthAndItsArcAtTheCut) {
  AddLine({200, 200}, {200, 290});
  AddLine({200, 20}, {200, 80});
  const FcPolyline* arc = Draw<FcPolyline>("pline", {"100,150", "Arc", "SecondPt", "200,250", "300,150", ""});
  const FcPolyline* tapered = Draw<FcPolyline>("pline", {"100,50", "Width", "0", "10", "300,50", ""});
  const FcPoint2d onArc = PointAtPolar({200, 150}, 100, 135 * kDegToRad);
  ASSERT_TRUE(Run("trim", {"200,280", "200,30", "", PointText(onArc), "150,50", ""}));
  ExpectEditedVertices(*arc, {{200, 250, -std::tan(kPi / 8)}, {300, 150}}, "the quarter after the cut");
  ExpectEditedVertices(*tapered, {{200, 50}, {300, 50}}, "the half after the cut");
  EXPECT_NEAR(tapered->GetVertices()[0].startWidth, 5, kCrossingNear);
  EXPECT_NEAR(tapered->GetVertices()[0].endWidth, 10, kCrossingNear);
}

// A piece's new last vertex begins no segment: the bulge of the arc that
// followed it goes with the arc, or closing the piece again would bring
// that arc back between the piece's ends. The bulge of a closed polyline's
// first segment is not copied to the vertex that ends the closing one.
TEST_F(TrimPolylineTest, ANewLastVertexKeepsNoBulgeOfTheArcCutAway) {
  AddLine({120, 50}, {120, 250});
  FcPolyline* open = Draw<FcPolyline>("pline", {"50,100", "150,100", "250,100", ""});
  FcPolyline* closed = Draw<FcPolyline>("pline", {"50,150", "150,150", "150,200", "50,200", "Close"});
  Change([&](FcGraph& graph) {
    open->SetVertexBulge(1, 1.0);
    closed->SetVertexBulge(0, 0.5);
    graph.RedrawEntity(open);
    graph.RedrawEntity(closed);
  });
  ASSERT_TRUE(Run("trim", {"120,60", "", "140,100", "150,175", ""}));
  ExpectEditedVertices(*open, {{50, 100}, {120, 100}}, "cut before the arc");
  const std::vector<const FcPolyline*> polylines = EntitiesOf<FcPolyline>();
  ASSERT_EQ(polylines.size(), 3u);
  ExpectEditedVertices(*polylines[2], {{120, 200}, {50, 200}, {50, 150}}, "round to the first vertex");
}

// An edge through the vertex where an arc segment begins cuts the arc at
// that vertex: picked on the arc, the arc goes from there, whether the edge
// touches the arc there or crosses it, and whichever way the arc turns.
TEST_F(TrimPolylineTest, AnEdgeThroughTheStartOfAnArcSegmentCutsItThere) {
  const FcPoint2d centre{200, 100};
  const struct {
    const char* name;
    double bulge;  // of the half circle from (150,100) to (250,100)
    FcPoint2d edgeFrom, edgeTo;
    double pickDeg;  // about the arc's centre
    std::vector<std::vector<VertexAt>> pieces;
  } cases[] = {
      {"touching, counter-clockwise", 1.0, {150, 20}, {150, 180}, 240, {{{50, 100}, {150, 100}}}},
      {"crossing, counter-clockwise", 1.0, {130, 80}, {170, 120}, 300, {{{50, 100}, {150, 100}}}},
      {"touching, clockwise", -1.0, {150, 20}, {150, 180}, 120, {{{50, 100}, {150, 100}}}},
      {"crossing into the arc again, clockwise",
       -1.0,
       {130, 80},
       {220, 170},
       135,
       {{{50, 100}, {150, 100}}, {{200, 150, -std::tan(kPi / 8)}, {250, 100}, {350, 100}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FcLine* edge = AddLine(c.edgeFrom, c.edgeTo);
    FcPolyline* polyline = Draw<FcPolyline>("pline", {"50,100", "150,100", "250,100", "350,100", ""});
    Change([&](FcGraph& graph) {
      polyline->SetVertexBulge(1, c.bulge);
      graph.RedrawEntity(polyline);
    });
    ASSERT_TRUE(Run(
        "trim", {PointText(edge->GetEndPoint()), "", PointText(PointAtPolar(centre, 50, c.pickDeg * kDegToRad)), ""}));
    const std::vector<const FcPolyline*> polylines = EntitiesOf<FcPolyline>();
    EXPECT_EQ(polylines.size(), c.pieces.size());
    for (std::size_t i = 0; i < std::min(polylines.size(), c.pieces.size()); ++i) {
      ExpectEditedVertices(*polylines[i], c.pieces[i], "piece " + std::to_string(i));
    }
    Change([&](FcGraph& graph) {
      FcEntitySets all(8);
      all.Add(edge);
      for (const FcPolyline* piece : polylines) all.Add(const_cast<FcPolyline*>(piece));
      graph.EraseEntities(all);
    });
  }
}

TEST_F(TrimPolylineTest, AFittedPolylineBecomesPlainThroughItsFittedPointsEvenWithNothingCut) {
  FcPolyline* fitted = Draw<FcPolyline>("pline", {"100,100", "200,200", "300,100", ""});
  AddLine({50, 50}, {50, 250});
  Change([&](FcGraph& graph) {
    fitted->SplineFit();
    graph.RedrawEntity(fitted);
  });
  const std::size_t fitCount = fitted->GetFitVertices().size();
  ASSERT_GT(fitCount, 3u);
  ASSERT_TRUE(Run("trim", {"50,60", "", "100,100", ""}));
  EXPECT_FALSE(fitted->IsFitted());
  EXPECT_EQ(fitted->GetVertices().size(), fitCount);
  EXPECT_EQ(UndoNames().back(), "Trim");

  ASSERT_TRUE(Run("undo", {}));
  const std::vector<const FcPolyline*> polylines = EntitiesOf<FcPolyline>();
  ASSERT_EQ(polylines.size(), 1u);
  EXPECT_TRUE(polylines[0]->IsFitted());
  EXPECT_EQ(polylines[0]->GetVertices().size(), 3u);
}

}  // namespace

namespace {

// The pieces a run makes are whole entities of their own: the file holds
// them with handles of their own, and an independent reader finds nothing
// to mend.
TEST_F(TrimPolylineTest, ThePiecesOfARunAreSavedAsEntitiesOfTheirOwn) {
  AddLine({50, 150}, {390, 150});
  Draw<FcPolyline>("pline", {"100,100", "200,100", "200,200", "100,200", "Close"});
  AddLine({300, 100}, {300, 200});
  FcPolyline* fitted = Draw<FcPolyline>("pline", {"250,120", "300,180", "350,120", ""});
  Change([&](FcGraph& graph) {
    fitted->CurveFit();
    graph.RedrawEntity(fitted);
  });
  AddCircle({300, 250}, 30);
  AddLine({300, 215}, {300, 300});
  ASSERT_TRUE(Run("trim", {"60,150", "300,105", "300,295", "", "150,200", "350,120", "270,250", ""}));
  EXPECT_EQ(EntitiesOf<FcPolyline>().size(), 3u);
  EXPECT_EQ(EntitiesOf<FcArc>().size(), 1u);
  EXPECT_EQ(EntitiesOf<FcLine>().size(), 3u);

  TempDir folder;
  const std::string path = folder.path() + "trimmed.dxf";
  ASSERT_TRUE(script_.OnWindowThread([&] {
    return SaveDrawing(script_.Drawing(), path, FcFileKind::kAsciiDxf, false, false) == FcSaveResult::kDone;
  }));
  const CommandResult audit = RunCommand("/usr/bin/python3 '" + LibraryScript() + "' audit '" + path + "'");
  EXPECT_EQ(audit.status, 0) << audit.output;
  const CommandResult counts =
      RunCommand("/usr/bin/python3 '" + LibraryScript() + "' counts '" + path + "' --layouts LWPOLYLINE ARC LINE");
  EXPECT_EQ(counts.output, "LWPOLYLINE:3 ARC:1 LINE:3\n");
}

}  // namespace
