#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <future>
#include <memory>

#include "display/display_arc.h"
#include "display/display_primitives.h"
#include "display/display_surface.h"
#include "display/view_transform.h"
#include "window/screen_device.h"

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 160;

// A screen device that counts the slices laid on its back buffer.
class SliceCountingScreen : public FcMFCDisplayDevice {
 public:
  void TakeSlice(FcDisplayDevice& slice) override {
    ++slicesTaken;
    FcMFCDisplayDevice::TakeSlice(slice);
  }
  int slicesTaken = 0;
};

// A surface on a 240 x 160 screen device showing world (0, 0) to (240, 160).
struct ScreenSurface {
  ScreenSurface() : surface(nullptr) {
    auto screen = std::make_unique<SliceCountingScreen>();
    device = screen.get();
    surface.SetDevice(std::move(screen));
    surface.Resize(kWidth, kHeight);
    surface.ZoomWindow({0, 0}, {kWidth, kHeight});
  }
  FcDisplaySurface surface;
  SliceCountingScreen* device = nullptr;
};

// Ninety groups of every kind of primitive in seven colours, each covering
// part of the ones before it, so that a slice laid out of order or a
// group drawn twice changes pixels; some reach past the window, one group
// is hidden and two are highlighted.
void FillOverlapping(FcDisplaySurface& surface) {
  for (FcHandle cell = 0; cell < 90; ++cell) {
    const double x = static_cast<double>(cell % 15) * 14.0 - 10;
    const double y = static_cast<double>(cell / 15) * 24.0 - 8;
    FcHandle handle = cell * 10 + 1;
    surface.currentColorIndex = static_cast<std::int16_t>(1 + cell % 7);
    auto polygon = std::make_unique<FcDsPolygon>(handle++, 0);
    const FcPoint2d block[] = {{x, y}, {x + 30, y + 4}, {x + 26, y + 34}, {x - 3, y + 28}};
    polygon->SetPointArray(block, 4);
    surface.AddPrimitive(std::move(polygon));
    surface.AddPrimitive(std::make_unique<FcDsLine>(handle++, 0, FcPoint2d{x - 5, y + 2}, FcPoint2d{x + 45, y + 31}));
    surface.AddPrimitive(std::make_unique<FcDsPoint>(handle++, 0, FcPoint2d{x + 5, y + 30}));
    auto polyline = std::make_unique<FcDsPolyline>(handle++, 0);
    const FcPoint2d zigzag[] = {{x, y + 20}, {x + 10, y + 30}, {x + 20, y + 20}, {x + 30, y + 30}};
    polyline->SetPointArray(zigzag, 4);
    surface.AddPrimitive(std::move(polyline));
    auto strokes = std::make_unique<FcDsStrokes>(handle++, 0);
    const FcPoint2d stroke[] = {{x + 15, y + 5}, {x + 20, y + 15}, {x + 25, y + 5}};
    strokes->AddStroke(stroke, 3, FcMatrix2d{});
    surface.AddPrimitive(std::move(strokes));
    auto rings = std::make_unique<FcDsPolyPolygon>(handle++, 0);
    const FcPoint2d ringPoints[] = {{x + 2, y + 2}, {x + 22, y + 2}, {x + 22, y + 22}, {x + 2, y + 22},
                                    {x + 8, y + 8}, {x + 16, y + 8}, {x + 16, y + 16}, {x + 8, y + 16}};
    const std::int32_t ringCounts[] = {4, 4};
    rings->SetRings(2, ringPoints, ringCounts);
    surface.AddPrimitive(std::move(rings));
    surface.AddPrimitive(std::make_unique<FcDsArc>(handle++, 0, FcPoint2d{x + 12, y + 12}, 9.0, 0.5, 4.0, false));
  }
  surface.SetGroupVisible(311, false);
  surface.HighlightGroup(true, 421);
  surface.HighlightGroup(true, 561);
}

// The back buffer after each of a redraw, a redraw of the unchanged view,
// a zoom and a pan.
std::vector<QImage> RedrawsOn(ScreenSurface& s, int threads) {
  s.surface.redrawThreads = threads;
  FillOverlapping(s.surface);
  std::vector<QImage> pictures;
  const auto redraw = [&] {
    s.surface.Redraw();
    pictures.push_back(s.device->BackBuffer().copy());
  };
  redraw();
  redraw();
  s.surface.ZoomScale(0.7);
  redraw();
  s.surface.Pan({40, 10}, {0, 0}, true);
  redraw();
  return pictures;
}

// Painted in slices on several threads and laid on in order, the picture
// is the one a single thread draws, bit for bit.
TEST(SlicedRedrawTest, SlicesOnThreadsGiveTheOneThreadPicture) {
  ScreenSurface single;
  const std::vector<QImage> oneThread = RedrawsOn(single, 1);
  EXPECT_EQ(single.device->slicesTaken, 0);
  for (const int threads : {2, 3, 7}) {
    SCOPED_TRACE(threads);
    ScreenSurface sliced;
    const std::vector<QImage> pictures = RedrawsOn(sliced, threads);
    EXPECT_EQ(sliced.device->slicesTaken, threads * static_cast<int>(pictures.size()));
    ASSERT_EQ(pictures.size(), oneThread.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) EXPECT_TRUE(pictures[i] == oneThread[i]) << "redraw " << i;
  }
}

// A point whose drawing asks another thread to take the device's lock, and
// notes whether that thread got it while the drawing was still going on.
class LockProbe : public FcDsPoint {
 public:
  LockProbe(FcDisplayDevice& device, FcHandle handle) : FcDsPoint(handle, 0, {50, 50}), device_(device) {}

  void Draw(FcDisplaySurface& surface) override {
    if (!pending_.valid()) {
      pending_ = std::async(std::launch::async, [this] {
        device_.Lock();
        device_.Unlock();
      });
      // Generous: the other thread only has to start.
      lockFree = pending_.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    }
    FcDsPoint::Draw(surface);
  }

  bool lockFree = false;

 private:
  FcDisplayDevice& device_;
  // Kept past the drawing: a lock still held is given back only after it.
  std::future<void> pending_;
};

// While the slices paint, the device's lock is free, so that the window
// thread presenting the last picture does not wait for the new one.
TEST(SlicedRedrawTest, TheDeviceStaysUnlockedWhileSlicesPaint) {
  ScreenSurface s;
  s.surface.redrawThreads = 2;
  FillOverlapping(s.surface);
  auto probe = std::make_unique<LockProbe>(*s.device, 5000);
  LockProbe& watched = *probe;
  s.surface.AddPrimitive(std::move(probe));
  s.surface.Redraw();
  EXPECT_EQ(s.device->slicesTaken, 2);
  EXPECT_TRUE(watched.lockFree);
}

}  // namespace
