/*
 * Checks that the rubber line and the drag preview are painted over a copy of the drawing's
 * picture and stay out of the back buffer. The window tests start the line command, give it a
 * first point and move the mouse, then look for ink in a grab of the view or read the device's
 * cursor point. The overlay test needs no window: it sets the device's preview fields by hand and
 * calls Present on a plain image. Device y grows upwards while image rows grow downwards, so the
 * pixel positions are flipped by the height.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cstdio>
#include <memory>
#include <string>

#include "display/display_surface.h"
#include "display/drag_circle.h"
#include "display/view_transform.h"
#include "tests/support/inked_near.h"
#include "tests/support/new_drawing_window.h"
#include "window/screen_device.h"

namespace {

class RubberBandViewTest : public NewDrawingWindowTest {
 protected:
  // The world point under the widget pixel, as the command line takes it.
  std::string PointAt(QPoint pixel) {
    double x = 0.0;
    double y = 0.0;
    // Qt counts y from the top and the view transform from the bottom, so the pixel's y is taken
    // from the widget's height.
    View().Surface().GetView()->DeviceToWorld(&x, &y, pixel.x(), View().height() - pixel.y());
    char text[64];
    std::snprintf(text, sizeof text, "%.12g,%.12g", x, y);
    return text;
  }
};

TEST_F(RubberBandViewTest, TheLineCommandsRubberLineFollowsTheMouseOverThePicture) {
  DrawingView& view = View();
  // The later mouse position (180, 150) and the corner sampled for the background must both lie
  // inside the view.
  ASSERT_GT(view.width(), 220);
  ASSERT_GT(view.height(), 170);
  const QPoint first(40, 40);
  TypeLine("line");
  TypeLine(PointAt(first));
  ASSERT_TRUE(view.Core().IsWaitingForInput());

  const QPoint cursor(140, 90);
  MoveMouse(cursor);
  QImage shown = view.grab().toImage();
  const QRgb background = shown.pixel(view.width() - 5, 5);
  // Halfway between (40, 40) and (140, 90), at (90, 65), far from both end points.
  const QPoint middle = (first + cursor) / 2;
  EXPECT_TRUE(InkedNear(shown, middle, background)) << "the band from the first point to the mouse";
  const auto* device = dynamic_cast<const FcMFCDisplayDevice*>(view.Surface().GetDevice());
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->BackBuffer().pixel(middle), device->BackBuffer().pixel(view.width() - 5, 5))
      << "the band is painted over the copy, never into the picture";

  const QPoint moved(180, 150);
  MoveMouse(moved);
  shown = view.grab().toImage();
  // The new band passes x = 90 at about y = 79, some 14 pixels below the old middle, so ink still
  // found there would be the old band.
  EXPECT_FALSE(InkedNear(shown, middle, background)) << "the old band is gone";
  EXPECT_TRUE(InkedNear(shown, (first + moved) / 2, background)) << "the new one follows";

  // The command ends while events are being processed, so the loop runs them until it is over; a
  // grab taken earlier could still show the band.
  Press(Qt::Key_Escape);
  while (view.Core().CommandRuns()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  shown = view.grab().toImage();
  EXPECT_FALSE(InkedNear(shown, (first + moved) / 2, background)) << "no band once the prompt has gone";
}

// The screen device paints a cursor-overlay band and an entity preview over
// the copy of its picture and leaves the picture as it was.
TEST(RubberBandOverlayTest, PresentPaintsTheBandsOverTheCopyOnly) {
  FcDisplaySurface surface(nullptr);
  surface.SetDevice(std::make_unique<FcMFCDisplayDevice>());
  surface.SetDeviceSize(100, 80);
  FcViewTransform& view = *surface.GetView();
  view.x0 = 0.0;
  view.y0 = 0.0;
  view.x1 = 100.0;
  view.y1 = 80.0;
  // World and device are both 100 by 80, so one unit is one pixel and world y lands on row 80 - y.
  view.Update();
  auto& device = static_cast<FcMFCDisplayDevice&>(*surface.GetDevice());
  device.backgroundIndex = -1;
  device.backgroundRgb = 0;
  device.BeginPaint({}, 1);
  device.EndPaint();
  const QImage picture = device.BackBuffer().copy();

  FcDragCircle circle = FcDragCircle::CentreRadius({50, 40});
  // The device gets the address of a local, so the circle has to live until Present is done.
  device.dragPreview = &circle;
  // The cursor lies 20 to the right of the centre (50, 40), which makes the previewed radius 20.
  device.cursorPoint = {70, 40};
  device.cursorKind = 2;
  // A line added while this flag is set goes to the preview group, which Present draws from the
  // surface passed to it.
  surface.previewCollecting = true;
  surface.AddLine({10, 10}, {30, 10}, 0, 0);
  surface.previewCollecting = false;

  QImage window(100, 80, QImage::Format_RGB32);
  window.fill(Qt::black);
  QPainter painter(&window);
  FcDeviceContext target(painter);
  device.Present(&target, 0, 0, nullptr, &surface, 1);
  painter.end();
  EXPECT_EQ(device.BackBuffer(), picture);
  const QRgb black = QColor(Qt::black).rgb();
  EXPECT_TRUE(InkedNear(window, QPoint(50, 80 - 60), black)) << "the top of the circle of radius 20";
  EXPECT_TRUE(InkedNear(window, QPoint(30, 80 - 40), black)) << "its left side";
  EXPECT_TRUE(InkedNear(window, QPoint(20, 80 - 10), black)) << "the preview group's line";
  // The centre stays black, so the circle is not filled and no line runs from the centre to the
  // cursor.
  EXPECT_FALSE(InkedNear(window, QPoint(50, 80 - 40), black)) << "nothing inside the circle";
}

// The preview takes the point a click there would give: with ortho on, the
// cursor a little above the first point's level stays on that level.
TEST_F(RubberBandViewTest, WithOrthoThePreviewFollowsTheSquaredCursor) {
  DrawingView& view = View();
  TypeLine("line");
  TypeLine(PointAt({40, 40}));
  ASSERT_TRUE(view.Core().IsWaitingForInput());
  view.Drawing().GetSysVars().orthomode = 1;
  // The mouse goes 100 pixels right and 10 up from the first point, so the horizontal direction
  // wins and y must equal the base point's.
  MoveMouse({140, 30});
  const FcPoint2d base = view.Core().GetInputRequest().basePoint;
  const FcPoint2d shown = view.Surface().GetDevice()->cursorPoint;
  EXPECT_DOUBLE_EQ(shown.y, base.y);
  EXPECT_GT(shown.x, base.x);
  Press(Qt::Key_Escape);
  while (view.Core().CommandRuns()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace
