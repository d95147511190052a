/*
 * Checks how a view transform maps a world window onto a device rectangle and back, and how
 * results become whole device coordinates. Each test sets the window and rectangle corners,
 * directly or through MakeView, and calls Update before asking for a mapping, since Update derives
 * the matrices from those fields. Points and lengths are then compared with hand-computed values,
 * and RoundToDevice is also tested on its own.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>

#include "display/view_transform.h"

namespace {

FcViewTransform MakeView(double x0, double y0, double x1, double y1, int dx0, int dy0, int dx1, int dy1) {
  FcViewTransform view;
  view.x0 = x0;
  view.y0 = y0;
  view.x1 = x1;
  view.y1 = y1;
  view.deviceX0 = dx0;
  view.deviceY0 = dy0;
  view.deviceX1 = dx1;
  view.deviceY1 = dy1;
  view.Update();
  return view;
}

TEST(FcViewTransform, NewViewMapsItsWindowOntoItsRectangle) {
  FcViewTransform view;
  view.Update();
  // Starting at -1 proves that the zeros expected below were really written.
  std::int32_t x = -1, y = -1;
  view.WorldToDevice(0, 0, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  view.WorldToDevice(12, 9, &x, &y);
  EXPECT_EQ(x, 400);
  EXPECT_EQ(y, 300);
  double wx = 0, wy = 0;
  view.DeviceToWorld(&wx, &wy, 200, 150);
  EXPECT_DOUBLE_EQ(wx, 6.0);
  EXPECT_DOUBLE_EQ(wy, 4.5);
  view.WorldToDevice(6, 4.5, nullptr, &y);
  EXPECT_EQ(y, 150) << "either output may be left out";
}

TEST(FcViewTransform, ZeroExtentKeepsTheMatrices) {
  FcViewTransform view = MakeView(0, 0, 10, 10, 0, 0, 100, 100);
  const FcMatrix2d before = view.forward;
  // A window of no width has no finite scale, so Update must leave the earlier matrices in place.
  // The width is restored before the device height is collapsed, so each case is tested alone.
  view.x1 = view.x0;
  view.Update();
  EXPECT_EQ(view.forward.a, before.a);
  EXPECT_EQ(view.forward.c, before.c);
  view.x1 = 10;
  view.deviceY1 = view.deviceY0;
  view.Update();
  EXPECT_EQ(view.forward.e, before.e);
}

TEST(FcViewTransform, RoundsHalvesToEven) {
  const FcViewTransform view = MakeView(0, 0, 400, 300, 0, 0, 400, 300);
  std::int32_t x = 0, y = 0;
  view.WorldToDevice(2.5, 3.5, &x, &y);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 4);
  view.WorldToDevice(-2.5, 1e300, &x, &y);
  EXPECT_EQ(x, -2);
  EXPECT_EQ(y, INT_MAX) << "far-away points are held at the end of the range";
  // NaN compares false with both range limits, so clamping alone would not catch it; it has to
  // come out as 0.
  EXPECT_EQ(RoundToDevice(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(RoundToDevice(-1e300), INT_MIN);
}

// The nearest whole number, halves to even, at the ends of the range and
// next to the halves, where adding a half and rounding down goes wrong.
TEST(FcViewTransform, RoundToDeviceRoundsAsTheLibraryDoes) {
  const struct {
    double value;
    std::int32_t device;
  } cases[] = {
      {0.5, 0},
      {1.5, 2},
      {-0.5, 0},
      {-1.5, -2},
      {-0.0, 0},
      {0.49999999999999994, 0},
      {-0.49999999999999994, 0},
      {2.5000000000000004, 3},
      {1e-320, 0},
      {123456.5, 123456},
      {-7654321.5, -7654322},
      {2147483646.5, 2147483646},
      {2147483647.4, INT_MAX},
      {2147483647.5, INT_MAX},
      {-2147483647.5, -2147483648},
      {-2147483648.4, INT_MIN},
      {4503599627370497.0, INT_MAX},
      {-std::numeric_limits<double>::infinity(), INT_MIN},
      {std::numeric_limits<double>::infinity(), INT_MAX},
  };
  for (const auto& c : cases) {
    // Seventeen digits tell neighbouring doubles apart: at the default six, 0.49999999999999994
    // would print as 0.5.
    EXPECT_EQ(RoundToDevice(c.value), c.device) << std::setprecision(17) << c.value;
  }
}

TEST(FcViewTransform, LengthsAreMeasuredAlongX) {
  // The scale is 200 / 100 = 2 along x but 200 / 50 = 4 along y, so the results show which axis
  // was used. Negative lengths give positive results in both directions.
  const FcViewTransform view = MakeView(0, 0, 100, 50, 0, 0, 200, 200);
  EXPECT_EQ(view.WorldLengthToPixels(10), 20) << "although 10 units span 40 pixels vertically";
  EXPECT_EQ(view.WorldLengthToPixels(-10), 20);
  EXPECT_DOUBLE_EQ(view.WorldLengthToDevice(1000), 2000.0);
  EXPECT_DOUBLE_EQ(view.PixelsToWorld(-20), 10.0);
  EXPECT_DOUBLE_EQ(view.DeviceLengthToWorld(0.5), 0.25);
}

}  // namespace
