#pragma once

#include <string>

#include "export/export_device.h"
#include "export/stroke_runs.h"

// An HP-GL/2 plotter file. Pens follow the primitives' colour indexes
// (SetPen); RGB colours are not used. Coordinates are plotter user units:
// the header scales the exported area to width/1000 by height/1000,
// isotropically. Lines and polylines of one pen gather until another kind
// of call comes; connected ones go down with one pen-down.
class FcHPGLExportDevice : public FcExportDevice {
 public:
  void BeginPaint(const FcPaintTarget& target, int reserved) override;
  void SetPixel(int x, int y) override;
  void MoveTo(int x, int y) override;
  // Every point is kept, also one equal to the previous.
  void LineTo(int x, int y) override;
  void Polyline(const FcDevicePoint* points, int count) override;
  // Filled, unless the current pen is negative (a true colour).
  void Polygon(const FcDevicePoint* points, int count) override;
  void PolyPolygon(const FcDevicePoint* points, const std::int32_t* ringCounts, int ringCount) override;
  void SetColor(FcColorRef) override {}
  // A negative pen selects nothing and switches single-polygon filling off;
  // the pen in hand is not selected again.
  void SetPen(int pen) override;
  void EndPaint() override;

 protected:
  // As many decimals as the plotter can tell apart on the largest sheet
  // the exported area is fitted to.
  int CoordinateDecimals() const override;

 private:
  // "x,y" followed by the separator.
  void AppendPoint(std::string& text, const FcPoint2d& point, const char* separator) const;
  // Pen up to the first point, then pen down at it.
  void AppendPenUpDown(std::string& text, const FcPoint2d& first, const char* between) const;
  void FlushPath();

  FcStrokeRuns runs_{true};
  bool polygonFill_ = true;
  int decimals_ = 3;
  // The header selects pen 1.
  int currentPen_ = 1;
};
