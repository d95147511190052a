#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/point2d.h"
#include "core/vector_products.h"
#include "display/display_device.h"
#include "platform/replacing_file.h"
#include "export/stroke_runs.h"

// Numbers in export files, independent of the locale. AppendFixed gives the
// fixed-point form with the decimals ("%.3f"); AppendTrimmed then drops
// trailing zeros and a point left at the end: with two decimals 12.5 gives
// "12.5", 3.0 gives "3" and -0.001 gives "-0".
void AppendFixed(std::string& text, double value, int decimals);
void AppendTrimmed(std::string& text, double value, int decimals);
std::string FormatTrimmed(double value, int decimals);
// A coordinate in whole units of the last decimal written. A run written as
// steps from the point before counts them in these, so that each step is
// exact and rounding never adds up along the run.
std::int64_t ToUnits(double value, int decimals);
// The units as a number with the decimals, trailing zeros, a point left at
// the end and the zero before the point left out: 7 units of two decimals
// give ".07", -250 give "-2.5" and 0 gives "0".
void AppendUnits(std::string& text, std::int64_t units, int decimals);

// A point in units (ToUnits): where the last point of a path was written.
struct FcUnitPoint {
  std::int64_t x = 0;
  std::int64_t y = 0;
  bool operator==(const FcUnitPoint&) const = default;
};

// The points of a run or ring that the output can show, as output or
// device points: a point within the tolerance of the line from the point
// kept before it to the point after it is left out, as long as the points
// left out since the last one kept stay within it too (at most a few, so
// that a long straight stretch still keeps a point now and then). Glyphs
// and curves come with points far closer than the decimals written can
// tell apart. kept is emptied first.
//
// Each point left out is looked at once: a point farther than the
// tolerance from the last one kept narrows the directions a line from it
// may take and still pass within the tolerance, and a line that is no
// shorter than the farthest of them and takes an allowed direction passes
// within it of them all. Testing every point left out against each new
// line cost up to that many tests a point where the tolerance is coarse.
template <typename Point>
void VisiblePoints(const Point* points, int count, double tolerance, std::vector<FcPoint2d>& kept) {
  constexpr int kLongestSkip = 32;
  const auto at = [points](int i) { return FcPoint2d{static_cast<double>(points[i].x), static_cast<double>(points[i].y)}; };
  const double tolerance2 = tolerance * tolerance;
  kept.clear();
  if (count < 1) return;
  FcPoint2d anchorPoint = at(0);
  kept.push_back(anchorPoint);
  int anchor = 0;
  // The allowed directions from the anchor run counterclockwise from
  // rightmost to leftmost; until a point lies beyond the tolerance of the
  // anchor every direction is allowed.
  bool narrowed = false;
  FcPoint2d rightmost;
  FcPoint2d leftmost;
  double farthest2 = 0.0;
  for (int i = 1; i + 1 < count; ++i) {
    bool skip = i - anchor <= kLongestSkip;
    if (skip) {
      const FcPoint2d p = at(i) - anchorPoint;
      const double distance2 = p.x * p.x + p.y * p.y;
      if (distance2 > tolerance2) {
        // The directions within the tolerance of p, scaled by its distance.
        const double along = std::sqrt(distance2 - tolerance2);
        const FcPoint2d right{p.x * along + p.y * tolerance, p.y * along - p.x * tolerance};
        const FcPoint2d left{p.x * along - p.y * tolerance, p.y * along + p.x * tolerance};
        if (!narrowed || Cross(rightmost, right) > 0.0) rightmost = right;
        if (!narrowed || Cross(left, leftmost) > 0.0) leftmost = left;
        narrowed = true;
        farthest2 = std::max(farthest2, distance2);
      }
      if (narrowed) {
        const FcPoint2d b = at(i + 1) - anchorPoint;
        skip = Cross(rightmost, leftmost) >= 0.0 && Cross(rightmost, b) >= 0.0 && Cross(b, leftmost) >= 0.0 &&
               b.x * b.x + b.y * b.y >= farthest2;
      }
    }
    if (skip) continue;
    anchorPoint = at(i);
    kept.push_back(anchorPoint);
    anchor = i;
    narrowed = false;
    farthest2 = 0.0;
  }
  if (count > 1) kept.push_back(at(count - 1));
}

