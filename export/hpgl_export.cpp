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

void FcHPGLExportDevice::AppendPoint(std::string& text, const FcPoint2d& point, const char* separator) const {
  AppendTrimmed(text, point.x, decimals_);
  text += ',';
  AppendTrimmed(text, point.y, decimals_);
  text += separator;
}

void FcHPGLExportDevice::AppendPenUpDown(std::string& text, const FcPoint2d& first, const char* between) const {
  text += "PU";
  AppendPoint(text, first, ";");
  text += between;
  text += "PD";
  AppendPoint(text, first, ",");
}

void FcHPGLExportDevice::BeginPaint(const FcPaintTarget& target, int) {
  outputPath = target.path;
  if (!OpenOutput()) return;
  const FcPoint2d size = Scaled(width, height);
  decimals_ = CoordinateDecimals();
  currentPen_ = 1;
  std::string text = "IN;SP1;SC0.0,";
  AppendFixed(text, size.x, 3);
  text += ",0.0,";
  AppendFixed(text, size.y, 3);
  text += ";\n";
  Write(text);
}

void FcHPGLExportDevice::FlushPath() {
  std::string text;
  runs_.ForEachRun([&](const FcPoint2d* given, int givenCount) {
    const std::vector<FcPoint2d> kept = VisiblePoints(given, givenCount, UnseenChordHeight() / scale);
    const FcPoint2d* points = kept.data();
    const int count = static_cast<int>(kept.size());
    text += "PU";
    AppendPoint(text, points[0], ";PD");
    for (int i = 1; i + 1 < count; ++i) AppendPoint(text, points[i], ",");
    AppendPoint(text, points[count - 1], ";");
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
  AppendPenUpDown(text, Scaled(x, y), "");
  text.back() = ';';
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
  const std::vector<FcPoint2d> kept = VisiblePoints(points, count, UnseenChordHeight());
  std::string text;
  AppendPenUpDown(text, Scaled(points[0]), "FT2;PM0;");
  for (const FcPoint2d& point : kept) AppendPoint(text, {point.x / scale, point.y / scale}, ",");
  AppendPoint(text, Scaled(points[0]), ";PM2;FP;\n");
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
  const FcDevicePoint* ring = points;
  for (int r = 0; r <= last; ++r) {
    const int count = ringCounts[r];
    if (count < 1) continue;
    const std::vector<FcPoint2d> kept = VisiblePoints(ring, count, UnseenChordHeight());
    text += "PU";
    AppendPoint(text, Scaled(ring[0]), r == 0 ? ";FT2;PM0;PD" : ";PD");
    for (std::size_t i = 1; i < kept.size(); ++i) AppendPoint(text, {kept[i].x / scale, kept[i].y / scale}, ",");
    AppendPoint(text, Scaled(ring[0]), r == last ? ";PM2;" : ";PM1;");
    ring += count;
  }
  text += "FP;\n";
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
