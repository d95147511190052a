/*
 * Runs the changewidth command by script on drawn entities and checks the result through vertex
 * widths, entity kinds and the names on the undo list. Each test draws first, then answers the
 * selection, an empty line that ends it, and the width. Lines, arcs and circles come out as
 * polylines, while an existing polyline is changed in place. Where the undo list matters, it is
 * compared with the drawing's own steps.
 */
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "entities/curves/arc.h"
#include "entities/curves/circle.h"
#include "entities/shapes/line.h"
#include "entities/text/text.h"
#include "tests/commands/modify/polyline_edit_fixture.h"

namespace {

using ChangeWidthCommandTest = PolylineEditTest;

TEST_F(ChangeWidthCommandTest, LinesArcsAndCirclesBecomeWidePolylinesInOneUndoStep) {
  Change([](FcGraph& graph) { graph.FindOrCreateLayer("Walls"); });
  FcLine* line = AddLine({50, 50}, {150, 50});
  // The layer and colour are set so that the checks below can tell whether the new polyline takes
  // them over from the line.
  Change([&](FcGraph& graph) {
    line->SetLayer(graph.FindOrCreateLayer("Walls"));
    line->SetColor(3);
  });
  AddArc({250, 50}, 50, 0, 90);
  AddCircle({100, 200}, 40);
  const FcPolyline* wide = AddPolyline({{250, 200, 0, 4, 4}, {350, 200}});
  const std::vector<std::string> before = UndoNames();
  // The picks touch the line's middle, the arc at 45 degrees, the circle's rightmost point and the
  // polyline.
  ASSERT_TRUE(Run("changewidth", {"100,50", PointText(PointAtPolar({250, 50}, 50, kPi / 4)), "140,200", "300,200",
                                  "", "2.5"}));

  const auto expectAllWide = [this](const std::string& when) {
    EXPECT_EQ(Kinds(), (std::vector<EntityKind>{kEntityPolyline, kEntityPolyline, kEntityPolyline, kEntityPolyline}))
        << when;
    for (const FcPolyline* p : EntitiesOf<FcPolyline>())
      for (const auto& [start, end] : Widths(p->GetVertices())) {
        EXPECT_DOUBLE_EQ(start, 2.5) << when;
        EXPECT_DOUBLE_EQ(end, 2.5) << when;
      }
  };
  expectAllWide("after the command");
  const std::vector<const FcPolyline*> polylines = EntitiesOf<FcPolyline>();
  ASSERT_EQ(polylines.size(), 4u);
  // The same object as before, now first, since the polylines made by the command follow it.
  EXPECT_EQ(polylines[0], wide);
  ExpectEditedVertices(*polylines[1], {{50, 50}, {150, 50}}, "line");
  EXPECT_EQ(polylines[1]->GetLayer()->GetName(), "Walls");
  EXPECT_EQ(polylines[1]->GetColor(), 3);
  // A bulge is the tangent of a quarter of the arc's angle: 90 degrees gives tan(kPi / 8), and
  // each half of the circle gives tan(45 degrees) = 1.
  ExpectEditedVertices(*polylines[2], {{300, 50, std::tan(kPi / 8)}, {250, 100}}, "quarter arc");
  ExpectEditedVertices(*polylines[3], {{140, 200, 1}, {60, 200, 1}}, "circle");
  EXPECT_TRUE(polylines[3]->IsClosed());

  std::vector<std::string> after = before;
  after.push_back("ChangeWidth");
  EXPECT_EQ(UndoNames(), after);
  ASSERT_TRUE(Run("undo", {}));
  // Back in the order they were drawn in.
  EXPECT_EQ(Kinds(), (std::vector<EntityKind>{kEntityLine, kEntityArc, kEntityCircle, kEntityPolyline}));
  EXPECT_EQ(Widths(wide->GetVertices()), (std::vector<std::pair<double, double>>{{4, 4}, {0, 0}}));
  // Redo puts back the polylines the step made with the width it gave them.
  ASSERT_TRUE(Run("redo", {}));
  expectAllWide("after Redo");
}

TEST_F(ChangeWidthCommandTest, AFittedPolylineGetsTheWidthOnItsFitToo_ZeroIsTakenANegativeWidthIsNot) {
  FcPolyline* curve = AddPolyline({{50, 50, 0, 3, 3}, {150, 150}, {250, 50}, {350, 150}});
  Change([&](FcGraph& graph) {
    curve->SplineFit();
    graph.RedrawEntity(curve);
  });
  // With no fit vertices the width loop below would pass without checking them.
  ASSERT_FALSE(curve->GetFitVertices().empty());
  // The -1 is refused and the width asked for again, so 0 answers the second prompt.
  ASSERT_TRUE(Run("changewidth", {"all", "", "-1", "0"}));
  EXPECT_TRUE(Contains(Printed(), "Can't input negative number!"));
  EXPECT_TRUE(Contains(Prompts(), "Enter new width"));
  for (const std::vector<PolylineVertex>* list : {&curve->GetVertices(), &curve->GetFitVertices()})
    for (const auto& [start, end] : Widths(*list)) {
      EXPECT_EQ(start, 0.0);
      EXPECT_EQ(end, 0.0);
    }
  EXPECT_EQ(NewestUndoName(script_), "ChangeWidth");
}

TEST_F(ChangeWidthCommandTest, NothingThatCanCarryAWidthOrEscAtTheWidthLeavesNoUndoStep) {
  const FcText* text = Draw<FcText>("dtext", {"300,250", "10", "0", "ABC", ""});
  ASSERT_NE(text, nullptr);
  const FcPolyline* line = AddPolyline({{50, 50, 0, 1, 1}, {150, 50}});
  const std::vector<std::string> before = UndoNames();
  ASSERT_TRUE(Run("changewidth", {PointText(text->GetBox()[0]), "", "2"}));
  // This pick does take a polyline, so Esc is what leaves its widths at 1.
  ASSERT_TRUE(Run("changewidth", {"100,50", "", kEsc}));
  EXPECT_EQ(UndoNames(), before);
  EXPECT_EQ(Widths(line->GetVertices()), (std::vector<std::pair<double, double>>{{1, 1}, {0, 0}}));
}

}  // namespace
