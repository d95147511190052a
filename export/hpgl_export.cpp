#include "export/hpgl_export.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// The plot's coordinates are whole steps: plotter units, the plotter's
// own resolution, where the long side of the area holds this many of them
// (a tenth of a millimetre along an A3 sheet, finer than a pen's line).
// A smaller area, which the scaling spreads over the paper, is written in
// finer steps, so that its long side still holds as many.
constexpr double kFewestStepsAcross = 4200.0;
// Points that wait for a pen change at most.
constexpr std::size_t kLongestRuns = 4096;

}  // namespace

double FcHPGLExportDevice::StepsPerUnit() const {
  const FcPoint2d size = Scaled(width, height);
  const double across = std::max(size.x, size.y);
  if (!(across > 0.0)) return kFewestStepsAcross;
  return std::max(1.0, kFewestStepsAcross / across);
}

double FcHPGLExportDevice::UnseenChordHeight() const { return 0.5 * scale / StepsPerUnit(); }

FcPoint2d FcHPGLExportDevice::InSteps(const FcPoint2d& point) const {
  return {point.x * stepsPerUnit_, point.y * stepsPerUnit_};
}

FcUnitPoint FcHPGLExportDevice::Units(const FcPoint2d& point) const {
  const FcPoint2d steps = InSteps(point);
  return {ToUnits(steps.x, 0), ToUnits(steps.y, 0)};
}

void FcHPGLExportDevice::AppendUnitsPair(std::string& text, std::int64_t x, std::int64_t y,
                                         const char* separator) const {
  AppendUnits(text, x, 0);
  text += ',';
  AppendUnits(text, y, 0);
  text += separator;
}

void FcHPGLExportDevice::PenUpTo(std::string& text, const FcUnitPoint& point, const char* between) {
  if (pen_ && relative_) {
    text += "PU";
    AppendUnitsPair(text, point.x - pen_->x, point.y - pen_->y, ";");
  } else {
    text += relative_ ? "PA;PU" : "PU";
    AppendUnitsPair(text, point.x, point.y, ";");
  }
  text += between;
  if (!relative_ || !pen_) text += "PR;";
  relative_ = true;
  pen_ = point;
}

void FcHPGLExportDevice::PenDownAlong(std::string& text, const std::vector<FcUnitPoint>& points, bool close,
                                      const char* end) {
  text += "PD";
  const std::size_t start = text.size();
  const auto stepTo = [&](const FcUnitPoint& point) {
    if (point == *pen_) return;
    AppendUnitsPair(text, point.x - pen_->x, point.y - pen_->y, ",");
    pen_ = point;
  };
  for (const FcUnitPoint& point : points) stepTo(point);
  if (close) stepTo(points.front());
  // A stroke of no length is skipped by readers, and a plot of nothing else
  // has no size to scale: a dot is the least step the plot makes.
  if (text.size() == start) {
    text += "1,0,";
    ++pen_->x;
  }
  text.pop_back();
  text += end;
}

const std::vector<FcUnitPoint>& FcHPGLExportDevice::RingUnits(const FcDevicePoint* points, int count) const {
  return VisibleUnits(points, count, UnseenChordHeight(), 0,
                      [this](const FcPoint2d& point) { return InSteps(Scaled(point)); });
}

void FcHPGLExportDevice::BeginPaint(const FcPaintTarget& target, int) {
  outputPath = target.path;
  if (!OpenOutput()) return;
  const FcPoint2d size = Scaled(width, height);
  stepsPerUnit_ = StepsPerUnit();
  currentPen_ = 1;
  pen_.reset();
  relative_ = false;
  std::string text = "IN;SP1;SC0,";
  AppendTrimmed(text, size.x * stepsPerUnit_, 3);
  text += ",0,";
  AppendTrimmed(text, size.y * stepsPerUnit_, 3);
  // Isotropic: without the type the plotter stretches the area over the
  // whole sheet, and circles plot as ellipses.
  text += ",1;\n";
  Write(text);
}

