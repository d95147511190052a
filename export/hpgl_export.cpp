#include "export/hpgl_export.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Plotter steps of 0.025 mm along the long side of the largest sheet
// (1189 mm): the plot fits the sheet, so a finer coordinate shows nowhere.
constexpr double kFinestStepsAcross = 47560.0;
// Points that wait for a pen change at most.
constexpr std::size_t kLongestRuns = 4096;

}  // namespace

int FcHPGLExportDevice::CoordinateDecimals() const {
  const FcPoint2d size = Scaled(width, height);
  const double across = std::max(size.x, size.y);
  if (!(across > 0.0)) return 3;
  return std::clamp(static_cast<int>(std::ceil(std::log10(kFinestStepsAcross / across))), 0, 3);
}

FcUnitPoint FcHPGLExportDevice::Units(const FcPoint2d& point) const {
  return {ToUnits(point.x, decimals_), ToUnits(point.y, decimals_)};
}

void FcHPGLExportDevice::AppendUnitsPair(std::string& text, std::int64_t x, std::int64_t y,
                                         const char* separator) const {
  AppendUnits(text, x, decimals_);
  text += ',';
  AppendUnits(text, y, decimals_);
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
  if (text.size() == start) text += "0,0,";
  text.pop_back();
  text += end;
}

const std::vector<FcUnitPoint>& FcHPGLExportDevice::RingUnits(const FcDevicePoint* points, int count) const {
  return VisibleUnits(points, count, UnseenChordHeight(), decimals_,
                      [this](const FcPoint2d& point) { return Scaled(point); });
}

void FcHPGLExportDevice::BeginPaint(const FcPaintTarget& target, int) {
  outputPath = target.path;
  if (!OpenOutput()) return;
  const FcPoint2d size = Scaled(width, height);
  decimals_ = CoordinateDecimals();
  currentPen_ = 1;
  pen_.reset();
  relative_ = false;
  std::string text = "IN;SP1;SC0.0,";
  AppendFixed(text, size.x, 3);
  text += ",0.0,";
  AppendFixed(text, size.y, 3);
  // Isotropic: without the type the plotter stretches the area over the
  // whole sheet, and circles plot as ellipses.
  text += ",1;\n";
  Write(text);
}

void FcHPGLExportDevice::FlushPath() {
  std::string text;
  // The runs come in plotter units already.
  ForEachJoinedRun(runs_, UnseenChordHeight() / scale, decimals_, [](const FcPoint2d& point) { return point; },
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
  // Rings without points have no first point to close on; the last ring
  // with points closes the polygon.
  int last = ringCount - 1;
  while (ringCounts[last] < 1) --last;
  std::string text;
  const FcDevicePoint* start = points;
  for (int r = 0; r <= last; ++r) {
    const int count = ringCounts[r];
    if (count < 1) continue;
    const std::vector<FcUnitPoint>& ring = RingUnits(start, count);
    PenUpTo(text, ring.front(), r == 0 ? "FT2;PM0;" : "");
    PenDownAlong(text, ring, true, r == last ? ";PM2;" : ";PM1;");
    start += count;
  }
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
