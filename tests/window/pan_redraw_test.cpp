#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <memory>
#include <vector>

#include "display/display_surface.h"
#include "display/view_transform.h"
#include "tests/support/device_sizes.h"
#include "tests/support/kept_picture.h"
#include "tests/support/overlapping_primitives.h"
#include "window/screen_device.h"

namespace {

// A screen device that counts its scrolled passes and the drawing calls
// made on it: the work a pass did.
class CountingScreen : public FcMFCDisplayDevice {
 public:
  bool BeginScrolledPaint(int dx, int dy, int border) override {
    const bool begun = FcMFCDisplayDevice::BeginScrolledPaint(dx, dy, border);
    if (begun) ++scrolledPasses;
    return begun;
  }
  void SetPixel(int x, int y) override {
    ++calls;
    FcMFCDisplayDevice::SetPixel(x, y);
  }
  void LineTo(int x, int y) override {
    ++calls;
    FcMFCDisplayDevice::LineTo(x, y);
  }
  void Polyline(const FcDevicePoint* points, int count) override {
    ++calls;
    FcMFCDisplayDevice::Polyline(points, count);
  }
  void Polygon(const FcDevicePoint* points, int count) override {
    ++calls;
    FcMFCDisplayDevice::Polygon(points, count);
  }
  void PolyPolygon(const FcDevicePoint* points, const std::int32_t* ringCounts, int ringCount) override {
    ++calls;
    FcMFCDisplayDevice::PolyPolygon(points, ringCounts, ringCount);
  }
  void Arc(int centreX, int centreY, int radius, double startAngle, double endAngle) override {
    ++calls;
    FcMFCDisplayDevice::Arc(centreX, centreY, radius, startAngle, endAngle);
  }

  int scrolledPasses = 0;
  int calls = 0;
};

// A surface on a 240 x 160 screen showing about world (0, 0) to (240,
// 160), the overlapping groups (two of them highlighted) drawn once, on
// one thread. The window is a little off whole units, as a user's view
// is, so that no point lands exactly halfway between two pixels: such a
// point is rounded to the even one, and a picture moved by an odd number
// of pixels would show it one pixel from where a whole redraw puts it.
struct PannedSurface {
  PannedSurface() : surface(nullptr) {
    auto screen = std::make_unique<CountingScreen>();
    device = screen.get();
    surface.SetDevice(std::move(screen));
    surface.Resize(kLargeDeviceWidth, kLargeDeviceHeight);
    surface.ZoomWindow({0.3, 0.17}, {kLargeDeviceWidth * 1.013 + 0.3, kLargeDeviceHeight * 1.013 + 0.17});
    surface.redrawThreads = 1;
    FillOverlapping(surface);
    surface.Redraw();
  }

  // Moves the drawing by the device units as a drag of the middle button
  // does: the world point under the press goes under the cursor.
  void Drag(double dx, double dy) {
    const FcMatrix2d& m = surface.GetView()->inverse;
    const auto world = [&m](double x, double y) { return FcPoint2d{m.a * x + m.b * y + m.c, m.d * x + m.e * y + m.f}; };
    surface.Pan(world(100 + dx, 80 + dy), world(100, 80), false);
  }

  // The picture a whole redraw of the list gives for the view shown now.
  QImage WholeRedraw() const {
    PannedSurface reference;
    FcViewTransform& view = *reference.surface.GetView();
    const FcViewTransform& shown = *surface.GetView();
    view.x0 = shown.x0;
    view.y0 = shown.y0;
    view.x1 = shown.x1;
    view.y1 = shown.y1;
    view.Update();
    reference.surface.ViewChanged();
    reference.surface.Redraw();
    return reference.device->BackBuffer().copy();
  }

