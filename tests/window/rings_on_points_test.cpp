#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/graph.h"
#include "database/text_style.h"
#include "display/display_outlines.h"
#include "display/display_surface.h"
#include "entities/text.h"
#include "window/screen_device.h"

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 30;

// Each ring's point repeated as many times as the ring counts: what the
// full call gets.
std::vector<FcDevicePoint> Repeated(const std::vector<FcDevicePoint>& ringPoints,
                                    const std::vector<std::int32_t>& counts) {
  std::vector<FcDevicePoint> points;
  for (std::size_t r = 0; r < counts.size(); ++r) points.insert(points.end(), counts[r], ringPoints[r]);
  return points;
}

struct DeviceState {
  const char* name;
  int lineWidth;
  int colorMode;
  bool highlight;
  bool exclusiveOr;
  bool slice;
};

// The pixels a device leaves after a figure on the background, then the
// rings drawn in the state, either way.
QImage PaintedRings(const DeviceState& state, const std::vector<FcDevicePoint>& ringPoints,
                    const std::vector<std::int32_t>& counts, bool onPoints) {
  FcMFCDisplayDevice device;
  device.backgroundIndex = -1;
  device.backgroundRgb = 0x202020;
  device.Resize(kWidth, kHeight);
  device.BeginPaint({}, 1);
  device.SetColor(0x33AA55);
  const FcDevicePoint block[4] = {{0, 0}, {20, 0}, {20, 30}, {0, 30}};
  device.Polygon(block, 4);
  std::unique_ptr<FcDisplayDevice> slice = state.slice ? device.MakeSliceDevice() : nullptr;
  FcDisplayDevice& target = state.slice ? *slice : device;
  target.colorMode = state.colorMode;
  target.SetColor(0x0000FF);
  target.SetLineWidth(state.lineWidth);
  if (state.highlight) target.BeginHighlight();
  if (state.exclusiveOr) target.BeginXor();
  if (onPoints) {
    target.PolyPolygonOnPoints(ringPoints.data(), counts.data(), static_cast<int>(counts.size()));
  } else {
    const std::vector<FcDevicePoint> points = Repeated(ringPoints, counts);
    target.PolyPolygon(points.data(), counts.data(), static_cast<int>(counts.size()));
  }
  if (state.exclusiveOr) target.EndXor();
  if (state.highlight) target.EndHighlight();
  if (slice != nullptr) {
    slice->EndPaint();
    device.TakeSlice(*slice);
  }
  device.EndPaint();
  return device.BackBuffer().copy();
}

// Rings that each sit on one point paint, told as one point per ring, the
// pixels their repeated points paint: alone and many on a point, on
// several points, with rings of one point or none among them, on the
// buffer's edges and off it, in every state a pass draws in.
TEST(RingsOnPointsTest, ScreenPaintsTheRepeatedPointsPixels) {
  const DeviceState states[] = {
      {"plain", 0, 0, false, false, false},     {"wide pen", 3, 0, false, false, false},
      {"grey", 0, 1, false, false, false},      {"monochrome", 2, 2, false, false, false},
      {"highlighted", 0, 0, true, false, false}, {"inverting", 0, 0, false, true, false},
      {"wide, inverting", 4, 0, false, true, false}, {"slice", 0, 0, false, false, true},
      {"wide slice", 2, 0, false, false, true},
  };
  const struct {
    const char* name;
    std::vector<FcDevicePoint> ringPoints;
    std::vector<std::int32_t> counts;
  } sets[] = {
      {"one ring", {{10, 10}}, {24}},
      {"rings of a glyph on a point", {{19, 15}, {19, 15}, {19, 15}}, {30, 12, 7}},
      {"glyphs on points apart", {{5, 5}, {5, 5}, {6, 5}, {30, 22}, {31, 23}}, {17, 9, 40, 3, 2}},
      {"rings of one point or none", {{12, 12}, {12, 12}, {25, 8}, {3, 27}}, {1, 0, 5, 1}},
      {"only rings of one point", {{12, 12}, {14, 12}}, {1, 1}},
      {"on the edges", {{0, 0}, {39, 29}, {0, 30}, {40, 0}}, {4, 4, 4, 4}},
      {"off the buffer", {{-3, 10}, {10, 45}, {60, -8}}, {6, 6, 6}},
  };
  for (const DeviceState& state : states) {
    for (const auto& set : sets) {
      SCOPED_TRACE(std::string(state.name) + ", " + set.name);
      const QImage full = PaintedRings(state, set.ringPoints, set.counts, false);
      EXPECT_EQ(PaintedRings(state, set.ringPoints, set.counts, true), full);
    }
  }
}

