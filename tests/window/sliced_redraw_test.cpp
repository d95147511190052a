#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <future>
#include <memory>

#include "display/display_surface.h"
#include "display/view_transform.h"
#include "tests/support/device_sizes.h"
#include "tests/support/overlapping_primitives.h"
#include "window/screen_device.h"

namespace {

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
    surface.Resize(kLargeDeviceWidth, kLargeDeviceHeight);
    surface.ZoomWindow({0, 0}, {kLargeDeviceWidth, kLargeDeviceHeight});
  }
  FcDisplaySurface surface;
  SliceCountingScreen* device = nullptr;
};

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
