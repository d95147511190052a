/*
 * These tests check how a surface changes its view and how it redraws its list. The first part
 * zooms and pans a window over a 400 by 300 device and reads back the window, its maps and the
 * stack of earlier views. The second part redraws and compares the calls a recording device
 * received, which depend on highlighting, visibility, the number of threads and input that arrives
 * meanwhile. Recorded calls pile up across redraws, so a test clears them before it looks at the
 * next one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/graph.h"
#include "display/display_arc.h"
#include "display/redraw_stop_check.h"
#include "platform/program_settings.h"
#include "tests/support/program_settings_guard.h"
#include "tests/support/surface_fixture.h"

namespace {

// Returns the surface's own view, so values read through it follow later zooms. A test that needs
// the old state has to copy it.
FcViewTransform& View(SurfaceFixture& f) { return *f.surface.GetView(); }

void SetWindow(SurfaceFixture& f, double x0, double y0, double x1, double y1) {
  FcViewTransform& view = View(f);
  view.x0 = x0;
  view.y0 = y0;
  view.x1 = x1;
  view.y1 = y1;
  // The window alone does not change the maps between world and device. Without this call they
  // would still belong to the previous window.
  view.Update();
}

// A square window of 100 on a 4:3 device keeps its height and needs a width of 133.333, so each
// side moves out by 16.6667.
TEST(RedrawZoomPanTest, FitWindowToDeviceWidensOneAxis) {
  SurfaceFixture f;
  SetWindow(f, 0, 0, 100, 100);
  f.surface.FitWindowToDevice();
  EXPECT_NEAR(View(f).x0, -16.6667, 1e-4);
  EXPECT_NEAR(View(f).x1, 116.6667, 1e-4);
  EXPECT_DOUBLE_EQ(View(f).y0, 0);
  EXPECT_DOUBLE_EQ(View(f).y1, 100);
}

// A width of zero has no usable aspect ratio, so both the fit and the zoom must leave the window
// as it was.
TEST(RedrawZoomPanTest, FitWindowToDeviceIgnoresAnEmptyDevice) {
  SurfaceFixture f;
  f.surface.SetDeviceSize(0, 300);
  const double x1 = View(f).x1;
  f.surface.FitWindowToDevice();
  f.surface.ZoomScale(2.0);
  EXPECT_DOUBLE_EQ(View(f).x1, x1);
}

TEST(RedrawZoomPanTest, WheelZoomKeepsThePointUnderTheCursor) {
  SurfaceFixture f;
  GetProgramSettings().zoom_factor = 20;
  const FcPoint2d cursor{100, 50};
  std::int32_t before[2];
  View(f).WorldToDevice(cursor.x, cursor.y, &before[0], &before[1]);
  f.surface.WheelZoomIn(cursor.x, cursor.y);
  // A factor of 20 takes 20 percent off the width of 400. The cursor at x = 100 keeps its place
  // because the left edge moves to 20 and the right edge to 340: (100 - 20) x 400 / 320 is pixel
  // 100 again.
  EXPECT_NEAR(View(f).x1 - View(f).x0, 320, 1e-9);
  std::int32_t after[2];
  View(f).WorldToDevice(cursor.x, cursor.y, &after[0], &after[1]);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[1], before[1]);
  f.surface.WheelZoomOut(cursor.x, cursor.y);
  EXPECT_NEAR(View(f).x1 - View(f).x0, 384, 1e-9);  // 0.8 x 1.2, not back to 400
  // Each wheel step pushed the view it replaced, so two pops lead back to the first window and a
  // third finds nothing.
  EXPECT_TRUE(f.surface.PopView());
  EXPECT_TRUE(f.surface.PopView());
  EXPECT_FALSE(f.surface.PopView());
  EXPECT_DOUBLE_EQ(View(f).x1, 400);
}

TEST(RedrawZoomPanTest, ZoomWindowAndExtents) {
  SurfaceFixture f;
  // Both corners have y = 20, so the window has no height.
  f.surface.ZoomWindow({10, 20}, {50, 20});
  EXPECT_FALSE(f.surface.PopView()) << "a flat window pushes no view";
  f.surface.AddPrimitive(std::make_unique<FcDsPoint>(1, 0, FcPoint2d{5, 7}));
  f.surface.ZoomExtents();
  // A single point has no extent to fit. The window becomes 24 by 18 around it, which keeps the
  // device's 4:3 shape.
  EXPECT_DOUBLE_EQ(View(f).x0, 5 - 12);
  EXPECT_DOUBLE_EQ(View(f).x1, 5 + 12);
  EXPECT_DOUBLE_EQ(View(f).y0, 7 - 9);
  EXPECT_DOUBLE_EQ(View(f).y1, 7 + 9);
  EXPECT_FALSE(f.surface.viewUnchanged);
  EXPECT_TRUE(f.surface.gripsChanged);
}

TEST(RedrawZoomPanTest, PanMovesTheAnchorUnderThePoint) {
  SurfaceFixture f;
  // The window moves by the second point minus the first, here (30, -10), so (130, 90) now shows
  // where (100, 100) was.
  f.surface.Pan({100, 100}, {130, 90}, true);
  EXPECT_DOUBLE_EQ(View(f).x0, 30);
  EXPECT_DOUBLE_EQ(View(f).y1, 290);
  EXPECT_TRUE(f.surface.PopView());
}

// Zoomed in past the precision of far coordinates a window has no extent
// left, and zoomed out or panned past the range of the numbers its maps
// are NaN: such a view is not taken, and the one shown stays, maps and all.
TEST(RedrawZoomPanTest, AViewTheNumbersCannotHoldIsNotTaken) {
  const struct {
    const char* name;
    double x0, y0, x1, y1;
    std::function<void(FcDisplaySurface&)> change;
  } cases[] = {
      {"zoom in at 1e15", 1e15, 1e15, 1e15 + 400, 1e15 + 300, [](FcDisplaySurface& s) { s.ZoomScale(1e-10); }},
      {"zoom out by a scale of 1e-320", 0, 0, 400, 300, [](FcDisplaySurface& s) { s.ZoomScale(1.0 / 1e-320); }},
      {"zoom out past the largest number", 0, 0, 4e300, 3e300, [](FcDisplaySurface& s) { s.ZoomScale(1e10); }},
      {"pan a small window out to 1e15", 0, 0, 4e-3, 3e-3,
       [](FcDisplaySurface& s) {
         s.Pan({0, 0}, {1e15, 1e15}, true);
       }},
      {"wheel zoom in at 1e15", 1e15, 1e15, 1e15 + 0.25, 1e15 + 0.25,
       [](FcDisplaySurface& s) { s.WheelZoomIn(1e15, 1e15); }},
  };
  const ProgramSettingsGuard settings;
  // At 90 a wheel step leaves a tenth of the window: 0.25 shrinks to 0.025, too little to separate
  // two doubles near 1e15.
  GetProgramSettings().zoom_factor = 90;
  for (const auto& c : cases) {
    SurfaceFixture f;
    SetWindow(f, c.x0, c.y0, c.x1, c.y1);
    // This has to be a copy, as a reference would change along with the view and the comparison
    // below would always hold.
    const FcViewTransform before = View(f);
    c.change(f.surface);
    const FcViewTransform& after = View(f);
    EXPECT_EQ(after.x0, before.x0) << c.name;
    EXPECT_EQ(after.y0, before.y0) << c.name;
    EXPECT_EQ(after.x1, before.x1) << c.name;
    EXPECT_EQ(after.y1, before.y1) << c.name;
    // NaN is not equal even to itself, so these two checks also fail when a map has lost its
    // numbers.
    EXPECT_EQ(after.forward.a, before.forward.a) << c.name;
    EXPECT_EQ(after.inverse.c, before.inverse.c) << c.name;
    EXPECT_FALSE(f.surface.PopView()) << c.name << ": no view was pushed";
  }
}

TEST(RedrawZoomPanTest, NeedsRegenAfterZoomingTwoHundredTimes) {
  struct Case {
    double factor;
    bool needsRegen;
  };
  // The factors lie on both sides of 200, for zooming in and for zooming out. A fresh fixture for
  // each keeps the factors from multiplying.
  for (const Case& c : {Case{1.0 / 150, false}, Case{1.0 / 250, true}, Case{150, false}, Case{250, true}}) {
    SCOPED_TRACE(c.factor);
    SurfaceFixture f;
    f.surface.ZoomScale(c.factor);
    EXPECT_EQ(f.surface.NeedsRegen(), c.needsRegen);
  }
}

TEST(RedrawZoomPanTest, FullRedrawOrder) {
  FcGraph graph;
  graph.GetSysVars().gridmode = 1;
  graph.GetSysVars().ucsicon = 3;
  SurfaceFixture f(&graph);
  f.surface.Redraw();
  EXPECT_EQ(f.device->calls, (std::vector<std::string>{"BeginPaint  1", "DrawGrid", "DrawUcsIcon", "EndPaint"}));
  EXPECT_TRUE(f.surface.viewUnchanged);

  f.device->calls.clear();
  graph.GetSysVars().gridmode = 0;
  graph.GetSysVars().ucsicon = 0;
  f.surface.AddPrimitive(std::make_unique<FcDsPoint>(1, 0, FcPoint2d{1, 1}));
  f.surface.AddPrimitive(std::make_unique<FcDsPoint>(2, 0, FcPoint2d{2, 2}));
  f.surface.AddPrimitive(std::make_unique<FcDsPoint>(3, 0, FcPoint2d{3, 3}));
  f.surface.HighlightGroup(true, 1);
  f.surface.Redraw();
  // The highlighted group was added first but is drawn last, after the plain ones, between its own
  // begin and end calls.
  const std::vector<std::string> expected = {"BeginPaint  1", "SetPixel 2 2", "SetPixel 3 3", "BeginHighlight",
                                             "SetPixel 1 1",  "EndHighlight", "EndPaint"};
  EXPECT_EQ(f.device->calls, expected);
}

// A redraw after a change of view converts the list to device coordinates
// on several threads before one draws it: the device must get exactly the
// calls of a redraw that converts while it draws, for every kind of
// primitive, inside the view, across its edge and outside it, hidden or
// highlighted.
TEST(RedrawZoomPanTest, ConvertingOnThreadsDrawsWhatOneThreadDraws) {
  const auto fill = [](FcDisplaySurface& surface) {
    // The 60 cells form ten columns and six rows, 60 units apart, starting at (-40, -40). Against
    // the 400 by 300 view some cells lie inside, some across an edge and the last columns outside.
    for (FcHandle cell = 0; cell < 60; ++cell) {
      const double x = (cell % 10) * 60.0 - 40;
      const double y = static_cast<double>(cell / 10) * 60.0 - 40;
      // A cell uses seven handles from here on, so steps of ten keep them unique. Handle 31 below
      // is therefore the line of cell 3 and handle 52 the point of cell 5.
      FcHandle handle = cell * 10 + 1;
      surface.currentColorIndex = static_cast<std::int16_t>(1 + cell % 7);
      surface.AddPrimitive(std::make_unique<FcDsLine>(handle++, 0, FcPoint2d{x, y}, FcPoint2d{x + 45, y + 20}));
      surface.AddPrimitive(std::make_unique<FcDsPoint>(handle++, 0, FcPoint2d{x + 5, y + 30}));
      auto polyline = std::make_unique<FcDsPolyline>(handle++, 0);
      const FcPoint2d zigzag[] = {{x, y + 40}, {x + 10, y + 50}, {x + 20, y + 40}, {x + 30, y + 50}};
      polyline->SetPointArray(zigzag, 4);
      surface.AddPrimitive(std::move(polyline));
      auto strokes = std::make_unique<FcDsStrokes>(handle++, 0);
      const FcPoint2d stroke[] = {{x + 35, y + 35}, {x + 40, y + 45}, {x + 45, y + 35}};
      strokes->AddStroke(stroke, 3, FcMatrix2d{});
      strokes->AddStroke(stroke, 2, FcMatrix2d{});
      surface.AddPrimitive(std::move(strokes));
      auto polygon = std::make_unique<FcDsPolygon>(handle++, 0);
      const FcPoint2d square[] = {{x + 48, y}, {x + 58, y}, {x + 58, y + 10}, {x + 48, y + 10}};
      polygon->SetPointArray(square, 4);
      surface.AddPrimitive(std::move(polygon));
      surface.AddPrimitive(std::make_unique<FcDsArc>(handle++, 0, FcPoint2d{x + 30, y + 15}, 8.0, 0.5, 4.0, false));
      auto ring = std::make_unique<FcDsArc>(handle++, 0, FcPoint2d{x + 15, y + 15}, 6.0, 0.0, kTwoPi, true);
      // Four chords, with the first point repeated to close the ring. The arc before it is given
      // no chords, so both forms are converted.
      const FcPoint2d chords[] = {
          {x + 21, y + 15}, {x + 15, y + 21}, {x + 9, y + 15}, {x + 15, y + 9}, {x + 21, y + 15}};
      ring->SetPointArray(chords, 5);
      surface.AddPrimitive(std::move(ring));
    }
    surface.SetGroupVisible(31, false);
    surface.HighlightGroup(true, 52);
  };
  const auto redraws = [&fill](int threads) {
    SurfaceFixture f;
    f.surface.redrawThreads = threads;
    fill(f.surface);
    std::vector<std::string> calls;
    // Each scale applies to the window the one before left: 0.5 halves it and 2.0 restores its
    // size.
    for (const double scale : {1.0, 0.5, 2.0}) {
      f.surface.ZoomScale(scale);
      f.device->calls.clear();
      f.surface.Redraw();
      calls.insert(calls.end(), f.device->calls.begin(), f.device->calls.end());
      // Unchanged, the view draws from the caches the conversion left.
      f.device->calls.clear();
      f.surface.Redraw();
      calls.insert(calls.end(), f.device->calls.begin(), f.device->calls.end());
    }
    return calls;
  };
  const std::vector<std::string> oneThread = redraws(1);
  // Guards against two runs that agree because hardly anything was drawn.
  ASSERT_GT(oneThread.size(), 1000u);
  EXPECT_EQ(redraws(4), oneThread);
}

// A device on which drawing takes long enough for the redraw to look for
// input, and during which new input arrives.
// A mouse move arrives while each pixel is drawn.
class OvertakenDevice : public RecordingDevice {
 public:
  void SetPixel(int x, int y) override {
    // The pixel is recorded before the stop is requested, so the group being drawn still counts.
    RecordingDevice::SetPixel(x, y);
    if (surface != nullptr) surface->RequestRedrawStop(FcPendingInput::kMouseMove);
  }
  // Not owned, since the surface owns the device. While it is null no input arrives.
  FcDisplaySurface* surface = nullptr;
};

// The redraw looks for input after every group, so what it draws does not
// depend on how fast the machine draws.
class EveryGroupStopCheck {
 public:
  EveryGroupStopCheck() { SetRedrawStopCheckInterval(std::chrono::milliseconds(0)); }
  ~EveryGroupStopCheck() { SetRedrawStopCheckInterval(saved_); }

 private:
  // Member initialisers run before the constructor's body, so this holds the interval from before
  // it was set to zero.
  std::chrono::milliseconds saved_ = RedrawStopCheckInterval();
};

TEST(RedrawZoomPanTest, InteractiveRedrawGivesWayToNewInput) {
  EveryGroupStopCheck everyGroup;
  FcDisplaySurface surface(nullptr);
  auto slow = std::make_unique<OvertakenDevice>();
  OvertakenDevice* device = slow.get();
  device->surface = &surface;
  surface.SetDevice(std::move(slow));
  surface.Resize(400, 300);
  surface.AddPrimitive(std::make_unique<FcDsPoint>(1, 0, FcPoint2d{1, 1}));
  surface.AddPrimitive(std::make_unique<FcDsPoint>(2, 0, FcPoint2d{2, 2}));

  surface.interactiveMode = 2;  // wheel zoom ignores mouse moves
  surface.Redraw();
  EXPECT_EQ(device->CallsOf("SetPixel").size(), 2u);

  device->calls.clear();
  surface.interactiveMode = 1;
  surface.Redraw();
  EXPECT_EQ(device->CallsOf("SetPixel").size(), 1u);
  // The group that was not reached must not keep a cache marked valid. The view counts as
  // unchanged after the stop, so this flag is what tells the next redraw to convert the group
  // again.
  EXPECT_FALSE(surface.GetGroup(1)->GetPrimitive(0)->deviceCacheValid);
  EXPECT_TRUE(surface.viewUnchanged);

  // With no input arriving, the redraw runs to its end and also draws the group the stopped one
  // left out.
  device->surface = nullptr;
  device->calls.clear();
  surface.interactiveMode = 0;
  surface.Redraw();
  EXPECT_EQ(device->CallsOf("SetPixel").size(), 2u);
}

}  // namespace