// A screen that counts the points of the rings it is handed; one that does
// not take the short call gets the repeated points, as a recording or
// export device does.
class RingPointCountingScreen : public FcMFCDisplayDevice {
 public:
  explicit RingPointCountingScreen(bool takesRingsOnPoints) : takesRingsOnPoints_(takesRingsOnPoints) {}

  void PolyPolygon(const FcDevicePoint* points, const std::int32_t* counts, int rings) override {
    for (int r = 0; r < rings; ++r) ringPoints += counts[r];
    FcMFCDisplayDevice::PolyPolygon(points, counts, rings);
  }
  void PolyPolygonOnPoints(const FcDevicePoint* points, const std::int32_t* counts, int rings) override {
    if (!takesRingsOnPoints_) {
      FcDisplayDevice::PolyPolygonOnPoints(points, counts, rings);
      return;
    }
    ringPoints += rings;
    FcMFCDisplayDevice::PolyPolygonOnPoints(points, counts, rings);
  }

  std::int64_t ringPoints = 0;

 private:
  bool takesRingsOnPoints_;
};

struct TextRedraw {
  QImage image;
  std::int64_t ringPoints = 0;
};

// Rows of TrueType texts of the height, in pixels, on a 400 x 300 screen
// showing the world at 5 units a pixel, drawn text by text.
TextRedraw RedrawTexts(double pixelsHigh, bool takesRingsOnPoints) {
  constexpr double kUnitsPerPixel = 5.0;
  FcGraph graph;
  FcTextStyle* sans = graph.FindOrCreateTextStyle("Sans");
  graph.TakeHandle(*sans);
  sans->SetTrueTypeFace("DejaVu Sans");
  for (int i = 0; i < 60; ++i) {
    auto* text = new FcText;
    text->SetStyle(sans);
    text->SetText("Office 12.3 wall W4 %%d Ag,;");
    text->SetInsertionPoint({(3.1 + (i % 4) * 90.3) * kUnitsPerPixel, (4.7 + (i / 4) * 19.1) * kUnitsPerPixel});
    text->SetHeight(pixelsHigh * kUnitsPerPixel);
    text->SetRotation(i % 5 == 0 ? 0.4 : 0.0);
    graph.AddEntity(text, false);
  }
  graph.Regen();

  FcDisplaySurface surface(nullptr);
  auto screen = std::make_unique<RingPointCountingScreen>(takesRingsOnPoints);
  RingPointCountingScreen& device = *screen;
  device.backgroundIndex = -1;
  surface.SetDevice(std::move(screen));
  surface.Resize(400, 300);
  surface.ZoomWindow({0, 0}, {400.0 * kUnitsPerPixel, 300.0 * kUnitsPerPixel});
  device.BeginPaint({}, 1);
  FcDisplaySurface& list = *graph.GetDisplaySurface();
  for (int i = 0; i < list.GetGroupCount(); ++i) {
    FcDsGroupEnts& group = *list.GetGroup(i);
    for (int j = 0; j < group.GetCount(); ++j) {
      if (auto* outlines = dynamic_cast<FcDsPlacedOutlines*>(group.GetPrimitive(j))) outlines->Draw(surface);
    }
  }
  device.EndPaint();
  return {device.BackBuffer().copy(), device.ringPoints};
}

// A redraw of texts in view paints the same pixels whether the screen
// takes the glyphs that landed on one point as one point per ring or as
// their repeated points, and sends fewer points where the glyphs are below
// a pixel: only the sets whose glyphs all landed on points go short.
TEST(RingsOnPointsTest, TextRedrawPaintsTheSamePixelsFromFewerPoints) {
  const struct {
    double pixelsHigh;
    // The most points the short call may send, as a share of the full.
    double mostShare;
  } cases[] = {{0.05, 0.7}, {0.3, 0.97}, {1.0, 1.0}, {2.5, 1.0}, {12.0, 1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pixelsHigh) + " pixels high");
    const TextRedraw full = RedrawTexts(c.pixelsHigh, false);
    const TextRedraw onPoints = RedrawTexts(c.pixelsHigh, true);
    EXPECT_EQ(onPoints.image, full.image);
    ASSERT_GT(full.ringPoints, 0);
    EXPECT_LE(static_cast<double>(onPoints.ringPoints), c.mostShare * static_cast<double>(full.ringPoints))
        << onPoints.ringPoints << " of " << full.ringPoints;
  }
}

}  // namespace
