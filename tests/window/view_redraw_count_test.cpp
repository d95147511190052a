#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>
#include <memory>
#include <string>

#include "display/display_surface.h"
#include "tests/support/program_window.h"
#include "window/main_frame.h"
#include "window/screen_device.h"

namespace {

// Counts the passes begun on it: each is a redraw of the whole display
// list, the work a large drawing makes the user wait for.
class CountingScreenDevice : public FcMFCDisplayDevice {
 public:
  void BeginPaint(const FcPaintTarget& target, int erase) override {
    ++passes;
    FcMFCDisplayDevice::BeginPaint(target, erase);
  }
  // A pan's pass, which moves the picture drawn and draws what it
  // uncovered.
  bool BeginScrolledPaint(int dx, int dy, int border) override {
    const bool begun = FcMFCDisplayDevice::BeginScrolledPaint(dx, dy, border);
    if (begun) ++scrolledPasses;
    return begun;
  }

  int passes = 0;
  int scrolledPasses = 0;
};

// The program with a new drawing holding a circle in the middle of the
// view, its screen device counting the redraws.
class ViewRedrawCountTest : public ProgramWindowTest {
 protected:
  ViewRedrawCountTest() {
    view_ = Start({}).ActiveView();
    const FcViewTransform& shown = *view_->Surface().GetView();
    const double middleX = (shown.x0 + shown.x1) / 2;
    const double middleY = (shown.y0 + shown.y1) / 2;
    const double radius = (shown.y1 - shown.y0) / 4;
    for (const std::string& line : {std::string("circle"), std::to_string(middleX) + "," + std::to_string(middleY),
                                    std::to_string(radius)})
      TypeLine(*view_, line);
    ProcessUntil([this] { return !view_->Core().CommandRuns(); });
    auto device = std::make_unique<CountingScreenDevice>();
    device->Resize(view_->width(), view_->height());
    device_ = device.get();
    view_->Surface().SetDevice(std::move(device));
    Settle();
    device_->passes = 0;
  }

  // Until the command thread is idle and what it and the window posted has
  // been taken in, paints included.
  void Settle() {
    ProcessUntil([this] { return !view_->Core().CommandRuns(); });
    for (int round = 0; round < 3; ++round) ProcessPending();
  }

  // At the given pixels from the middle of the view.
  void SendMiddle(QEvent::Type type, Qt::MouseButtons buttons, QPointF fromCentre = {}) {
    const QPointF at = QPointF(view_->width() / 2.0, view_->height() / 2.0) + fromCentre;
    QMouseEvent event(type, at, view_->mapToGlobal(at), Qt::MiddleButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(view_, &event);
  }

  void WheelIn() {
    const QPointF centre(view_->width() / 2.0, view_->height() / 2.0);
    QWheelEvent wheel(centre, view_->mapToGlobal(centre), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view_, &wheel);
  }

  DrawingView* view_ = nullptr;
  CountingScreenDevice* device_ = nullptr;
};

// The first press and release of a middle double click leave the view
// where it was, and the Zoom Extents the double click runs redraws on the
// command thread: one redraw in all, none once the command has ended.
TEST_F(ViewRedrawCountTest, AMiddleDoubleClickRedrawsOnceForItsZoom) {
  SendMiddle(QEvent::MouseButtonPress, Qt::MiddleButton);
  SendMiddle(QEvent::MouseButtonRelease, Qt::NoButton);
  Settle();
  EXPECT_EQ(device_->passes, 0) << "a click that moves nothing redraws nothing";

  SendMiddle(QEvent::MouseButtonPress, Qt::MiddleButton);
  SendMiddle(QEvent::MouseButtonRelease, Qt::NoButton);
  SendMiddle(QEvent::MouseButtonDblClick, Qt::MiddleButton);
  SendMiddle(QEvent::MouseButtonRelease, Qt::NoButton);
  Settle();
  EXPECT_EQ(device_->passes, 1);
}

// Zooming in until the circle's chords would show regenerates it in the
// paint that shows the zoom; the redraw the regen asks for afterwards is
// that paint's own and is not made again.
TEST_F(ViewRedrawCountTest, AWheelStepThatRegeneratesRedrawsOnce) {
  FcDisplaySurface& surface = view_->Surface();
  const double regenScale = surface.regenReferenceLength;
  for (int step = 0; step < 40 && surface.regenReferenceLength == regenScale; ++step) {
    const int before = device_->passes;
    WheelIn();
    Settle();
    ASSERT_EQ(device_->passes - before, 1) << "wheel step " << step;
  }
  EXPECT_NE(surface.regenReferenceLength, regenScale) << "no step regenerated the circle";
}

// A drag of the middle button moves the picture drawn and draws only what
// it uncovered, for each move and none for the release; the picture, the
// UCS icon in its corner with it, is the one a whole redraw of the view
// gives.
TEST_F(ViewRedrawCountTest, AMiddleDragMovesThePictureWithoutAWholeRedraw) {
  view_->RedrawDrawing();
  Settle();
  device_->passes = 0;
  SendMiddle(QEvent::MouseButtonPress, Qt::MiddleButton);
  SendMiddle(QEvent::MouseMove, Qt::MiddleButton, {37, -21});
  Settle();
  SendMiddle(QEvent::MouseMove, Qt::MiddleButton, {52, 8});
  SendMiddle(QEvent::MouseButtonRelease, Qt::NoButton, {52, 8});
  Settle();
  EXPECT_EQ(device_->passes, 0);
  EXPECT_EQ(device_->scrolledPasses, 2);
  const QImage panned = device_->BackBuffer().copy();
  KeepPicture(panned, QStringLiteral("middle_drag_panned.png"));

  view_->RedrawDrawing();
  Settle();
  ASSERT_EQ(device_->passes, 1);
  KeepPicture(device_->BackBuffer(), QStringLiteral("middle_drag_whole.png"));
  EXPECT_TRUE(panned == device_->BackBuffer());
}

}  // namespace
