#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "database/block.h"
#include "database/graph.h"
#include "entities/polylines/polyline.h"
#include "files/drawing_file.h"
#include "tests/support/fitted_polyline_expect.h"
#include "tests/support/temp_dir.h"

namespace {

struct FrameVertex {
  double x, y, startWidth, endWidth;
};

enum class Fit { kCurve, kSpline };

struct FitCase {
  const char* name;
  std::vector<FrameVertex> frame;
  bool closed;
  Fit fit;
  short splineSegs;  // as typed: the variable keeps its absolute value
  short splineType;
  // What the file can carry of the frame, where it is less than the
  // drawing held; empty when the frame comes back whole.
  std::vector<FrameVertex> frameRead = {};
  bool fittedRead = true;
};

// A polyline of the frame, fitted with the drawing's settings.
FcPolyline* MakePolyline(FcGraph& graph, const std::vector<FrameVertex>& frame, bool closed, Fit fit, bool fitted) {
  FcCurrentGraphScope scope(graph);
  auto* polyline = new FcPolyline;
  for (const FrameVertex& v : frame) polyline->AppendVertex({v.x, v.y}, v.startWidth, v.endWidth, 0.0);
  polyline->SetClosed(closed);
  if (fitted) fit == Fit::kCurve ? polyline->CurveFit() : polyline->SplineFit();
  return polyline;
}

const FcPolyline* OnlyPolylineOf(const FcGraph& graph) {
  const FcBlock* modelSpace = graph.GetBlockList().FindByName("*Model_Space");
  if (modelSpace == nullptr || modelSpace->GetEntities().GetCount() != 1) return nullptr;
  return dynamic_cast<const FcPolyline*>(modelSpace->GetEntities().GetAt(0));
}

const std::vector<FrameVertex> kWave = {{0, 0, 0, 0}, {10, 5, 0, 0}, {20, 0, 0, 0}, {30, 8, 0, 0}};
const std::vector<FrameVertex> kTapered = {{0, 0, 1, 3}, {10, 5, 3, 2}, {20, 0, 2, 2}, {30, 8, 0.5, 0}};
const std::vector<FrameVertex> kRepeated = {{0, 0, 0, 0}, {10, 5, 0, 0}, {10, 5, 0, 0}, {30, 8, 0, 0}, {40, 0, 0, 0}};
const std::vector<FrameVertex> kRepeatDropped = {{0, 0, 0, 0}, {10, 5, 0, 0}, {30, 8, 0, 0}, {40, 0, 0, 0}};

// A fitted polyline saved and opened again has the frame and the fit it
// was saved with, in every file kind: the reader fits it again from its
// frame, with the SPLINESEGS and SPLINETYPE the file gives the drawing.
// Three frames reach the file only in part, and come back as it carries
// them: a curve fit writes the points of its fit alone, its own vertices
// among them with the fit's width, so a taper of the frame comes back as
// that width, and with SPLINESEGS 1 nothing sets a generated point apart,
// so it comes back as the plain polyline it draws; and a fitted polyline's
// frame is read without a vertex that repeats the one before.
TEST(FittedPolylineRoundTripTest, FrameAndFitComeBackAsSavedFromDxfAndDwg) {
  const std::vector<FitCase> cases = {
      {"cubic spline, SPLINESEGS 1", kWave, false, Fit::kSpline, 1, kCurveCubic},
      {"closed cubic spline, SPLINESEGS 1", kWave, true, Fit::kSpline, 1, kCurveCubic},
      {"quadratic spline, SPLINESEGS 1", kWave, false, Fit::kSpline, 1, kCurveQuadratic},
      {"closed quadratic spline, SPLINESEGS -1", kWave, true, Fit::kSpline, -1, kCurveQuadratic},
      {"closed cubic spline, SPLINESEGS -2", kWave, true, Fit::kSpline, -2, kCurveCubic},
      {"closed curve fit, SPLINESEGS 2", kWave, true, Fit::kCurve, 2, kCurveCubic},
      {"tapered cubic spline", kTapered, false, Fit::kSpline, 8, kCurveCubic},
      {"tapered closed quadratic spline", kTapered, true, Fit::kSpline, 3, kCurveQuadratic},
      {"tapered curve fit",
       kTapered,
       false,
       Fit::kCurve,
       3,
       kCurveCubic,
       {{0, 0, 1, 1}, {10, 5, 1, 1}, {20, 0, 1, 1}, {30, 8, 1, 1}}},
      {"curve fit, SPLINESEGS 1", kWave, false, Fit::kCurve, 1, kCurveCubic, kWave, false},
      {"closed curve fit, SPLINESEGS -1", kWave, true, Fit::kCurve, -1, kCurveCubic, kWave, false},
      {"curve fit through a repeated vertex", kRepeated, false, Fit::kCurve, 3, kCurveCubic, kRepeatDropped},
      {"spline through a repeated vertex", kRepeated, false, Fit::kSpline, 3, kCurveCubic, kRepeatDropped},
  };
  TempDir dir;
  for (const FitCase& c : cases) {
    for (const auto& [kind, file] :
         {std::pair{FcFileKind::kAsciiDxf, "fit.dxf"}, std::pair{FcFileKind::kDwg, "fit.dwg"}}) {
      SCOPED_TRACE(std::string(c.name) + " in " + file);
      FcGraph graph;
      graph.GetSysVars().SetSplineSegs(c.splineSegs);
      graph.GetSysVars().splinetype = c.splineType;
      FcPolyline* saved = MakePolyline(graph, c.frame, c.closed, c.fit, true);
      graph.AddEntity(saved, false);
      ASSERT_TRUE(saved->IsFitted());
      const std::string path = dir.path() + file;
      ASSERT_EQ(SaveDrawing(graph, path, kind, false, false), FcSaveResult::kDone);
      FcGraph read;
      std::uint8_t skipped = 1;
      ASSERT_EQ(OpenDrawing(read, path, false, &skipped), FcOpenResult::kDone);
      EXPECT_EQ(skipped, 0);
      const FcPolyline* got = OnlyPolylineOf(read);
      ASSERT_NE(got, nullptr);

      // Where the file carries less, the polyline made from what it carries.
      FcGraph same;
      same.GetSysVars() = graph.GetSysVars();
      std::unique_ptr<FcPolyline> rebuilt;
      if (!c.frameRead.empty()) rebuilt.reset(MakePolyline(same, c.frameRead, c.closed, c.fit, c.fittedRead));
      ExpectSameFittedPolyline(*got, rebuilt != nullptr ? *rebuilt : *saved);
    }
  }
}

}  // namespace
