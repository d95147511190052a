#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "export/export_device.h"
#include "export/stroke_runs.h"

// An HP-GL/2 plotter file. Pens follow the primitives' colour indexes
// (SetPen); RGB colours are not used. Coordinates are plotter user units,
// whole steps of the plot: the header scales the exported area, width/1000
// by height/1000 output units, isotropically to as many steps (StepsPerUnit)
// each. Lines and polylines of one pen gather until another kind of call
// comes; connected ones go down with one pen-down. Past the first point the
// plot is relative (PR): each point is the step from the one before, so
// that the steps end exactly where the points would; after a filled
// polygon, whose end leaves the pen where plotters differ, the next point
// is absolute again (PA).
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

  // Half a step of the plot.
  double UnseenChordHeight() const override;

 private:
  // Steps of the plot in an output unit (kFewestStepsAcross).
  double StepsPerUnit() const;
  // The point in output units in steps of the plot.
  FcPoint2d InSteps(const FcPoint2d& point) const;
  // The point in output units in whole steps of the plot.
  FcUnitPoint Units(const FcPoint2d& point) const;
  // "x,y" of a point or a step in units, followed by the separator.
  void AppendUnitsPair(std::string& text, std::int64_t x, std::int64_t y, const char* separator) const;
  // Pen up to the point: the step from the pen, or the point itself when
  // where the pen is is not known; then between (a polygon's fill type and
  // mode), and the plot is relative afterwards.
  void PenUpTo(std::string& text, const FcUnitPoint& point, const char* between = "");
  // Pen down along the steps to the points, given in units, and back to the
  // first when closing; a run without a step draws one step from the point
  // it stands on.
  void PenDownAlong(std::string& text, const std::vector<FcUnitPoint>& points, bool close, const char* end);
  // The points of a filled ring that the plot can show, in units.
  const std::vector<FcUnitPoint>& RingUnits(const FcDevicePoint* points, int count) const;
  void FlushPath();

  FcStrokeRuns runs_{true};
  bool polygonFill_ = true;
  double stepsPerUnit_ = 1.0;
  // The header selects pen 1.
  int currentPen_ = 1;
  // Where the pen is, once known, in units.
  std::optional<FcUnitPoint> pen_;
  bool relative_ = false;
};
