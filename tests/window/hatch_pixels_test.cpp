/*
 * Draws two hatches through the screen drawing fixture and checks single points of the result for
 * ink. The constructor builds the hatches from closed loops and regenerates the graph; the test
 * then sets the zoom, redraws and probes.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "database/graph.h"
#include "display/display_surface.h"
#include "display/view_transform.h"
#include "entities/hatch/hatch.h"
#include "tests/support/kept_picture.h"
#include "tests/support/screen_drawing.h"

namespace {

// Runs from the low corner through (high.x, low.y); closing the loop supplies the fourth side, so
// the first corner is not added again.
std::unique_ptr<FcPLineEdge> Square(FcPoint2d low, FcPoint2d high) {
  auto loop = std::make_unique<FcPLineEdge>();
  loop->AddVertex(low, 0);
  loop->AddVertex({high.x, low.y}, 0);
  loop->AddVertex(high, 0);
  loop->AddVertex({low.x, high.y}, 0);
  loop->SetClosed(true);
  return loop;
}

// A drawing on a 400 x 200 pixel screen device: on the left, horizontal
// pattern lines 10 apart over the square (20,20)-(180,180) with a round
// island of radius 30 about (100,100); on the right, a solid fill of the
// square (220,20)-(380,180) with a square hole (270,70)-(330,130).
class HatchPixelsTest : public ScreenDrawingTest {
 protected:
  HatchPixelsTest() {
    auto* patterned = new FcHatch;
    patterned->GetPattern().SetType(kPatternUserDefined);
    patterned->GetPattern().SetScale(10);
    patterned->GetPattern().AddUserLine();
    patterned->GetLoops().Append(Square({20, 20}, {180, 180}));
    auto island = std::make_unique<FcOtherEdge>();
    // A full turn from 0 to kTwoPi, covering y = 70 to 130 at x = 100, so the probe at (100, 60)
    // lies outside it.
    island->AppendFlattened(std::make_unique<FcArcEdge>(FcPoint2d{100, 100}, 30.0, 0.0, kTwoPi, true));
    patterned->GetLoops().Append(std::move(island));
    graph->AddEntity(patterned, false);

    auto* solid = new FcHatch;
    solid->SetSolid(true);
    solid->GetLoops().Append(Square({220, 20}, {380, 180}));
    solid->GetLoops().Append(Square({270, 70}, {330, 130}));
    graph->AddEntity(solid, false);
    graph->Regen();
  }
};

TEST_F(HatchPixelsTest, PatternLinesSkipTheIslandAndTheFillLeavesTheHole) {
  surface().ZoomWindow({0, 0}, {400, 200});
  graph->Redraw();
  const struct {
    FcPoint2d point;
    bool inked;
    const char* what;
  } probes[] = {
      {{50, 50}, true, "pattern line y = 50"},
      {{50, 55}, false, "between two pattern lines"},
      {{100, 100}, false, "inside the island"},
      {{100, 60}, true, "pattern line below the island"},
      {{10, 50}, false, "outside the patterned square"},
      {{240, 40}, true, "solid fill"},
      {{300, 100}, false, "the hole in the fill"},
      {{350, 150}, true, "solid fill beside the hole"},
  };
  // Inked can also return a negative number for a point off the screen; comparing with 1 or 0
  // fails such a probe even where no ink is expected.
  for (const auto& probe : probes) EXPECT_EQ(Inked(probe.point), probe.inked ? 1 : 0) << probe.what;
  KeepPicture(Image(), QStringLiteral("hatches.png"));
}

}  // namespace
