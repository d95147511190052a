/*
 * Turns calls on a display device into lines of text that a test can compare. A logged override
 * formats its name and some of its arguments through a Log overload, and the lines gather in calls
 * in the order they came. Colour, line width and xor mode are also kept as values, apart from the
 * log. KeptRecordingDevice passes its lines on to a shared list when it is destroyed, so they show
 * up there only once the device is gone.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "display/display_device.h"

// A display device that writes down every call it gets, one line each, so
// that tests can check what a pass sends.
class RecordingDevice : public FcDisplayDevice {
 public:
  void UpdateCursorSize(int) override {}
  void BeginPaint(const FcPaintTarget& target, int erase) override {
    Log("BeginPaint " + target.path + " " + std::to_string(erase));
  }
  void BeginPrint(FcDeviceContext*, int x, int y, int turns) override { Log("BeginPrint", x, y, turns); }
  void DrawGrip(int x, int y, bool) override { Log("DrawGrip", x, y); }
  void Circle(int x, int y, int r) override { Log("Circle", x, y, r); }
  // The two angles are left out, so arcs that differ only in them give the same line.
  void Arc(int x, int y, int r, double, double) override { Log("Arc", x, y, r); }
  void PushClipRect(FcDevicePoint, FcDevicePoint) override { Log("PushClipRect"); }
  void PushClipPolyPolygon(const FcDevicePoint*, const std::int32_t*, int) override { Log("PushClipPolyPolygon"); }
  void PopClip() override { Log("PopClip"); }
  void SetPixel(int x, int y) override { Log("SetPixel", x, y); }
  void MoveTo(int x, int y) override { Log("MoveTo", x, y); }
  void LineTo(int x, int y) override { Log("LineTo", x, y); }
  void Polyline(const FcDevicePoint* p, int n) override { Log("Polyline", p, n); }
  void Polygon(const FcDevicePoint* p, int n) override { Log("Polygon", p, n); }
  void PolyPolygon(const FcDevicePoint* p, const std::int32_t* counts, int rings) override {
    // Reads counts[0], so there must be at least one ring. Two rings, the first of four points,
    // give "PolyPolygon rings 2 first 4".
    Log("PolyPolygon rings " + std::to_string(rings) + " first " + std::to_string(counts[0]));
    static_cast<void>(p);
  }
  void DrawBitmap(int x, int y, int, int, const FcBitmap*) override { Log("DrawBitmap", x, y); }
  void SetPixelRotated(int x, int y) override { Log("SetPixelRotated", x, y); }
  void MoveToRotated(int x, int y) override { Log("MoveToRotated", x, y); }
  void LineToRotated(int x, int y) override { Log("LineToRotated", x, y); }
  void PolylineRotated(FcDevicePoint* p, int n) override { Log("PolylineRotated", p, n); }
  void PolygonRotated(FcDevicePoint* p, int n) override { Log("PolygonRotated", p, n); }
  void PolyPolygonRotated(FcDevicePoint*, const std::int32_t*, int rings) override {
    Log("PolyPolygonRotated " + std::to_string(rings));
  }
  void DrawBitmapRotated(int x, int y, int, int, const FcBitmap*) override { Log("DrawBitmapRotated", x, y); }
  void SetColor(FcColorRef rgb) override {
    // The colour is kept even when logColors is off and no line is written.
    color = rgb;
    if (logColors) Log("SetColor " + std::to_string(rgb));
  }
  void SetLineWidth(int width) override {
    lineWidth = width < 0 ? 0 : width;
    // Logs the width as passed, not as kept: -3 leaves lineWidth at 0 but writes "SetLineWidth
    // -3".
    if (logColors) Log("SetLineWidth", width);
  }
  void BeginHighlight() override { Log("BeginHighlight"); }
  void EndHighlight() override { Log("EndHighlight"); }
  void BeginXor() override {
    xorMode = true;
    Log("BeginXor");
  }
  void EndXor() override {
    xorMode = false;
    Log("EndXor");
  }
  bool IsXorMode() const override { return xorMode; }
  void DrawGrid(FcGraph*, FcDisplaySurface*) override { Log("DrawGrid"); }
  void DrawUcsIcon(FcGraph*, FcDisplaySurface*) override { Log("DrawUcsIcon"); }
  void EndPaint() override { Log("EndPaint"); }
  void EndPrint() override { Log("EndPrint"); }
  void Present(FcDeviceContext*, int, int, FcGraph*, FcDisplaySurface*, int) override { Log("Present"); }
  void Resize(int w, int h) override { Log("Resize", w, h); }
  void CopyToDib(CDib&) override { Log("CopyToDib"); }
  void Lock() override { Log("Lock"); }
  void Unlock() override { Log("Unlock"); }
  void BeginDrawOn(FcDeviceContext*) override { Log("BeginDrawOn"); }
  void EndDrawOn() override { Log("EndDrawOn"); }

  // The lines that start with the word.
  std::vector<std::string> CallsOf(const std::string& word) const {
    std::vector<std::string> found;
    for (const std::string& line : calls) {
      // The added space keeps longer names out: "Polyline" finds "Polyline (1,2)" but not
      // "PolylineRotated (1,2)". The equality catches calls logged without arguments, such as
      // "PopClip".
      if (line.rfind(word + " ", 0) == 0 || line == word) found.push_back(line);
    }
    return found;
  }

  std::vector<std::string> calls;
  bool logColors = false;
  bool xorMode = false;

 private:
  void Log(const std::string& line) { calls.push_back(line); }
  void Log(const std::string& name, int x, int y) { Log(name + " " + std::to_string(x) + " " + std::to_string(y)); }
  void Log(const std::string& name, int x, int y, int z) {
    Log(name + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z));
  }
  void Log(const std::string& name, int value) { Log(name + " " + std::to_string(value)); }
  // Points (0,0) and (10,5) give "Polyline (0,0) (10,5)"; with n at 0 the name stands alone and p
  // is not read.
  void Log(const std::string& name, const FcDevicePoint* p, int n) {
    std::string line = name;
    for (int i = 0; i < n; ++i) line += " (" + std::to_string(p[i].x) + "," + std::to_string(p[i].y) + ")";
    Log(line);
  }
};

// A recording device whose calls outlive it, for the passes that make and
// destroy a device of their own (print, export): every such device's calls
// are kept, in the order the devices went, in one list.
class KeptRecordingDevice : public RecordingDevice {
 public:
  // The base part, calls included, is still alive in this body and is destroyed only after it.
  ~KeptRecordingDevice() override { Kept().insert(Kept().end(), calls.begin(), calls.end()); }
  // One list for the whole process: it grows from test to test, so a test that wants only its own
  // calls has to clear it first.
  static std::vector<std::string>& Kept() {
    static std::vector<std::string> all;
    return all;
  }
  static std::unique_ptr<FcDisplayDevice> Make() { return std::make_unique<KeptRecordingDevice>(); }
};
