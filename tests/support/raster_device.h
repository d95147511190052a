#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "display/bitmap_helpers.h"
#include "display/display_device.h"

// A screen device without a window: it paints into a bitmap of its own,
// so that every point and picture the display list hands it is read as a
// screen reads it. A headless view given one draws what its window would,
// and the sanitizers see the display list reach whatever it keeps.
class RasterDevice : public FcDisplayDevice {
 public:
  void UpdateCursorSize(int) override {}
  void BeginPaint(const FcPaintTarget&, int erase) override {
    lock_.lock();
    FitBack();
    if ((erase & 0xFF) != 0) Erase();
  }
  void BeginPrint(FcDeviceContext*, int, int, int) override { lock_.lock(); }
  void DrawGrip(int x, int y, bool) override { Plot(x, y); }
  void Circle(int x, int y, int) override { Plot(x, y); }
  void Arc(int x, int y, int, double, double) override { Plot(x, y); }
  void PushClipRect(FcDevicePoint corner, FcDevicePoint) override { Plot(corner.x, corner.y); }
  void PushClipPolyPolygon(const FcDevicePoint* points, const std::int32_t* counts, int rings) override {
    PlotRings(points, counts, rings);
  }
  void PopClip() override {}
  void SetPixel(int x, int y) override { Plot(x, y); }
  void MoveTo(int x, int y) override { Plot(x, y); }
  void LineTo(int x, int y) override { Plot(x, y); }
  void Polyline(const FcDevicePoint* points, int count) override { PlotAll(points, count); }
  void Polygon(const FcDevicePoint* points, int count) override { PlotAll(points, count); }
  void PolyPolygon(const FcDevicePoint* points, const std::int32_t* counts, int rings) override {
    PlotRings(points, counts, rings);
  }
  void DrawBitmap(int x, int y, int, int, const FcBitmap* bitmap) override {
    if (bitmap != nullptr) DrawBitmapAt(*bitmap, back_, x, y, FcRasterOp::kCopy);
  }
  void SetPixelRotated(int x, int y) override { Plot(x, y); }
  void MoveToRotated(int x, int y) override { Plot(x, y); }
  void LineToRotated(int x, int y) override { Plot(x, y); }
  void PolylineRotated(FcDevicePoint* points, int count) override { PlotAll(points, count); }
  void PolygonRotated(FcDevicePoint* points, int count) override { PlotAll(points, count); }
  void PolyPolygonRotated(FcDevicePoint* points, const std::int32_t* counts, int rings) override {
    PlotRings(points, counts, rings);
  }
  void DrawBitmapRotated(int x, int y, int width, int height, const FcBitmap* bitmap) override {
    DrawBitmap(x, y, width, height, bitmap);
  }
  void SetColor(FcColorRef rgb) override { color = rgb; }
  void SetLineWidth(int width) override { lineWidth = width < 0 ? 0 : width; }
  void BeginHighlight() override { highlighting = true; }
  void EndHighlight() override { highlighting = false; }
  void BeginXor() override { xor_ = true; }
  void EndXor() override { xor_ = false; }
  bool IsXorMode() const override { return xor_; }
  void DrawGrid(FcGraph*, FcDisplaySurface*) override {}
  void DrawUcsIcon(FcGraph*, FcDisplaySurface*) override {}
  void EndPaint() override { lock_.unlock(); }
  void EndPrint() override { lock_.unlock(); }
  void Present(FcDeviceContext*, int, int, FcGraph*, FcDisplaySurface*, int) override {}
  void Resize(int w, int h) override {
    if (w <= 0 || h <= 0) return;
    width = w;
    height = h;
    FitBack();
  }
  void CopyToDib(CDib&) override {}
  void Lock() override { lock_.lock(); }
  void Unlock() override { lock_.unlock(); }
  void BeginDrawOn(FcDeviceContext*) override {
    FitBack();
    Erase();
  }
  void EndDrawOn() override {}

  // How many points it has painted, grips and pictures aside.
  long Painted() const { return painted_; }

 private:
  // The surface may set the size without Resize.
  void FitBack() {
    if (back_.GetWidth() != width || back_.GetHeight() != height) back_.CreateScreenBitmap(width, height);
  }
  // A copy of a blank buffer made once per size and colour: a sanitized
  // build fills pixel by pixel, which cost as much as drawing the display
  // list, and a view is painted at every prompt.
  void Erase() {
    if (blank_.GetWidth() != width || blank_.GetHeight() != height || blankRgb_ != backgroundRgb) {
      blank_.CreateScreenBitmap(width, height);
      blank_.Fill(backgroundRgb);
      blankRgb_ = backgroundRgb;
    }
    back_ = blank_;
  }
  void Plot(int x, int y) {
    back_.SetPixel(x, y, color);
    ++painted_;
  }
  void PlotAll(const FcDevicePoint* points, int count) {
    for (int i = 0; points != nullptr && i < count; ++i) Plot(points[i].x, points[i].y);
  }
  void PlotRings(const FcDevicePoint* points, const std::int32_t* counts, int rings) {
    if (points == nullptr || counts == nullptr) return;
    for (int r = 0; r < rings; ++r) {
      PlotAll(points, counts[r]);
      points += counts[r];
    }
  }

  std::recursive_mutex lock_;
  FcBitmap back_;
  FcBitmap blank_;
  FcColorRef blankRgb_ = 0;
  long painted_ = 0;
  bool xor_ = false;
};
