#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <memory>

#include "core/point2d.h"
#include "database/graph.h"
#include "display/display_surface.h"
#include "display/view_transform.h"
#include "tests/support/inked_near.h"
#include "window/screen_device.h"

// A drawing shown on a 400 x 200 pixel screen device, for tests that look at
// the pixels its entities ink. The UCS icon is off: it would sit on what a
// test looks at near the origin.
class ScreenDrawingTest : public testing::Test {
 protected:
  ScreenDrawingTest() : graph(MakeDrawing()) {
    SetScreenDeviceFactory(nullptr);
    surface().Resize(400, 200);
    graph->GetSysVars().ucsicon = 0;
  }

  FcDisplaySurface& surface() { return *graph->GetDisplaySurface(); }
  const QImage& Image() { return static_cast<const FcMFCDisplayDevice&>(*surface().GetDevice()).BackBuffer(); }

  // -1 when the world point is off the screen, else 1 when a pixel within
  // one pixel of it is not background and 0 when none is.
  int Inked(const FcPoint2d& point) {
    const QImage& image = Image();
    std::int32_t x = 0;
    std::int32_t y = 0;
    surface().GetView()->WorldToDevice(point.x, point.y, &x, &y);
    const int row = image.height() - y;
    if (x < 1 || row < 1 || x + 1 >= image.width() || row + 1 >= image.height()) return -1;
    return InkedNear(image, QPoint(x, row), image.pixel(0, 0)) ? 1 : 0;
  }

  std::unique_ptr<FcGraph> graph;

 private:
  // The drawing makes its surface's device while it is built.
  static FcGraph* MakeDrawing() {
    SetScreenDeviceFactory(MakeScreenDevice);
    return new FcGraph;
  }
};
