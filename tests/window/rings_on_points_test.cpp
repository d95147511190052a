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
#include "entities/text/text.h"
#include "tests/support/device_sizes.h"
#include "window/screen_device.h"

namespace {

// A ring of a set: on a point, its one point stands for its count of
// points; otherwise it has its points.
struct Ring {
  bool onPoint;
  std::int32_t count;
  std::vector<FcDevicePoint> points;
};

std::vector<std::int32_t> Counts(const std::vector<Ring>& rings) {
  std::vector<std::int32_t> counts;
  for (const Ring& ring : rings) counts.push_back(ring.count);
  return counts;
}

// The points the call gets: each ring on a point as that point repeated
// (the full call) or once (the short call).
std::vector<FcDevicePoint> Points(const std::vector<Ring>& rings, bool repeated) {
  std::vector<FcDevicePoint> points;
  for (const Ring& ring : rings) {
    const std::size_t copies = ring.onPoint && repeated ? static_cast<std::size_t>(ring.count) : 1;
    for (std::size_t c = 0; c < copies; ++c) points.insert(points.end(), ring.points.begin(), ring.points.end());
  }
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
QImage PaintedRings(const DeviceState& state, const std::vector<Ring>& rings, bool onPoints) {
  FcMFCDisplayDevice device;
  device.backgroundIndex = -1;
  device.backgroundRgb = 0x202020;
  device.Resize(kDeviceWidth, kDeviceHeight);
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
  const std::vector<std::int32_t> counts = Counts(rings);
  const std::vector<FcDevicePoint> points = Points(rings, !onPoints);
  if (onPoints) {
    std::vector<std::uint8_t> flags;
    for (const Ring& ring : rings) flags.push_back(ring.onPoint ? 1 : 0);
    target.PolyPolygonOnPoints(points.data(), counts.data(), flags.data(), static_cast<int>(counts.size()));
  } else {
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

// Rings that sit on one point paint, told as one point each, the pixels
// their repeated points paint: alone and many on a point, on several
// points, with rings of one point or none among them, beside, between and
// over rings drawn with their own points, on the buffer's edges and off
// it, in every state a pass draws in.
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
    std::vector<Ring> rings;
  } sets[] = {
      {"one ring", {{true, 24, {{10, 10}}}}},
      {"rings of a glyph on a point", {{true, 30, {{19, 15}}}, {true, 12, {{19, 15}}}, {true, 7, {{19, 15}}}}},
      {"glyphs on points apart",
       {{true, 17, {{5, 5}}}, {true, 9, {{5, 5}}}, {true, 40, {{6, 5}}}, {true, 3, {{30, 22}}}, {true, 2, {{31, 23}}}}},
      {"rings of one point or none",
       {{true, 1, {{12, 12}}}, {true, 0, {{12, 12}}}, {true, 5, {{25, 8}}}, {true, 1, {{3, 27}}}}},
      {"only rings of one point", {{true, 1, {{12, 12}}}, {true, 1, {{14, 12}}}}},
      {"on the edges", {{true, 4, {{0, 0}}}, {true, 4, {{39, 29}}}, {true, 4, {{0, 30}}}, {true, 4, {{40, 0}}}}},
      {"off the buffer", {{true, 6, {{-3, 10}}}, {true, 6, {{10, 45}}}, {true, 6, {{60, -8}}}}},
      {"a drawn glyph beside one on a point",
       {{true, 24, {{10, 10}}}, {false, 4, {{12, 12}, {16, 12}, {16, 16}, {12, 16}}}}},
      {"a drawn ring that repeats a point between rings on a point",
       {{true, 8, {{5, 5}}}, {false, 5, {{20, 5}, {20, 5}, {25, 9}, {22, 14}, {20, 5}}}, {true, 3, {{5, 5}}}}},
      {"a drawn ring over a ring on a point",
       {{true, 6, {{15, 15}}}, {false, 4, {{15, 15}, {16, 15}, {16, 16}, {15, 16}}}}},
      {"drawn rings of one point, of one pixel and off the buffer",
       {{false, 1, {{7, 7}}}, {true, 4, {{7, 7}}}, {false, 3, {{9, 9}, {9, 9}, {9, 9}}},
        {false, 3, {{-5, -5}, {50, 3}, {8, 40}}}}},
  };
  for (const DeviceState& state : states) {
    for (const auto& set : sets) {
      SCOPED_TRACE(std::string(state.name) + ", " + set.name);
      const QImage full = PaintedRings(state, set.rings, false);
      EXPECT_EQ(PaintedRings(state, set.rings, true), full);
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
  void PolyPolygonOnPoints(const FcDevicePoint* points, const std::int32_t* counts, const std::uint8_t* onPoint,
                           int rings) override {
    if (!takesRingsOnPoints_) {
      FcDisplayDevice::PolyPolygonOnPoints(points, counts, onPoint, rings);
      return;
    }
    for (int r = 0; r < rings; ++r) ringPoints += onPoint[r] != 0 ? 1 : counts[r];
    FcMFCDisplayDevice::PolyPolygonOnPoints(points, counts, onPoint, rings);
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
// a pixel: a glyph on a point goes short in a set with glyphs that
// straddle a pixel's edge too, which at a third of a pixel most sets have.
TEST(RingsOnPointsTest, TextRedrawPaintsTheSamePixelsFromFewerPoints) {
  const struct {
    double pixelsHigh;
    // The most points the short call may send, as a share of the full.
    double mostShare;
  } cases[] = {{0.05, 0.15}, {0.3, 0.5}, {1.0, 1.0}, {2.5, 1.0}, {12.0, 1.0}};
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
