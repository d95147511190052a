#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "export/parallel_gzip.h"
#include "export/export_device.h"
#include "export/stroke_runs.h"

// The SVG keyword of the colour when one has exactly its value, else
// "RGB(r,g,b)".
std::string SvgColorKeyword(FcColorRef rgb);

// An SVG document, or with `compressed` set the same document gzip-compressed
// (".svgz"). The document goes to the file in pieces while it is drawn and
// the file takes the target's place at EndPaint. Lines and polylines in
// one colour share one path element, connected ones one subpath; polygons
// (closed, filled and outlined), poly-polygons, curves and pixels are
// elements of their own. y is flipped so that it grows downward
// from the top of the exported area.
class FcSVGExportDevice : public FcExportDevice {
 public:
  void BeginPaint(const FcPaintTarget& target, int reserved) override;
  void SetPixel(int x, int y) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Polyline(const FcDevicePoint* points, int count) override;
  void Polygon(const FcDevicePoint* points, int count) override;
  void PolyPolygon(const FcDevicePoint* points, const std::int32_t* ringCounts, int ringCount) override;
  // Elliptical-arc commands on a circle, a path element of their own.
  bool DrawsCurves() const override { return true; }
  void SetColor(FcColorRef rgb) override;
  void EndPaint() override;

  bool compressed = false;

 protected:
  void WriteCurve(int centreX, int centreY, int radius, double startAngle, double sweep) override;
  int CoordinateDecimals() const override { return 2; }

 private:
  // Closes the open path element.
  void FlushPath();
  // Writes (or compresses) the document text so far to the file.
  void FlushDocument();
  void FlushIfLarge();
  // "x y" of the device point in user units.
  void AppendPoint(std::string& text, double x, double y) const;
  // The first point, then "l" and the steps to the others, given in
  // units. The first is "M" and the point when the path has no current
  // point yet, else "m" and the step from it; pen is then where the run
  // ends. Gives where the run starts, which a closed ring leaves as the
  // current point.
  FcUnitPoint AppendRun(std::string& text, const std::vector<FcUnitPoint>& units,
                        std::optional<FcUnitPoint>& pen) const;
  // The device point in user units, y flipped.
  FcPoint2d UserPoint(const FcPoint2d& device) const;
  // The points of a filled ring that the output can show, in units.
  const std::vector<FcUnitPoint>& RingUnits(const FcDevicePoint* points, int count) const;
  // Ends a stroked path element.
  std::string StrokeAttributes() const;

  // The text not yet written.
  std::string document_;
  bool outputOpen_ = false;
  // For a compressed document: one gzip member, compressed on several
  // threads while the drawing goes on.
  std::unique_ptr<FcParallelGzip> gzip_;
  // The pending lines, in device units.
  FcStrokeRuns runs_{false};
  std::string colorKeyword_ = "black";
  std::optional<FcColorRef> currentColor_;
};