  FcDisplaySurface surface;
  CountingScreen* device = nullptr;
};

// The pixels of one picture whose colour the other shows nowhere within
// one pixel of them, both ways. A line that was clipped at the old view's
// edge steps from its clipped end, and may pass a pixel off from where a
// whole redraw of the new view draws it. Further than that, a picture
// moved wrongly, or a strip drawn in the wrong place or not at all, shows.
int PixelsApart(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height();
  const auto nearby = [](const QImage& in, int x, int y, QRgb colour) {
    for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, in.height() - 1); ++ny)
      for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, in.width() - 1); ++nx)
        if (in.pixel(nx, ny) == colour) return true;
    return false;
  };
  int apart = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (!nearby(b, x, y, a.pixel(x, y)) || !nearby(a, x, y, b.pixel(x, y))) ++apart;
  return apart;
}

// Drags one after another, each redrawn as a pan: every picture is the
// one a whole redraw of its view gives, to within a pixel, whether the
// moved picture was kept from a pan before it, the move was by a part of
// a pixel (a whole redraw), or so far that nothing of the picture stayed.
TEST(PanRedrawTest, EveryPanShowsWhatAWholeRedrawShows) {
  struct Step {
    double dx;
    double dy;
    bool scrolled;
  };
  const Step steps[] = {
      {7, 0, true},  {0, -5, true}, {13, 9, true},  {-31, 4, true}, {2.5, 0, false},
      {-3, -17, true}, {1, 1, true}, {300, 0, false}, {-6, 11, true}, {0, 0, true},
  };
  PannedSurface panned;
  int number = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "drag " << number << " by " << step.dx << ", " << step.dy);
    const int scrolledBefore = panned.device->scrolledPasses;
    panned.Drag(step.dx, step.dy);
    panned.surface.RedrawPanned();
    EXPECT_EQ(panned.device->scrolledPasses - scrolledBefore, step.scrolled ? 1 : 0);
    const QImage picture = panned.device->BackBuffer().copy();
    const QImage whole = panned.WholeRedraw();
    const QString name = QStringLiteral("pan_%1_%2.png").arg(number);
    KeepPicture(picture, name.arg(QStringLiteral("panned")));
    KeepPicture(whole, name.arg(QStringLiteral("whole")));
    EXPECT_EQ(PixelsApart(picture, whole), 0);
    ++number;
  }
}

// A pan by a few pixels draws what meets the strips it uncovered and the
// border it draws again, not the whole list: on a view full of short
// lines, far fewer drawing calls than a whole redraw of the view.
TEST(PanRedrawTest, APanDrawsOnlyWhatMeetsTheUncoveredStrips) {
  PannedSurface panned;
  for (FcHandle cell = 0; cell < 60 * 40; ++cell) {
    const double x = static_cast<double>(cell % 60) * 4.0;
    const double y = static_cast<double>(cell / 60) * 4.0;
    panned.surface.AddPrimitive(
        std::make_unique<FcDsLine>(2000 + cell, 0, FcPoint2d{x + 0.5, y + 0.5}, FcPoint2d{x + 3, y + 2.5}));
  }
  panned.surface.ViewChanged();
  panned.device->calls = 0;
  panned.surface.Redraw();
  const int whole = panned.device->calls;
  panned.device->calls = 0;
  panned.Drag(-4, 3);
  panned.surface.RedrawPanned();
  EXPECT_EQ(panned.device->scrolledPasses, 1);
  EXPECT_GT(whole, 2400);
  EXPECT_LT(panned.device->calls * 4, whole) << panned.device->calls << " calls for the pan, " << whole
                                             << " for the whole view";
}

// A zoom, or anything else that redraws the whole view between two pans,
// keeps the next pan from moving a picture of another view.
TEST(PanRedrawTest, AZoomBetweenPansRedrawsWholeAndTheNextPanMovesItsPicture) {
  PannedSurface panned;
  panned.surface.ZoomScale(0.8);
  panned.surface.RedrawPanned();
  EXPECT_EQ(panned.device->scrolledPasses, 0);
  EXPECT_TRUE(panned.device->BackBuffer() == panned.WholeRedraw());
  panned.Drag(9, -4);
  panned.surface.RedrawPanned();
  EXPECT_EQ(panned.device->scrolledPasses, 1);
  EXPECT_EQ(PixelsApart(panned.device->BackBuffer(), panned.WholeRedraw()), 0);
}

}  // namespace