// The common base of the file devices. Everything a file cannot express
// (cursor, grid, clipping, bitmaps, inverting, highlighting, line widths,
// printing, locking) does nothing. Coordinates arrive as device units with
// y upward and are divided by the scale into the format's own unit.
class FcExportDevice : public FcDisplayDevice {
 public:
  void UpdateCursorSize(int) override {}
  void BeginPrint(FcDeviceContext*, int, int, int) override {}
  void DrawGrip(int, int, bool) override {}
  // Through WriteCurve, which devices that draw curves override.
  void Circle(int centreX, int centreY, int radius) override;
  void Arc(int centreX, int centreY, int radius, double startAngle, double endAngle) override;
  void PushClipRect(FcDevicePoint, FcDevicePoint) override {}
  void PushClipPolyPolygon(const FcDevicePoint*, const std::int32_t*, int) override {}
  void PopClip() override {}
  void DrawBitmap(int, int, int, int, const FcBitmap*) override {}
  void SetPixelRotated(int, int) override {}
  void MoveToRotated(int, int) override {}
  void LineToRotated(int, int) override {}
  void PolylineRotated(FcDevicePoint*, int) override {}
  void PolygonRotated(FcDevicePoint*, int) override {}
  void PolyPolygonRotated(FcDevicePoint*, const std::int32_t*, int) override {}
  void DrawBitmapRotated(int, int, int, int, const FcBitmap*) override {}
  void SetLineWidth(int) override {}
  void BeginHighlight() override {}
  void EndHighlight() override {}
  void BeginXor() override {}
  void EndXor() override {}
  bool IsXorMode() const override { return false; }
  void DrawGrid(FcGraph*, FcDisplaySurface*) override {}
  void DrawUcsIcon(FcGraph*, FcDisplaySurface*) override {}
  void EndPrint() override {}
  void Present(FcDeviceContext*, int, int, FcGraph*, FcDisplaySurface*, int) override {}
  void Resize(int, int) override {}
  void CopyToDib(CDib&) override {}
  void Lock() override {}
  void Unlock() override {}
  void BeginDrawOn(FcDeviceContext*) override {}
  void EndDrawOn() override {}

  // The device point in output units.
  FcPoint2d Scaled(int x, int y) const { return {x / scale, y / scale}; }
  FcPoint2d Scaled(const FcDevicePoint& point) const { return Scaled(point.x, point.y); }
  FcPoint2d Scaled(const FcPoint2d& point) const { return {point.x / scale, point.y / scale}; }

  // True once EndPaint has put the whole file in place; an export whose
  // file could not be created or written reports false.
  bool Succeeded() const override { return succeeded_; }
  std::string FailureText() const override { return output_.FailureText(); }
  // The temporary file goes; what the device still holds of the pass is
  // dropped by the next BeginPaint.
  void AbandonPaint() override {
    output_.Abandon();
    succeeded_ = false;
  }
  // The export files hold vectors only.
  bool ShowsPictures() const override { return false; }
  // Half a unit of the last decimal written: a curve tessellated finer
  // than that writes the same numbers with more points.
  double UnseenChordHeight() const override;

  // Set by BeginPaint.
  std::string outputPath;
  // The export dialog's choice (0 the format's unit, 1 inches, 2
  // millimetres); no output depends on it.
  std::int16_t unitsCode = 0;
  // Device units per output unit.
  double scale = 1000.0;