void FcHPGLExportDevice::FlushPath() {
  std::string text;
  // The runs come in plotter units already.
  ForEachJoinedRun(runs_, UnseenChordHeight() / scale, 0, [this](const FcPoint2d& point) { return InSteps(point); },
                   [&](const std::vector<FcUnitPoint>& points) {
                     // A run from where the pen stands goes on with the
                     // pen down, as the runs of one flush do.
                     const bool fromPen = pen_ && relative_ && points.front() == *pen_;
                     if (fromPen && points.size() == 1) return;
                     if (!fromPen) PenUpTo(text, points.front());
                     PenDownAlong(text, points, false, ";");
                   });
  if (!text.empty()) Write(text);
  runs_.Clear();
}

void FcHPGLExportDevice::MoveTo(int x, int y) { runs_.MoveTo(Scaled(x, y)); }

void FcHPGLExportDevice::LineTo(int x, int y) {
  runs_.LineTo(Scaled(x, y));
  FlushWhenLong(runs_, kLongestRuns, [this] { FlushPath(); });
}

void FcHPGLExportDevice::SetPixel(int x, int y) {
  FlushPath();
  std::string text;
  const FcUnitPoint point = Units(Scaled(x, y));
  PenUpTo(text, point);
  PenDownAlong(text, {point}, false, ";");
  Write(text);
}

void FcHPGLExportDevice::Polyline(const FcDevicePoint* points, int count) {
  if (points == nullptr || count < 2) return;
  MoveTo(points[0].x, points[0].y);
  for (int i = 1; i < count; ++i) LineTo(points[i].x, points[i].y);
}

void FcHPGLExportDevice::Polygon(const FcDevicePoint* points, int count) {
  FlushPath();
  if (points == nullptr || count <= 2 || !polygonFill_) return;
  const std::vector<FcUnitPoint>& ring = RingUnits(points, count);
  // A ring on one step of the plot encloses nothing to fill.
  if (ring.size() < 2) return;
  std::string text;
  PenUpTo(text, ring.front(), "FT2;PM0;");
  PenDownAlong(text, ring, true, ";PM2;FP;\n");
  // Plotters leave the pen in different places when a polygon ends.
  pen_.reset();
  Write(text);
}

void FcHPGLExportDevice::PolyPolygon(const FcDevicePoint* points, const std::int32_t* ringCounts, int ringCount) {
  FlushPath();
  if (points == nullptr || ringCounts == nullptr || ringCount < 1 || ringCounts[0] <= 2) return;
  // Rings without points have no first point to close on, and a ring on
  // one step of the plot encloses nothing: glyphs of a small text plot as
  // nothing but such rings. The last ring written closes the polygon.
  std::string text;
  const FcDevicePoint* start = points;
  for (int r = 0; r < ringCount; ++r) {
    const int count = std::max(ringCounts[r], 0);
    const FcDevicePoint* ringStart = start;
    start += count;
    if (count < 1) continue;
    const std::vector<FcUnitPoint>& ring = RingUnits(ringStart, count);
    if (ring.size() < 2) continue;
    PenUpTo(text, ring.front(), text.empty() ? "FT2;PM0;" : "");
    PenDownAlong(text, ring, true, ";PM1;");
  }
  if (text.empty()) return;
  text.replace(text.size() - 4, 4, "PM2;");
  text += "FP;\n";
  pen_.reset();
  Write(text);
}

void FcHPGLExportDevice::SetPen(int pen) {
  polygonFill_ = pen >= 0;
  // The pen already in hand draws on: lines of one pen keep joining.
  if (pen < 0 || pen == currentPen_) return;
  FlushPath();
  currentPen_ = pen;
  char buffer[16];
  const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, pen);
  Write("SP" + std::string(buffer, result.ptr) + ";");
}

void FcHPGLExportDevice::EndPaint() {
  FlushPath();
  Write("PG;");
  FinishOutput();
}