 protected:
  // A circle (a sweep of a whole turn) or an arc, counterclockwise from the
  // start angle when the sweep is positive; nothing by default.
  virtual void WriteCurve(int centreX, int centreY, int radius, double startAngle, double sweep) {
    (void)centreX, (void)centreY, (void)radius, (void)startAngle, (void)sweep;
  }
  // The decimals of the output unit that the format writes coordinates with.
  virtual int CoordinateDecimals() const { return 3; }
  bool OpenOutput() { return output_.Open(outputPath); }
  // The points of the run that the output can show (VisiblePoints), in a
  // list of the device's own that serves run after run.
  template <typename Point>
  const std::vector<FcPoint2d>& Visible(const Point* points, int count, double tolerance) const {
    VisiblePoints(points, count, tolerance, kept_);
    return kept_;
  }
  // Those points placed in output units by place and counted in units of
  // the decimals (ToUnits), each differing from the one before: a run
  // written as the steps between them ends exactly where its points would.
  template <typename Point, typename Place>
  const std::vector<FcUnitPoint>& VisibleUnits(const Point* points, int count, double tolerance, int decimals,
                                               Place place) const {
    units_.clear();
    AppendVisibleUnits(points, count, tolerance, decimals, place, units_);
    return units_;
  }
  // Calls write(units) with the visible units of the runs (VisibleUnits),
  // a run that starts where the one before ends, as far as the decimals
  // tell, going on with it: the output cannot tell the two ends apart, and
  // a move between them only lengthens the file. A run whose points all
  // round to that end adds nothing.
  template <typename Place, typename Write>
  void ForEachJoinedRun(const FcStrokeRuns& runs, double tolerance, int decimals, Place place, Write write) const {
    units_.clear();
    runs.ForEachRun([&](const FcPoint2d* points, int count) {
      // VisiblePoints keeps the first point as it is.
      const FcPoint2d start = place(points[0]);
      const FcUnitPoint first{ToUnits(start.x, decimals), ToUnits(start.y, decimals)};
      if (!units_.empty() && !(first == units_.back())) {
        write(units_);
        units_.clear();
      }
      AppendVisibleUnits(points, count, tolerance, decimals, place, units_);
    });
    if (!units_.empty()) write(units_);
  }
  void Write(std::string_view bytes) { output_.Write(bytes); }
  FcReplacingFile& Output() { return output_; }
  void FinishOutput() { succeeded_ = output_.Commit(); }

 private:
  template <typename Point, typename Place>
  void AppendVisibleUnits(const Point* points, int count, double tolerance, int decimals, Place place,
                          std::vector<FcUnitPoint>& units) const {
    for (const FcPoint2d& point : Visible(points, count, tolerance)) {
      const FcPoint2d at = place(point);
      AppendUnit({ToUnits(at.x, decimals), ToUnits(at.y, decimals)}, units);
    }
  }
  // A unit equal to the last adds nothing, and one going on straight ahead
  // from the last step lengthens it: the dashes of a line whose gaps round
  // to nothing, joined into one run, would write each dash as a step of
  // its own.
  static void AppendUnit(const FcUnitPoint& unit, std::vector<FcUnitPoint>& units);

  FcReplacingFile output_;
  mutable std::vector<FcPoint2d> kept_;
  mutable std::vector<FcUnitPoint> units_;
  bool succeeded_ = false;
};

// Encapsulated PostScript. Lines and polylines of one colour gather in a
// pending path, connected ones in one subpath, that is stroked when
// another kind of call comes.
class FcEpsExportDevice : public FcExportDevice {
 public:
  void BeginPaint(const FcPaintTarget& target, int reserved) override;
  void SetPixel(int x, int y) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Polyline(const FcDevicePoint* points, int count) override;
  // Filled; the fill closes the outline.
  void Polygon(const FcDevicePoint* points, int count) override;
  void PolyPolygon(const FcDevicePoint* points, const std::int32_t* ringCounts, int ringCount) override;
  void SetColor(FcColorRef rgb) override;
  void EndPaint() override;

 protected:
  // A hundredth of a point is finer than the dots of any printer.
  int CoordinateDecimals() const override { return 2; }

 private:
  // The first point, then the steps to the others, given in units: one
  // step as an "r" line, more, the last first, for "L". The first is its
  // "m" line when the path has no current point yet, else the step from it
  // ("rm"); a run of one step from a current point is a "D" line. pen is
  // then where the run ends.
  void AppendRun(std::string& text, const std::vector<FcUnitPoint>& units,
                        std::optional<FcUnitPoint>& pen) const;
  // A run as a closed ring of a filled shape, a "P" line when it is short
  // and starts from a current point; pen is then the ring's first point,
  // where closing it leaves the current point.
  void AppendRing(std::string& text, const std::vector<FcUnitPoint>& units, std::optional<FcUnitPoint>& pen) const;
  // The points of a filled ring that the output can show, in units.
  const std::vector<FcUnitPoint>& RingUnits(const FcDevicePoint* points, int count) const;
  // Strokes the pending path when it has a run of two points and empties it.
  void FlushPath();

  FcStrokeRuns runs_{false};
  std::optional<FcColorRef> currentColor_;
};
